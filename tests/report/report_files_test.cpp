// The exported diagram files and the report PDF, read back: the picture's
// size and cells, the window's look, and the report's text and pages as
// poppler's tools read them.

#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "codec/codec_fixtures.h"
#include "crossroads.h"
#include "crossroads_plan.h"
#include "model/calendar_text.h"
#include "report/diagram_export.h"
#include "report/report_pdf.h"
#include "support/image_probe.h"
#include "views/grid_drawing.h"
#include "views/layout_font.h"
#include "views/pictures/pictures.h"

using namespace zenod;
using namespace zenod::testing;
using namespace zenod::diagram;

namespace {

const Pictures& pictures()
{
    static Pictures loaded;
    static const std::string error = loaded.load();
    EXPECT_EQ(error, "");
    return loaded;
}

// Program 5: three steps, then a gap, then a fifth; directions 1 and 4 (2
// and 3 empty rows); direction 4 a ТВП1 direction set green in a phase.
Configuration smallProgram()
{
    Configuration c = transports(1);
    c.directionKind[3] = KindTvp1;
    c.stepTable[4][0] = {StepPhase, 5, 10, 0, 0};
    c.stepTable[4][1] = {StepIntermediate, 3, 3, 0, 0};
    c.stepTable[4][2] = {StepPhase, 5, 10, 0, 0};
    c.stepTable[4][4] = {StepPhase, 5, 10, 0, 0};
    c.stepSignals[4][2][0] = SignalGreen;
    c.stepSignals[4][0][3] = SignalGreen;
    return c;
}

QPoint cellCentre(int step, int direction) { return {columnX(step) + CellWidth / 2, rowY(direction) + CellHeight / 2}; }

const ReportSource source{"/home/инженер/перекрёсток.ptm", "21.05.2025 14:03"};

// The standard output of a poppler tool, or nothing when it is not installed.
std::optional<QString> poppler(const QString& tool, const QStringList& arguments)
{
    if (QStandardPaths::findExecutable(tool).isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(tool, arguments);
    EXPECT_TRUE(process.waitForFinished(60'000)) << tool.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << tool.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pdfPages(const QString& file)
{
    const auto info = poppler(QStringLiteral("pdfinfo"), {file});
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info.value_or(QString()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString utf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TEST(DiagramExport, PictureHoldsEveryUsedStepAndDirection)
{
    const Configuration config = smallProgram();
    const QImage file = QImage::fromData(diagramFile(config, 4, pictures(), DiagramFormat::Png, source), "PNG");
    ASSERT_EQ(file.height(), DiagramHeadingHeight + CellHeight * (HeaderRows + 4));
    const QImage picture = file.copy(0, DiagramHeadingHeight, CellWidth * (1 + 5) + 1, CellHeight * (HeaderRows + 4));
    EXPECT_EQ(picture, diagramPicture(config, 4, pictures()).convertToFormat(picture.format()))
        << "below its heading the file holds the diagram";
    EXPECT_EQ(rgbAt(picture, cellCentre(2, 0).x(), cellCentre(2, 0).y()), qRgb(0, 255, 0));
    EXPECT_EQ(rgbAt(picture, cellCentre(0, 3).x(), cellCentre(0, 3).y()), qRgb(255, 198, 197))
        << "the ТВП direction is locked in a phase, as the window shows it";
    EXPECT_EQ(config.stepSignals[4][0][3], SignalGreen) << "the configuration itself is left as it was";
    EXPECT_EQ(rgbAt(picture, CellWidth * (1 + 5), 50), StepBar.rgb()) << "the bar after the last step closes it";
}

// The heading is written, not only drawn: a line of text on a white band
// above the diagram, as wide as it needs (this diagram is narrower).
TEST(DiagramExport, EveryFormatCarriesTheHeading)
{
    const Configuration config = smallProgram();
    const std::string heading = diagramHeading(source, 4);
    EXPECT_EQ(heading, "Проект: перекрёсток    Программа 5    Дата: 21.05.2025 14:03");
    EXPECT_EQ(diagramHeading({"", "01.02.2026 09:00"}, 1), "Проект: без имени    Программа 2 (ЖМ)    Дата: 01.02.2026 09:00");

    const QImage png = QImage::fromData(diagramFile(config, 4, pictures(), DiagramFormat::Png, source), "PNG");
    EXPECT_GT(png.width(), CellWidth * (1 + 5) + 1) << "the heading is wider than this diagram";
    int dark = 0;
    for (int y = 0; y < DiagramHeadingHeight; ++y)
        for (int x = 0; x < png.width(); ++x)
            dark += qGray(png.pixel(x, y)) < 96;
    EXPECT_GT(dark, 100) << "the heading's letters";
    EXPECT_EQ(rgbAt(png, png.width() - 1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(rgbAt(png, png.width() - 1, png.height() - 1), qRgb(255, 255, 255)) << "beside a narrow diagram: white";

    if (svgExportAvailable()) {
        const QString svg = QString::fromUtf8(diagramFile(config, 4, pictures(), DiagramFormat::Svg, source));
        EXPECT_TRUE(svg.contains(QStringLiteral("Проект: перекрёсток"))) << svg.left(2000).toStdString();
        EXPECT_TRUE(svg.contains(QStringLiteral("21.05.2025 14:03")));
    }
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("d.pdf"));
    ASSERT_EQ(exportDiagram(config, 4, pictures(), pdf, source), DiagramExport::Written);
    const QString text = poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).value_or(QString());
    for (const char* part : {"Проект: перекрёсток", "Программа 5", "Дата: 21.05.2025 14:03"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << " in " << text.toStdString();
}

// The window's picture is a part of the same drawing: where both show the
// same steps and directions they are alike pixel for pixel.
TEST(DiagramExport, LooksLikeTheStepGrid)
{
    Configuration config = transports(10);
    config.directionKind[4] = KindTramLeft;
    config.directionKind[5] = KindTramStraight;
    config.directionKind[6] = KindTramRight;
    for (int s = 0; s < 14; ++s) {
        config.stepTable[5][s] = {1 + s % 4, 5, 10 + s, 0, 0};
        for (int d = 0; d < 10; ++d)
            config.stepSignals[5][s][d] = std::uint8_t((s + d) % 8);
    }
    const QImage exported = diagramPicture(config, 5, pictures());

    const CanvasText text(gridFont());
    TimeDiagram window(pictures(), text);
    Configuration shown = config;
    window.drawDiagramCells(shown, 5, 0, 0);
    window.drawDirectionColumn(shown, 0);
    window.drawDiagramHeader(shown, 5, 0);
    const QRect compared(0, 0, columnX(VisibleSteps), rowY(VisibleDirections));
    EXPECT_TRUE(showsPicture(exported, {0, 0}, window.image().copy(compared)));
}

TEST(DiagramExport, SvgAndPdfFiles)
{
    const Configuration config = smallProgram();
    const QByteArray svg = diagramFile(config, 4, pictures(), DiagramFormat::Svg, source);
    EXPECT_TRUE(svg.contains("<svg")) << svg.left(200).toStdString();
    const QByteArray pdf = diagramFile(config, 4, pictures(), DiagramFormat::Pdf, source);
    EXPECT_TRUE(pdf.startsWith("%PDF"));
}

TEST(DiagramExport, StatusByFileAndProgram)
{
    QTemporaryDir folder;
    const Configuration config = smallProgram();
    struct Case {
        QString file;
        int program;
        DiagramExport status;
    };
    const Case cases[] = {
        {folder.filePath(QStringLiteral("a.PNG")), 4, DiagramExport::Written},
        {folder.filePath(QStringLiteral("a.svg")), 4, DiagramExport::Written},
        {folder.filePath(QStringLiteral("a.pdf")), 4, DiagramExport::Written},
        {folder.filePath(QStringLiteral("a.bmp")), 4, DiagramExport::UnknownFormat},
        {folder.filePath(QStringLiteral("b.png")), 6, DiagramExport::EmptyProgram},
        {folder.filePath(QStringLiteral("нет/a.png")), 4, DiagramExport::WriteFailed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(exportDiagram(config, c.program, pictures(), c.file, source), c.status) << c.file.toStdString();
        EXPECT_EQ(QFile(c.file).size() > 0, c.status == DiagramExport::Written) << c.file.toStdString();
        EXPECT_EQ(diagramExportMessage(c.status, c.file).has_value(), c.status != DiagramExport::Written);
    }
}

// The fonts the grids, the report and the diagram ask for are the faces the
// programs carry, whatever the system has: regular and bold, with Cyrillic,
// at Arial's widths (Liberation Sans is metric-compatible: "0" is 1139 of
// 2048 units, at 11 pixels 1139 * 11 / 2048 = 6.12 pixels, ten of them 61.2).
TEST(LayoutFont, TheCarriedFacesAreTheOnesDrawn)
{
    ASSERT_TRUE(loadLayoutFont());
    const QFont regular = gridFont();
    QFont bold = gridFont();
    bold.setBold(true);
    for (const QFont& font : {regular, bold}) {
        EXPECT_EQ(QFontInfo(font).family(), QLatin1String(LayoutFontFamily));
        EXPECT_EQ(QFontInfo(font).bold(), font.bold());
        const QFontMetricsF metrics(font);
        for (const QChar c : QStringLiteral("Записать в ДК 0123456789ёЁ"))
            EXPECT_TRUE(metrics.inFont(c)) << int(c.unicode());
    }
    EXPECT_NEAR(QFontMetricsF(regular).horizontalAdvance(QStringLiteral("0000000000")), 61.2, 2.0);
}

TEST(Report, KeyTextsAndPages)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("report.pdf"));
    const Configuration config = examples::buildCrossroads();
    ASSERT_TRUE(writeReport(Project{config, {}, {}}, {"/проекты/Перекрёсток.ptm", "02.03.2025 11:45"}, pictures(), file));
    const QString text = poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")})
                             .value_or(QString());
    const CalendarEntry& monday = config.calendar[0][0];
    const QString entry = utf8(calendarTimeText(monday)) + QStringLiteral(" → ") + utf8(calendarProgramText(monday));
    for (const QString& expected : {QStringLiteral("Перекрёсток"), QStringLiteral("Направления"), entry,
                                    QStringLiteral("Ошибок не обнаружено"), QStringLiteral("Под внешнею EEPROM"),
                                    QStringLiteral("Программа 4")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();

    const int pages = pdfPages(file);
    EXPECT_GT(pages, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Страница %1 из %1").arg(pages))) << "the last page names the count";
    EXPECT_EQ(text.count(QStringLiteral("Страница ")), pages);
}

// 63 directions of three lamps make a table of 189 rows: it runs over
// pages, each starting with the table's headings.
TEST(Report, LongTableBreaksAcrossPages)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("report.pdf"));
    const Configuration config = transports(DirectionCount);
    const ReportDocument document = renderReport(buildReportContent(config, {}), config, pictures());
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(document.pdf);
    out.close();
    EXPECT_EQ(pdfPages(file), document.pages);
    ASSERT_GE(document.pages, 3);
    const QString page2 = poppler(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("2"),
                                                                QStringLiteral("-l"), QStringLiteral("2"),
                                                                QStringLiteral("-layout"), file, QStringLiteral("-")})
                              .value_or(QString());
    EXPECT_TRUE(page2.contains(QStringLiteral("Напр.№"))) << page2.toStdString();
    EXPECT_TRUE(page2.contains(QStringLiteral("Страница 2 из %1").arg(document.pages)));
}

// A project with safety tables gets its matrix, minimum greens and the
// safety check; a matrix wider than the page is split into parts of columns.
TEST(Report, SafetySectionWithTheMatrixInParts)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("report.pdf"));
    const Configuration config = transports(DirectionCount);
    SafetyTable table = SafetyTable::empty();
    for (int d = 1; d < DirectionCount; ++d) {
        table.setConflict(0, d, true);
        table.setIntergreen(d, 0, 200 + d % 50);
    }
    table.minGreen[40] = 12;
    ASSERT_TRUE(writeReport(Project{config, {}, table}, source, pictures(), file));
    const QString text = poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")})
                             .value_or(QString());
    for (const QString& expected :
         {QStringLiteral("Конфликты"), QStringLiteral("Столбцы: направления 1–25"),
          QStringLiteral("Столбцы: направления 51–63"), QStringLiteral("× — конфликт без промежуточного времени"),
          QStringLiteral("Минимальные зелёные"), QStringLiteral("Мин. зелёный, с"), QStringLiteral("Проверка безопасности"),
          QStringLiteral("Нарушений нет"), QStringLiteral("249")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();

    const QString plain = folder.filePath(QStringLiteral("plain.pdf"));
    ASSERT_TRUE(writeReport(Project{config, {}, {}}, source, pictures(), plain));
    const QString without = poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), plain, QStringLiteral("-")})
                                .value_or(QString());
    EXPECT_FALSE(without.contains(QStringLiteral("Проверка безопасности")));
}

// The example's safety file with its geometry: the calculation's section,
// its tables and the plan under the marks; without geometry there is none.
TEST(Report, IntergreenCalculationSection)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("report.pdf"));
    const Configuration config = examples::buildCrossroads();
    Project project{config, examples::crossroadsPlanFileBytes(config.directionKind), examples::buildCrossroadsSafety(config)};
    ASSERT_TRUE(writeReport(project, source, pictures(), file));
    QString text = poppler(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), file, QStringLiteral("-")}).value_or(QString());
    text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    for (const QString& expected :
         {QStringLiteral("Расчёт промежуточных времён"), QStringLiteral("Метод: освобождение и въезд, RiLSA"),
          QStringLiteral("t = t_ü + t_r − t_e"), QStringLiteral("v_e трамвай 11.10 м/с по умолчанию"),
          QStringLiteral("6.1 → 3 трамвай → пешеход прямо 15.5 7.0 15.0 3.00 10.0 3.05 1.5 4.67 1.38"),
          QStringLiteral("6.1 → 3 2 4 4 4 переход за остановкой трамвая, обзор закрыт"),
          QStringLiteral("Без расчёта (нет геометрии): 1 → 3"), QStringLiteral("4 8.0 1.30 7"),
          QStringLiteral("План: стоп-линии, точки конфликтов и расстояния")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // The plan is drawn: a page carries a picture.
    const QString images = poppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file}).value_or(QString());
    if (!images.isEmpty()) {
        EXPECT_GE(images.count(QStringLiteral("\n")), 3) << images.toStdString();
    }

    project.safety->geometry.reset();
    ASSERT_TRUE(writeReport(project, source, pictures(), file));
    const QString without = poppler(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), file, QStringLiteral("-")})
                                .value_or(QString());
    EXPECT_FALSE(without.contains(QStringLiteral("Расчёт промежуточных времён")));
    EXPECT_TRUE(without.contains(QStringLiteral("Проверка безопасности")));
}

// A line wider than the page goes on over the next line, whole.
TEST(Report, ALongFindingIsBrokenAtSpacesNeverCut)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("report.pdf"));
    Project project{examples::buildCrossroads(), {}, SafetyTable::empty()};
    project.safety->setConflict(0, 3, true);  // the main street goes with the walk across the side street
    ASSERT_TRUE(writeReport(project, source, pictures(), file));
    QString text = poppler(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), file, QStringLiteral("-")}).value_or(QString());
    text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    EXPECT_TRUE(text.contains(QStringLiteral(
        "( Программа № 4 Такты №1–2 ) - Конфликтующие направления №1 и №4 получают право проезда одновременно")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("…")));
}
