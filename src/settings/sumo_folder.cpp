#include "sumo_folder.h"

#include "settings_store.h"

namespace zenod {

namespace {
const char* const SumoFolderKey = "sumo/folder";
}  // namespace

QString loadSumoFolder(const QString& iniFile)
{
    const auto settings = openSettingsStore(iniFile);
    const QVariant value = settings->value(QLatin1String(SumoFolderKey));
    return value.canConvert<QString>() ? value.toString() : QString();
}

bool storeSumoFolder(const QString& folder, const QString& iniFile)
{
    const auto settings = openSettingsStore(iniFile);
    settings->setValue(QLatin1String(SumoFolderKey), folder);
    return saveSettingsStore(*settings);
}

}  // namespace zenod
