#pragma once
// The small Controller commands of the link tab and the "Сервис" menu item:
// the journal read, the clock read and synchronisation, the information
// about the Controller and the service requests.
//
// Every command opens the exchange dialog, opens the link (which identifies
// the Controller and checks its class), runs its sessions and closes the
// dialog and the port on every path, as ConfigurationTransfer does. Every
// failure has been shown to the user when a command returns; a failed
// command changes nothing it shows.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/controller_clock.h"
#include "link/journal.h"
#include "link/link.h"
#include "link/service_passwords.h"
#include "model/prompter.h"

namespace zenod {

// Both clocks as "Работа с RTC" shows them.
struct ClockTexts {
    ClockText controller;  // ControllerDateField
    ClockText system;      // SystemDateField
};

// What the commands need from the window around them. Every hook may be
// left empty.
struct ControllerHooks {
    std::function<void()> openExchangeDialog;
    // Removes the dialog; the port is closed right after it in any case.
    std::function<void()> closeExchangeDialog;
    // A journal was read: these rows replace the JournalList.
    std::function<void(const std::vector<JournalRow>& rows)> journalRead;
    // The clocks were read: show them.
    std::function<void(const ClockTexts& clocks)> clocksRead;
};

enum class ServiceResult {
    Ignored,        // nothing entered (or a command running): nothing sent, nothing shown
    WrongPassword,  // "Неверный пароль" shown; nothing sent
    Sent,           // the Controller took the request
    Failed,         // no link, or the request failed (already told)
};

// What a service operation the Controller took did, in the user's words:
// ServiceDoneText, and ServiceJournalReadText when the journal was read
// after it.
std::string serviceDoneText(ServiceOperation operation, bool journalRead);

class ControllerCommands {
public:
    ControllerCommands(Link& link, Prompter& prompter, const ClockSource& pcClock,
                       const ServicePasswordStore& passwords, ControllerHooks hooks);
    ControllerCommands(const ControllerCommands&) = delete;
    ControllerCommands& operator=(const ControllerCommands&) = delete;

    // "Читать журнал": the rows newest first, or nothing when the read failed.
    std::optional<std::vector<JournalRow>> readJournal();
    // "Читать время и дату".
    std::optional<ClockTexts> readClock();
    // "Синхр.часы": SetClock from the PC's clock, then the clock read;
    // "Время синхронизировано" only when the Controller took the SetClock.
    // True when it did.
    bool synchroniseClock();
    // "Инф.о ДК": Identify once more after the link's own check, and the
    // information text shown. The text, or nothing when it failed.
    std::optional<std::string> showControllerInfo();
    // The same without the message (zenod-cli prints it).
    std::optional<std::string> readControllerInfo();
    // "Сервис" with the entered password: operation 1 is followed by a
    // journal read, operation 2 by nothing; then serviceDoneText is shown
    // (title "Сервис"). Any other text is refused with "Неверный пароль"
    // before the link is opened; an empty one (the dialog closed) does
    // nothing.
    ServiceResult runService(std::string_view enteredPassword);
    // One service operation, sent when `enteredPassword` is that operation's
    // password (else refused as above, an empty text too); nothing follows
    // it and nothing is shown when it was sent (zenod-cli prints
    // serviceDoneText itself).
    ServiceResult runServiceOperation(ServiceOperation operation, std::string_view enteredPassword);

    bool running() const { return running_; }
    void setClocksReadHook(std::function<void(const ClockTexts&)> hook) { hooks_.clocksRead = std::move(hook); }
    const ClockSource& pcClock() const { return pcClock_; }

private:
    bool readJournalArea(int& newest, JournalArea& area);
    std::optional<std::string> identifyInSession(bool tell);
    std::optional<ClockTexts> readClockInSession();
    ServiceResult sendServiceOperation(ServiceOperation operation);
    ServiceResult refuseWrongPassword();
    LinkStatus request(std::uint8_t code, std::int64_t number, std::span<const std::uint8_t> data,
                       std::size_t minimumReply = 1);

    Link& link_;
    Prompter& prompter_;
    const ClockSource& pcClock_;
    const ServicePasswordStore& passwords_;
    ControllerHooks hooks_;
    bool running_ = false;
};

}  // namespace zenod
