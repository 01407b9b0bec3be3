#include "recent_projects.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

#include "settings/settings_store.h"

namespace zenod {

namespace {

constexpr QLatin1StringView RecentKey("recent/projects");

}  // namespace

RecentProjects::RecentProjects(const QStringList& paths)
{
    // The stored order is most recent first: adding from the oldest keeps it.
    for (auto it = paths.crbegin(); it != paths.crend(); ++it)
        if (!it->trimmed().isEmpty())
            add(*it);
}

void RecentProjects::add(const QString& path)
{
    const QString entry = normalised(path);
    paths_.removeIf([&entry](const QString& kept) { return sameFile(kept, entry); });
    paths_.prepend(entry);
    while (paths_.size() > Capacity)
        paths_.removeLast();
}

QString RecentProjects::normalised(const QString& path)
{
    return QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath());
}

bool RecentProjects::sameFile(const QString& a, const QString& b)
{
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity FileNameCase = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity FileNameCase = Qt::CaseSensitive;
#endif
    return normalised(a).compare(normalised(b), FileNameCase) == 0;
}

RecentProjects loadRecentProjects(const QString& iniFile)
{
    const std::unique_ptr<QSettings> settings = openSettingsStore(iniFile);
    const QVariant stored = settings->value(RecentKey);
    // A single entry comes back from an INI file as a plain text.
    if (stored.typeId() != QMetaType::QStringList && stored.typeId() != QMetaType::QString)
        return {};
    return RecentProjects(stored.toStringList());
}

bool storeRecentProjects(const RecentProjects& recent, const QString& iniFile)
{
    const std::unique_ptr<QSettings> settings = openSettingsStore(iniFile);
    settings->setValue(RecentKey, recent.paths());
    return saveSettingsStore(*settings);
}

}  // namespace zenod
