#include "link.h"

#include <algorithm>

#include "adapter_port.h"
#include "commands.h"

namespace zenod {

Message noCableMessage(const PortChoice& port, const std::string& reason)
{
    Message message = linkErrorMessage(NoCableText);
    if (port.device.empty()) {
        message.text += "\n" + std::string(NoAdapterFoundText);
        if (port.origin == PortOrigin::AdapterSearch) {
            std::string seen;
            for (const std::string& label : port.portsSeen)
                seen += (seen.empty() ? "" : ", ") + label;
            message.text += "\n" + (seen.empty() ? std::string(NoPortsSeenText) : std::string(PortsSeenText) + seen + ".");
        }
        if (!port.chooseHint.empty())
            message.text += "\n" + port.chooseHint;
        return message;
    }
    message.text += "\n" + portLine(port, reason);
    return message;
}

std::string portLine(const PortChoice& port, const std::string& reason)
{
    std::string_view origin;
    switch (port.origin) {
    case PortOrigin::Given: break;
    case PortOrigin::CommandLine: origin = PortFromCommandLineText; break;
    case PortOrigin::Environment: origin = PortFromEnvironmentText; break;
    case PortOrigin::Chosen: origin = PortFromChoiceText; break;
    case PortOrigin::AdapterSearch: origin = PortFromSearchText; break;
    }
    std::string line = std::string(PortTriedText) + port.device;
    if (!origin.empty())
        line += " (" + std::string(origin) + ")";
    if (!reason.empty())
        line += ": " + reason;
    return line + ".";
}

Link::Link(LinkTransport& transport, Prompter& prompter, PortLocator locator)
    : transport_(transport), prompter_(prompter), locator_(std::move(locator))
{
    chunk_.reserve(ReceiveCapacity);
}

LinkOpenResult Link::openLink()
{
    if (!transport_.isOpen()) {
        const PortChoice port = locator_ ? locator_() : PortChoice();
        // A port that is found but cannot be opened gets the cable message
        // as a missing adapter does, with the port and the system's reason.
        if (port.device.empty()) {
            showFailure(noCableMessage(port, {}));
            return LinkOpenResult::Failed;
        }
        if (!transport_.open(port.device)) {
            showFailure(noCableMessage(port, transport_.openFailureReason()));
            return LinkOpenResult::Failed;
        }
        port_ = port;
        unsettled_ = false;  // a freshly opened port holds nothing of earlier requests
    }
    if (identify() != LinkStatus::Ok)
        return LinkOpenResult::Failed;
    if (reply_.replyLength < IdentifyReplyLength
        || reply_.replyData[IdentifyClassByte] != SupportedCompatibilityClass) {
        showFailure(linkErrorMessage(IncompatibleText));
        return LinkOpenResult::Failed;
    }
    return LinkOpenResult::Ready;
}

void Link::closeLink()
{
    if (transport_.isOpen())
        transport_.close();
    unsettled_ = false;
}

LinkStatus Link::identify()
{
    beginRequest(transmit_, CommandIdentify);
    addNumber(transmit_, 1);
    addByte(transmit_, 0);
    endRequest(transmit_);
    // A reply short of the class byte is a damaged one, asked for again,
    // not a Controller of another kind.
    return exchange(IdentifyReplyLength);
}

void Link::beginStage()
{
    outOfStep_ = false;
    longestAnswer_ = {};
}

void Link::noteOutOfStep()
{
    outOfStep_ = true;
    if (trace_)
        trace_(traceWaitingBytesLine(traceTime()));
}

LinkStatus Link::confirmStage()
{
    cancelRequested_ = false;
    if (!transport_.isOpen())
        return LinkStatus::NoCable;
    const LinkClock::duration quiet =
        std::min<LinkClock::duration>(2 * longestAnswer_ + QuietMargin, LineSettleTime);
    chunk_.clear();
    const ReceiveResult result = transport_.receive(chunk_, transport_.now() + quiet);
    if (cancelRequested_)
        return LinkStatus::Cancelled;
    if (result == ReceiveResult::Closed)
        return LinkStatus::NoCable;
    if (result == ReceiveResult::Data) {
        // An answer still owed: the replies of this stage came one late.
        noteOutOfStep();
        unsettled_ = true;
        lastTraffic_ = transport_.now();
    }
    return outOfStep_ ? LinkStatus::OutOfStep : LinkStatus::Ok;
}

void Link::showStatus(LinkStatus status)
{
    std::optional<Message> message = linkStatusMessage(status);
    if (!message)
        return;
    if (status != LinkStatus::Cancelled && !port_.device.empty())
        message->text += "\n" + portLine(port_, transport_.lineFailureReason());
    showFailure(std::move(*message), status == LinkStatus::Cancelled);
}

LinkStatus Link::exchange(std::size_t minimumData)
{
    const LinkStatus status = runSession(minimumData);
    showStatus(status);
    return status;
}

void Link::setFailureNote(std::string title, std::string text)
{
    noteTitle_ = std::move(title);
    noteText_ = std::move(text);
}

void Link::showFailure(Message message, bool cancelled)
{
    if (!noteText_.empty()) {
        message.text += "\n\n" + noteText_;
        if (cancelled) {
            message.title = noteTitle_;
            message.icon = MessageIcon::Information;
        }
    }
    prompter_.show(message);
}

LinkStatus Link::runSession(std::size_t minimumData)
{
    cancelRequested_ = false;
    report_ = {};
    // Bytes waiting before a new request on a line thought quiet came
    // behind the reply last taken, which may then have answered the request
    // before it. They are dropped with whatever else arrives before the
    // line settles.
    if (transport_.isOpen() && transport_.discardInput()) {
        report_.bytesWaiting = true;
        if (!unsettled_)
            noteOutOfStep();
        unsettled_ = true;
        lastTraffic_ = transport_.now();
    }
    LinkStatus status = LinkStatus::Ok;
    if (!settleLine()) {
        report_.status = LinkStatus::Cancelled;
        return LinkStatus::Cancelled;
    }
    for (int attempt = 1; attempt <= MaxAttempts; ++attempt) {
        report_.attempts = attempt;
        if (attempt > 1 && attemptObserver_)
            attemptObserver_(attempt);
        if (!transport_.isOpen()) {
            status = LinkStatus::NoCable;
            break;
        }
        const LinkStatus received = runAttempt(attempt);
        const bool busy = received == LinkStatus::Ok && isBusyReply(reply_, report_.frameLength);
        status = judgeReply(received, minimumData);
        if (trace_)
            traceOutcome(outcomeOf(status, busy), status != LinkStatus::Ok && !cancelRequested_ && attempt < MaxAttempts);
        if (cancelRequested_) {
            status = LinkStatus::Cancelled;
            break;
        }
        if (status == LinkStatus::Ok)
            break;
    }
    report_.status = status;
    lastTraffic_ = transport_.now();
    if (report_.attempts > 1 && attemptObserver_)
        attemptObserver_(0);
    return status;
}

// What an attempt's reply counts as. The busy answer is a complete answer
// that says nothing; anything else that is not a usable reply leaves an
// answer possibly still on its way. A reply with more bytes right behind it
// may be an earlier request's answer sent again, with this one's behind: it
// is asked for again. A reply shorter than asked for may be an earlier
// request's answer too (one of another size): the stage may be out of step.
LinkStatus Link::judgeReply(LinkStatus received, std::size_t minimumData)
{
    if (received == LinkStatus::Ok && isBusyReply(reply_, report_.frameLength))
        return LinkStatus::NoAnswer;
    if (received == LinkStatus::Ok && secondFrame_) {
        received = LinkStatus::BadReply;
    } else if (received == LinkStatus::Ok && reply_.replyLength < minimumData) {
        shortReply_ = true;
        noteOutOfStep();
        received = LinkStatus::BadReply;
    }
    if (received != LinkStatus::Ok)
        unsettled_ = true;
    return received;
}

AttemptOutcome Link::outcomeOf(LinkStatus status, bool busy) const
{
    if (status == LinkStatus::Ok)
        return AttemptOutcome::Ok;
    if (busy)
        return AttemptOutcome::Busy;
    if (secondFrame_)
        return AttemptOutcome::SecondFrame;
    if (shortReply_)
        return AttemptOutcome::Short;
    if (status == LinkStatus::BadReply)
        return AttemptOutcome::BadChecksum;
    return AttemptOutcome::Timeout;
}

// Drops whatever arrives until the line has been quiet for LineSettleTime
// since the last byte (or since the last session ended). False when the
// user pressed "Отмена" meanwhile.
bool Link::settleLine()
{
    if (!unsettled_)
        return true;
    const LinkTime begin = transport_.now();
    LinkTime quietSince = lastTraffic_;
    while (transport_.isOpen()) {
        chunk_.clear();
        const ReceiveResult result = transport_.receive(chunk_, quietSince + LineSettleTime);
        if (cancelRequested_)
            return false;
        if (result == ReceiveResult::Data)
            quietSince = transport_.now();
        else if (result == ReceiveResult::Closed || transport_.now() >= quietSince + LineSettleTime)
            break;
    }
    unsettled_ = false;
    report_.settling = std::chrono::duration_cast<std::chrono::milliseconds>(transport_.now() - begin);
    return true;
}

LinkStatus Link::runAttempt(int attempt)
{
    // The session's start has dropped what waited before its first attempt.
    if (attempt > 1)
        transport_.discardInput();
    const LinkTime deadline = transport_.now() + AttemptTimeLimit;
    assembler_.reset();
    report_.frameLength = 0;
    secondFrame_ = false;
    shortReply_ = false;
    if (trace_)
        if (const std::optional<Request> request = parseRequest(transmit_.bytes))
            trace_(traceRequestLine(traceTime(), request->code, request->number, request->data));
    sentAt_ = transport_.now();
    if (!transport_.send(transmit_.bytes))
        return LinkStatus::NoAnswer;
    return collectReply(deadline);
}

// Takes bytes until a frame is complete, the port closes or the attempt's
// time is up. Bytes that came in with the frame, behind it, are noted.
LinkStatus Link::collectReply(LinkTime deadline)
{
    for (;;) {
        chunk_.clear();
        const ReceiveResult result = transport_.receive(chunk_, deadline);
        for (std::size_t i = 0; i < chunk_.size(); ++i) {
            const FrameState state = assembler_.push(chunk_[i], reply_);
            if (state == FrameState::NeedMore)
                continue;
            report_.frameLength = assembler_.frame().size();
            if (trace_)
                trace_(state == FrameState::Valid ? traceReplyLine(traceTime(), reply_.replyCode, reply_.data())
                                                  : traceBadFrameLine(traceTime(), assembler_.frame()));
            if (state != FrameState::Valid)
                return LinkStatus::BadReply;
            secondFrame_ = i + 1 < chunk_.size();
            longestAnswer_ = std::max(longestAnswer_, transport_.now() - sentAt_);
            return LinkStatus::Ok;
        }
        if (result != ReceiveResult::Data || transport_.now() >= deadline)
            return LinkStatus::NoAnswer;
    }
}

void Link::setTrace(FrameTraceSink sink)
{
    trace_ = std::move(sink);
    traceStart_ = transport_.now();
}

std::chrono::milliseconds Link::traceTime() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(transport_.now() - traceStart_);
}

void Link::traceOutcome(AttemptOutcome outcome, bool retry)
{
    trace_(traceOutcomeLine(traceTime(), outcome, retry));
}

Link::PortLocator systemPortLocator(std::function<std::string()> chosen, std::string chooseHint)
{
    return [chosen = std::move(chosen), chooseHint = std::move(chooseHint)] {
        if (std::optional<std::string> named = portOverrideFromEnvironment())
            return PortChoice(std::move(*named), PortOrigin::Environment);
        if (std::string device = chosen ? chosen() : std::string(); !device.empty())
            return PortChoice(std::move(device), PortOrigin::Chosen);
        PortChoice found(locateAdapterPort(*systemDeviceMap(), std::nullopt), PortOrigin::AdapterSearch);
        if (found.device.empty()) {
            for (const SerialPortEntry& port : systemSerialPorts())
                found.portsSeen.push_back(serialPortLabel(port));
            found.chooseHint = chooseHint;
        }
        return found;
    };
}

Link::PortLocator portLocatorWithOverride(std::string device)
{
    if (device.empty())
        return systemPortLocator({}, std::string(CommandLinePortHintText));
    return [device = std::move(device)] { return PortChoice(device, PortOrigin::CommandLine); };
}

}  // namespace zenod
