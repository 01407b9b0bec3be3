// zenod-manual-pictures run as the manual's build runs it: every picture the
// manual may name is written, is a PNG of a window's size and shows more
// than one colour, and the list beside them names exactly those; a picture
// it cannot make fails the run and is named.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

#include "manual_picture_names.h"

namespace {

using zenod::manual::PictureNames;

// An exit code of -1 stands for a run that did not end normally; the tests expect 0, 1 or 2, so it
// cannot match by chance.
struct ToolRun {
    int exitCode = -1;
    QString errors;
};

// Runs the tool to its end, for at most two minutes, and keeps its error output, where the tests
// look for picture names and the usage line.
ToolRun runTool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(ZENOD_MANUAL_PICTURES), arguments);
    EXPECT_TRUE(tool.waitForFinished(120000)) << tool.errorString().toStdString();
    // After a crash the exit code means nothing, so it is replaced by -1.
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            QString::fromLocal8Bit(tool.readAllStandardError())};
}

// A string_view need not end in a zero byte, so its length is passed along.
QString nameOf(std::string_view name) { return QString::fromLatin1(name.data(), qsizetype(name.size())); }

// A list that cannot be opened gives a placeholder entry, which keeps it apart from an empty list
// and shows up in the failure text. Empty parts are skipped, so a line break at the end adds no
// entry.
QStringList producedList(const QDir& out)
{
    QFile list(out.filePath(nameOf(zenod::manual::ProducedListName)));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return {QStringLiteral("<no list>")};
    return QString::fromUtf8(list.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Needs a non-null image, because it reads the pixel at (0, 0); the caller checks that first.
// Converting to RGB32 leaves transparency out of the comparison, and the search stops at the first
// pixel that differs.
bool showsMoreThanOneColour(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const QRgb first = rgb.pixel(0, 0);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if (rgb.pixel(x, y) != first)
                return true;
    return false;
}

TEST(ManualPictures, EveryPictureOfTheManualIsAWindowSizedPngThatShowsSomething)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir out(folder.filePath(QStringLiteral("pictures")));  // made by the tool

    const ToolRun run = runTool({QStringLiteral("--out"), out.path()});
    // Does not stop the test, so after a failed run the loop below still tells which picture is
    // missing.
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();

    QStringList expected;
    for (std::string_view name : PictureNames) {
        const QString file = out.filePath(nameOf(name));
        expected << nameOf(name);
        QFile bytes(file);
        ASSERT_TRUE(bytes.open(QIODevice::ReadOnly)) << name;
        // Looks at the file's own first eight bytes, so a picture saved in another format under a
        // .png name is found out.
        EXPECT_TRUE(bytes.read(8).startsWith("\x89PNG\r\n\x1a\n")) << name;
        const QImage image(file, "PNG");
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_GE(image.width(), 150) << name;
        EXPECT_GE(image.height(), 80) << name;
        EXPECT_LE(image.width(), 2000) << name;
        EXPECT_LE(image.height(), 2000) << name;
        EXPECT_TRUE(showsMoreThanOneColour(image)) << name;
    }
    // Both lists are sorted because their order does not matter. Comparing them whole also catches
    // an extra or a repeated name.
    QStringList listed = producedList(out);
    listed.sort();
    expected.sort();
    EXPECT_EQ(listed, expected);
}

// Without the emulator the transfer's pictures cannot be made: the run
// fails and names each of them, and the list holds only what was written.
TEST(ManualPictures, APictureNotMadeFailsTheRunAndIsNamed)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir out(folder.path());
    const QStringList transferPictures{QStringLiteral("differences.png"), QStringLiteral("exchange-dialog.png"),
                                       QStringLiteral("window-link.png")};

    // The emulator path lies in the fresh temporary folder, where nothing of that name exists.
    const ToolRun run = runTool({QStringLiteral("--out"), out.path(), QStringLiteral("--emulator"),
                             folder.filePath(QStringLiteral("no-such-emulator"))});
    EXPECT_EQ(run.exitCode, 1);
    const QStringList listed = producedList(out);
    for (std::string_view name : PictureNames) {
        const QString picture = nameOf(name);
        const bool transfer = transferPictures.contains(picture);
        // Checked both ways for each name: the three transfer pictures must be named in the errors
        // and be absent from list and folder, the others must be written and stay unnamed. One
        // failure therefore does not stop the rest.
        EXPECT_EQ(run.errors.contains(picture), transfer) << name << "\n" << run.errors.toStdString();
        EXPECT_EQ(listed.contains(picture), !transfer) << name;
        EXPECT_EQ(QFile::exists(out.filePath(picture)), !transfer) << name;
    }
}

TEST(ManualPictures, AWrongCommandLineIsRefused)
{
    // In turn: no arguments, --out without its value, --emulator without --out, and an unknown
    // option after a valid --out. Exit code 2 keeps these apart from 1, a run that could not make
    // a picture.
    for (const QStringList& arguments :
         {QStringList{}, QStringList{QStringLiteral("--out")}, QStringList{QStringLiteral("--emulator"), QStringLiteral("x")},
          QStringList{QStringLiteral("--out"), QStringLiteral("x"), QStringLiteral("--colour")}}) {
        const ToolRun run = runTool(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.errors.contains(QStringLiteral("usage: zenod-manual-pictures"))) << run.errors.toStdString();
    }
}

}  // namespace
