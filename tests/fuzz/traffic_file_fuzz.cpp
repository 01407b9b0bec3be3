// Any text given as a traffic companion file: the reader must neither crash
// nor throw; a file it accepts must be written back to a text that reads as
// the same traffic, and the timing must run over it.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "project/traffic_file.h"
#include "timing/signal_timing.h"

namespace {

// A few directions of every kind, with green moving over them in every
// program 4..16, so that the timing has phases, ТВП steps and flows to use.
zenod::Project someProject()
{
    using namespace zenod;
    Project project;
    Configuration& c = project.config;
    const std::uint8_t kinds[] = {KindTransport, KindPedestrian, KindTramLeft, KindTramStraight, KindTramRight, KindTvp1};
    for (std::size_t d = 0; d < std::size(kinds); ++d)
        c.directionKind[d] = kinds[d];
    for (int p = FixedProgramCount; p < ProgramCount; ++p)
        for (int s = 0; s < 8; ++s) {
            c.stepTable[p][s] = {s % 3 == 2 ? StepTvp1 : (s % 2 ? StepIntermediate : StepPhase), s % 4, s, 0, 0};
            c.stepSignals[p][s].fill(SignalRed);
            c.stepSignals[p][s][s % 5] = s % 2 ? SignalGreenFlashing : SignalGreen;
        }
    return project;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const zenod::TrafficParseResult first = zenod::parseTrafficFile(text);
    if (first.status != zenod::TrafficFileStatus::Ok)
        return 0;
    const zenod::TrafficParseResult again = zenod::parseTrafficFile(zenod::serializeTrafficFile(first.table));
    if (again.status != zenod::TrafficFileStatus::Ok || !(again.table == first.table))
        std::abort();
    static zenod::Project project = someProject();
    project.traffic = first.table;
    (void)zenod::computeProjectTiming(project);
    return 0;
}
