#include "port_selector.h"

#include <QSignalBlocker>

#include "settings/settings_write.h"
#include "shell/shell_texts.h"

namespace zenod {

void PortBox::showPopup()
{
    emit aboutToDropDown();
    QComboBox::showPopup();
}

PortSelector::PortSelector(PortBox& box, PortLister lister, QString settingsFile)
    : box_(box), lister_(lister ? std::move(lister) : PortLister(systemSerialPorts)),
      settingsFile_(std::move(settingsFile)), chosen_(loadChosenPort(settingsFile_))
{
    refresh();
    QObject::connect(&box_, &PortBox::aboutToDropDown, &connections_, [this] { refresh(); });
    QObject::connect(&box_, &QComboBox::activated, &connections_, [this](int index) { choose(index); });
}

void PortSelector::refresh()
{
    const QSignalBlocker quiet(&box_);
    box_.clear();
    box_.addItem(shelltext::qt(shelltext::AutomaticPortItem), QString());
    for (const SerialPortEntry& port : lister_())
        box_.addItem(QString::fromStdString(serialPortLabel(port)), QString::fromStdString(port.device));
    int index = chosen_.isEmpty() ? 0 : box_.findData(chosen_, Qt::UserRole, Qt::MatchFixedString);
    if (index < 0) {
        box_.addItem(chosen_ + shelltext::qt(shelltext::PortAbsentSuffix), chosen_);
        index = box_.count() - 1;
    }
    box_.setCurrentIndex(index);
    box_.setToolTip(box_.currentText());
}

void PortSelector::choose(int index)
{
    chosen_ = box_.itemData(index).toString();
    box_.setToolTip(box_.currentText());
    storeChosenPort(chosen_, settingsFile_);
}

}  // namespace zenod
