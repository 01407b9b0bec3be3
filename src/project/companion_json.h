#pragma once
// What every companion file's reader shares (inside the project layer):
// the text read as JSON within the companions' limits, and the project
// file's digest each of them records. A companion's own reader
// (safety_file.cpp, ...) starts from readCompanionJson and reads its keys
// from the tree it gives.

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "safety_file.h"  // CompanionFileStatus

namespace zenod {

// Where a companion of a project lives: beside it, named after it, its
// suffix in place of ".ptm" (crossroads.ptm, crossroads.safety.json).
std::filesystem::path companionFilePath(const std::filesystem::path& projectPath, std::string_view suffix);

// Objects as sorted maps: a file of many keys costs n log n to read (an
// ordered map looks every key up one by one). Unknown keys are written back
// in the order of their names.
using CompanionJsonValue = nlohmann::json;

// Nesting of objects and lists (the root is level 1): the tables need three.
inline constexpr std::size_t MaxCompanionDepth = 64;
// Keys of every object in the file together, the companion's own keys of
// the top level not counted (so that a file within the limit stays within
// it when written back with all of them). Far above the largest tables this
// program writes: 63 directions with the geometry of every conflicting pair
// hold about 24 000.
inline constexpr std::size_t MaxCompanionKeys = 100000;

// The key of the project file's SHA-256, the same in every companion.
inline constexpr std::string_view ProjectDigestKey = "project_sha256";

struct CompanionJson {
    CompanionJsonValue root;  // discarded unless `problem` is empty
    std::string problem;      // Russian: not JSON, too deep, too many keys
};

// Checks the limits in one pass over the text before anything is built
// from it (a hostile file costs no more than its length, and no tree is
// made that a later step would walk recursively), then parses it.
// `isOwnKey` names the companion's keys of the top level.
CompanionJson readCompanionJson(std::string_view text, bool (*isOwnKey)(std::string_view));

// The digest a companion records: "" when it has none, nullopt-like
// `valid == false` when the key holds anything but 64 lower-case hex digits.
struct RecordedDigest {
    bool valid = true;
    std::string sha256;
};
RecordedDigest recordedDigest(const CompanionJsonValue& root);

// What every companion's head must be: its text within the limits, a
// "format" of the companion's name, a "version" this program knows, and a
// "project_sha256" of the right shape when there is one. Ok: `root` holds
// the file for the companion's own keys; otherwise `problem` says why
// (UnknownVersion for a version of its own format this program does not
// know, Damaged for everything else).
struct CompanionHead {
    CompanionFileStatus status = CompanionFileStatus::Damaged;
    std::string problem;
    CompanionJsonValue root;
    std::string projectSha256;  // empty when the file records none
};
CompanionHead readCompanionHead(std::string_view text, bool (*isOwnKey)(std::string_view), std::string_view formatName,
                                int version);

}  // namespace zenod
