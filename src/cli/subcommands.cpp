#include "subcommand.h"

#include <array>

namespace zenod::cli {

namespace {

constexpr std::array<Subcommand, 6> Table = {{
    {"check", "Check a project file and print the verdict.", runCheck},
    {"compile", "Compile a project file into the ten Controller image files.", runCompile},
    {"decode", "Rebuild a project file from the ten Controller image files.", runDecode},
    {"info", "Print the model, firmware and compatibility class of the attached Controller.", runInfo},
    {"write", "Check and compile a project file and write it to the attached Controller.", runWrite},
    {"read", "Read the configuration from the attached Controller into a project file.", runRead},
}};

}  // namespace

std::span<const Subcommand> subcommands() { return Table; }

}  // namespace zenod::cli
