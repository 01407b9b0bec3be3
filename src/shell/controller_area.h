#pragma once
// The last tab, "Связь с ДК", and the Controller's items of "Инструменты":
// the serial link with its exchange dialog and frame-trace file, the write
// and read of the configuration with their safeguards, the journal, the
// clock, the information, "Сервис", "Загрузчик" and "Сравнить с ДК".

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "dialogs/differences_dialog.h"
#include "dialogs/file_dialogs.h"
#include "link/adapter_port.h"
#include "link/configuration_transfer.h"
#include "model/document.h"
#include "model/prompter.h"
#include "settings/settings_write.h"
#include "shell/main_tabs.h"

class QAction;
class QTreeWidget;
class QWidget;

namespace zenod {

class ClockSource;
class ControllerCommands;
class ExchangeDialogHost;
enum class ExchangeLayout;
class ExchangePrompter;
class Launcher;
class Link;
class LinkTraceFile;
class PortSelector;
class Pictures;
class SerialTransport;
class ServicePasswordStore;
struct JournalRow;

// The journal's last column, the event, as wide as its longest text (the
// list then scrolls sideways) and at least to the list's right edge, so
// that no empty band is left beside it.
void fitJournalEventColumn(QTreeWidget& journal);

class ControllerArea : public QObject {
    Q_OBJECT
public:
    // The menu items of the area.
    struct Items {
        QAction& service;
        QAction& compareWithController;
        // The check boxes of the safeguards.
        QAction& verifyAfterWrite;
        QAction& backupBeforeWrite;
        QAction& traceFrames;
    };
    // What the area reaches beyond the Document and the Prompter.
    struct Wiring {
        const Pictures& pictures;
        Launcher& launcher;
        // The parent of the exchange dialog and the differences window.
        QWidget& window;
        const MainControls& controls;
        Items items;
        // "Сохранить в файл" of the journal asks here.
        ProjectFileDialogs& fileDialogs;
        std::filesystem::path programDir;
        // The INI file of the safeguards; the program's settings store when empty.
        QString settingsFile = {};
        // The PC's clock; the system's local time when null.
        const ClockSource* pcClock = nullptr;
        // The service passwords; the program's settings when null.
        const ServicePasswordStore* servicePasswords = nullptr;
        // Asks for the service password; a QInputDialog when not given.
        std::function<QString()> askServicePassword = nullptr;
        // The lines of the error area (replacing or after its text).
        std::function<void(const QStringList& lines, bool append)> showErrorLines = nullptr;
        // "Сохранить" before a write, as the file commands save.
        std::function<ProjectSaveResult()> saveProject = nullptr;
        // A read replaced the Configuration.
        std::function<void()> configurationReplaced = nullptr;
        // Opens a project file as "Открыть" does (the backup of a stopped write).
        std::function<void(const QString& path)> openProject = nullptr;
        // The serial ports "Порт ДК" offers; the system's when not given.
        std::function<std::vector<SerialPortEntry>()> listPorts = nullptr;
    };

    ControllerArea(Document& document, Prompter& prompter, Wiring wiring);
    ~ControllerArea() override;

    // "Записать в ДК" and "Читать из ДК" over the Controller link.
    ConfigurationTransfer& configurationTransfer() { return *transfer_; }
    // The journal, clock, information and service commands.
    ControllerCommands& controllerCommands() { return *commands_; }
    // While the Controller is being talked to, the exchange dialog is open.
    bool exchangeOpen() const;

    // The check boxes of the write's safeguards and the transfer follow `safeguards`.
    void applyWriteSafeguards(const WriteSafeguards& safeguards);
    // A check box changed: the transfer follows it and the setting is stored.
    void changeWriteSafeguards();
    // "Журнал кадров обмена": the file of the last command's frames.
    std::filesystem::path traceFilePath() const;

    // "Сохранить в файл": the listed journal rows to a text file.
    void saveJournal();
    // The rows the JournalList shows.
    std::vector<JournalRow> listedJournal() const;
    // "Записать в ДК"; when it stopped after its first frame and a backup was
    // taken, offers to write the backup back at once or to open it.
    void writeConfiguration();

    // "Сервис": asks for the password and runs the operation it selects.
    void runService();
    void runBootLoader();
    // "Сравнить с ДК": reads the Controller's configuration into memory and
    // shows how the open project differs from it.
    void compareWithController();
    // The differences window of the last comparison, or null.
    DifferencesDialog* differencesDialog() const { return differences_; }

private:
    void buildLink();
    TransferHooks transferHooks();
    void offerBackup(const std::filesystem::path& backup);
    void writeBackBack(const std::filesystem::path& backup);
    void buildCommands();
    void connectControls();
    void showJournal(const std::vector<JournalRow>& rows);
    void openExchange(ExchangeLayout layout);
    void closeExchange();
    bool busy() const;

    Document& document_;
    // The Controller commands' messages, held while the exchange dialog is open.
    std::unique_ptr<ExchangePrompter> exchangePrompter_;
    Prompter& prompter_;
    Wiring wiring_;
    const MainControls& ui_;
    std::unique_ptr<SerialTransport> linkTransport_;
    std::unique_ptr<PortSelector> portSelector_;  // asked by the link's locator
    std::unique_ptr<Link> link_;
    std::unique_ptr<ExchangeDialogHost> exchangeHost_;
    std::unique_ptr<LinkTraceFile> traceFile_;
    std::unique_ptr<ConfigurationTransfer> transfer_;
    std::unique_ptr<ClockSource> ownPcClock_;
    std::unique_ptr<ServicePasswordStore> ownPasswords_;
    std::unique_ptr<ControllerCommands> commands_;
    QPointer<DifferencesDialog> differences_;
};

}  // namespace zenod
