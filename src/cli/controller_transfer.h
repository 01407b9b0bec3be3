#pragma once
// What the write and read subcommands share: the link to the Controller on
// the port given (or ZENOD_PORT, or the adapter found), a folder of their
// own for the image files, and the configurator's transfer commands over
// them. The verdict and the compile report go to standard output.

#include <QCommandLineOption>
#include <QString>
#include <QTemporaryDir>

#include "link/configuration_transfer.h"
#include "link/link.h"
#include "link/serial_transport.h"
#include "output.h"

namespace zenod::cli {

// --port DEVICE
QCommandLineOption portOption();

class ControllerTransfer {
public:
    ControllerTransfer(Document& document, Output& output, const QString& device);
    ControllerTransfer(const ControllerTransfer&) = delete;
    ControllerTransfer& operator=(const ControllerTransfer&) = delete;

    // False when no folder for the image files could be made (the user has
    // been told).
    bool ready(Prompter& prompter) const;
    ConfigurationTransfer& commands() { return transfer_; }

private:
    QTemporaryDir folder_;
    SerialTransport transport_;
    Link link_;
    ConfigurationTransfer transfer_;
};

}  // namespace zenod::cli
