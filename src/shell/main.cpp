// zenod-configurator: the desktop configurator of the Controller.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTranslator>
#include <cstdio>
#include <memory>
#include <utility>

#include "files/file_io.h"
#include "files/qt_path.h"
#include "shell/launcher.h"
#include "shell/file_area.h"
#include "shell/main_window.h"
#include "views/layout_font.h"
#include "views/pictures/pictures.h"
#include "shell/platform/hand_over.h"
#include "shell/platform/hand_over_message.h"
#include "shell/platform/program_dir.h"
#include "shell/platform/single_instance.h"
#include "shell/qt_prompter.h"

namespace {

std::filesystem::path programDirectory()
{
    zenod::ProgramDirSources sources;
    const QByteArray override = qgetenv("ZENOD_PROGRAM_DIR");
    if (!override.isEmpty())
        sources.override = zenod::pathOf(QString::fromLocal8Bit(override));
    // Through UTF-8 on every platform: a folder named in Cyrillic must stay
    // the same folder on Windows, where a narrow path means the ANSI code page.
    sources.executableDir = zenod::pathOf(QCoreApplication::applicationDirPath());
    sources.userDataDir = zenod::pathOf(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
    auto dir = zenod::chooseProgramDir(sources, zenod::isWritableDirectory);
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    return dir;
}

// The name of the one running copy: its guard and where it takes the
// projects of later starts.
constexpr const char* GuardName = "Mutex Object Zenod";
constexpr const char* HandOverName = "Zenod hand-over";

QString handOverAddressQt() { return QString::fromStdString(zenod::handOverAddress(HandOverName)); }

// The project named on the command line, as an absolute path: the running
// copy it may be handed to works in another folder.
QString projectArgument()
{
    const QString project = QCoreApplication::arguments().value(1);
    return project.isEmpty() ? project : QFileInfo(project).absoluteFilePath();
}

// The main window, or the dialog or simulator that holds it now.
void bringForward(QWidget& window)
{
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    QWidget* front = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : &window;
    front->raise();
    front->activateWindow();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zenod"));
    QCoreApplication::setApplicationName(QStringLiteral("zenod-configurator"));
    QApplication::setWindowIcon(zenod::programIcon());
    // The fixed layout's font before the first window: the system may have
    // no Arial, or no font at all (a wine prefix without Windows fonts).
    zenod::loadLayoutFont();
    // Qt's standard dialogs and menus speak Russian as the rest of the program.
    const std::unique_ptr<QTranslator> qtTexts = zenod::loadQtRussianTexts();
    if (qtTexts)
        QCoreApplication::installTranslator(qtTexts.get());

    // Dates and sizes in Qt's own dialogs (the file dialogs' columns) in Russian.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));

    const auto guard = zenod::SingleInstanceGuard::acquire(GuardName);
    if (!guard) {
        // One window: the running copy comes forward and opens the project.
        zenod::handOverToRunningCopy(handOverAddressQt(), projectArgument());
        return 0;
    }

    zenod::Document document;

    zenod::Pictures pictures;
    if (const auto error = pictures.load(); !error.empty()) {
        std::fprintf(stderr, "zenod-configurator: %s\n", error.c_str());
        return 1;
    }

    zenod::QtPrompter prompter;
    zenod::DesktopLauncher launcher;
    const auto programDir = programDirectory();
    zenod::MainWindow::Services services{prompter, launcher, pictures, zenod::defaultAboutSettings(), programDir};
    services.manualFolders = zenod::manualFolderCandidates(QCoreApplication::applicationDirPath());
    zenod::MainWindow window(document, std::move(services));
    prompter.setParent(&window);
    QObject::connect(&window, &zenod::MainWindow::programEnds, &app, [] { QCoreApplication::exit(0); });
    window.show();

    zenod::removePlanFile(programDir);
    // What a run killed in the middle of a write left behind: temporary files
    // of the image set, the plan or a backup (the files themselves are whole).
    zenod::removeStaleTemporaries(programDir);
    zenod::removeStaleTemporaries(programDir / "backups");

    if (const QString project = QCoreApplication::arguments().value(1); !project.isEmpty())
        window.files().projectCommands().openProjectAt(project);

    zenod::HandOverServer handOver;
    QObject::connect(&handOver, &zenod::HandOverServer::handedOver, &window, [&window](const QString& path) {
        bringForward(window);
        if (!path.isEmpty())
            window.files().openHandedOver(path, window);
    });
    handOver.listen(handOverAddressQt());

    window.startRedrawLoop();
    app.exec();
    return 0;
}
