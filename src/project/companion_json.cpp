#include "companion_json.h"

#include <algorithm>

#include "model/text_format.h"
#include "project_texts.h"

namespace zenod {

namespace {

using Json = CompanionJsonValue;

// Stops at the first step past either limit, or at the first error.
class LimitScan : public nlohmann::json_sax<Json> {
public:
    enum class Verdict { Within, NotJson, TooDeep, TooManyKeys };

    explicit LimitScan(bool (*isOwnKey)(std::string_view)) : isOwnKey_(isOwnKey) {}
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
        if (depth_ == 1 && isOwnKey_(name))
            return true;
        if (++keys_ <= MaxCompanionKeys)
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
        if (++depth_ <= MaxCompanionDepth)
            return true;
        verdict = Verdict::TooDeep;
        return false;
    }
    bool leave()
    {
        --depth_;
        return true;
    }
    bool (*isOwnKey_)(std::string_view);
    std::size_t depth_ = 0;
    std::size_t keys_ = 0;
};

}  // namespace

CompanionJson readCompanionJson(std::string_view text, bool (*isOwnKey)(std::string_view))
{
    CompanionJson result{Json(Json::value_t::discarded), {}};
    LimitScan scan(isOwnKey);
    Json::sax_parse(text.begin(), text.end(), &scan);
    switch (scan.verdict) {
    case LimitScan::Verdict::TooDeep:
        result.problem = formatText(safetytext::TooDeep, {std::to_string(MaxCompanionDepth)});
        return result;
    case LimitScan::Verdict::TooManyKeys:
        result.problem = formatText(safetytext::TooManyKeys, {std::to_string(MaxCompanionKeys)});
        return result;
    case LimitScan::Verdict::NotJson: break;
    case LimitScan::Verdict::Within: result.root = Json::parse(text.begin(), text.end(), nullptr, false); break;
    }
    if (result.root.is_discarded())
        result.problem = std::string(safetytext::NotJson);
    return result;
}

RecordedDigest recordedDigest(const CompanionJsonValue& root)
{
    const auto digest = root.find(ProjectDigestKey);
    if (digest == root.end())
        return {};
    if (!digest->is_string())
        return {false, {}};
    const std::string& digits = digest->get_ref<const std::string&>();
    const bool hex = digits.size() == 64 && std::all_of(digits.begin(), digits.end(), [](char c) {
                         return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                     });
    return {hex, hex ? digits : std::string()};
}

std::filesystem::path companionFilePath(const std::filesystem::path& projectPath, std::string_view suffix)
{
    std::filesystem::path result = projectPath;
    result.replace_filename(projectPath.stem().native() + std::filesystem::path(std::string(suffix)).native());
    return result;
}

CompanionHead readCompanionHead(std::string_view text, bool (*isOwnKey)(std::string_view), std::string_view formatName,
                                int version)
{
    constexpr std::string_view KeyFormat = "format", KeyVersion = "version";
    CompanionHead head;
    CompanionJson read = readCompanionJson(text, isOwnKey);
    if (!read.problem.empty()) {
        head.problem = std::move(read.problem);
        return head;
    }
    const Json& root = read.root;
    if (!root.is_object() || !root.contains(KeyFormat) || root[std::string(KeyFormat)] != formatName) {
        head.problem = formatText(safetytext::NotOurFormat, {KeyFormat, formatName});
        return head;
    }
    const auto versionAt = root.find(KeyVersion);
    if (versionAt == root.end() || !versionAt->is_number_integer()) {
        head.problem = formatText(safetytext::NoVersion, {KeyVersion});
        return head;
    }
    if (versionAt->get<std::int64_t>() != version) {
        head.status = CompanionFileStatus::UnknownVersion;
        head.problem = formatText(safetytext::UnknownVersion, {versionAt->dump()});
        return head;
    }
    const RecordedDigest digest = recordedDigest(root);
    if (!digest.valid) {
        head.problem = formatText(safetytext::NotADigest, {ProjectDigestKey});
        return head;
    }
    head.projectSha256 = digest.sha256;
    head.root = std::move(read.root);
    head.status = CompanionFileStatus::Ok;
    return head;
}

}  // namespace zenod
