// zenod-manual-pictures: the pictures of the user manual, made by the
// configurator's own windows on the example project, offscreen, with a
// transfer against the Controller emulator on a pseudo-terminal.
//
//   zenod-manual-pictures --out DIR [--emulator PATH]
//
// Writes every picture of manual_picture_names.h into DIR and the names it
// made into DIR/pictures.txt. Exits with 1, naming each picture it could not
// make on standard error, when any is missing; with 2 on a wrong command line.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QTranslator>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QHeaderView>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "codec/encoder.h"
#include "dialogs/differences_dialog.h"
#include "dialogs/editing_dialogs.h"
#include "dialogs/exchange_dialog.h"
#include "files/qt_path.h"
#include "link/controller_clock.h"
#include "manual_picture_names.h"
#include "project/project_file.h"
#include "report/diagram_export.h"
#include "shell/conflicts_area.h"
#include "shell/intergreen_dialog.h"
#include "shell/sumo_area.h"
#include "report/report_pdf.h"
#include "shell/conflicts_area.h"
#include "shell/controller_area.h"
#include "shell/editing_area.h"
#include "shell/file_area.h"
#include "shell/launcher.h"
#include "shell/main_window.h"
#include "shell/qt_prompter.h"
#include "shell/tools_area.h"
#include "simulator/simulator_window.h"
#include "views/image_view.h"
#include "views/pictures/pictures.h"

namespace {

using namespace zenod;

constexpr const char* Usage = "usage: zenod-manual-pictures --out DIR [--emulator PATH]\n";

// The date and time every window and file of the pictures shows: a Monday
// morning, the same in every build.
constexpr ClockReading PictureMoment{2026, 6, 1, 9, 30, 0, 1};
const QString PictureDate = QStringLiteral("01.06.2026 09:30");

// The example's directions 1 and 4 (the main street and the pedestrians
// over the side street) have right of way together: the safety table that
// says their paths cross gives "Тест" findings to show.
constexpr int MainStreet = 0;
constexpr int SideStreet = 1;
constexpr int SideStreetPedestrians = 3;

// How long the emulator may take to make its terminal, and how long a
// simulation runs before its picture.
constexpr int EmulatorStartMs = 5000;
constexpr int SimulationRunMs = 2500;
// The emulated Controller's clock at its start: a minute before the PC's.
const QString ControllerClock = QStringLiteral("0,29,9,1,1,6,26");

// The step whose properties the dialog shows: program 4, step 1, by the
// middle of its header on the step grid.
constexpr int ShownProgram = 3;
constexpr QPoint StepHeaderPoint{63 + 30, 40};

// Messages the program shows are collected, never waited on: a question is
// answered No (an open over unsaved changes does not save them).
class CollectingPrompter : public Prompter {
public:
    QStringList shown;
    Answer show(const Message& message) override
    {
        shown << QString::fromStdString(message.title + ": " + message.text);
        return message.buttons == MessageButtons::Ok ? Answer::Ok : Answer::No;
    }
};

class IdleLauncher : public Launcher {
public:
    bool openFile(const QString&) override { return true; }
    bool openUrl(const QString&) override { return true; }
    bool startProgram(const QString&) override { return true; }
};

// No file dialog is ever answered: every file the tool writes it names itself.
class ClosedFileDialogs : public ProjectFileDialogs {
public:
    std::optional<QString> chooseFileToOpen(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> chooseFileToSave(const FileDialogRequest&) override { return std::nullopt; }
};

class FixedClock : public ClockSource {
public:
    ClockReading now() const override { return PictureMoment; }
};

struct Arguments {
    QString out;
    QString emulator = QStringLiteral(ZENOD_EMULATOR);
};

std::optional<Arguments> parseArguments(const QStringList& args)
{
    Arguments parsed;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (i + 1 >= args.size())
            return std::nullopt;
        if (args[i] == QLatin1String("--out"))
            parsed.out = args[++i];
        else if (args[i] == QLatin1String("--emulator"))
            parsed.emulator = args[++i];
        else
            return std::nullopt;
    }
    if (parsed.out.isEmpty())
        return std::nullopt;
    return parsed;
}

// An evaluation of 60 simulated minutes takes well under a second.
constexpr int SumoTimeLimit = 60'000;

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// The emulator on a pseudo-terminal, reached by a link in the work folder;
// its images folder holds what it starts with and what is written to it.
class EmulatedController {
public:
    EmulatedController(const QString& program, const QString& folder) : link_(folder + QStringLiteral("/port"))
    {
        process_.setProgram(program);
        process_.setArguments({QStringLiteral("--link"), link_, QStringLiteral("--images"), folder + QStringLiteral("/images"),
                               QStringLiteral("--paced"), QStringLiteral("--every-event"),
                               QStringLiteral("--clock"), ControllerClock});
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    ~EmulatedController()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(2000))
                process_.kill();
            process_.waitForFinished(2000);
        }
    }

    // Starts it holding `config`; the reason when it did not start.
    QString start(const Configuration& config, const QString& folder)
    {
        const QString images = folder + QStringLiteral("/images");
        if (!QDir().mkpath(images))
            return QStringLiteral("cannot make ") + images;
        for (const auto& [name, bytes] : encodeImages(config).files) {
            std::ofstream file(pathOf(images + u'/' + QString::fromStdString(name)), std::ios::binary);
            file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            if (!file)
                return QStringLiteral("cannot write the emulator's images in ") + images;
        }
        process_.start();
        if (!process_.waitForStarted(EmulatorStartMs))
            return QStringLiteral("cannot start the emulator ") + process_.program() + QStringLiteral(": ") +
                   process_.errorString();
        QElapsedTimer waited;
        waited.start();
        while (!QFileInfo::exists(link_) && waited.elapsed() < EmulatorStartMs &&
               process_.state() == QProcess::Running)
            QTest::qWait(20);
        if (!QFileInfo::exists(link_))
            return QStringLiteral("the emulator made no terminal at ") + link_;
        return {};
    }
    const QString& link() const { return link_; }

