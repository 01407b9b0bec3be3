#pragma once
// Project files for the command-line tool: reading and writing through the
// project-file core, with the configurator's own messages on failure.

#include <QCommandLineOption>
#include <QString>
#include <filesystem>
#include <optional>

#include "checker/safety_check.h"
#include "files/qt_path.h"
#include "model/configuration.h"
#include "model/document.h"
#include "model/prompter.h"
#include "output.h"

namespace zenod::cli {

using zenod::pathOf;

// The whole project of a project file (its Configuration, plan and, when its
// companion file reads, its safety tables), or nothing when it cannot be
// read or is not a project file (the user has been told why). A file cut
// short is read with a warning; so is a companion file that does not read,
// and the project comes without safety tables.
std::optional<Project> loadProject(const QString& path, Prompter& prompter);

// The project for check, compile and write: as loadProject, but a companion
// file that did not read is not told here (the check's line about the
// safety tables names it, and the command refuses). With `withoutSafety`
// the tables are left out on purpose, read or not, and a note says so.
std::optional<Project> loadProjectToCheck(const QString& path, Prompter& prompter, bool withoutSafety);
// "--without-safety", the explicit discard of the safety tables for scripts.
QCommandLineOption withoutSafetyOption();

// The check's warnings and its line about the safety tables, on standard
// error; for a companion file that did not read, the advice below them.
void printCheckNotes(const ProjectCheck& check, Output& output);

// As loadProject, but the safety tables are required: nothing (the user has
// been told) when the companion file is missing or does not read.
std::optional<Project> loadProjectWithSafety(const QString& path, Prompter& prompter);

// As loadProject, but the traffic is required: nothing (the user has been
// told) when its companion file is missing or does not read.
std::optional<Project> loadProjectWithTraffic(const QString& path, Prompter& prompter);

// Writes a project file without a plan or tables. Companion files of the
// project it replaces are written empty with it, each first kept aside
// (the user is told where). False when it cannot be written (the user has
// been told).
bool saveProject(const QString& path, const Configuration& config, Prompter& prompter);

// Whether saveProject could write the file now, checked without creating or
// changing it: its folder takes new files and an existing file is a regular
// file this process may write. False when not (the user has been told).
// Temporary files that killed saves left beside it are removed first.
bool canSaveProject(const QString& path, Prompter& prompter);

// Tells the user about a file, naming it on the message's last line.
void tellFileError(Prompter& prompter, std::string_view text, const QString& path);

}  // namespace zenod::cli
