#include "settings_write.h"

#include <memory>

#include "settings_passwords.h"
#include "settings/settings_store.h"

namespace zenod {

namespace {

constexpr QLatin1StringView VerifyKey("write/verify");
constexpr QLatin1StringView BackupKey("write/backup");
constexpr QLatin1StringView TraceKey("link/trace");
constexpr QLatin1StringView PortKey("link/port");

}  // namespace

WriteSafeguards loadWriteSafeguards(const QString& iniFile)
{
    const std::unique_ptr<QSettings> settings = openSettingsStore(iniFile);
    WriteSafeguards safeguards;
    safeguards.verifyAfterWrite = settings->value(VerifyKey, true).toBool();
    safeguards.backupBeforeWrite = settings->value(BackupKey, true).toBool();
    safeguards.traceFrames = settings->value(TraceKey, false).toBool();
    return safeguards;
}

bool storeWriteSafeguards(const WriteSafeguards& safeguards, const QString& iniFile)
{
    const std::unique_ptr<QSettings> settings = openSettingsStore(iniFile);
    settings->setValue(VerifyKey, safeguards.verifyAfterWrite);
    settings->setValue(BackupKey, safeguards.backupBeforeWrite);
    settings->setValue(TraceKey, safeguards.traceFrames);
    return saveSettingsStore(*settings);
}

QString loadChosenPort(const QString& iniFile)
{
    const std::unique_ptr<QSettings> settings = openSettingsStore(iniFile);
    return settings->value(PortKey, QString()).toString().trimmed();
}

bool storeChosenPort(const QString& device, const QString& iniFile)
{
    const std::unique_ptr<QSettings> settings = openSettingsStore(iniFile);
    settings->setValue(PortKey, device.trimmed());
    return saveSettingsStore(*settings);
}

}  // namespace zenod
