#include "traffic_file.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "companion_json.h"
#include "files/file_io.h"
#include "model/text_format.h"
#include "project_texts.h"

namespace zenod {

namespace fs = std::filesystem;
// Read as sorted maps (companion_json.h): a file of many keys costs n log n.
using Json = CompanionJsonValue;

namespace {

constexpr std::string_view KeyFormat = "format", KeyVersion = "version", KeyApproaches = "approaches",
                           KeyDirections = "directions", KeyPrograms = "programs";
constexpr std::string_view KeyLanes = "lanes", KeySaturation = "saturation", KeyApproach = "approach",
                           KeyMovements = "movements", KeyCrossing = "crossing";
constexpr std::string_view KeyFlows = "flows", KeyLostTime = "lost_time", KeyCycle = "cycle",
                           KeySaturationAim = "saturation_aim", KeySplit = "split";
constexpr std::array TopKeys{KeyFormat, KeyVersion, ProjectDigestKey, KeyApproaches, KeyDirections, KeyPrograms};
constexpr std::array DirectionKeys{KeyLanes, KeySaturation, KeyApproach, KeyMovements, KeyCrossing};
constexpr std::array ProgramKeys{KeyFlows, KeyLostTime, KeyCycle, KeySaturationAim, KeySplit};
// Programs 1..3 are the fixed ones: no flows.
constexpr int FirstTrafficProgram = 3;

std::string text(int value) { return std::to_string(value); }

// A number as the file writes it: whole numbers without a fraction.
std::string numberText(double value)
{
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    return Json(value).dump();
}

std::string dumped(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

struct Damage {
    std::string problem;
};

template <std::size_t N>
bool isOneOf(std::string_view key, const std::array<std::string_view, N>& keys)
{
    for (std::string_view known : keys)
        if (key == known)
            return true;
    return false;
}

// The keys of `object` not in `known`, as the text of one JSON object ("" for none).
template <std::size_t N>
std::string otherKeysOf(const Json& object, const std::array<std::string_view, N>& known)
{
    Json other = Json::object();
    for (const auto& [key, value] : object.items())
        if (!isOneOf(key, known))
            other[key] = value;
    return other.empty() ? std::string() : dumped(other);
}

// ",\n<indent>"key": value" for each kept key of `otherKeys`, or ", " between them on one line.
template <std::size_t N>
std::string keptKeys(const std::string& otherKeys, const std::array<std::string_view, N>& known,
                     std::string_view separator)
{
    if (otherKeys.empty())
        return {};
    const Json other = Json::parse(otherKeys.begin(), otherKeys.end(), nullptr, false);
    if (other.is_discarded() || !other.is_object())
        return {};
    std::string out;
    for (const auto& [key, value] : other.items())
        if (!isOneOf(key, known))
            out += std::string(separator) + dumped(Json(key)) + ": " + dumped(value);
    return out;
}

const Json& listOf(const Json& object, std::string_view key, const std::string& where)
{
    static const Json none = Json::array();
    const auto found = object.find(key);
    if (found == object.end())
        return none;
    if (!found->is_array())
        throw Damage{formatText(safetytext::NotAList, {where.empty() ? key : where + ": " + std::string(key)})};
    return *found;
}

double numberOf(const Json& value, const std::string& where, std::string_view key, double low, double high)
{
    if (!value.is_number())
        throw Damage{formatText(traffictext::NotNumber, {where, key})};
    const double v = value.get<double>();
    if (!(v >= low && v <= high))
        throw Damage{formatText(traffictext::Range, {where, key, dumped(value), numberText(low), numberText(high)})};
    return v;
}

// [number, {...}]: the number and the object.
std::pair<int, const Json*> entryOf(const Json& entry, std::string_view list)
{
    if (!entry.is_array() || entry.size() != 2 || !entry[0].is_number_integer() || !entry[1].is_object())
        throw Damage{formatText(traffictext::EntryShape, {list, dumped(entry)})};
    const auto n = entry[0].get<std::int64_t>();
    return {n < -1000000 || n > 1000000 ? -1000000 : static_cast<int>(n), &entry[1]};
}

int directionNumberOf(int number, const Json& entry, std::string_view list)
{
    if (number < 1 || number > DirectionCount)
        throw Damage{formatText(safetytext::DirectionRange, {list, dumped(entry), text(DirectionCount)})};
    return number - 1;
}

std::vector<std::string> approachesOf(const Json& root)
{
    const auto found = root.find(KeyApproaches);
    if (found == root.end())
        return TrafficTable{}.approaches;
    const Damage damage{
        formatText(traffictext::Approaches, {KeyApproaches, text(MaxApproaches), text(int(MaxApproachNameBytes))})};
    if (!found->is_array() || found->empty() || found->size() > std::size_t(MaxApproaches))
        throw damage;
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const Json& name : *found) {
        if (!name.is_string() || name.get<std::string>().empty() ||
            name.get<std::string>().size() > MaxApproachNameBytes || !seen.insert(name.get<std::string>()).second)
            throw damage;
        names.push_back(name.get<std::string>());
    }
    return names;
}

int approachOf(const Json& value, const std::vector<std::string>& approaches, const std::string& where,
               std::string_view key)
{
    if (value.is_string())
        for (std::size_t i = 0; i < approaches.size(); ++i)
            if (approaches[i] == value.get<std::string>())
                return static_cast<int>(i);
    throw Damage{formatText(traffictext::UnknownApproach, {where, key, dumped(value)})};
}

Movement movementOf(const Json& value, const std::string& where, std::string_view key)
{
    if (value.is_string())
        if (const auto movement = movementOfWord(value.get<std::string>()))
            return *movement;
    throw Damage{formatText(traffictext::UnknownMovement, {where, key, dumped(value)})};
}

void readDirection(const Json& object, int d, const std::vector<std::string>& approaches, TrafficDirection& direction)
{
    const std::string where = formatText(traffictext::Direction, {text(d + 1)});
    if (const auto it = object.find(KeyLanes); it != object.end()) {
        if (!it->is_number_integer())
            throw Damage{formatText(traffictext::Range, {where, KeyLanes, dumped(*it), "1", text(MaxTrafficLanes)})};
        direction.lanes = static_cast<int>(numberOf(*it, where, KeyLanes, 1, MaxTrafficLanes));
    }
    if (const auto it = object.find(KeySaturation); it != object.end())
        direction.saturationPerLaneVehPerHour = numberOf(*it, where, KeySaturation, 1, MaxTrafficSaturationPerLane);
    if (const auto it = object.find(KeyApproach); it != object.end())
        direction.approach = approachOf(*it, approaches, where, KeyApproach);
    if (const auto it = object.find(KeyCrossing); it != object.end())
        direction.crossing = approachOf(*it, approaches, where, KeyCrossing);
    for (const Json& movement : listOf(object, KeyMovements, where)) {
        const Movement m = movementOf(movement, where, KeyMovements);
        if (std::find(direction.movements.begin(), direction.movements.end(), m) != direction.movements.end())
            throw Damage{formatText(traffictext::Twice, {where + ": " + std::string(KeyMovements), dumped(movement)})};
        direction.movements.push_back(m);
    }
    direction.otherKeys = otherKeysOf(object, DirectionKeys);
}

void readCycle(const Json& object, const std::string& where, ProgramTraffic& program)
{
    const auto it = object.find(KeyCycle);
    if (it == object.end())
        return;
    const Damage damage{formatText(traffictext::CycleShape, {where, KeyCycle, dumped(*it), text(MaxTrafficCycle)})};
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number_integer() || !(*it)[1].is_number_integer())
        throw damage;
    const auto low = (*it)[0].get<std::int64_t>(), high = (*it)[1].get<std::int64_t>();
    if (low < 1 || high > MaxTrafficCycle || low > high)
        throw damage;
    program.cycleMinSeconds = static_cast<int>(low);
    program.cycleMaxSeconds = static_cast<int>(high);
}

void readSplit(const Json& object, const std::string& where, ProgramTraffic& program)
{
    const std::string list = where + ": " + std::string(KeySplit);
    std::set<int> seen;
    for (const Json& entry : listOf(object, KeySplit, where)) {
        const auto [number, shares] = entryOf(entry, list);
        const int d = directionNumberOf(number, entry, list);
        if (!seen.insert(d).second)
            throw Damage{formatText(traffictext::Twice, {list, text(number)})};
        for (const auto& [word, share] : shares->items()) {
            const Movement m = movementOf(Json(word), where, KeySplit);
            program.split[d].emplace_back(m, numberOf(share, where, KeySplit, 0, 1));
        }
        // A split is shares by movement: kept in the movements' own order.
        std::sort(program.split[d].begin(), program.split[d].end());
    }
}

void readProgram(const Json& object, int p, ProgramTraffic& program)
{
    const std::string where = formatText(traffictext::Program, {text(p + 1)});
    program.present = true;
    const std::string flows = where + ": " + std::string(KeyFlows);
    for (const Json& entry : listOf(object, KeyFlows, where)) {
        if (!entry.is_array() || entry.size() != 2 || !entry[0].is_number_integer())
            throw Damage{formatText(safetytext::NotNumbers, {flows, dumped(entry), "2"})};
        const auto number = entry[0].get<std::int64_t>();
        const int d = directionNumberOf(number < -1000 || number > 1000 ? -1 : static_cast<int>(number), entry, flows);
        if (program.flowVehPerHour[d])
            throw Damage{formatText(traffictext::Twice, {flows, text(d + 1)})};
        program.flowVehPerHour[d] = numberOf(entry[1], where, KeyFlows, 0, MaxTrafficFlow);
    }
    if (const auto it = object.find(KeyLostTime); it != object.end())
        program.lostTimeSeconds = numberOf(*it, where, KeyLostTime, 0, MaxTrafficLostTime);
    readCycle(object, where, program);
    if (const auto it = object.find(KeySaturationAim); it != object.end())
        program.saturationAim = numberOf(*it, where, KeySaturationAim, MinTrafficSaturationAim, 1);
    readSplit(object, where, program);
    program.otherKeys = otherKeysOf(object, ProgramKeys);
}

void readTable(const Json& root, TrafficTable& table)
{
    table.approaches = approachesOf(root);
    for (const Json& entry : listOf(root, KeyDirections, {})) {
        const auto [number, object] = entryOf(entry, KeyDirections);
        const int d = directionNumberOf(number, entry, KeyDirections);
        if (table.directionPresent[d])
            throw Damage{formatText(traffictext::Twice, {KeyDirections, text(number)})};
        table.directionPresent[d] = true;
        readDirection(*object, d, table.approaches, table.directions[d]);
    }
    for (const Json& entry : listOf(root, KeyPrograms, {})) {
        const auto [number, object] = entryOf(entry, KeyPrograms);
        if (number <= FirstTrafficProgram || number > ProgramCount)
            throw Damage{formatText(traffictext::ProgramRange, {KeyPrograms, dumped(entry), text(ProgramCount)})};
        if (table.programs[number - 1].present)
            throw Damage{formatText(traffictext::Twice, {KeyPrograms, text(number)})};
        readProgram(*object, number - 1, table.programs[number - 1]);
    }
    table.otherKeys = otherKeysOf(root, TopKeys);
}

std::string approachName(const TrafficTable& table, int index)
{
    return index >= 0 && index < int(table.approaches.size()) ? dumped(Json(table.approaches[index])) : "null";
}

std::string directionText(const TrafficTable& table, int d)
{
    const TrafficDirection& direction = table.directions[d];
    std::string out = "{\"lanes\": " + text(direction.lanes) +
                      ", \"saturation\": " + numberText(direction.saturationPerLaneVehPerHour);
    if (direction.approach >= 0)
        out += ", \"approach\": " + approachName(table, direction.approach);
    if (!direction.movements.empty()) {
        out += ", \"movements\": [";
        for (std::size_t k = 0; k < direction.movements.size(); ++k)
            out += (k == 0 ? "\"" : ", \"") + std::string(movementWord(direction.movements[k])) + '"';
        out += ']';
    }
    if (direction.crossing >= 0)
        out += ", \"crossing\": " + approachName(table, direction.crossing);
    return out + keptKeys(direction.otherKeys, DirectionKeys, ", ") + '}';
}

std::string programText(const ProgramTraffic& program)
{
    std::string out = "{\"flows\": [";
    bool first = true;
    for (int d = 0; d < DirectionCount; ++d)
        if (program.flowVehPerHour[d]) {
            out += (first ? "[" : ", [") + text(d + 1) + ", " + numberText(*program.flowVehPerHour[d]) + ']';
            first = false;
        }
    out += "], \"lost_time\": " + numberText(program.lostTimeSeconds) + ", \"cycle\": [" +
           text(program.cycleMinSeconds) + ", " + text(program.cycleMaxSeconds) +
           "], \"saturation_aim\": " + numberText(program.saturationAim);
    std::string split;
    for (int d = 0; d < DirectionCount; ++d) {
        if (program.split[d].empty())
            continue;
        split += (split.empty() ? "[" : ", [") + text(d + 1) + ", {";
        for (std::size_t k = 0; k < program.split[d].size(); ++k)
            split += (k == 0 ? "\"" : ", \"") + std::string(movementWord(program.split[d][k].first)) +
                     "\": " + numberText(program.split[d][k].second);
        split += "}]";
    }
    if (!split.empty())
        out += ", \"split\": [" + split + ']';
    return out + keptKeys(program.otherKeys, ProgramKeys, ", ") + '}';
}

}  // namespace

