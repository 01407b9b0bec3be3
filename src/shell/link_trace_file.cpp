#include "link_trace_file.h"

#include "files/file_io.h"

#include <string>

#include "files/file_io.h"

namespace zenod {

LinkTraceFile::LinkTraceFile(Link& link, Prompter& prompter, std::filesystem::path programDir)
    : link_(link), prompter_(prompter), programDir_(std::move(programDir))
{
}

LinkTraceFile::~LinkTraceFile() { end(); }

void LinkTraceFile::begin()
{
    end();
    if (!enabled_)
        return;
    // The trace holds the whole configuration: its owner's alone.
    if (makeEmptyPrivateFile(path()))
        file_.open(path(), std::ios::binary | std::ios::trunc);
    if (!file_.is_open()) {
        prompter_.tell(std::string(WarningTitle), std::string(shelltext::LinkTraceNotWrittenText) + shownPath(path()),
                       MessageIcon::Warning);
        return;
    }
    link_.setTrace([this](std::string_view line) {
        file_ << line << '\n';
        file_.flush();  // what a stopped program traced stays in the file
    });
}

void LinkTraceFile::end()
{
    if (!file_.is_open())
        return;
    // The callback writes to file_ through this object, so it goes before the file closes.
    link_.setTrace({});
    file_.close();
}

}  // namespace zenod
