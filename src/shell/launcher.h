#pragma once
// Starting things outside the configurator: the help file or the user
// manual, the maker's web site and the Controller's firmware loader. Each
// call says whether the system took it (a handler for the file or address
// was there, the program started); the commands tell the user when not.

#include <QString>
#include <QStringList>
#include <filesystem>
#include <string_view>

#include "model/prompter.h"

namespace zenod {

class Launcher {
public:
    virtual ~Launcher() = default;
    virtual bool openFile(const QString& path) = 0;
    virtual bool openUrl(const QString& url) = 0;
    virtual bool startProgram(const QString& path) = 0;
};

class DesktopLauncher : public Launcher {
public:
    bool openFile(const QString& path) override;
    bool openUrl(const QString& url) override;
    bool startProgram(const QString& path) override;
};

// "Сайт": the maker's address in the browser; when the system has no
// program for it, the user is told so with the address.
void openSiteAddress(Launcher& launcher, Prompter& prompter, const QString& url);

// "Загрузчик": the firmware loader `program`; a program that is not there,
// or does not start, is told with its path.
void startBootLoader(Launcher& launcher, Prompter& prompter, const QString& program);

// Where "Справка" looks for the help file: in the program folder.
QStringList helpFileCandidates(const std::filesystem::path& programDir);

// The folders the user manual's HTML (index.html, the contents, and a page
// a chapter) may be in, in order: "manual" beside the executable (the
// Windows program folder) and, not on Windows, share/doc/zenod/manual beside
// the executable's bin (installed, cmake/Install.cmake) and, for a program
// run from the build tree, the manual built there (cmake/Manual.cmake).
QStringList manualFolderCandidates(const QString& executableDir);

// The manual's chapters F1 opens for the window, tab or dialog in front: a
// page of docs/manual, and after "#" the label of its section (Sphinx
// makes a label ".. _name:" the anchor "name").
namespace manualchapter {
inline constexpr std::string_view Simulator = "simulator";
// The main window's tabs.
inline constexpr std::string_view DirectionsTab = "intersection#intersection-direction-table";
inline constexpr std::string_view ProgramsTab = "programs#programs-step-grid";
inline constexpr std::string_view ConflictsTab = "safety#safety-conflict-matrix";
inline constexpr std::string_view TimingTab = "timing";
inline constexpr std::string_view LinkTab = "controller";
// The editing dialogs.
inline constexpr std::string_view StepProperties = "programs#programs-step-properties";
inline constexpr std::string_view CellSignal = "programs#programs-cell-signals";
inline constexpr std::string_view DirectionKind = "intersection#intersection-direction-kinds";
inline constexpr std::string_view DirectionCell = "intersection#intersection-lamp-wiring";
inline constexpr std::string_view Alarm = "calendar#calendar-alarms";
inline constexpr std::string_view SuggestConflicts = "safety#safety-suggest-conflicts";
inline constexpr std::string_view IntergreenCalculation = "safety#safety-intergreen-calculation";
// Every one above, for the check that the manual has them all.
inline constexpr std::string_view All[] = {Simulator,     DirectionsTab,   ProgramsTab,     ConflictsTab,
                                           TimingTab,     LinkTab,         StepProperties,  CellSignal,
                                           DirectionKind, DirectionCell,   Alarm,           SuggestConflicts,
                                           IntergreenCalculation};
}  // namespace manualchapter

struct HelpPlaces {
    QStringList helpFiles;      // opened as they are, by the system's handler
    QStringList manualFolders;  // the manual's HTML, opened in the browser
};

// "Справка" and F1: opens the first help file that exists, else the
// contents of the first manual found, as a file:// address in the browser;
// when there is neither, tells the user every place help was looked for;
// when the system has no program to open it, says so with the file.
// A `chapter` opens that page of the manual first (at its section when it
// names one), when a manual has the page.
void openHelp(Launcher& launcher, Prompter& prompter, const HelpPlaces& places, std::string_view chapter = {});

}  // namespace zenod
