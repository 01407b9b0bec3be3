#include "sumo_programs.h"

#include <algorithm>

#include "model/text_format.h"
#include "sumo_texts.h"

namespace zenod::sumo {

namespace {

constexpr std::array<const char*, DayCount> DayNames{"понедельник", "вторник", "среда", "четверг",
                                                     "пятница",     "суббота", "воскресенье"};

bool hasSteps(const Configuration& config, int p) { return cycleSeconds(config, p) > 0; }

}  // namespace

bool isGreen(SignalCode signal) { return signal == SignalGreen || signal == SignalGreenFlashing; }

char stateCharacter(SignalCode signal, bool mustYield, bool additionalSection)
{
    switch (signal) {
    case SignalGreen:
    case SignalGreenFlashing: return mustYield ? 'g' : 'G';
    case SignalYellow: return 'y';
    case SignalRedYellow: return 'u';
    case SignalYellowFlashing: return 'o';
    case SignalDark: return additionalSection ? 'r' : 'O';
    default: return 'r';
    }
}

SignalCode linkSignal(const Configuration& config, int p, int s, const SignalLink& link)
{
    const auto own = static_cast<SignalCode>(config.stepSignals[p][s][link.direction]);
    if (link.section >= 0) {
        const auto section = static_cast<SignalCode>(config.stepSignals[p][s][link.section]);
        if (isGreen(section) && !isGreen(own))
            return section;
    }
    return own;
}

std::vector<SumoPhase> programPhases(const Configuration& config, int p, const Network& network,
                                     const LinkFoes& foes)
{
    std::vector<SumoPhase> phases;
    const int n = static_cast<int>(network.links.size());
    for (int s = 0; s < StepCount && stepKindAt(config, p, s) != StepEmpty; ++s) {
        const int seconds = config.stepTable[p][s][FieldTmain];
        if (seconds <= 0)
            continue;
        std::vector<SignalCode> signals(n);
        for (const SignalLink& link : network.links)
            signals[link.index] = linkSignal(config, p, s, link);
        SumoPhase phase{s, seconds, std::string(n, 'r')};
        for (const SignalLink& link : network.links) {
            bool mustYield = false;
            if (foes.known && link.index < static_cast<int>(foes.yieldsTo.size()))
                for (int other : foes.yieldsTo[link.index])
                    mustYield = mustYield || (other != link.index && other < n && isGreen(signals[other]));
            const bool section = isAdditionalSection(config.directionKind[link.direction]);
            phase.state[link.index] = stateCharacter(signals[link.index], mustYield, section);
        }
        phases.push_back(std::move(phase));
    }
    return phases;
}

std::vector<int> programsWithSteps(const Configuration& config)
{
    std::vector<int> programs;
    for (int p = 0; p < ProgramCount; ++p)
        if (hasSteps(config, p))
            programs.push_back(p);
    return programs;
}

int cycleSeconds(const Configuration& config, int p)
{
    int total = 0;
    for (int s = 0; s < StepCount && stepKindAt(config, p, s) != StepEmpty; ++s)
        total += std::max(0, config.stepTable[p][s][FieldTmain]);
    return total;
}

std::optional<Waut> calendarWaut(const Configuration& config)
{
    Waut waut;
    for (int day = 0; day < DayCount; ++day) {
        for (const CalendarEntry& entry : config.calendar[day]) {
            if (!isOccupied(entry))
                continue;
            const int program = entry[EntryProgram];
            const int time = day * 86400 + entry[EntryHour] * 3600 + entry[EntryMinute] * 60;
            if (program < 1 || program > ProgramCount || !hasSteps(config, program - 1)) {
                waut.skipped.push_back(formatText(SkippedCalendarEntry,
                                                  {DayNames[day], std::to_string(entry[EntryHour] / 10) +
                                                                      std::to_string(entry[EntryHour] % 10) + ":" +
                                                                      std::to_string(entry[EntryMinute] / 10) +
                                                                      std::to_string(entry[EntryMinute] % 10),
                                                   std::to_string(program)}));
                continue;
            }
            waut.switches.push_back({time, program});
        }
    }
    std::stable_sort(waut.switches.begin(), waut.switches.end(),
                     [](const WautSwitch& a, const WautSwitch& b) { return a.timeSeconds < b.timeSeconds; });
    if (waut.switches.empty())
        return std::nullopt;
    waut.startProgram = waut.switches.front().timeSeconds == 0 ? waut.switches.front().program
                                                               : waut.switches.back().program;
    return waut;
}

std::string programsXml(const Configuration& config, const std::vector<int>& programs, const Network& network,
                        const LinkFoes& foes, const std::optional<Waut>& waut)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<additional>\n";
    for (int p : programs) {
        xml += "    <tlLogic id=\"" + std::string(TrafficLightId) + "\" type=\"static\" programID=\"" +
               std::to_string(p + 1) + "\" offset=\"0\">\n";
        for (const SumoPhase& phase : programPhases(config, p, network, foes))
            xml += "        <phase duration=\"" + std::to_string(phase.durationSeconds) + "\" state=\"" + phase.state +
                   "\" name=\"" + std::to_string(phase.step + 1) + "\"/>\n";
        xml += "    </tlLogic>\n";
    }
    if (waut) {
        xml += "    <WAUT id=\"calendar\" refTime=\"0\" period=\"" + std::to_string(WeekSeconds) + "\" startProg=\"" +
               std::to_string(waut->startProgram) + "\">\n";
        for (const WautSwitch& sw : waut->switches)
            xml += "        <wautSwitch time=\"" + std::to_string(sw.timeSeconds) + "\" to=\"" +
                   std::to_string(sw.program) + "\"/>\n";
        xml += "    </WAUT>\n    <wautJunction wautID=\"calendar\" junctionID=\"" + std::string(TrafficLightId) +
               "\"/>\n";
    }
    xml += "</additional>\n";
    return xml;
}

}  // namespace zenod::sumo
