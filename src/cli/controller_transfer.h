#pragma once
// What the write and read subcommands share: the link to the Controller on
// the port given (or ZENOD_PORT, or the adapter found), a folder of their
// own for the image files, and the configurator's transfer commands over
// them. The verdict and the compile report go to standard output.

#include <QCommandLineOption>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "files/file_io.h"

#include "link/configuration_transfer.h"
#include "link/link.h"
#include "serial/serial_transport.h"
#include "output.h"

namespace zenod::cli {

// --port DEVICE
QCommandLineOption portOption();

// The run's own temporary folder for the image files
// ("zenod-cli-images-XXXXXX" in the system's temporary folder), locked as
// in use while the run lasts. Folders that killed runs left there are
// removed first; those of runs still going are not.
class RunFolder {
public:
    RunFolder();
    bool isValid() const { return lock_.has_value(); }
    QString path() const;

private:
    // Declared first: the folder is removed before the lock goes.
    std::optional<InUseLock> lock_;
    std::unique_ptr<QTemporaryDir> folder_;
};

class ControllerTransfer {
public:
    ControllerTransfer(Document& document, Output& output, const QString& device);
    ControllerTransfer(const ControllerTransfer&) = delete;
    ControllerTransfer& operator=(const ControllerTransfer&) = delete;

    // False when no folder for the image files could be made (the user has
    // been told).
    bool ready(Prompter& prompter) const;
    ConfigurationTransfer& commands() { return transfer_; }
    Link& link() { return link_; }

private:
    RunFolder folder_;
    SerialTransport transport_;
    Link link_;
    ConfigurationTransfer transfer_;
};

}  // namespace zenod::cli
