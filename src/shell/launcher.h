#pragma once
// Starting things outside the configurator: the help file, the maker's web
// site and the Controller's firmware loader. Failures are silent.

#include <QString>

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

}  // namespace zenod
