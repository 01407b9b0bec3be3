#pragma once
// The files of one project, as one set: the project file "<name>.ptm" and
// its companion files beside it ("<name>.safety.json", ...). Each companion
// is one entry of projectCompanions(): its name, the most of it that is
// read, what of the project it holds, how it is read and written. Opening
// (readProject), saving and "Сохранить как" (writeProject), decode and read
// go through that list, so a new companion is one more entry there.
//
// Pairing. Every companion written records the SHA-256 of the project file
// it was written with ("project_sha256"). A save writes every file of the
// set under a temporary name first, then renames the companions and the
// project file last. Whatever stops it, the folder holds one of three
// states: the old set; companions that name a project file not there (the
// old project file beside them); or the new set. Opening reports the second
// as CompanionFileStatus::OtherProject and takes no tables from such a
// companion. A companion without the key (written by another tool) pairs
// with any project file. A companion a save replaces is first copied aside
// as "<companion>.bad" (".bad2", ...) when it does not pair with the
// project file there, or when the project saved has no tables of its own
// and the companion is replaced by an empty one.
//
// A new companion: its reader starts from readCompanionJson (the shared
// limits, companion_json.h) and reads and writes ProjectDigestKey with its
// own keys; its entry goes into the list in project_files.cpp, and the
// fields its entry names into ProjectReadResult.

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "project_file.h"

namespace zenod {

// What a companion's reader makes of a file's text.
struct CompanionRead {
    CompanionFileStatus status = CompanionFileStatus::Damaged;
    std::string problem;        // Russian, for every status but Ok and Absent
    std::string projectSha256;  // the "project_sha256" it records; empty when none
};

struct CompanionFile {
    std::string_view suffix;  // after the project file's stem: ".safety.json"
    std::size_t maxBytes;     // a larger file is not read (CannotOpen)
    // Whether the project holds this companion's tables: then a save writes it.
    bool (*held)(const Project&);
    // The file's text for the project's tables, recording the project file's digest.
    std::string (*serialize)(const Project&, std::string_view projectSha256);
    // The text of empty tables, for a project saved without any over a
    // companion that is there.
    std::string (*serializeEmpty)(std::string_view projectSha256);
    // Reads a file's text; on Ok its tables go into `into`.
    CompanionRead (*parse)(std::string_view text, Project& into);
    // Takes the tables out of the project again (a companion that reads
    // but does not pair).
    void (*drop)(Project&);
    // Where readProject reports it.
    CompanionFileStatus ProjectReadResult::*status;
    std::string ProjectReadResult::*problem;
};

// Every companion of a project, in the order a save renames them.
std::span<const CompanionFile> projectCompanions();

// "<folder>/<name><suffix>" for "<folder>/<name>.ptm" (any extension).
std::filesystem::path companionPath(const std::filesystem::path& projectPath, const CompanionFile& companion);

}  // namespace zenod
