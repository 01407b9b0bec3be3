#pragma once
// The subcommands of zenod-cli. Each lives in its own source file and is
// listed once in the table of subcommands.cpp; a new subcommand is a new
// file and one more row there.

#include <QStringList>
#include <span>

namespace zenod::cli {

class Output;

// Exit codes of every subcommand.
enum ExitCode : int {
    ExitOk = 0,
    ExitFailed = 1,     // the checker refused (a rule or a safety finding), or the images do not fit into the Controller
    ExitFileError = 2,  // a file could not be read or written, or the command line is wrong
};

struct Subcommand {
    const char* name;
    const char* summary;  // one line for the tool's --help
    // `arguments` starts with the invocation ("zenod-cli NAME") followed by
    // the subcommand's own arguments and options.
    int (*run)(const QStringList& arguments, Output& output);
    // The exit code of a file that cannot be read or written, also used when
    // standard output cannot be written.
    int fileErrorExit;
    // Draws pictures or PDF pages: runs under a QGuiApplication on the
    // offscreen platform, so that fonts work without a display.
    bool draws = false;
};

std::span<const Subcommand> subcommands();

int runCheck(const QStringList& arguments, Output& output);
int runSafety(const QStringList& arguments, Output& output);
int runIntergreen(const QStringList& arguments, Output& output);
int runCompile(const QStringList& arguments, Output& output);
int runDecode(const QStringList& arguments, Output& output);
int runInfo(const QStringList& arguments, Output& output);
int runWrite(const QStringList& arguments, Output& output);
int runDiff(const QStringList& arguments, Output& output);
int runRead(const QStringList& arguments, Output& output);
int runJournal(const QStringList& arguments, Output& output);
int runClock(const QStringList& arguments, Output& output);
int runService(const QStringList& arguments, Output& output);
int runServicePassword(const QStringList& arguments, Output& output);
int runSimulate(const QStringList& arguments, Output& output);
int runDiagram(const QStringList& arguments, Output& output);
int runReport(const QStringList& arguments, Output& output);
int runTiming(const QStringList& arguments, Output& output);
int runSumo(const QStringList& arguments, Output& output);

}  // namespace zenod::cli

namespace zenod {
class Pictures;
class Prompter;
}  // namespace zenod

namespace zenod::cli {

// Loads the embedded pictures the drawing subcommands need; false (the user
// has been told) when one is missing or damaged.
bool loadPictures(Pictures& pictures, Prompter& prompter);

}  // namespace zenod::cli
