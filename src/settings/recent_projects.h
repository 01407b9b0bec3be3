#pragma once
// "Последние проекты": the project files last opened or saved, most recent
// first, without duplicates, at most eight; kept in the program's settings
// store under "recent/projects".

#include <QString>
#include <QStringList>

namespace zenod {

class RecentProjects {
public:
    static constexpr int Capacity = 8;

    RecentProjects() = default;
    // A list as stored: paths are normalised, repeats and empty entries
    // dropped, the rest cut to the capacity.
    explicit RecentProjects(const QStringList& paths);

    // Puts `path` first; an entry naming the same file moves up rather than
    // appearing twice, and the oldest falls off past the capacity.
    void add(const QString& path);
    const QStringList& paths() const { return paths_; }

    // The form a path is kept and compared in: absolute, without "." and
    // ".." parts or doubled separators, "/" as the separator.
    static QString normalised(const QString& path);
    // Whether two paths name the same file (letter case counts except on
    // Windows, where file names ignore it).
    static bool sameFile(const QString& a, const QString& b);

private:
    QStringList paths_;
};

// `iniFile` empty: the program's own store; otherwise that INI file. A
// missing or damaged entry gives an empty list.
RecentProjects loadRecentProjects(const QString& iniFile = {});
// False when the store could not be written.
bool storeRecentProjects(const RecentProjects& recent, const QString& iniFile = {});

}  // namespace zenod