private:
    QString link_;
    QProcess process_;
};

// The example's Configuration as another one would hold it: program 4's
// first two steps longer and Monday's first calendar entry an hour later.
Configuration anotherConfiguration(Configuration config)
{
    config.stepTable[ShownProgram][0][FieldTmain] += 10;
    config.stepTable[ShownProgram][1][FieldTmain] += 5;
    for (auto& entry : config.calendar[0])
        if (isOccupied(entry) && entry[EntryHour] < 23) {
            ++entry[EntryHour];
            break;
        }
    return config;
}

SafetyTable exampleSafety()
{
    SafetyTable table = SafetyTable::empty();
    table.setConflict(MainStreet, SideStreetPedestrians, true);
    table.setIntergreen(MainStreet, SideStreetPedestrians, 5);
    table.setIntergreen(SideStreetPedestrians, MainStreet, 4);
    table.minGreen[MainStreet] = 10;
    table.minGreen[SideStreetPedestrians] = 6;
    // The two streets, with the 3 s program 4 gives them both ways: the
    // picture of the tab shows what a program gives beside what is required.
    table.setConflict(MainStreet, SideStreet, true);
    table.setIntergreen(MainStreet, SideStreet, 3);
    table.setIntergreen(SideStreet, MainStreet, 3);
    return table;
}

class PictureMaker {
public:
    PictureMaker(const Arguments& args, const QString& work, const Pictures& pictures)
        : args_(args), work_(work), pictures_(pictures)
    {
        MainWindow::Services services{prompter_, launcher_, pictures_, defaultAboutSettings(),
                                      pathOf(work + QStringLiteral("/program")), &fileDialogs_, &clock_};
        services.settingsFile = work + QStringLiteral("/settings.ini");
        QDir().mkpath(work + QStringLiteral("/program"));
        window_ = std::make_unique<MainWindow>(document_, std::move(services));
        window_->show();
        // The whole layout, whatever the offscreen screen's size.
        window_->resize(window_->maximumSize());
        settle();
    }

