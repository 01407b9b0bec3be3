// Where the file dialogs start, and the sizes and dates of their list in the
// program's Russian.

#include <QAbstractProxyModel>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLocale>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "settings/window_memory.h"
#include "shell/remembered_folders.h"
#include "support/scripted_file_dialogs.h"

using namespace zenod;
using namespace zenod::testing;

namespace {

// Members are built in declaration order: settings needs settingsDir's path, and dialogs needs
// shown, settings and documents, so dialogs must stay last.
class StartFolders : public ::testing::Test {
protected:
    QTemporaryDir settingsDir, documents, projects, commandFolder;
    QString settings = settingsDir.filePath(QStringLiteral("settings.ini"));
    ScriptedFileDialogs shown;
    RememberedFolderDialogs dialogs{shown, settings, documents.path()};

    // Asks for a save and returns the start that reached the scripted dialogs behind the
    // remembering ones. The answer is a cancel, so a call chooses no file whose folder could
    // change the start seen by the next call.
    QString shownStart(const QString& suggested)
    {
        shown.saveAnswers = {std::nullopt};
        dialogs.chooseFileToSave({QStringLiteral("Сохранить"), suggested, QStringLiteral("Файлы "), QStringLiteral("*.ptm")});
        return shown.saveRequests.back().suggestedFile;
    }
};

}  // namespace

// A program started from the desktop works in a folder nobody chose: no
// dialog starts there, whatever it is given.
TEST_F(StartFolders, LastFolderOfTheKindThenTheCommandsFolderThenTheDocuments)
{
    const QString docs = documents.path() + u'/';
    const QString own = projects.filePath(QStringLiteral("cross.ptm"));
    // With no name suggested the start is a bare folder ending in a slash, so the name field gets
    // nothing.
    EXPECT_EQ(shownStart(QString()), docs);
    EXPECT_EQ(shownStart(QStringLiteral("Без имени_4.ptm")), docs + QStringLiteral("Без имени_4.ptm"));
    EXPECT_EQ(shownStart(commandFolder.path() + u'/'), commandFolder.path() + u'/');
    EXPECT_EQ(shownStart(own), own) << "the command's own file in its folder";

    // The kind "ptm" is the pattern "*.ptm" of the request without its "*.", which is how the
    // stored folder is matched to the dialog.
    ASSERT_TRUE(storeLastFolder(QStringLiteral("ptm"), projects.path(), settings));
    EXPECT_EQ(shownStart(QString()), projects.path() + u'/');
    EXPECT_EQ(shownStart(QStringLiteral("Без имени_4.ptm")), projects.filePath(QStringLiteral("Без имени_4.ptm")));
    // A remembered folder now wins over the command's folder, which won over the documents a few
    // lines above.
    EXPECT_EQ(shownStart(commandFolder.path() + u'/'), projects.path() + u'/');

    // "removed" was never created inside projects, so the stored path names no folder and the
    // start falls back to the documents.
    ASSERT_TRUE(storeLastFolder(QStringLiteral("ptm"), projects.filePath(QStringLiteral("removed")), settings));
    EXPECT_EQ(shownStart(QString()), docs) << "a folder removed since is not where a dialog starts";
}

TEST_F(StartFolders, AFileChosenMakesItsFolderTheStartOfItsKind)
{
    // a.ptm does not exist on disk; choosing it is enough for its folder to be remembered.
    shown.openAnswers = {projects.filePath(QStringLiteral("a.ptm"))};
    dialogs.chooseFileToOpen({QStringLiteral("Открыть"), QString(), QStringLiteral("Файлы "), QStringLiteral("*.ptm")});
    EXPECT_EQ(shownStart(QString()), projects.path() + u'/');
}

TEST(FileDialogList, SizesAndDatesInTheProgramsRussian)
{
    // A default-constructed QLocale copies the current default, which is put back at the end for
    // the tests that follow.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QTemporaryDir folder;
    for (const auto& [name, size] : {std::pair{"small.ptm", 10}, std::pair{"large.ptm", 2150}}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
    }
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    QFileSystemModel files;
    // The model reads a folder in the background, so the spy is attached before setRootPath and
    // the rows are read after the signal.
    QSignalSpy loaded(&files, &QFileSystemModel::directoryLoaded);
    const QModelIndex root = files.setRootPath(folder.path());
    ASSERT_TRUE(loaded.wait(10'000));
    QAbstractProxyModel* columns = localeFileColumns(&files);
    columns->setSourceModel(&files);

    const auto shown = [&](const char* name, int column) {
        const QModelIndex source = files.index(folder.filePath(QString::fromLatin1(name)), column);
        return columns->mapFromSource(source).data().toString();
    };
    EXPECT_EQ(shown("small.ptm", 1), QStringLiteral("10 Б"));
    // 2150 / 1024 is 2.0996, shown with one decimal and the Russian comma as 2,1.
    EXPECT_EQ(shown("large.ptm", 1), QStringLiteral("2,1 кБ"));
    EXPECT_EQ(shown("sub", 1), QString());
    // The date is the moment of the run, so its shape is checked and not its value.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$"))
                    .match(shown("small.ptm", 3))
                    .hasMatch())
        << shown("small.ptm", 3).toStdString();
    EXPECT_EQ(shown("small.ptm", 0), QStringLiteral("small.ptm")) << "the other columns as Qt writes them";
    EXPECT_EQ(root.isValid(), true);
    QLocale::setDefault(before);
}
