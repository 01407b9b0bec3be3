#pragma once
// The one Configuration being edited, with the editing context and the
// file bookkeeping that go with it.

#include <optional>
#include <string>

#include "bytes.h"
#include "configuration.h"
#include "safety_table.h"
#include "traffic_table.h"

namespace zenod {

// Set by clicks on the grids, read by dialogs and row commands. Not saved.
struct EditingContext {
    int currentProgram = 3;  // program 4 is shown at start
    int currentStep = 0;
    int currentDirection = 0;
};

// What a project holds: the Configuration and what travels with it. The
// plan of the simulator ("imit.snt") is kept here as the bytes the project
// file carries after its tables; the simulator changes it here and saving
// writes it from here. The safety tables live in a companion file beside
// the project file; a project without one has none here either, and then
// nothing about it differs from a project that never had them. The
// traffic (flows and where each direction drives) lives in a second
// companion file, in the same way.
//
// A companion file that is there but could not be read (damaged, a version
// this program does not know, no access) is remembered in `unreadSafety`:
// what its tables say is unknown, so every check, compile and write of the
// project refuses until the file is repaired and the project opened again,
// or the engineer discards it (the project then holds empty tables, and the
// next save keeps the damaged file aside before it replaces it).
struct UnreadCompanion {
    std::string path;    // UTF-8, as the user is shown it
    std::string reason;  // Russian, why it was not read

    bool operator==(const UnreadCompanion&) const = default;
};

struct Project {
    Configuration config = Configuration::startValues();
    Bytes plan;  // empty: no plan
    std::optional<SafetyTable> safety{};
    std::optional<TrafficTable> traffic{};
    std::optional<UnreadCompanion> unreadSafety{};  // set: `safety` is empty and must not be taken as "none"

    bool operator==(const Project&) const = default;
};

struct Document {
    Project project;
    EditingContext context;
    bool modified = false;    // unsaved changes
    std::string currentFile;  // the project file last opened or saved (UTF-8 path)
};

}  // namespace zenod
