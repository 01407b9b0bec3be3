#include "link.h"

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
    std::string_view origin;
    switch (port.origin) {
    case PortOrigin::Given: break;
    case PortOrigin::CommandLine: origin = PortFromCommandLineText; break;
    case PortOrigin::Environment: origin = PortFromEnvironmentText; break;
    case PortOrigin::Chosen: origin = PortFromChoiceText; break;
    case PortOrigin::AdapterSearch: origin = PortFromSearchText; break;
    }
    message.text += "\n" + std::string(PortTriedText) + port.device;
    if (!origin.empty())
        message.text += " (" + std::string(origin) + ")";
    if (!reason.empty())
        message.text += ": " + reason;
    message.text += ".";
    return message;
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
    return exchange();
}

LinkStatus Link::exchange(std::size_t minimumData)
{
    const LinkStatus status = runSession(minimumData);
    if (std::optional<Message> message = linkStatusMessage(status))
        showFailure(std::move(*message), status == LinkStatus::Cancelled);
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
    LinkStatus status = LinkStatus::Ok;
    if (!settleLine()) {
        report_.status = LinkStatus::Cancelled;
        return LinkStatus::Cancelled;
    }
    for (int attempt = 1; attempt <= MaxAttempts; ++attempt) {
        report_.attempts = attempt;
        if (!transport_.isOpen()) {
            status = LinkStatus::NoCable;
            break;
        }
        const LinkStatus received = runAttempt();
        const bool busy = received == LinkStatus::Ok && isBusyReply(reply_, report_.frameLength);
        status = judgeReply(received, minimumData);
        if (trace_)
            traceOutcome(status, busy, status != LinkStatus::Ok && !cancelRequested_ && attempt < MaxAttempts);
        if (cancelRequested_) {
            status = LinkStatus::Cancelled;
            break;
        }
        if (status == LinkStatus::Ok)
            break;
    }
    report_.status = status;
    lastTraffic_ = transport_.now();
    return status;
}

// What an attempt's reply counts as. The busy answer is a complete answer
// that says nothing; anything else that is not a usable reply leaves an
// answer possibly still on its way.
LinkStatus Link::judgeReply(LinkStatus received, std::size_t minimumData)
{
    if (received == LinkStatus::Ok && isBusyReply(reply_, report_.frameLength))
        return LinkStatus::NoAnswer;
    if (received == LinkStatus::Ok && reply_.replyLength < minimumData)
        received = LinkStatus::BadReply;
    if (received != LinkStatus::Ok)
        unsettled_ = true;
    return received;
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

LinkStatus Link::runAttempt()
{
    transport_.discardInput();
    const LinkTime deadline = transport_.now() + AttemptTimeLimit;
    assembler_.reset();
    report_.frameLength = 0;
    if (trace_)
        if (const std::optional<Request> request = parseRequest(transmit_.bytes))
            trace_(traceRequestLine(traceTime(), request->code, request->number, request->data));
    if (!transport_.send(transmit_.bytes))
        return LinkStatus::NoAnswer;
    return collectReply(deadline);
}

// Takes bytes until a frame is complete, the port closes or the attempt's
// time is up.
LinkStatus Link::collectReply(LinkTime deadline)
{
    for (;;) {
        chunk_.clear();
        const ReceiveResult result = transport_.receive(chunk_, deadline);
        for (std::uint8_t byte : chunk_) {
            const FrameState state = assembler_.push(byte, reply_);
            if (state != FrameState::NeedMore) {
                report_.frameLength = assembler_.frame().size();
                if (trace_)
                    trace_(state == FrameState::Valid ? traceReplyLine(traceTime(), reply_.replyCode, reply_.data())
                                                      : traceBadFrameLine(traceTime(), assembler_.frame()));
                return state == FrameState::Valid ? LinkStatus::Ok : LinkStatus::BadReply;
            }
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

void Link::traceOutcome(LinkStatus status, bool busy, bool retry)
{
    AttemptOutcome outcome = AttemptOutcome::Timeout;
    if (status == LinkStatus::Ok)
        outcome = AttemptOutcome::Ok;
    else if (busy)
        outcome = AttemptOutcome::Busy;
    else if (status == LinkStatus::BadReply)
        outcome = AttemptOutcome::BadChecksum;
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
