#include "shell/controller_area.h"

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "compare/compare_texts.h"
#include "compare/configuration_diff.h"
#include "dialogs/exchange_dialog.h"
#include "files/qt_path.h"
#include "link/controller_commands.h"
#include "link/exchange_prompter.h"
#include "link/link.h"
#include "model/text_format.h"
#include "project/project_file.h"
#include "serial/serial_transport.h"
#include "settings/settings_passwords.h"
#include "shell/launcher.h"
#include "shell/link_trace_file.h"
#include "shell/port_selector.h"
#include "shell/shell_texts.h"
#include "views/pictures/pictures.h"

namespace zenod {

using shelltext::qt;

namespace {

// A clock text in its field; one whose bytes form no date in red.
void showClock(QLineEdit* field, const ClockText& clock)
{
    field->setText(QString::fromStdString(clock.text));
    field->setCursorPosition(0);  // the weekday and date in sight, not the text's end
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, clock.valid ? QApplication::palette().color(QPalette::Text) : QColor(Qt::red));
    field->setPalette(palette);
}

QString askPasswordInDialog(QWidget* parent)
{
    return QInputDialog::getText(parent, qt(ServiceTitle), qt(ServicePasswordPrompt), QLineEdit::Password);
}

}  // namespace

void fitJournalEventColumn(QTreeWidget& journal)
{
    // The last section stretches to the edge when its text needs less.
    journal.header()->setStretchLastSection(true);
    journal.resizeColumnToContents(journal.columnCount() - 1);
}

ControllerArea::ControllerArea(Document& document, Prompter& prompter, Wiring wiring)
    : document_(document),
      exchangePrompter_(std::make_unique<ExchangePrompter>(prompter, [this] { exchangeHost_->closeExchangeDialog(); })),
      prompter_(*exchangePrompter_), wiring_(std::move(wiring)), ui_(wiring_.controls)
{
    buildLink();
    buildCommands();
    connectControls();
    fitJournalEventColumn(*ui_.journalList);
}

ControllerArea::~ControllerArea() = default;

// The serial link with its exchange dialog, and the write and read
// commands over it.
void ControllerArea::buildLink()
{
    linkTransport_ = std::make_unique<SerialTransport>();
    portSelector_ = std::make_unique<PortSelector>(*ui_.portBox, wiring_.listPorts, wiring_.settingsFile);
    link_ = std::make_unique<Link>(
        *linkTransport_, prompter_,
        systemPortLocator([this] { return portSelector_->chosenDevice().toStdString(); },
                          std::string(shelltext::WindowPortHintText)));
    exchangeHost_ = std::make_unique<ExchangeDialogHost>(&wiring_.window, *link_, wiring_.pictures.exchangeFrames());
    traceFile_ = std::make_unique<LinkTraceFile>(*link_, prompter_, wiring_.programDir);
    transfer_ = std::make_unique<ConfigurationTransfer>(document_, prompter_, wiring_.programDir, *link_,
                                                        transferHooks());
    applyWriteSafeguards(loadWriteSafeguards(wiring_.settingsFile));
}

TransferHooks ControllerArea::transferHooks()
{
    TransferHooks hooks;
    hooks.openExchangeDialog = [this] { openExchange(ExchangeLayout::WithProgress); };
    hooks.closeExchangeDialog = [this] { closeExchange(); };
    hooks.showProgress = [this](const TransferProgress& progress) { exchangeHost_->showProgress(progress); };
    hooks.showErrorLines = [this](const std::vector<std::string>& lines, bool append) {
        QStringList texts;
        for (const std::string& line : lines)
            texts << QString::fromStdString(line);
        wiring_.showErrorLines(texts, append);
    };
    hooks.saveProject = [this] { return wiring_.saveProject(); };
    hooks.configurationReplaced = [this] { wiring_.configurationReplaced(); };
    return hooks;
}

void ControllerArea::writeConfiguration()
{
    if (transfer_->writeConfiguration() == TransferResult::Done)
        return;
    using Stage = ConfigurationTransfer::WriteStage;
    const Stage stage = transfer_->writeStage();
    if (!transfer_->lastBackup().empty() && (stage == Stage::PartlyWritten || stage == Stage::WrittenUnverified))
        offerBackup(transfer_->lastBackup());
}

