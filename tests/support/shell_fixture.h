#pragma once
// A main window on the offscreen platform with scripted messages and a
// launcher that only records what it was asked to start.

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "shell/launcher.h"
#include "shell/controller_area.h"
#include "shell/editing_area.h"
#include "shell/export_area.h"
#include "shell/file_area.h"
#include "shell/main_window.h"
#include "shell/tools_area.h"
#include "views/pictures/pictures.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompter.h"

namespace zenod::testing {

class RecordingLauncher : public Launcher {
public:
    QStringList files, urls, programs;
    // False: the system has no program for it (no browser, a loader that
    // does not start).
    bool succeeds = true;
    bool openFile(const QString& path) override { files << path; return succeeds; }
    bool openUrl(const QString& url) override { urls << url; return succeeds; }
    bool startProgram(const QString& path) override { programs << path; return succeeds; }
};

inline const Pictures& loadedPictures()
{
    static Pictures pictures;
    static const std::string error = pictures.load();
    EXPECT_EQ(error, "");
    return pictures;
}

class MainWindowTest : public ::testing::Test {
protected:
    Document document;
    ScriptedPrompter prompter;
    RecordingLauncher launcher;
    ScriptedFileDialogs fileDialogs;
    std::filesystem::path programDir = "/opt/zenod";
    AboutSettings about = defaultAboutSettings();
    // The window's settings, in a file of the test's own.
    QTemporaryDir settingsDir;
    QString settingsFile = settingsDir.filePath(QStringLiteral("settings.ini"));
    std::unique_ptr<MainWindow> window;

    void SetUp() override { makeWindow(); }

    void makeWindow()
    {
        MainWindow::Services services{prompter, launcher, loadedPictures(), about, programDir, &fileDialogs};
        services.settingsFile = settingsFile;
        window = std::make_unique<MainWindow>(document, std::move(services));
    }

    Configuration& config() { return document.project.config; }
    const MainControls& ui() const { return window->controls(); }

    void showTab(MainTab tab)
    {
        window->showTab(tab);
        window->redrawPass();
    }
};

}  // namespace zenod::testing
