#pragma once
// The program's settings store, shared by the configurator and zenod-cli:
// QSettings of organisation "Zenod", application "zenod-configurator"
// (on Linux ~/.config/Zenod/zenod-configurator.conf; on Windows an INI file,
// %APPDATA%\Zenod\zenod-configurator.ini, never the registry), or an INI
// file that tests name.
//
// The store holds the service passwords' digests, so on Linux its file is
// kept readable and writable by its owner alone (0600): every write goes
// through saveSettingsStore, which makes the file so before the first write
// (QSettings would make it with the umask, usually 0644; its later writes
// keep the mode of the file they replace) and sets the mode again after
// every write.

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

// Writes what was changed in `settings` to its file and keeps the file
// private to its owner (see above; nothing to do on Windows, where the file
// lies in the user's own profile). True when the store was written.
bool saveSettingsStore(QSettings& settings);

}  // namespace zenod