    // Makes every picture; the names of those it could not make, with why.
    QStringList makeAll()
    {
        const QString project = work_ + QStringLiteral("/crossroads.ptm");
        const ProjectReadResult example = readProject(pathOf(QStringLiteral(ZENOD_EXAMPLE_PROJECT)));
        if (example.status != ProjectReadStatus::Ok)
            return failAll(QStringLiteral("cannot read the example project " ZENOD_EXAMPLE_PROJECT));
        example_ = example.project;
        exampleSafety_ = example.project.safety;
        example_.safety.reset();
        if (writeProject(pathOf(project), example_) != ProjectWriteStatus::Ok ||
            !window_->files().projectCommands().openProjectAt(project))
            return failAll(QStringLiteral("cannot open the example's copy ") + project);

        make("window-directions.png", [&] { return grabTab(MainTab::Directions); });
        make("window-programs.png", [&] { return grabTab(MainTab::Programs); });
        // The example's day program with its flows (crossroads.traffic.json).
        make("window-timing.png", [&] { return grabTab(MainTab::Timing); });
        // The day program evaluated in SUMO (as written and as proposed).
        make("sumo-results.png", [&] { return sumoResults(); });
        make("step-dialog.png", [&] { return stepDialog(); });
        make("simulator-empty.png", [&] { return simulator(false); });
        make("simulator-running.png", [&] { return simulator(true); });
        make("report-page1.png", [&] { return reportPage(); });
        make("diagram.png", [&] { return diagram(); });

        // A copy with safety tables beside it, opened as a user would: the
        // conflicts and what "Тест" finds.
        const QString guarded = work_ + QStringLiteral("/safety/crossroads.ptm");
        Project withSafety = example_;
        withSafety.safety = exampleSafety();
        if (!QDir().mkpath(QFileInfo(guarded).path()) || writeProject(pathOf(guarded), withSafety) != ProjectWriteStatus::Ok ||
            !window_->files().projectCommands().openProjectAt(guarded) || !document_.project.safety)
            return failRest(QStringLiteral("cannot open the example's copy with its safety tables ") + guarded);
        make("window-conflicts.png", [&] {
            // With the shown program chosen: what it gives each conflicting pair.
            QComboBox* program = window_->conflicts().programBox();
            program->setCurrentIndex(program->findData(ShownProgram));
            std::optional<QImage> picture = grabTab(MainTab::Conflicts);
            program->setCurrentIndex(0);
            return picture;
        });
        make("test-verdict.png", [&] { return testVerdict(); });

        // The example with its own safety file: the calculation of its intergreens.
        const QString calculated = work_ + QStringLiteral("/intergreen/crossroads.ptm");
        Project withGeometry = example_;
        withGeometry.safety = exampleSafety_;
        if (!exampleSafety_ || !QDir().mkpath(QFileInfo(calculated).path()) ||
            writeProject(pathOf(calculated), withGeometry) != ProjectWriteStatus::Ok ||
            !window_->files().projectCommands().openProjectAt(calculated))
            return failRest(QStringLiteral("cannot open the example's copy with its geometry ") + calculated);
        make("intergreen-dialog.png", [&] { return intergreenDialog(); });

        // The example again (its write would be refused over the findings).
        if (!window_->files().projectCommands().openProjectAt(project))
            return failRest(QStringLiteral("cannot open the example's copy again ") + project);
        makeTransferPictures();
        return failures_;
    }

    const QStringList& produced() const { return produced_; }
    const QStringList& messages() const { return prompter_.shown; }

private:
    using Maker = std::function<std::optional<QImage>()>;

    QString outPath(const char* name) const { return QDir(args_.out).filePath(QString::fromLatin1(name)); }

    void make(const char* name, const Maker& maker)
    {
        reason_.clear();
        const std::optional<QImage> image = maker();
        if (image && !image->isNull() && !image->save(outPath(name), "PNG"))
            reason_ = QStringLiteral("cannot write ") + outPath(name);
        else if (image && image->isNull())
            reason_ = QStringLiteral("the window gave an empty picture");
        else if (!image && reason_.isEmpty())
            reason_ = QStringLiteral("not made");
        if (reason_.isEmpty() && QFileInfo::exists(outPath(name)))
            produced_ << QString::fromLatin1(name);
        else
            failures_ << QString::fromLatin1(name) + QStringLiteral(": ") + reason_;
        done_ << QString::fromLatin1(name);
    }
    std::optional<QImage> fail(const QString& reason)
    {
        reason_ = reason;
        return std::nullopt;
    }
    QStringList failAll(const QString& reason) { return failRest(reason); }
    QStringList failRest(const QString& reason)
    {
        for (std::string_view name : manual::PictureNames)
            if (!done_.contains(QString::fromLatin1(name.data(), qsizetype(name.size()))))
                failures_ << QString::fromLatin1(name.data(), qsizetype(name.size())) + QStringLiteral(": ") + reason;
        return failures_;
    }

