#include "safety_file.h"

#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include "companion_json.h"
#include "model/text_format.h"
#include "project_texts.h"

namespace zenod {

namespace fs = std::filesystem;
using Json = CompanionJsonValue;
static_assert(MaxSafetyFileDepth == MaxCompanionDepth && MaxSafetyFileKeys == MaxCompanionKeys);

namespace {

constexpr std::string_view KeyFormat = "format", KeyVersion = "version", KeyConflicts = "conflicts",
                           KeyIntergreen = "intergreen", KeyMinGreen = "min_green", KeyGeometry = "geometry";

// An entry as the user is shown it: the start of its text.
std::string shown(const Json& entry)
{
    constexpr std::size_t Longest = 60;
    std::string text = entry.dump();
    if (text.size() > Longest)
        text = text.substr(0, Longest) + "…";
    return text;
}

bool isKnownKey(std::string_view key)
{
    return key == KeyFormat || key == KeyVersion || key == ProjectDigestKey || key == KeyConflicts ||
           key == KeyIntergreen || key == KeyMinGreen || key == KeyGeometry;
}

std::string text(int value) { return std::to_string(value); }

struct Damage {
    std::string problem;
};

// An entry of one of the lists: an array of `size` whole numbers.
std::vector<int> entryOf(const Json& entry, std::size_t size, std::string_view key)
{
    if (!entry.is_array() || entry.size() != size)
        throw Damage{formatText(safetytext::NotNumbers, {key, shown(entry), text(int(size))})};
    std::vector<int> values;
    for (const Json& value : entry) {
        if (!value.is_number_integer())
            throw Damage{formatText(safetytext::NotWholeNumbers, {key, shown(entry)})};
        const auto n = value.get<std::int64_t>();
        values.push_back(n < -1000000 || n > 1000000 ? -1000000 : static_cast<int>(n));
    }
    return values;
}

int directionOf(int number, const Json& entry, std::string_view key)
{
    if (number < 1 || number > DirectionCount)
        throw Damage{formatText(safetytext::DirectionRange,
                                {key, shown(entry), text(DirectionCount)})};
    return number - 1;
}

int secondsOf(int seconds, const Json& entry, std::string_view key)
{
    if (seconds < 0 || seconds > MaxSafetySeconds)
        throw Damage{formatText(safetytext::SecondsRange, {key, shown(entry),
                                                                                text(MaxSafetySeconds)})};
    return seconds;
}

const Json& listOf(const Json& root, std::string_view key)
{
    static const Json none = Json::array();
    const auto found = root.find(key);
    if (found == root.end())
        return none;
    if (!found->is_array())
        throw Damage{formatText(safetytext::NotAList, {key})};
    return *found;
}

void readTables(const Json& root, SafetyTable& table)
{
    for (const Json& entry : listOf(root, KeyConflicts)) {
        const std::vector<int> v = entryOf(entry, 2, KeyConflicts);
        const int i = directionOf(v[0], entry, KeyConflicts), j = directionOf(v[1], entry, KeyConflicts);
        if (i == j)
            throw Damage{formatText(safetytext::SelfConflict,
                                    {KeyConflicts, shown(entry)})};
        table.setConflict(i, j, true);
    }
    for (const Json& entry : listOf(root, KeyIntergreen)) {
        const std::vector<int> v = entryOf(entry, 3, KeyIntergreen);
        const int i = directionOf(v[0], entry, KeyIntergreen), j = directionOf(v[1], entry, KeyIntergreen);
        const int seconds = secondsOf(v[2], entry, KeyIntergreen);
        if (i == j || !table.conflicts(i, j))
            throw Damage{formatText(safetytext::NoConflict,
                                    {KeyIntergreen, shown(entry), text(v[0]), text(v[1])})};
        if (table.intergreen[i][j] != NoIntergreen && table.intergreen[i][j] != seconds)
            throw Damage{formatText(safetytext::TwoIntergreens,
                                    {KeyIntergreen, text(v[0]), text(v[1])})};
        table.setIntergreen(i, j, seconds);
    }
    std::map<int, int> minGreens;
    for (const Json& entry : listOf(root, KeyMinGreen)) {
        const std::vector<int> v = entryOf(entry, 2, KeyMinGreen);
        const int d = directionOf(v[0], entry, KeyMinGreen);
        const int seconds = secondsOf(v[1], entry, KeyMinGreen);
        if (const auto [it, added] = minGreens.emplace(d, seconds); !added && it->second != seconds)
            throw Damage{formatText(safetytext::TwoMinGreens, {KeyMinGreen, text(v[0])})};
        table.minGreen[d] = static_cast<std::uint8_t>(seconds);
    }
}

// --- "geometry": what the intergreen times are calculated from ---------------

constexpr std::string_view GeoMethod = "method", GeoScale = "scale", GeoDirections = "directions", GeoPairs = "pairs",
                           GeoParameters = "parameters", GeoUser = "user", GeoSpeed = "speed",
                           GeoStopLine = "stop_line", GeoCrossing = "crossing", GeoClearing = "clearing",
                           GeoEntering = "entering", GeoTurn = "turn", GeoPoint = "point", GeoOwn = "own",
                           GeoReason = "reason";

bool isGeometryKey(std::string_view key)
{
    return key == GeoMethod || key == GeoScale || key == GeoDirections || key == GeoPairs || key == GeoParameters;
}

[[noreturn]] void badEntry(std::string_view key, const Json& entry)
{
    throw Damage{formatText(safetytext::GeometryBadEntry, {key, entry.dump()})};
}

// A number of the object, when it is there: finite and at least `least`
// (above it when `above`).
std::optional<double> numberOf(const Json& object, std::string_view key, double least, bool above)
{
    const auto found = object.find(key);
    if (found == object.end())
        return std::nullopt;
    if (!found->is_number() || !std::isfinite(found->get<double>()) || found->get<double>() < least ||
        (above && found->get<double>() == least))
        throw Damage{formatText(safetytext::GeometryBadNumber, {key, found->dump()})};
    return found->get<double>();
}

std::optional<PlanPoint> pointOf(const Json& object, std::string_view key)
{
    const auto found = object.find(key);
    if (found == object.end())
        return std::nullopt;
    if (!found->is_array() || found->size() != 2 || !(*found)[0].is_number() || !(*found)[1].is_number() ||
        !std::isfinite((*found)[0].get<double>()) || !std::isfinite((*found)[1].get<double>()))
        throw Damage{formatText(safetytext::GeometryBadNumber, {key, found->dump()})};
    return PlanPoint{(*found)[0].get<double>(), (*found)[1].get<double>()};
}

template <typename Value>
std::optional<Value> nameOf(const Json& object, std::string_view key,
                            std::optional<Value> (*fromKey)(std::string_view))
{
    const auto found = object.find(key);
    if (found == object.end())
        return std::nullopt;
    const std::optional<Value> value = found->is_string() ? fromKey(found->get<std::string>()) : std::nullopt;
    if (!value)
        throw Damage{formatText(safetytext::GeometryUnknownName, {key, found->dump()})};
    return value;
}

int geometryDirectionOf(const Json& number, const Json& entry, std::string_view key)
{
    if (!number.is_number_integer())
        badEntry(key, entry);
    const auto n = number.get<std::int64_t>();
    return directionOf(n < 0 || n > 1000 ? 0 : static_cast<int>(n), entry, key);
}

DirectionGeometry directionGeometryOf(const Json& object)
{
    DirectionGeometry direction;
    direction.user = nameOf<RoadUser>(object, GeoUser, roadUserFromKey);
    direction.speed = numberOf(object, GeoSpeed, 0, true);
    direction.stopLine = pointOf(object, GeoStopLine);
    direction.crossingMetres = numberOf(object, GeoCrossing, 0, false);
    return direction;
}

PairGeometry pairGeometryOf(const Json& object, const Json& entry)
{
    PairGeometry pair;
    const auto clearing = numberOf(object, GeoClearing, 0, false), entering = numberOf(object, GeoEntering, 0, false);
    if (!clearing || !entering)
        badEntry(GeoPairs, entry);
    pair.clearingMetres = *clearing;
    pair.enteringMetres = *entering;
    pair.turn = nameOf<PathTurn>(object, GeoTurn, pathTurnFromKey).value_or(PathTurn::Straight);
    pair.point = pointOf(object, GeoPoint);
    if (const auto own = object.find(GeoOwn); own != object.end() && !own->is_null()) {
        if (!own->is_number_integer() || own->get<std::int64_t>() < 0 || own->get<std::int64_t>() > MaxSafetySeconds)
            throw Damage{formatText(safetytext::GeometryBadNumber, {GeoOwn, own->dump()})};
        pair.ownSeconds = static_cast<int>(own->get<std::int64_t>());
    }
    if (const auto reason = object.find(GeoReason); reason != object.end()) {
        if (!reason->is_string())
            throw Damage{formatText(safetytext::GeometryBadNumber, {GeoReason, reason->dump()})};
        pair.reason = reason->get<std::string>();
    }
    return pair;
}

void readGeometryDirections(const Json& geometry, IntergreenGeometry& out)
{
    for (const Json& entry : listOf(geometry, GeoDirections)) {
        if (!entry.is_array() || entry.size() != 2 || !entry[1].is_object())
            badEntry(GeoDirections, entry);
        const int d = geometryDirectionOf(entry[0], entry, GeoDirections);
        if (!out.directions.emplace(d, directionGeometryOf(entry[1])).second)
            throw Damage{formatText(safetytext::GeometryTwice, {GeoDirections, entry[0].dump()})};
    }
}

void readGeometryPairs(const Json& geometry, const SafetyTable& table, IntergreenGeometry& out)
{
    for (const Json& entry : listOf(geometry, GeoPairs)) {
        if (!entry.is_array() || entry.size() != 3 || !entry[2].is_object())
            badEntry(GeoPairs, entry);
        const int i = geometryDirectionOf(entry[0], entry, GeoPairs), j = geometryDirectionOf(entry[1], entry, GeoPairs);
        if (i == j || !table.conflicts(i, j))
            throw Damage{formatText(safetytext::NoConflict, {GeoPairs, entry.dump(), text(i + 1), text(j + 1)})};
        if (!out.pairs.emplace(std::pair{i, j}, pairGeometryOf(entry[2], entry)).second)
            throw Damage{formatText(safetytext::GeometryTwice, {GeoPairs, entry.dump()})};
    }
}

// Reads "geometry" when the file has it; the conflicts must be read first.
void readGeometry(const Json& root, SafetyTable& table)
{
    const auto found = root.find(KeyGeometry);
    if (found == root.end())
        return;
    if (!found->is_object())
        throw Damage{formatText(safetytext::GeometryNotObject, {KeyGeometry})};
    const Json& geometry = *found;
    IntergreenGeometry out;
    out.method = nameOf<IntergreenMethod>(geometry, GeoMethod, methodFromKey).value_or(IntergreenMethod::ClearingEntering);
    out.scaleMetresPerPixel = numberOf(geometry, GeoScale, 0, true).value_or(0);
    readGeometryDirections(geometry, out);
    readGeometryPairs(geometry, table, out);
    if (const auto parameters = geometry.find(GeoParameters); parameters != geometry.end()) {
        if (!parameters->is_object())
            throw Damage{formatText(safetytext::GeometryNotObject, {GeoParameters})};
        for (const auto& [key, value] : parameters->items())
            out.parameters[key] = *numberOf(*parameters, key, 0, false);
    }
    Json other = Json::object();
    for (const auto& [key, value] : geometry.items())
        if (!isGeometryKey(key))
            other[key] = value;
    if (!other.empty())
        out.otherKeys = other.dump();
    table.geometry = std::move(out);
}

// What the writer builds keeps its keys in the order written (the reader's
// objects are sorted maps).
using WrittenJson = nlohmann::ordered_json;

WrittenJson pointJson(PlanPoint point) { return WrittenJson::array({point.x, point.y}); }

WrittenJson directionJson(const DirectionGeometry& direction)
{
    WrittenJson object = WrittenJson::object();
    if (direction.user)
        object[std::string(GeoUser)] = roadUserKey(*direction.user);
    if (direction.speed)
        object[std::string(GeoSpeed)] = *direction.speed;
    if (direction.stopLine)
        object[std::string(GeoStopLine)] = pointJson(*direction.stopLine);
    if (direction.crossingMetres)
        object[std::string(GeoCrossing)] = *direction.crossingMetres;
    return object;
}

WrittenJson pairJson(const PairGeometry& pair)
{
    WrittenJson object = WrittenJson::object();
    object[std::string(GeoClearing)] = pair.clearingMetres;
    object[std::string(GeoEntering)] = pair.enteringMetres;
    object[std::string(GeoTurn)] = pathTurnKey(pair.turn);
    if (pair.point)
        object[std::string(GeoPoint)] = pointJson(*pair.point);
    if (pair.ownSeconds)
        object[std::string(GeoOwn)] = *pair.ownSeconds;
    if (!pair.reason.empty())
        object[std::string(GeoReason)] = pair.reason;
    return object;
}

// `entries` as a list with one entry a line, indented to line up under the first.
std::string entryList(const std::vector<WrittenJson>& entries, std::size_t indent)
{
    std::string out = "[";
    for (std::size_t k = 0; k < entries.size(); ++k)
        out += (k == 0 ? "" : ",\n" + std::string(indent + 1, ' ')) + entries[k].dump(-1, ' ', false);
    return out + ']';
}

// The "geometry" object as the file writes it, indented by two spaces; only
// the pairs that conflict (a reader refuses the others).
std::string geometryText(const IntergreenGeometry& geometry, const SafetyTable& table)
{
    std::vector<WrittenJson> directions, pairs;
    for (const auto& [d, direction] : geometry.directions)
        directions.push_back(WrittenJson::array({d + 1, directionJson(direction)}));
    for (const auto& [pair, entry] : geometry.pairs)
        if (table.conflicts(pair.first, pair.second))
            pairs.push_back(WrittenJson::array({pair.first + 1, pair.second + 1, pairJson(entry)}));
    Json parameters = Json::object();
    for (const auto& [key, value] : geometry.parameters)
        parameters[key] = value;
    std::string out = "{\n";
    out += "    \"method\": " + Json(methodKey(geometry.method)).dump() + ",\n";
    if (geometry.scaleMetresPerPixel > 0)
        out += "    \"scale\": " + Json(geometry.scaleMetresPerPixel).dump() + ",\n";
    out += "    \"directions\": " + entryList(directions, std::string_view("    \"directions\": ").size()) + ",\n";
    out += "    \"pairs\": " + entryList(pairs, std::string_view("    \"pairs\": ").size()) + ",\n";
    out += "    \"parameters\": " + parameters.dump();
    const Json other = Json::parse(geometry.otherKeys.begin(), geometry.otherKeys.end(), nullptr, false);
    if (!geometry.otherKeys.empty() && !other.is_discarded() && other.is_object())
        for (const auto& [key, value] : other.items())
            if (!isGeometryKey(key))
                out += ",\n    " + Json(key).dump() + ": " + value.dump();
    return out + "\n  }";
}

}  // namespace

fs::path safetyFilePath(const fs::path& projectPath) { return companionFilePath(projectPath, SafetyFileSuffix); }

SafetyParseResult parseSafetyFile(std::string_view fileText)
{
    SafetyParseResult result;
    CompanionHead head = readCompanionHead(fileText, isKnownKey, SafetyFormatName, SafetyFormatVersion);
    if (head.status != SafetyFileStatus::Ok) {
        result.status = head.status;
        result.problem = std::move(head.problem);
        return result;
    }
    const Json& root = head.root;
    result.projectSha256 = std::move(head.projectSha256);
    try {
        readTables(root, result.table);
        readGeometry(root, result.table);
    } catch (const Damage& damage) {
        result.table = SafetyTable::empty();
        result.problem = damage.problem + '.';
        return result;
    }
    Json other = Json::object();
    for (const auto& [key, value] : root.items())
        if (!isKnownKey(key))
            other[key] = value;
    if (!other.empty())
        result.table.otherKeys = other.dump();
    result.status = SafetyFileStatus::Ok;
    return result;
}

std::string serializeSafetyFile(const SafetyTable& table, std::string_view projectSha256)
{
    const auto list = [](const std::vector<std::vector<int>>& entries) {
        std::string out = "[";
        for (std::size_t k = 0; k < entries.size(); ++k) {
            out += k == 0 ? "[" : ", [";
            for (std::size_t v = 0; v < entries[k].size(); ++v)
                out += (v == 0 ? "" : ", ") + text(entries[k][v]);
            out += ']';
        }
        return out + ']';
    };
    std::vector<std::vector<int>> conflicts, intergreens, minGreens;
    for (int i = 0; i < DirectionCount; ++i)
        for (int j = 0; j < DirectionCount; ++j) {
            if (i < j && table.conflicts(i, j))
                conflicts.push_back({i + 1, j + 1});
            if (i != j && table.conflicts(i, j) && table.intergreen[i][j] != NoIntergreen)
                intergreens.push_back({i + 1, j + 1, table.intergreen[i][j]});
        }
    for (int d = 0; d < DirectionCount; ++d)
        if (table.minGreen[d] != 0)
            minGreens.push_back({d + 1, table.minGreen[d]});

    std::string out = "{\n";
    out += "  \"format\": " + Json(SafetyFormatName).dump() + ",\n";
    out += "  \"version\": " + text(SafetyFormatVersion) + ",\n";
    if (!projectSha256.empty())
        out += "  \"project_sha256\": " + Json(std::string(projectSha256)).dump() + ",\n";
    out += "  \"conflicts\": " + list(conflicts) + ",\n";
    out += "  \"intergreen\": " + list(intergreens) + ",\n";
    out += "  \"min_green\": " + list(minGreens);
    if (table.geometry)
        out += ",\n  \"geometry\": " + geometryText(*table.geometry, table);
    const Json other = Json::parse(table.otherKeys.begin(), table.otherKeys.end(), nullptr, false);
    if (!table.otherKeys.empty() && !other.is_discarded() && other.is_object())
        for (const auto& [key, value] : other.items())
            if (!isKnownKey(key))
                out += ",\n  " + Json(key).dump() + ": " + value.dump();
    return out + "\n}\n";
}

}  // namespace zenod
