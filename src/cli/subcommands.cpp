#include "subcommand.h"

#include <array>

namespace zenod::cli {

namespace {

constexpr std::array<Subcommand, 4> Table = {{
    {"check", "Check a project file and print the verdict.", runCheck},
    {"compile", "Compile a project file into the ten Controller image files.", runCompile},
    {"decode", "Rebuild a project file from the ten Controller image files.", runDecode},
    {"info", "Print the model, firmware and compatibility class of the attached Controller.", runInfo},
}};

}  // namespace

std::span<const Subcommand> subcommands() { return Table; }

}  // namespace zenod::cli