    std::optional<QImage> grabTab(MainTab tab)
    {
        if ((tab == MainTab::Programs || tab == MainTab::Timing) && window_->controls().programBox->count() > ShownProgram)
            window_->controls().programBox->setCurrentIndex(ShownProgram);
        window_->showTab(tab);
        window_->redrawPass();
        settle();
        return window_->grab().toImage();
    }

    // "Расчёт промежуточных времён" at the pair 1 → 2, as a double click on its cell opens it.
    std::optional<QImage> intergreenDialog()
    {
        grabTab(MainTab::Conflicts);
        std::optional<QImage> image;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<IntergreenDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            settle();
            image = dialog->grab().toImage();
            dialog->accept();
        });
        window_->conflicts().openIntergreens(std::pair{0, 1});
        settle();
        if (!image)
            return fail(QStringLiteral("\"Расчёт промежуточных времён\" did not open"));
        return image;
    }

    std::optional<QImage> sumoResults()
    {
        grabTab(MainTab::Timing);
        SumoArea& area = window_->sumo();
        QEventLoop loop;
        QObject::connect(&area, &SumoArea::evaluationEnded, &loop, &QEventLoop::quit);
        QTimer::singleShot(SumoTimeLimit, &loop, &QEventLoop::quit);
        const qsizetype told = prompter_.shown.size();
        area.evaluateButton()->click();
        if (area.isEvaluating())
            loop.exec();
        if (area.isEvaluating() || !area.evaluations()[ShownProgram])
            return fail(prompter_.shown.size() > told ? QStringLiteral("SUMO: ") + prompter_.shown.last()
                                                      : QStringLiteral("the evaluation in SUMO did not end"));
        return wholeTable(*area.resultTable(), area.progressLabel()->text());
    }

    // A table of the window with every row and column shown, under its head
    // line: the window is too small to show them all at once.
    static QImage wholeTable(const QTableWidget& shown, const QString& headLine)
    {
        QWidget frame;
        auto* rows = new QVBoxLayout(&frame);
        rows->addWidget(new QLabel(headLine));
        auto* table = new QTableWidget(shown.rowCount(), shown.columnCount());
        rows->addWidget(table);
        for (int c = 0; c < shown.columnCount(); ++c)
            table->setHorizontalHeaderItem(c, shown.horizontalHeaderItem(c)->clone());
        for (int r = 0; r < shown.rowCount(); ++r)
            for (int c = 0; c < shown.columnCount(); ++c)
                if (const QTableWidgetItem* item = shown.item(r, c))
                    table->setItem(r, c, item->clone());
        table->verticalHeader()->hide();
        table->verticalHeader()->setDefaultSectionSize(shown.verticalHeader()->defaultSectionSize());
        table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table->resizeColumnsToContents();
        const int width = table->horizontalHeader()->length() + 2 * table->frameWidth();
        frame.ensurePolished();
        table->resizeRowsToContents();
        const int height = table->horizontalHeader()->sizeHint().height() + table->verticalHeader()->length() +
                           2 * table->frameWidth();
        table->setFixedSize(width, height);
        frame.adjustSize();
        return frame.grab().toImage();
    }

    std::optional<QImage> stepDialog()
    {
        grabTab(MainTab::Programs);
        ImageView* grid = window_->controls().diagramView;
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->contentsRect().topLeft() + StepHeaderPoint);
        settle();
        auto* dialog = qobject_cast<StepPropertiesDialog*>(window_->editing().editingDialog());
        if (!dialog)
            return fail(QStringLiteral("a click on the step's header opened no step-properties dialog"));
        const QImage image = dialog->grab().toImage();
        dialog->reject();
        settle();
        return image;
    }

    // "Имитатор" on an empty plan, or on the example's plan, running.
    std::optional<QImage> simulator(bool running)
    {
        document_.project.plan = running ? example_.plan : Bytes{};
        window_->menuItem(MenuCommand::Simulator)->trigger();
        settle();
        QPointer<SimulatorWindow> window = window_->tools().simulatorWindow();
        if (!window)
            return fail(QStringLiteral("\"Имитатор\" opened no simulator window"));
        const auto& ui = window->controls();
        ui.dateField->setDate(QDate(PictureMoment.year, PictureMoment.month, PictureMoment.day));
        ui.timeField->setTime(QTime(PictureMoment.hour, PictureMoment.minute, PictureMoment.second));
        ui.setClockButton->click();
        ui.drawingArea->setFocus();  // no field shown with its text selected
        if (running) {
            ui.startButton->click();
            QTest::qWait(SimulationRunMs);
            if (window->run().runState() != RunState::Running)
                return fail(QStringLiteral("the simulation does not run after \"Пуск\""));
        } else if (window->startHint().isEmpty()) {
            return fail(QStringLiteral("the empty plan shows no hint line"));
        }
        settle();
        const QImage image = window->grab().toImage();
        if (running)
            ui.stopButton->click();
        window->close();
        settle();
        document_.project.plan = example_.plan;
        document_.modified = false;
        return image;
    }

    // The exchange dialog part-way through a write, and the differences
    // from a Controller that holds another configuration.
    void makeTransferPictures()
    {
        EmulatedController controller(args_.emulator, work_ + QStringLiteral("/controller"));
        const QString started = controller.start(anotherConfiguration(example_.config), work_ + QStringLiteral("/controller"));
        qputenv("ZENOD_PORT", controller.link().toLocal8Bit());
        make("differences.png", [&]() -> std::optional<QImage> {
            if (!started.isEmpty())
                return fail(started);
            return differences();
        });
        make("exchange-dialog.png", [&]() -> std::optional<QImage> {
            if (!started.isEmpty())
                return fail(started);
            return exchangeDuringWrite();
        });
        make("window-link.png", [&]() -> std::optional<QImage> {
            if (!started.isEmpty())
                return fail(started);
            return linkTab();
        });
        qunsetenv("ZENOD_PORT");
    }

    std::optional<QImage> differences()
    {
        window_->menuItem(MenuCommand::CompareWithController)->trigger();
        settle();
        QPointer<DifferencesDialog> dialog = window_->controller().differencesDialog();
        if (!dialog)
            return fail(QStringLiteral("\"Сравнить с ДК\" showed no differences window") + messagesSoFar());
        if (dialog->list()->count() == 0)
            return fail(QStringLiteral("the differences window lists nothing"));
        const QImage image = dialog->grab().toImage();
        dialog->close();
        settle();
        return image;
    }

    // Grabbed from a timer while the write's progress bar is part-way.
    std::optional<QImage> exchangeDuringWrite()
    {
        QImage image;
        const QString writing = exchangeStageText(TransferStage::Write);
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<ExchangeDialog*>(widget);
                if (!dialog || !dialog->isVisible() || !dialog->progressBar() || !image.isNull())
                    continue;
                const int value = dialog->progressBar()->value();
                if (dialog->stageView()->text() == writing && value >= 30 && value <= 80)
                    image = dialog->grab().toImage();
            }
        });
        watch.start(2);
        window_->controls().writeButton->click();
        watch.stop();
        settle();
        if (image.isNull())
            return fail(QStringLiteral("the write ended before its progress bar was seen part-way") + messagesSoFar());
        return image;
    }

    // "Связь с ДК" after the write, with the Controller's clock and journal read.
    std::optional<QImage> linkTab()
    {
        window_->showTab(MainTab::Link);
        window_->controls().readClockButton->click();
        settle();
        window_->controls().readJournalButton->click();
        settle();
        if (window_->controls().journalList->topLevelItemCount() == 0)
            return fail(QStringLiteral("\"Читать журнал\" listed nothing") + messagesSoFar());
        return grabTab(MainTab::Link);
    }

    std::optional<QImage> testVerdict()
    {
        grabTab(MainTab::Programs);
        window_->controls().testButton->click();
        settle();
        if (window_->controls().errorList->toPlainText().count(u'\n') < 1)
            return fail(QStringLiteral("\"Тест\" wrote fewer than two lines"));
        return window_->grab().toImage();
    }

    ReportSource source() const
    {
        return {QFileInfo(QString::fromStdString(document_.currentFile)).fileName().toStdString(),
                PictureDate.toStdString()};
    }

    // The report as a PDF, its first page drawn by poppler's pdftoppm.
    std::optional<QImage> reportPage()
    {
        const QString pdf = work_ + QStringLiteral("/report.pdf");
        if (!writeReport(document_.project, source(), pictures_, pdf))
            return fail(QStringLiteral("cannot write the report ") + pdf);
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (pdftoppm.isEmpty())
            return fail(QStringLiteral("pdftoppm (poppler-utils) is not installed"));
        const QString stem = work_ + QStringLiteral("/report-page");
        QProcess render;
        render.start(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"),
                                QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
                                pdf, stem});
        if (!render.waitForFinished(60000) || render.exitStatus() != QProcess::NormalExit || render.exitCode() != 0)
            return fail(QStringLiteral("pdftoppm did not draw the report's first page: ") +
                        QString::fromLocal8Bit(render.readAllStandardError()));
        QImage page(stem + QStringLiteral(".png"));
        if (page.isNull())
            return fail(QStringLiteral("pdftoppm gave no picture"));
        return page;
    }

    std::optional<QImage> diagram()
    {
        const QString file = work_ + QStringLiteral("/diagram.png");
        const DiagramExport status = exportDiagram(document_.project.config, ShownProgram, pictures_, file, source());
        if (status != DiagramExport::Written)
            return fail(QStringLiteral("the diagram export wrote nothing"));
        return QImage(file);
    }

    QString messagesSoFar() const
    {
        return prompter_.shown.isEmpty() ? QString() : QStringLiteral("; the program said: ") + prompter_.shown.join(" | ");
    }

    const Arguments& args_;
    QString work_;
    const Pictures& pictures_;
    CollectingPrompter prompter_;
    IdleLauncher launcher_;
    ClosedFileDialogs fileDialogs_;
    FixedClock clock_;
    Document document_;
    std::unique_ptr<MainWindow> window_;
    Project example_;
    std::optional<SafetyTable> exampleSafety_;
    QStringList produced_, failures_, done_;
    QString reason_;
};

