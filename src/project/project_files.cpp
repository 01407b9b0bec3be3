#include "project_files.h"

#include <array>

#include "companion_json.h"
#include "safety_file.h"
#include "traffic_file.h"

namespace zenod {

namespace fs = std::filesystem;

namespace {

CompanionRead fromSafety(SafetyParseResult&& parsed, Project& into)
{
    if (parsed.status == CompanionFileStatus::Ok)
        into.safety = std::move(parsed.table);
    return {parsed.status, std::move(parsed.problem), std::move(parsed.projectSha256)};
}

CompanionRead fromTraffic(TrafficParseResult&& parsed, Project& into)
{
    if (parsed.status == CompanionFileStatus::Ok)
        into.traffic = std::move(parsed.table);
    return {parsed.status, std::move(parsed.problem), std::move(parsed.projectSha256)};
}

const std::array Companions = {
    CompanionFile{
        SafetyFileSuffix,
        MaxSafetyFileBytes,
        [](const Project& p) { return p.safety.has_value(); },
        [](const Project& p, std::string_view digest) { return serializeSafetyFile(*p.safety, digest); },
        [](std::string_view digest) { return serializeSafetyFile(SafetyTable::empty(), digest); },
        [](std::string_view text, Project& into) { return fromSafety(parseSafetyFile(text), into); },
        [](Project& p) { p.safety.reset(); },
        &ProjectReadResult::safetyStatus,
        &ProjectReadResult::safetyProblem,
    },
    CompanionFile{
        TrafficFileSuffix,
        MaxTrafficFileBytes,
        [](const Project& p) { return p.traffic.has_value(); },
        [](const Project& p, std::string_view digest) { return serializeTrafficFile(*p.traffic, digest); },
        [](std::string_view digest) { return serializeTrafficFile(TrafficTable{}, digest); },
        [](std::string_view text, Project& into) { return fromTraffic(parseTrafficFile(text), into); },
        [](Project& p) { p.traffic.reset(); },
        &ProjectReadResult::trafficStatus,
        &ProjectReadResult::trafficProblem,
    },
};

}  // namespace

std::span<const CompanionFile> projectCompanions() { return Companions; }

fs::path companionPath(const fs::path& projectPath, const CompanionFile& companion)
{
    return companionFilePath(projectPath, companion.suffix);
}

}  // namespace zenod
