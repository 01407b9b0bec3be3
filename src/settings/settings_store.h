#pragma once
// The program's settings store, shared by the configurator and zenod-cli:
// QSettings of organisation "Zenod", application "zenod-configurator"
// (on Linux ~/.config/Zenod/zenod-configurator.conf; on Windows an INI file,
// %APPDATA%\Zenod\zenod-configurator.ini, never the registry), or an INI
// file that tests name.

#include <QSettings>
#include <QString>
#include <memory>

namespace zenod {

inline constexpr const char* SettingsOrganisation = "Zenod";
inline constexpr const char* SettingsApplication = "zenod-configurator";

// The program's own store when `iniFile` is empty, otherwise that INI file.
inline std::unique_ptr<QSettings> openSettingsStore(const QString& iniFile)
{
    if (iniFile.isEmpty())
#ifdef _WIN32
        return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
#else
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
#endif
                                           QLatin1String(SettingsOrganisation), QLatin1String(SettingsApplication));
    return std::make_unique<QSettings>(iniFile, QSettings::IniFormat);
}

}  // namespace zenod
