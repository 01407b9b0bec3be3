#pragma once
// What the journal, clock and service subcommands share: the link to the
// Controller on the port given (or ZENOD_PORT, or the adapter found) and the
// configurator's commands over it. Errors go to standard error; the
// information messages of the window (such as "Время синхронизировано") are
// left out, the exit code tells.

#include <QString>

#include "link/controller_commands.h"
#include "link/link.h"
#include "settings/settings_passwords.h"
#include "output.h"
#include "serial/serial_transport.h"

namespace zenod::cli {

// Passes every message on but the information ones.
class ErrorsOnlyPrompter : public Prompter {
public:
    explicit ErrorsOnlyPrompter(Prompter& inner) : inner_(inner) {}
    Answer show(const Message& message) override;

private:
    Prompter& inner_;
};

class ControllerLink {
public:
    ControllerLink(Output& output, const QString& device);
    ControllerLink(const ControllerLink&) = delete;
    ControllerLink& operator=(const ControllerLink&) = delete;

    ControllerCommands& commands() { return commands_; }
    Link& link() { return link_; }
    const ServicePasswordStore& passwords() const { return passwords_; }

private:
    ErrorsOnlyPrompter prompter_;
    SerialTransport transport_;
    Link link_;
    std::unique_ptr<ClockSource> pcClock_;
    SettingsServicePasswords passwords_;
    ControllerCommands commands_;
};

}  // namespace zenod::cli
