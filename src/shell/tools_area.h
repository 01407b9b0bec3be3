#pragma once
// "Тест" (the checker's verdict in the error area, also on F5) and
// "Имитатор": the checker's gate, then the simulator window, whose clock
// and date fields outlive it within one run of the program.

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <filesystem>
#include <functional>

#include "dialogs/file_dialogs.h"
#include "model/document.h"
#include "model/prompter.h"
#include "simulator/simulator_window.h"

class QWidget;

namespace zenod {

class Pictures;

class ToolsArea : public QObject {
    Q_OBJECT
public:
    struct Wiring {
        const Pictures& pictures;
        // The simulator window's parent.
        QWidget& window;
        // The simulator's "Загрузить план перекрестка" and "Скриншот" ask here.
        ProjectFileDialogs& fileDialogs;
        std::filesystem::path programDir;
        // Replaces the error area's text with the verdict's lines.
        std::function<void(const QStringList& lines)> showVerdict;
        // True while an editing dialog is open: the simulator does not start then.
        std::function<bool()> editingBusy;
        // The simulator's F1: its chapter of the user manual.
        std::function<void()> openSimulatorHelp = {};
    };

    ToolsArea(Document& document, Prompter& prompter, Wiring wiring);

    // "Тест": the checker's verdict replaces the error area's text: the
    // rules' verdict or every safety finding, the warnings, and last the
    // line that says whether the safety tables were checked.
    void runTest();
    // "Продолжить без таблиц безопасности": for a project whose companion
    // file did not read, after a question that names the file, the project
    // goes on with empty tables; the next save keeps the file aside as
    // ".bad" before it replaces it. False when there was nothing to discard
    // or the user said No.
    bool discardUnreadSafety();
    // Whether the project has a companion file that did not read (the
    // discard's menu item is enabled only then).
    bool safetyUnread() const { return document_.project.unreadSafety.has_value(); }
    // "Имитатор": the checker's gate, then the simulator window.
    void startSimulation();
    SimulatorWindow* simulatorWindow() const { return simulator_; }

private:
    Document& document_;
    Prompter& prompter_;
    Wiring wiring_;
    SimulatorMemory simulatorMemory_;
    QPointer<SimulatorWindow> simulator_;
};

}  // namespace zenod
