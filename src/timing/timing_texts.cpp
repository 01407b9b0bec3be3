#include "timing_texts.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "model/text_format.h"

namespace zenod {

using Json = nlohmann::ordered_json;

namespace {

std::string numberText(double value, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// A figure rounded to a few decimals for JSON (whole numbers stay whole).
Json jsonNumber(double value, int decimals)
{
    if (!std::isfinite(value))
        return nullptr;
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale) / scale;
    if (rounded == std::floor(rounded) && std::fabs(rounded) < 1e12)
        return static_cast<long long>(rounded);
    return rounded;
}

Json jsonFigures(const DirectionFigures& f)
{
    Json out = Json::object();
    out["green"] = jsonNumber(f.effectiveGreenSeconds, 1);
    out["x"] = jsonNumber(f.degreeOfSaturation, 3);
    out["delay"] = f.delaySeconds ? jsonNumber(*f.delaySeconds, 1) : Json(nullptr);
    return out;
}

std::string pad(std::string text, std::size_t width)
{
    // Width in characters: the Cyrillic letters take two bytes each.
    std::size_t chars = 0;
    for (const unsigned char c : text)
        chars += (c & 0xC0) != 0x80;
    if (chars < width)
        text.append(width - chars, ' ');
    return text;
}

std::string xText(const DirectionFigures& f)
{
    return std::isfinite(f.degreeOfSaturation) ? decimalText(f.degreeOfSaturation, 3) : "—";
}

std::string delayText(const DirectionFigures& f)
{
    return f.delaySeconds ? decimalText(*f.delaySeconds, 1) : std::string(timingtext::Overloaded);
}

}  // namespace

std::string decimalText(double value, int decimals)
{
    std::string text = numberText(value, decimals);
    for (char& c : text)
        if (c == '.')
            c = ',';
    return text;
}

std::string_view floorText(PhaseFloor floor)
{
    switch (floor) {
    case PhaseFloor::None: break;
    case PhaseFloor::Tmin: return timingtext::FloorTmin;
    case PhaseFloor::MinimumGreen: return timingtext::FloorMinimumGreen;
    case PhaseFloor::Ceiling: return timingtext::FloorCeiling;
    }
    return {};
}

std::vector<std::string> saturationWarnings(const std::vector<TimingResult>& results)
{
    std::vector<std::string> lines;
    for (const TimingResult& r : results)
        for (const DirectionTiming& d : r.directions) {
            if (!d.current.aboveAim)
                continue;
            const std::string program = std::to_string(r.program + 1), direction = std::to_string(d.direction + 1);
            lines.push_back(std::isfinite(d.current.degreeOfSaturation)
                                ? formatText(timingtext::AboveAim, {program, direction,
                                                                    decimalText(d.current.degreeOfSaturation, 2),
                                                                    decimalText(r.saturationAim, 2)})
                                : formatText(timingtext::NoGreen, {program, direction}));
        }
    return lines;
}

std::vector<std::string_view> timingNotes(const TimingResult& r)
{
    std::vector<std::string_view> notes;
    if (r.phases.empty())
        notes.push_back(timingtext::NoPhases);
    if (r.oversaturated)
        notes.push_back(timingtext::Oversaturated);
    else if (r.cycleAtLowerLimit)
        notes.push_back(timingtext::LowerLimitNote);
    else if (r.cycleAtUpperLimit)
        notes.push_back(timingtext::UpperLimitNote);
    if (r.countsCallSteps)
        notes.push_back(timingtext::CallStepsNote);
    if (r.sharedDirections)
        notes.push_back(timingtext::SharedNote);
    return notes;
}

std::string timingText(const TimingResult& r)
{
    std::string out = "Программа № " + std::to_string(r.program + 1) + "\n";
    out += "  Потерянное время L = " + decimalText(r.lostTimeSeconds, 1) + " с (промтакты и ТВП " +
           decimalText(r.intergreenSeconds, 0) + " с, фазы " + std::to_string(r.phaseCount) + " × " +
           decimalText(r.lostTimePerPhaseSeconds, 1) + " с)\n";
    out += "  Сумма фазовых коэффициентов Y = " + decimalText(r.flowRatioSum, 3) + "\n";
    out += "  Оптимальный цикл C₀ = " + decimalText(r.optimumCycleSeconds, 1) + " с (пределы " +
           std::to_string(r.cycleMinSeconds) + "–" + std::to_string(r.cycleMaxSeconds) + " с)\n";
    out += "  Цикл программы " + std::to_string(r.currentCycleSeconds) + " с, предлагаемый " +
           std::to_string(r.proposedCycleSeconds) + " с\n";
    for (const std::string_view note : timingNotes(r))
        out += "  " + std::string(note) + "\n";
    out += "  " + pad("Такт", 6) + pad("y", 8) + pad("Tосн", 6) + "предлагается\n";
    for (const PhaseTiming& p : r.phases) {
        const std::string_view floor = floorText(p.floor);
        out += "  " + pad(std::to_string(p.step + 1), 6) + pad(decimalText(p.flowRatio, 3), 8) +
               pad(std::to_string(p.currentTmainSeconds), 6) + std::to_string(p.proposedTmainSeconds) +
               (floor.empty() ? "" : " (" + std::string(floor) + ")") + "\n";
    }
    out += "  " + pad("Напр.", 7) + pad("q, авт/ч", 10) + pad("s, авт/ч", 10) + pad("g, с", 7) + pad("x", 7) +
           pad("d, с", 13) + pad("g, с", 7) + pad("x", 7) + "d, с (предлагается)\n";
    for (const DirectionTiming& d : r.directions)
        out += "  " + pad(std::to_string(d.direction + 1), 7) + pad(decimalText(d.flowVehPerHour, 0), 10) +
               pad(decimalText(d.saturationFlowVehPerHour, 0), 10) +
               pad(decimalText(d.current.effectiveGreenSeconds, 0), 7) + pad(xText(d.current), 7) +
               pad(delayText(d.current), 13) + pad(decimalText(d.proposed.effectiveGreenSeconds, 0), 7) +
               pad(xText(d.proposed), 7) + delayText(d.proposed) + "\n";
    return out;
}

std::string timingJson(const std::vector<TimingResult>& results)
{
    Json programs = Json::array();
    for (const TimingResult& r : results) {
        Json program = Json::object();
        program["program"] = r.program + 1;
        program["cycle"] = jsonNumber(r.optimumCycleSeconds, 1);
        program["lost"] = jsonNumber(r.lostTimeSeconds, 1);
        program["Y"] = jsonNumber(r.flowRatioSum, 3);
        program["oversaturated"] = r.oversaturated;
        Json phases = Json::array();
        for (const PhaseTiming& p : r.phases)
            phases.push_back(Json{{"step", p.step + 1},
                                  {"y", jsonNumber(p.flowRatio, 3)},
                                  {"tmain", p.currentTmainSeconds},
                                  {"proposed", p.proposedTmainSeconds}});
        program["phases"] = std::move(phases);
        Json directions = Json::array();
        for (const DirectionTiming& d : r.directions)
            directions.push_back(Json{{"direction", d.direction + 1},
                                      {"q", jsonNumber(d.flowVehPerHour, 1)},
                                      {"s", jsonNumber(d.saturationFlowVehPerHour, 1)},
                                      {"current", jsonFigures(d.current)},
                                      {"proposed", jsonFigures(d.proposed)}});
        program["directions"] = std::move(directions);
        programs.push_back(std::move(program));
    }
    return Json{{"programs", std::move(programs)}}.dump() + "\n";
}

}  // namespace zenod
