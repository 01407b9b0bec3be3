#pragma once
// "Порт ДК" on the tab "Связь с ДК": the port the Controller's commands open,
// "Автоматически (адаптер ДК)" or one of the serial ports present, named as
// the system names them. The list is read anew each time it drops down; the
// choice is kept in the settings ("link/port") and asked for at every
// opening of the link. ZENOD_PORT still wins over it (systemPortLocator).

#include <QComboBox>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "link/adapter_port.h"

namespace zenod {

// A combo box that tells before its list drops down.
class PortBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
signals:
    void aboutToDropDown();
};

class PortSelector {
public:
    using PortLister = std::function<std::vector<SerialPortEntry>()>;
    // `lister` empty: systemSerialPorts(); `settingsFile` empty: the program's store.
    PortSelector(PortBox& box, PortLister lister = {}, QString settingsFile = {});

    // The device chosen; empty for the automatic search.
    QString chosenDevice() const { return chosen_; }
    // Reads the ports present into the list, keeping the choice (a chosen
    // port not present is listed as such).
    void refresh();

private:
    void choose(int index);

    PortBox& box_;
    QObject connections_;  // ends this selector's connections to the box with it
    PortLister lister_;
    QString settingsFile_;
    QString chosen_;
};

}  // namespace zenod
