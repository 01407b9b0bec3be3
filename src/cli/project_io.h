#pragma once
// Project files for the command-line tool: reading and writing through the
// project-file core, with the configurator's own messages on failure.

#include <QString>
#include <filesystem>
#include <optional>

#include "files/qt_path.h"
#include "model/configuration.h"
#include "model/document.h"
#include "model/prompter.h"

namespace zenod::cli {

using zenod::pathOf;

// The whole project of a project file (its Configuration, plan and, when its
// companion file reads, its safety tables), or nothing when it cannot be
// read or is not a project file (the user has been told why). A file cut
// short is read with a warning; so is a companion file that does not read,
// and the project comes without safety tables.
std::optional<Project> loadProject(const QString& path, Prompter& prompter);

// As loadProject, but the safety tables are required: nothing (the user has
// been told) when the companion file is missing or does not read.
std::optional<Project> loadProjectWithSafety(const QString& path, Prompter& prompter);

// As loadProject, but the traffic is required: nothing (the user has been
// told) when its companion file is missing or does not read.
std::optional<Project> loadProjectWithTraffic(const QString& path, Prompter& prompter);

// Writes a project file without a plan. False when it cannot be written
// (the user has been told).
bool saveProject(const QString& path, const Configuration& config, Prompter& prompter);

// Whether saveProject could write the file now, checked without creating or
// changing it: its folder takes new files and an existing file is a regular
// file this process may write. False when not (the user has been told).
// Temporary files that killed saves left beside it are removed first.
bool canSaveProject(const QString& path, Prompter& prompter);

// Tells the user about a file, naming it on the message's last line.
void tellFileError(Prompter& prompter, std::string_view text, const QString& path);

}  // namespace zenod::cli
