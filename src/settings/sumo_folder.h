#pragma once
// Where SUMO is installed, in the program's settings store ("sumo/folder"):
// on Windows SUMO comes with an installer of its own and its folder is not
// on PATH; the configurator and zenod-cli look there first. Empty: not set.

#include <QString>

namespace zenod {

// `iniFile` empty: the program's own store; otherwise that INI file.
QString loadSumoFolder(const QString& iniFile = {});
bool storeSumoFolder(const QString& folder, const QString& iniFile = {});

}  // namespace zenod
