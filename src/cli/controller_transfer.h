#pragma once
// What the write and read subcommands share: the link to the Controller on
// the port given (or ZENOD_PORT, or the adapter found) and the configurator's
// transfer commands over it, keeping no image files (a write sends the images
// compiled in memory, a read decodes what arrived). The verdict and the
// compile report go to standard output.

#include <QCommandLineOption>
#include <QString>

#include "link/configuration_transfer.h"
#include "link/link.h"
#include "serial/serial_transport.h"
#include "output.h"

namespace zenod::cli {

// --port DEVICE
QCommandLineOption portOption();

class ControllerTransfer {
public:
    ControllerTransfer(Document& document, Output& output, const QString& device);
    ControllerTransfer(const ControllerTransfer&) = delete;
    ControllerTransfer& operator=(const ControllerTransfer&) = delete;

    ConfigurationTransfer& commands() { return transfer_; }
    Link& link() { return link_; }

private:
    SerialTransport transport_;
    Link link_;
    ConfigurationTransfer transfer_;
};

}  // namespace zenod::cli
