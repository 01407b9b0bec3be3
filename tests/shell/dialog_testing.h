#pragma once
// For tests of real dialogs: runs code that shows a modal dialog and waits
// for it, and hands the dialog to the test once it is up (the test reads it
// and closes it); Qt's strings printed as text in failure messages.

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <ostream>

// Found by GoogleTest through the argument's namespace: Qt's, the global one.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace zenod::testing {

// Calls `open`, which shows one modal dialog of type Dialog and returns
// when it closes; `act` gets the dialog while it is shown and must close
// it. Returns what `open` returned.
template <class Dialog, class Open, class Act>
auto whileModal(Open open, Act act)
{
    using namespace std::chrono_literals;
    bool seen = false;
    QTimer poll;
    poll.setInterval(5ms);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        poll.stop();
        seen = true;
        if (auto* dialog = qobject_cast<Dialog*>(modal)) {
            act(dialog);
        } else {
            ADD_FAILURE() << "a " << modal->metaObject()->className() << " was shown";
            modal->close();
        }
    });
    poll.start();
    auto result = open();
    EXPECT_TRUE(seen) << "no modal dialog was shown";
    return result;
}

}  // namespace zenod::testing
