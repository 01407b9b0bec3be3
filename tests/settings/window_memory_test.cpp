/*
 * Checks that a window position and the last folder of each file kind survive in a settings file,
 * that a file pattern yields the right folder key, and that a position counts as reachable only
 * with enough of the title bar on a screen. The tests are independent of each other: the first
 * works on a temporary file, the other two on tables of values passed straight to the functions.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "settings/settings_store.h"
#include "settings/window_memory.h"

using namespace zenod;

TEST(WindowMemory, PositionAndFoldersPersist)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("settings.ini"));
    EXPECT_EQ(loadWindowPosition(file), std::nullopt);
    EXPECT_EQ(loadLastFolder(QStringLiteral("ptm"), file), QString());

    // Storing does not judge the position: a negative x comes back unchanged.
    ASSERT_TRUE(storeWindowPosition(QPoint(-40, 310), file));
    ASSERT_TRUE(storeLastFolder(QStringLiteral("ptm"), QStringLiteral("/home/инженер/проекты"), file));
    ASSERT_TRUE(storeLastFolder(QStringLiteral("txt"), QStringLiteral("/tmp"), file));
    EXPECT_EQ(loadWindowPosition(file), QPoint(-40, 310));
    EXPECT_EQ(loadLastFolder(QStringLiteral("ptm"), file), QStringLiteral("/home/инженер/проекты"));
    EXPECT_EQ(loadLastFolder(QStringLiteral("txt"), file), QStringLiteral("/tmp"));

    const std::unique_ptr<QSettings> settings = openSettingsStore(file);
    // Text that is no point reads as no position at all, not as (0, 0).
    settings->setValue("window/position", QStringLiteral("левее"));
    settings->sync();
    EXPECT_EQ(loadWindowPosition(file), std::nullopt);
}

TEST(WindowMemory, FolderKeysNameTheFileKind)
{
    // The key is the extension in lower case. A slash gives an empty key, since QSettings would
    // take it as a group separator.
    const std::pair<const char*, const char*> cases[] = {
        {"*.ptm", "ptm"}, {"*.PTM", "ptm"}, {"*.txt", "txt"}, {"*.bmp", "bmp"}, {"*", ""}, {"*.p/t", ""}, {"", ""}};
    for (const auto& [pattern, key] : cases)
        EXPECT_EQ(folderKeyOf(QString::fromUtf8(pattern)), QString::fromUtf8(key)) << pattern;
}

TEST(WindowMemory, APositionIsRestoredOnlyWhereTheTitleBarCanBeReached)
{
    const QList<QRect> screens{QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)};
    struct Case {
        QPoint topLeft;
        bool reachable;
    };
    for (const Case& c : {Case{{100, 100}, true},
                          Case{{1400, 50}, true},        // on the second screen
                          Case{{1200, 100}, false},      // the title bar's left part across the seam
                          Case{{-30, 100}, false},       // its left end off the left edge
                          Case{{3500, 100}, false},      // a screen no longer there
                          Case{{100, 1015}, false}}) {   // below the bottom but a strip
        // At x = 1200 only 80 of the 980 pixels lie on the first screen, which ends at 1280; at y
        // = 1015 only 9 rows are left above 1024.
        const QRect frame(c.topLeft, QSize(980, 680));
        EXPECT_EQ(reachableOnScreens(frame, screens), c.reachable) << c.topLeft.x() << "," << c.topLeft.y();
    }
    EXPECT_FALSE(reachableOnScreens(QRect(100, 100, 980, 680), {}));
}
