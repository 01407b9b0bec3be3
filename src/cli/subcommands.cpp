#include "subcommand.h"

#include <array>

namespace zenod::cli {

namespace {

constexpr std::array<Subcommand, 18> Table = {{
    {"check", "Check a project file and print the verdict.", runCheck, ExitFileError},
    {"safety", "Check a project file's programs against its safety tables and print the findings.", runSafety,
     ExitFileError},
    {"intergreen", "Print the intergreen times calculated from the geometry in a project's safety file.", runIntergreen,
     ExitFileError},
    {"compile", "Compile a project file into the ten Controller image files.", runCompile, ExitFileError},
    {"decode", "Rebuild a project file from the ten Controller image files.", runDecode, ExitFileError},
    {"info", "Print the model, firmware and compatibility class of the attached Controller.", runInfo, ExitFailed},
    {"write", "Check and compile a project file and write it to the attached Controller.", runWrite, ExitFailed},
    {"read", "Read the configuration from the attached Controller into a project file.", runRead, ExitFailed},
    {"diff", "Print the differences between two project files, or a project file and the attached Controller.",
     runDiff, 2},
    {"journal", "Print the attached Controller's journal, newest first; --save writes its text file.", runJournal,
     ExitFileError},
    {"clock", "Print the attached Controller's clock and the PC's; --sync sets the Controller's first.", runClock,
     ExitFailed},
    {"service", "Send service operation 1 or 2 to the attached Controller (password needed).", runService, ExitFailed},
    {"service-password", "Store a new password of service operation 1 or 2, read from standard input.",
     runServicePassword, ExitFileError},
    {"simulate", "Run the simulator's engine on a project file and print one line a simulated second.", runSimulate,
     ExitFileError},
#ifdef ZENOD_HAVE_SVG
    {"diagram", "Draw one program's whole time diagram into a PNG, SVG or PDF file.", runDiagram, ExitFileError,
     true},
#else
    {"diagram", "Draw one program's whole time diagram into a PNG or PDF file.", runDiagram, ExitFileError, true},
#endif
    {"sumo", "Export to SUMO, import a signal-group CSV, or evaluate a program in SUMO (export|import-csv|evaluate).",
     runSumo, ExitFileError},
    {"report", "Write the commissioning report of a project file as an A4 PDF.", runReport, ExitFileError, true},
    {"timing", "Compute the cycle and phase times of the programs with flows by Webster's method.", runTiming,
     ExitFileError},
}};

}  // namespace

std::span<const Subcommand> subcommands() { return Table; }

}  // namespace zenod::cli