fs::path trafficFilePath(const fs::path& projectPath) { return companionFilePath(projectPath, TrafficFileSuffix); }

TrafficParseResult parseTrafficFile(std::string_view fileText)
{
    TrafficParseResult result;
    CompanionHead head = readCompanionHead(fileText, [](std::string_view key) { return isOneOf(key, TopKeys); }, TrafficFormatName, TrafficFormatVersion);
    if (head.status != TrafficFileStatus::Ok) {
        result.status = head.status;
        result.problem = std::move(head.problem);
        return result;
    }
    const Json& root = head.root;
    result.projectSha256 = std::move(head.projectSha256);
    try {
        readTable(root, result.table);
    } catch (const Damage& damage) {
        result.table = TrafficTable{};
        result.problem = damage.problem + '.';
        return result;
    }
    result.status = TrafficFileStatus::Ok;
    return result;
}

std::string serializeTrafficFile(const TrafficTable& table, std::string_view projectSha256)
{
    std::string out = "{\n";
    out += "  \"format\": " + dumped(Json(TrafficFormatName)) + ",\n";
    out += "  \"version\": " + text(TrafficFormatVersion) + ",\n";
    if (!projectSha256.empty())
        out += "  \"project_sha256\": " + dumped(Json(std::string(projectSha256))) + ",\n";
    out += "  \"approaches\": [";
    for (std::size_t k = 0; k < table.approaches.size(); ++k)
        out += (k == 0 ? "" : ", ") + dumped(Json(table.approaches[k]));
    out += "],\n  \"directions\": [";
    bool first = true;
    for (int d = 0; d < DirectionCount; ++d)
        if (table.directionPresent[d]) {
            out += std::string(first ? "\n" : ",\n") + "    [" + text(d + 1) + ", " + directionText(table, d) + ']';
            first = false;
        }
    out += first ? "],\n" : "\n  ],\n";
    out += "  \"programs\": [";
    first = true;
    for (int p = FirstTrafficProgram; p < ProgramCount; ++p)
        if (table.programs[p].present) {
            out += std::string(first ? "\n" : ",\n") + "    [" + text(p + 1) + ", " + programText(table.programs[p]) +
                   ']';
            first = false;
        }
    out += first ? "]" : "\n  ]";
    return out + keptKeys(table.otherKeys, TopKeys, ",\n  ") + "\n}\n";
}

}  // namespace zenod
