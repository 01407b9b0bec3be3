// Any text given as a safety companion file, up to the reader's size limit
// (run.sh gives -max_len): the reader must neither crash nor throw; a file
// it accepts must be written back, with the project digest it recorded, to
// a text that reads as the same tables and digest, and the check must run
// over them.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "checker/safety_check.h"
#include "project/safety_file.h"

namespace {

// A few directions of every kind that can have right of way, with green
// moving over them, so that every rule has something to look at.
zenod::Configuration someProgram()
{
    using namespace zenod;
    Configuration c = Configuration::startValues();
    const std::uint8_t kinds[] = {KindTransport, KindPedestrian, KindTramLeft, KindTramStraight, KindTramRight, KindTvp1};
    for (std::size_t d = 0; d < std::size(kinds); ++d)
        c.directionKind[d] = kinds[d];
    for (int s = 0; s < 8; ++s) {
        c.stepTable[3][s] = {s % 3 == 2 ? StepTvp1 : (s % 2 ? StepIntermediate : StepPhase), s % 4, s, 0, 0};
        c.stepSignals[3][s].fill(SignalRed);
        c.stepSignals[3][s][s % 5] = s % 2 ? SignalGreenFlashing : SignalGreen;
    }
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const zenod::SafetyParseResult first = zenod::parseSafetyFile(text);
    if (first.status != zenod::SafetyFileStatus::Ok)
        return 0;
    const zenod::SafetyParseResult again =
        zenod::parseSafetyFile(zenod::serializeSafetyFile(first.table, first.projectSha256));
    if (again.status != zenod::SafetyFileStatus::Ok || !(again.table == first.table) ||
        again.projectSha256 != first.projectSha256)
        std::abort();
    static const zenod::Configuration config = someProgram();
    (void)zenod::checkSafety(config, first.table);
    return 0;
}