bool writeProducedList(const QString& out, const QStringList& produced)
{
    QFile list(QDir(out).filePath(QString::fromLatin1(manual::ProducedListName.data(),
                                                      qsizetype(manual::ProducedListName.size()))));
    if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    for (const QString& name : produced)
        list.write((name + u'\n').toUtf8());
    return list.flush();
}

// The offscreen platform tells of every window that it cannot pass size
// hints on; nothing for the manual's build to read.
QtMessageHandler standardHandler = nullptr;

void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("does not support propagateSizeHints")))
        return;
    if (standardHandler)
        standardHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv)
{
    // The windows are drawn offscreen whatever the session has; their
    // settings go to a folder of this run, never the user's.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/zenod-manual-pictures-XXXXXX"));
    if (!work.isValid()) {
        std::fprintf(stderr, "zenod-manual-pictures: cannot make a work folder\n");
        return 1;
    }
    QDir(work.path()).mkpath(QStringLiteral("config"));
    QDir(work.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(work.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_CONFIG_HOME", work.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", work.filePath(QStringLiteral("runtime")).toLocal8Bit());

    standardHandler = qInstallMessageHandler(quietPlatform);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zenod"));
    QCoreApplication::setApplicationName(QStringLiteral("zenod-manual-pictures"));
    const std::optional<Arguments> args = parseArguments(QCoreApplication::arguments());
    if (!args) {
        std::fputs(Usage, stderr);
        return 2;
    }
    const std::unique_ptr<QTranslator> qtTexts = loadQtRussianTexts();
    if (qtTexts)
        QCoreApplication::installTranslator(qtTexts.get());
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));

    if (!QDir().mkpath(args->out)) {
        std::fprintf(stderr, "zenod-manual-pictures: cannot make %s\n", qPrintable(args->out));
        return 1;
    }
    Pictures pictures;
    if (const std::string error = pictures.load(); !error.empty()) {
        std::fprintf(stderr, "zenod-manual-pictures: %s\n", error.c_str());
        return 1;
    }

    QStringList failures;
    QStringList produced;
    {
        PictureMaker maker(*args, work.path(), pictures);
        failures = maker.makeAll();
        produced = maker.produced();
    }
    if (!writeProducedList(args->out, produced))
        failures << QString::fromLatin1(manual::ProducedListName.data()) + QStringLiteral(": cannot write it");
    for (const QString& failure : failures)
        std::fprintf(stderr, "zenod-manual-pictures: %s\n", qPrintable(failure));
    return failures.isEmpty() ? 0 : 1;
}
