/*
 * Checks the list of recent projects in memory and through a settings file: its order and
 * capacity, how paths are compared, and what loading makes of entries it cannot use. The project
 * paths are only names and need no files behind them. The persistence test works in a temporary
 * folder, first through storeRecentProjects and then by setting the raw key, and reads each state
 * back with loadRecentProjects.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "settings/recent_projects.h"
#include "settings/settings_store.h"

using namespace zenod;

namespace {

QStringList numbered(int from, int to)
{
    QStringList paths;
    for (int i = from; i <= to; ++i)
        paths << QStringLiteral("/work/p%1.ptm").arg(i);
    return paths;
}

}  // namespace

TEST(RecentProjects, MostRecentFirstWithoutRepeatsAndAtMostEight)
{
    RecentProjects recent;
    for (const QString& path : numbered(1, 9))
        recent.add(path);
    QStringList expected = numbered(2, 9);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(recent.paths(), expected);  // p1, the oldest, fell off

    // The path cleans to /work/p5.ptm, so p5 moves from fifth place to the front instead of taking
    // a ninth slot, and p9, first until now, becomes second.
    recent.add(QStringLiteral("/work/sub/../p5.ptm"));  // p5 again, written another way
    EXPECT_EQ(recent.paths().size(), RecentProjects::Capacity);
    EXPECT_EQ(recent.paths().front(), QStringLiteral("/work/p5.ptm"));
    EXPECT_EQ(recent.paths().count(QStringLiteral("/work/p5.ptm")), 1);
    EXPECT_EQ(recent.paths()[1], QStringLiteral("/work/p9.ptm"));
}

TEST(RecentProjects, PathsAreComparedNormalised)
{
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const QString here = QDir::currentPath();
    for (const Case& c : {Case{"/a/b/x.ptm", "/a/b/x.ptm", true},
                          Case{"/a/b/x.ptm", "/a//b/./x.ptm", true},
                          Case{"/a/b/x.ptm", "/a/c/../b/x.ptm", true},
                          Case{"/a/b/x.ptm", "/a/b/y.ptm", false},
                          Case{"/a/b/x.ptm", "/a/x.ptm", false}})
        EXPECT_EQ(RecentProjects::sameFile(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.same) << c.a << " " << c.b;
    // A relative name is resolved against the current directory before the comparison.
    EXPECT_TRUE(RecentProjects::sameFile(QStringLiteral("x.ptm"), here + QStringLiteral("/x.ptm")));
#ifndef Q_OS_WIN
    EXPECT_FALSE(RecentProjects::sameFile(QStringLiteral("/a/X.ptm"), QStringLiteral("/a/x.ptm")));
#endif
}

TEST(RecentProjects, PersistAndSurviveDamagedEntries)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("settings.ini"));
    EXPECT_TRUE(loadRecentProjects(file).paths().isEmpty());

    RecentProjects recent;
    recent.add(QStringLiteral("/work/Перекрёсток 1.ptm"));
    recent.add(QStringLiteral("/work/b.ptm"));
    ASSERT_TRUE(storeRecentProjects(recent, file));
    EXPECT_EQ(loadRecentProjects(file).paths(), recent.paths());

    // Written by hand or by another version: repeats, blanks, too many, a wrong type.
    const std::unique_ptr<QSettings> settings = openSettingsStore(file);
    settings->setValue("recent/projects", QStringList{"/a.ptm", "", "/a.ptm"} + numbered(1, 10));
    settings->sync();
    const QStringList loaded = loadRecentProjects(file).paths();
    // Of 13 entries the blank and the second /a.ptm are dropped; /a.ptm takes one of the eight
    // places and p1 to p7 the rest. The stored order is kept, not reversed as repeated add() calls
    // would do.
    EXPECT_EQ(loaded, QStringList{"/a.ptm"} + numbered(1, 7));
    // A number where a list belongs gives an empty list, not a path named 42.
    settings->setValue("recent/projects", 42);
    settings->sync();
    EXPECT_TRUE(loadRecentProjects(file).paths().isEmpty());
}
