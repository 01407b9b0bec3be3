#pragma once
// Starting things outside the configurator: the help file, the maker's web
// site and the Controller's firmware loader. Failures are silent.

#include <QString>
#include <QStringList>
#include <filesystem>

#include "model/prompter.h"

namespace zenod {

class Launcher {
public:
    virtual ~Launcher() = default;
    virtual void openFile(const QString& path) = 0;
    virtual void openUrl(const QString& url) = 0;
    virtual void startProgram(const QString& path) = 0;
};

class DesktopLauncher : public Launcher {
public:
    void openFile(const QString& path) override;
    void openUrl(const QString& url) override;
    void startProgram(const QString& path) override;
};

// Where "Справка" looks for help, in order: for now the help file in the
// program folder.
QStringList helpFileCandidates(const std::filesystem::path& programDir);

// "Справка" and F1: opens the first of `candidates` that exists; when none
// does, tells the user every place the help was looked for.
void openHelp(Launcher& launcher, Prompter& prompter, const QStringList& candidates);

}  // namespace zenod
