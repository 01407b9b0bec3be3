#include "trace_file.h"

#include "cli_texts.h"
#include "files/file_io.h"
#include "project_io.h"

namespace zenod::cli {

QCommandLineOption traceOption()
{
    return {"trace", "Write every frame sent and received, and each attempt's outcome, to FILE.", "FILE"};
}

bool TraceFile::attach(Link& link, const QString& path, Prompter& prompter)
{
    if (path.isEmpty())
        return true;
    // The trace holds the whole configuration: its owner's alone.
    if (makeEmptyPrivateFile(pathOf(path)))
        file_.open(pathOf(path), std::ios::binary | std::ios::trunc);
    if (!file_.is_open()) {
        tellFileError(prompter, TraceNotWrittenText, path);
        return false;
    }
    link.setTrace([this](std::string_view line) {
        file_ << line << '\n';
        file_.flush();  // what a killed run traced stays in the file
    });
    return true;
}

}  // namespace zenod::cli
