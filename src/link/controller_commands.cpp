#include "controller_commands.h"

#include <algorithm>

#include "link/controller_info.h"
#include "link/link_texts.h"
#include "link/exchange_scope.h"
#include "model/text_format.h"

namespace zenod {

namespace {

constexpr std::uint8_t Zero[] = {0};
constexpr std::int64_t SingleNumber = 1;

}  // namespace

ControllerCommands::ControllerCommands(Link& link, Prompter& prompter, const ClockSource& pcClock,
                                       const ServicePasswordStore& passwords, ControllerHooks hooks)
    : link_(link), prompter_(prompter), pcClock_(pcClock), passwords_(passwords), hooks_(std::move(hooks))
{
}

// --- Journal -----------------------------------------------------------------

std::optional<std::vector<JournalRow>> ControllerCommands::readJournal()
{
    if (running_)
        return std::nullopt;
    ExchangeScope scope(link_, hooks_.openExchangeDialog, hooks_.closeExchangeDialog, running_);
    if (link_.openLink() != LinkOpenResult::Ready)
        return std::nullopt;
    // The head and the blocks are one stage: read again while the link
    // cannot show that every reply answered its own request.
    int newest = 0;
    JournalArea area{};
    LinkStatus check = LinkStatus::OutOfStep;
    for (int run = 1; run <= StageRuns && check == LinkStatus::OutOfStep; ++run) {
        link_.beginStage();
        if (!readJournalArea(newest, area))
            return std::nullopt;
        check = link_.confirmStage();
    }
    if (check != LinkStatus::Ok) {
        link_.showStatus(check);
        return std::nullopt;
    }
    std::vector<JournalRow> rows = journalRows(area, newest);
    if (hooks_.journalRead)
        hooks_.journalRead(rows);
    return rows;
}

// The head and the journal area; false when a request failed (told).
bool ControllerCommands::readJournalArea(int& newest, JournalArea& area)
{
    if (request(CommandReadJournalHead, SingleNumber, Zero) != LinkStatus::Ok)
        return false;
    newest = link_.reply().replyData[0];
    for (int offset = 0; offset < JournalAreaSize; offset += JournalBlockSize) {
        if (request(CommandReadJournalBlock, JournalBaseAddress + offset, Zero, JournalBlockSize) != LinkStatus::Ok)
            return false;
        const auto data = link_.reply().data().first(JournalBlockSize);
        std::copy(data.begin(), data.end(), area.begin() + offset);
    }
    return true;
}

// --- Clock -------------------------------------------------------------------

std::optional<ClockTexts> ControllerCommands::readClock()
{
    if (running_)
        return std::nullopt;
    ExchangeScope scope(link_, hooks_.openExchangeDialog, hooks_.closeExchangeDialog, running_);
    return readClockInSession();
}

// Over the dialog already open: the link's check (over the open port when
// it is open), ReadClock, both clocks shown.
std::optional<ClockTexts> ControllerCommands::readClockInSession()
{
    if (link_.openLink() != LinkOpenResult::Ready)
        return std::nullopt;
    if (request(CommandReadClock, SingleNumber, Zero, ClockByteCount) != LinkStatus::Ok)
        return std::nullopt;
    ClockBytes bytes{};
    const auto data = link_.reply().data().first(ClockByteCount);
    std::copy(data.begin(), data.end(), bytes.begin());
    const ClockTexts clocks{clockText(clockReading(bytes)), clockText(pcClock_.now())};
    if (hooks_.clocksRead)
        hooks_.clocksRead(clocks);
    return clocks;
}

bool ControllerCommands::synchroniseClock()
{
    if (running_)
        return false;
    LinkStatus setStatus = LinkStatus::NoAnswer;
    {
        ExchangeScope scope(link_, hooks_.openExchangeDialog, hooks_.closeExchangeDialog, running_);
        if (link_.openLink() != LinkOpenResult::Ready)
            return false;
        const ClockBytes bytes = clockBytes(pcClock_.now());
        setStatus = request(CommandSetClock, SingleNumber, bytes);
        // Whatever became of the SetClock: both clocks as they are now.
        readClockInSession();
    }
    if (setStatus != LinkStatus::Ok)
        return false;
    prompter_.tell(std::string(WarningTitle), std::string(ClockSynchronisedText), MessageIcon::Information);
    return true;
}

// --- Information ---------------------------------------------------------------

std::optional<std::string> ControllerCommands::showControllerInfo()
{
    if (running_)
        return std::nullopt;
    ExchangeScope scope(link_, hooks_.openExchangeDialog, hooks_.closeExchangeDialog, running_);
    return identifyInSession(true);
}

std::optional<std::string> ControllerCommands::readControllerInfo()
{
    if (running_)
        return std::nullopt;
    ExchangeScope scope(link_, hooks_.openExchangeDialog, hooks_.closeExchangeDialog, running_);
    return identifyInSession(false);
}

std::optional<std::string> ControllerCommands::identifyInSession(bool tell)
{
    if (link_.openLink() != LinkOpenResult::Ready)
        return std::nullopt;
    writeRequest(link_.transmitBuffer(), CommandIdentify, SingleNumber, Zero);
    if (link_.exchange(IdentifyReplyLength) != LinkStatus::Ok)
        return std::nullopt;
    std::string text = controllerInfoText(link_.reply());
    if (tell)
        prompter_.tell(ControllerInfoTitle, text, MessageIcon::Information);
    return text;
}

// --- Service -------------------------------------------------------------------

std::string serviceDoneText(ServiceOperation operation, bool journalRead)
{
    std::string text = formatText(ServiceDoneText, {std::to_string(static_cast<int>(operation))});
    if (journalRead)
        text += "\n" + std::string(ServiceJournalReadText);
    return text;
}

ServiceResult ControllerCommands::runService(std::string_view enteredPassword)
{
    if (running_ || enteredPassword.empty())
        return ServiceResult::Ignored;
    const ServiceOperation operation = serviceOperationFor(passwords_, enteredPassword);
    if (operation == ServiceOperation::None)
        return refuseWrongPassword();
    const ServiceResult result = sendServiceOperation(operation);
    if (result != ServiceResult::Sent)
        return result;
    // The exchange dialog of the request is closed by now; the journal read
    // opens its own, and the message comes when that is closed too.
    const bool journalRead = operation == ServiceOperation::First && readJournal().has_value();
    prompter_.tell(std::string(ServiceTitle), serviceDoneText(operation, journalRead), MessageIcon::Information);
    return result;
}

ServiceResult ControllerCommands::runServiceOperation(ServiceOperation operation, std::string_view enteredPassword)
{
    if (running_ || operation == ServiceOperation::None)
        return ServiceResult::Ignored;
    if (!passwords_.matches(operation, enteredPassword))
        return refuseWrongPassword();
    return sendServiceOperation(operation);
}

ServiceResult ControllerCommands::refuseWrongPassword()
{
    prompter_.tell(std::string(WarningTitle), std::string(WrongServicePasswordText), MessageIcon::Warning);
    return ServiceResult::WrongPassword;
}

ServiceResult ControllerCommands::sendServiceOperation(ServiceOperation operation)
{
    ExchangeScope scope(link_, hooks_.openExchangeDialog, hooks_.closeExchangeDialog, running_);
    if (link_.openLink() != LinkOpenResult::Ready)
        return ServiceResult::Failed;
    const std::uint8_t data[] = {static_cast<std::uint8_t>(operation)};
    return request(CommandService, SingleNumber, data) == LinkStatus::Ok ? ServiceResult::Sent
                                                                          : ServiceResult::Failed;
}

// --- Shared ------------------------------------------------------------------

LinkStatus ControllerCommands::request(std::uint8_t code, std::int64_t number, std::span<const std::uint8_t> data,
                                       std::size_t minimumReply)
{
    writeRequest(link_.transmitBuffer(), code, number, data);
    return link_.exchange(minimumReply);
}

}  // namespace zenod
