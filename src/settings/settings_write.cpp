#include "settings_write.h"

#include <QSettings>
#include <memory>

#include "settings_passwords.h"

namespace zenod {

namespace {

constexpr QLatin1StringView VerifyKey("write/verify");
constexpr QLatin1StringView BackupKey("write/backup");

std::unique_ptr<QSettings> openStore(const QString& iniFile)
{
    if (iniFile.isEmpty())
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                           QLatin1String(SettingsOrganisation), QLatin1String(SettingsApplication));
    return std::make_unique<QSettings>(iniFile, QSettings::IniFormat);
}

}  // namespace

WriteSafeguards loadWriteSafeguards(const QString& iniFile)
{
    const std::unique_ptr<QSettings> settings = openStore(iniFile);
    WriteSafeguards safeguards;
    safeguards.verifyAfterWrite = settings->value(VerifyKey, true).toBool();
    safeguards.backupBeforeWrite = settings->value(BackupKey, true).toBool();
    return safeguards;
}

bool storeWriteSafeguards(const WriteSafeguards& safeguards, const QString& iniFile)
{
    const std::unique_ptr<QSettings> settings = openStore(iniFile);
    settings->setValue(VerifyKey, safeguards.verifyAfterWrite);
    settings->setValue(BackupKey, safeguards.backupBeforeWrite);
    settings->sync();
    return settings->status() == QSettings::NoError;
}

}  // namespace zenod