// Comes right after the message of the stop, which names the backup too.
void ControllerArea::offerBackup(const std::filesystem::path& backup)
{
    const std::u8string path = backup.u8string();
    Message offer{std::string(WriteTitle), formatText(shelltext::OfferBackupText, {std::string(path.begin(), path.end())}),
                  MessageIcon::Question, MessageButtons::YesNoCancel,
                  {std::string(shelltext::WriteBackupButton), std::string(shelltext::OpenBackupButton), std::string(shelltext::CloseOfferButton)}};
    switch (prompter_.show(offer)) {
    case Answer::Yes: writeBackBack(backup); break;
    case Answer::No:
        if (wiring_.openProject)
            wiring_.openProject(QString::fromUtf8(reinterpret_cast<const char*>(path.data()), qsizetype(path.size())));
        break;
    default: break;
    }
}

// The backup goes to the Controller as a write of its own, checked and
// verified as the options say, with no backup of the mix now in the
// Controller; the project in the window stays as it is.
void ControllerArea::writeBackBack(const std::filesystem::path& backup)
{
    const std::u8string utf8 = backup.u8string();
    const std::string path(utf8.begin(), utf8.end());
    const ProjectReadResult read = readProject(backup);
    if (read.status != ProjectReadStatus::Ok) {
        prompter_.tell(std::string(ErrorTitle), formatText(shelltext::BackupUnreadableText, {path}), MessageIcon::Error);
        return;
    }
    Document restored;
    restored.project = read.project;
    restored.currentFile = path;
    TransferOptions options = transfer_->options();
    options.backupBeforeWrite = false;
    ConfigurationTransfer restore(restored, prompter_, wiring_.programDir, *link_, transferHooks(), options);
    if (restore.writeConfiguration() == TransferResult::Done)
        prompter_.tell(std::string(WriteTitle), formatText(shelltext::BackupWrittenText, {path}), MessageIcon::Information);
}

// The journal, clock, information and service commands over the same link
// and exchange dialog.
void ControllerArea::buildCommands()
{
    const ClockSource* pcClock = wiring_.pcClock;
    if (!pcClock) {
        ownPcClock_ = systemClockSource();
        pcClock = ownPcClock_.get();
    }
    const ServicePasswordStore* passwords = wiring_.servicePasswords;
    if (!passwords) {
        ownPasswords_ = std::make_unique<SettingsServicePasswords>();
        passwords = ownPasswords_.get();
    }
    if (!wiring_.askServicePassword)
        wiring_.askServicePassword = [this] { return askPasswordInDialog(&wiring_.window); };
    ControllerHooks hooks;
    hooks.openExchangeDialog = [this] { openExchange(ExchangeLayout::Plain); };
    hooks.closeExchangeDialog = [this] { closeExchange(); };
    hooks.journalRead = [this](const std::vector<JournalRow>& rows) { showJournal(rows); };
    hooks.clocksRead = [this](const ClockTexts& clocks) {
        showClock(ui_.controllerDateField, clocks.controller);
        showClock(ui_.systemDateField, clocks.system);
    };
    commands_ = std::make_unique<ControllerCommands>(*link_, prompter_, *pcClock, *passwords, std::move(hooks));
}

void ControllerArea::connectControls()
{
    connect(ui_.bootLoaderButton, &QPushButton::clicked, this, &ControllerArea::runBootLoader);
    connect(ui_.writeButton, &QPushButton::clicked, this, [this] { writeConfiguration(); });
    connect(ui_.readButton, &QPushButton::clicked, this, [this] { transfer_->readConfiguration(); });
    connect(ui_.readJournalButton, &QPushButton::clicked, this, [this] { commands_->readJournal(); });
    connect(ui_.saveJournalButton, &QPushButton::clicked, this, &ControllerArea::saveJournal);
    connect(ui_.readClockButton, &QPushButton::clicked, this, [this] { commands_->readClock(); });
    connect(ui_.syncClockButton, &QPushButton::clicked, this, [this] { commands_->synchroniseClock(); });
    connect(ui_.infoButton, &QPushButton::clicked, this, [this] { commands_->showControllerInfo(); });
    connect(&wiring_.items.service, &QAction::triggered, this, &ControllerArea::runService);
    connect(&wiring_.items.compareWithController, &QAction::triggered, this, &ControllerArea::compareWithController);
    for (QAction* toggle :
         {&wiring_.items.verifyAfterWrite, &wiring_.items.backupBeforeWrite, &wiring_.items.traceFrames}) {
        toggle->setCheckable(true);
        connect(toggle, &QAction::toggled, this, &ControllerArea::changeWriteSafeguards);
    }
}

