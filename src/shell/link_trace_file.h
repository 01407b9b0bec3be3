#pragma once
// "Журнал кадров обмена": while it is on, the frames of every Controller
// command (see link/frame_trace.h) go to trace.txt in ProgramDir. Each
// command starts the file afresh, so it holds the command run last, whole,
// and never grows beyond one command.

#include <filesystem>
#include <fstream>
#include <string_view>

#include "link/link.h"
#include "model/prompter.h"
#include "shell/shell_texts.h"

namespace zenod {

inline constexpr std::string_view LinkTraceFileName = "trace.txt";

class LinkTraceFile {
public:
    LinkTraceFile(Link& link, Prompter& prompter, std::filesystem::path programDir);
    ~LinkTraceFile();
    LinkTraceFile(const LinkTraceFile&) = delete;
    LinkTraceFile& operator=(const LinkTraceFile&) = delete;

    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    std::filesystem::path path() const { return programDir_ / LinkTraceFileName; }

    // A command starts: when on, the file is replaced and the link traces
    // into it. A file that cannot be created is told and the command goes
    // on without a trace.
    void begin();
    // The command has ended: the trace stops and the file is closed.
    void end();

private:
    Link& link_;
    Prompter& prompter_;
    std::filesystem::path programDir_;
    std::ofstream file_;
    bool enabled_ = false;
};

}  // namespace zenod
