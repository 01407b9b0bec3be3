#pragma once
// --trace FILE: the frame trace of a subcommand's link, written to a file
// line by line as the frames go (see link/frame_trace.h).

#include <QCommandLineOption>
#include <QString>
#include <fstream>

#include "link/link.h"
#include "model/prompter.h"

namespace zenod::cli {

QCommandLineOption traceOption();

class TraceFile {
public:
    // Nothing to do when `path` is empty. False when the file cannot be
    // created (the user has been told).
    bool attach(Link& link, const QString& path, Prompter& prompter);

private:
    std::ofstream file_;
};

}  // namespace zenod::cli
