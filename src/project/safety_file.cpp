#include "safety_file.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "model/text_format.h"
#include "project_texts.h"

namespace zenod {

namespace fs = std::filesystem;
// Objects as sorted maps: a file of many keys costs n log n to read (an
// ordered map looks every key up one by one). Unknown keys are written back
// in the order of their names.
using Json = nlohmann::json;

namespace {

constexpr std::string_view KeyFormat = "format", KeyVersion = "version", KeyProjectSha256 = "project_sha256",
                           KeyConflicts = "conflicts", KeyIntergreen = "intergreen", KeyMinGreen = "min_green";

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
    return key == KeyFormat || key == KeyVersion || key == KeyProjectSha256 || key == KeyConflicts ||
           key == KeyIntergreen || key == KeyMinGreen;
}

// Walks the text once before anything is built from it: how deep it nests
// and how many keys its objects hold, stopping at the first step past
// either limit (or at the first error), so that a hostile file costs no
// more than its length and builds nothing that a later step would walk
// recursively.
class LimitScan : public nlohmann::json_sax<Json> {
public:
    enum class Verdict { Within, NotJson, TooDeep, TooManyKeys };
    Verdict verdict = Verdict::Within;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return enter(); }
    bool end_object() override { return leave(); }
    bool start_array(std::size_t) override { return enter(); }
    bool end_array() override { return leave(); }
    bool key(string_t& name) override
    {
        // The known keys are not counted: a file within the limit stays
        // within it when this program writes it back with all of them.
        if (depth_ == 1 && isKnownKey(name))
            return true;
        if (++keys_ <= MaxSafetyFileKeys)
            return true;
        verdict = Verdict::TooManyKeys;
        return false;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override
    {
        verdict = Verdict::NotJson;
        return false;
    }

private:
    bool enter()
    {
        if (++depth_ <= MaxSafetyFileDepth)
            return true;
        verdict = Verdict::TooDeep;
        return false;
    }
    bool leave()
    {
        --depth_;
        return true;
    }
    std::size_t depth_ = 0;
    std::size_t keys_ = 0;
};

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


// 64 lower-case hex digits, as sha256Hex writes them.
bool isSha256Hex(const Json& value)
{
    if (!value.is_string())
        return false;
    const std::string& digits = value.get_ref<const std::string&>();
    return digits.size() == 64 &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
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
    LimitScan scan;
    Json::sax_parse(fileText.begin(), fileText.end(), &scan);
    if (scan.verdict == LimitScan::Verdict::TooDeep) {
        result.problem = formatText(safetytext::TooDeep, {text(int(MaxSafetyFileDepth))});
        return result;
    }
    if (scan.verdict == LimitScan::Verdict::TooManyKeys) {
        result.problem = formatText(safetytext::TooManyKeys, {text(int(MaxSafetyFileKeys))});
        return result;
    }
    const Json root = scan.verdict == LimitScan::Verdict::Within
                          ? Json::parse(fileText.begin(), fileText.end(), nullptr, false)
                          : Json(Json::value_t::discarded);
    if (root.is_discarded()) {
        result.problem = std::string(safetytext::NotJson);
        return result;
    }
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
    if (const auto digest = root.find(KeyProjectSha256); digest != root.end()) {
        if (!isSha256Hex(*digest)) {
            result.problem = formatText(safetytext::NotADigest, {KeyProjectSha256});
            return result;
        }
        result.projectSha256 = digest->get<std::string>();
    }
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
