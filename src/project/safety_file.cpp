#include "safety_file.h"

#include <map>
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
                           KeyIntergreen = "intergreen", KeyMinGreen = "min_green";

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
           key == KeyIntergreen || key == KeyMinGreen;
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


}  // namespace

fs::path safetyFilePath(const fs::path& projectPath)
{
    fs::path result = projectPath;
    result.replace_filename(projectPath.stem().native() + fs::path(std::string(SafetyFileSuffix)).native());
    return result;
}

SafetyParseResult parseSafetyFile(std::string_view fileText)
{
    SafetyParseResult result;
    CompanionJson read = readCompanionJson(fileText, isKnownKey);
    if (!read.problem.empty()) {
        result.problem = std::move(read.problem);
        return result;
    }
    const Json& root = read.root;
    if (!root.is_object() || !root.contains(KeyFormat) || root[std::string(KeyFormat)] != SafetyFormatName) {
        result.problem = formatText(safetytext::NotOurFormat, {KeyFormat, SafetyFormatName});
        return result;
    }
    const auto versionAt = root.find(KeyVersion);
    if (versionAt == root.end() || !versionAt->is_number_integer()) {
        result.problem = formatText(safetytext::NoVersion, {KeyVersion});
        return result;
    }
    if (versionAt->get<std::int64_t>() != SafetyFormatVersion) {
        result.status = SafetyFileStatus::UnknownVersion;
        result.problem = formatText(safetytext::UnknownVersion, {versionAt->dump()});
        return result;
    }
    const RecordedDigest digest = recordedDigest(root);
    if (!digest.valid) {
        result.problem = formatText(safetytext::NotADigest, {ProjectDigestKey});
        return result;
    }
    result.projectSha256 = digest.sha256;
    try {
        readTables(root, result.table);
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
    const Json other = Json::parse(table.otherKeys.begin(), table.otherKeys.end(), nullptr, false);
    if (!table.otherKeys.empty() && !other.is_discarded() && other.is_object())
        for (const auto& [key, value] : other.items())
            if (!isKnownKey(key))
                out += ",\n  " + Json(key).dump() + ": " + value.dump();
    return out + "\n}\n";
}

}  // namespace zenod