// Every Controller command: the trace file, the exchange dialog, and its
// messages held until the dialog has closed.
void ControllerArea::openExchange(ExchangeLayout layout)
{
    traceFile_->begin();
    exchangeHost_->openExchangeDialog(layout);
    exchangePrompter_->hold();
}

void ControllerArea::closeExchange()
{
    exchangeHost_->closeExchangeDialog();
    traceFile_->end();
    exchangePrompter_->release();
}

bool ControllerArea::exchangeOpen() const { return exchangeHost_ && exchangeHost_->isOpen(); }

bool ControllerArea::busy() const { return commands_->running() || transfer_->running(); }

void ControllerArea::showJournal(const std::vector<JournalRow>& rows)
{
    ui_.journalList->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(rows.size()));
    for (const JournalRow& row : rows)
        items << new QTreeWidgetItem(QStringList{QString::fromStdString(row.dateTime), QString::fromStdString(row.channel),
                                                 QString::fromStdString(row.direction), QString::fromStdString(row.event)});
    ui_.journalList->addTopLevelItems(items);
    fitJournalEventColumn(*ui_.journalList);
}

std::vector<JournalRow> ControllerArea::listedJournal() const
{
    std::vector<JournalRow> rows;
    for (int i = 0; i < ui_.journalList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ui_.journalList->topLevelItem(i);
        rows.push_back({item->text(0).toStdString(), item->text(1).toStdString(), item->text(2).toStdString(),
                        item->text(3).toStdString()});
    }
    return rows;
}

void ControllerArea::saveJournal()
{
    // The dialog starts in the folder of the project file last opened or saved.
    const FileDialogRequest request{qt(SaveJournalTitle),
                                    qtPathOf(pathOf(QString::fromStdString(document_.currentFile)).parent_path()),
                                    qt(JournalFilterName), qt(JournalFilterPattern)};
    for (;;) {
        const std::optional<QString> chosen = wiring_.fileDialogs.chooseFileToSave(request);
        if (!chosen || chosen->isEmpty())
            return;
        const std::filesystem::path file = withTextExtension(pathOf(*chosen));
        std::error_code error;
        if (std::filesystem::exists(file, error) && prompter_.show(replaceJournalFileQuestion(file)) != Answer::Yes)
            continue;
        if (!writeJournalFile(file, listedJournal()))
            prompter_.show(cannotWriteJournalMessage(file));
        return;
    }
}

void ControllerArea::applyWriteSafeguards(const WriteSafeguards& safeguards)
{
    for (const auto& [item, on] : {std::pair{&wiring_.items.verifyAfterWrite, safeguards.verifyAfterWrite},
                                   std::pair{&wiring_.items.backupBeforeWrite, safeguards.backupBeforeWrite},
                                   std::pair{&wiring_.items.traceFrames, safeguards.traceFrames}}) {
        const QSignalBlocker quiet(item);
        item->setChecked(on);
    }
    TransferOptions options = transfer_->options();
    options.verifyAfterWrite = safeguards.verifyAfterWrite;
    options.backupBeforeWrite = safeguards.backupBeforeWrite;
    transfer_->setOptions(options);
    traceFile_->setEnabled(safeguards.traceFrames);
}

void ControllerArea::changeWriteSafeguards()
{
    const WriteSafeguards safeguards{wiring_.items.verifyAfterWrite.isChecked(),
                                     wiring_.items.backupBeforeWrite.isChecked(), wiring_.items.traceFrames.isChecked()};
    applyWriteSafeguards(safeguards);
    storeWriteSafeguards(safeguards, wiring_.settingsFile);
}

std::filesystem::path ControllerArea::traceFilePath() const { return traceFile_->path(); }

void ControllerArea::compareWithController()
{
    if (busy())
        return;
    Configuration held;
    if (transfer_->readIntoMemory(held) != TransferResult::Done)
        return;  // already told
    QStringList lines;
    for (const std::string& line : differences(asControllerHolds(document_.project.config), held))
        lines << QString::fromStdString(line);
    if (differences_)
        differences_->close();
    const QString note = document_.project.safety ? qt(ControllerHoldsNoSafetyText) : QString();
    differences_ = new DifferencesDialog(lines, &wiring_.window, note);
    differences_->show();
}

void ControllerArea::runService()
{
    if (busy())
        return;
    const QString entered = wiring_.askServicePassword();
    const QByteArray utf8 = entered.toUtf8();
    commands_->runService(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

void ControllerArea::runBootLoader()
{
    startBootLoader(wiring_.launcher, prompter_, qtPathOf(wiring_.programDir / "BootLoader.exe"));
}

}  // namespace zenod
