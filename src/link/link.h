#pragma once
// The Controller link: opening the adapter's port with the check of the
// Controller, and the LinkSession that exchanges one request for one reply.
//
// Calling order of every Controller command:
//   openLink(); then for each request: beginRequest/addNumber/addByte/endRequest
//   on transmitBuffer(), exchange(), read reply() when the status is Ok;
//   finally closeLink() on every path (closeExchangeDialog does it).

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "frame.h"
#include "frame_trace.h"
#include "link_status.h"
#include "model/prompter.h"
#include "transport.h"

namespace zenod {

inline constexpr std::chrono::milliseconds AttemptTimeLimit{1000};
inline constexpr int MaxAttempts = 6;
// An attempt that ends without a well-formed reply (silence, a cut or
// malformed frame, noise that ended it early) may still be answered: late,
// or after the next request went out. Replies carry no address, so such an
// answer would be taken for the next request's reply. Before the next
// request the link therefore waits until the line has been quiet this long
// and drops what arrived. It is longer than one attempt: the answers to
// attempts sent one attempt apart arrive no further apart than that, so the
// wait goes on until the last of them is in.
inline constexpr std::chrono::milliseconds LineSettleTime{1200};
// Replies carry no request number either, so a Controller that sends one
// answer twice (once to its request, again just after the next) would have
// its copy taken for the next request's reply and every reply after it one
// request late. A reply is therefore taken as this request's only while
// nothing comes behind it: bytes right behind a reply in the same attempt
// void it (it is asked for again), and bytes found waiting before the next
// request, a reply shorter than asked for, or bytes arriving after the last
// reply of a stage mark the stage out of step (`Link::outOfStep`), and the
// transfer repeats it. After the last reply of a stage the line must stay
// quiet for twice the longest answer time of the stage plus this margin (the
// answer a late-by-one line still owes comes within one answer time), and
// never longer than LineSettleTime.
inline constexpr std::chrono::milliseconds QuietMargin{20};
// How often a stage runs before replies out of step with their requests end
// the command.
inline constexpr int StageRuns = 3;

enum class LinkOpenResult { Ready = 0, Failed = 1 };

// What the last session did, for tests and benchmarks.
struct SessionReport {
    LinkStatus status = LinkStatus::Ok;
    int attempts = 0;
    std::size_t frameLength = 0;  // wire bytes of the last reply frame
    // Time spent before the first attempt waiting for the line to settle.
    std::chrono::milliseconds settling{0};
    // Bytes were waiting before the request went out.
    bool bytesWaiting = false;
};

// Where the device a command opens came from.
enum class PortOrigin {
    Given,        // named by the caller (tests)
    CommandLine,  // zenod-cli's --port
    Environment,  // ZENOD_PORT
    Chosen,       // the configurator's port choice ("Порт ДК")
    AdapterSearch,
};

struct PortChoice {
    PortChoice(std::string device = {}, PortOrigin origin = PortOrigin::Given, std::vector<std::string> portsSeen = {},
               std::string chooseHint = {})
        : device(std::move(device)), origin(origin), portsSeen(std::move(portsSeen)), chooseHint(std::move(chooseHint))
    {
    }
    std::string device;  // empty: no adapter was found
    PortOrigin origin;
    // An adapter search that found nothing: the ports it saw (labels as
    // serialPortLabel makes them) and where the user can name one instead.
    std::vector<std::string> portsSeen;
    std::string chooseHint;
};

// The message of a port that could not be opened, or of an adapter not
// found: the cable text, then which port was tried, where it came from and
// the system's reason.
Message noCableMessage(const PortChoice& port, const std::string& reason);
// "Порт /dev/ttyUSB0 (найден по адаптеру ДК): устройство отключено." (no
// origin for a port given by the caller, no reason when there is none).
std::string portLine(const PortChoice& port, const std::string& reason);

class Link {
public:
    // Gives the device to open: empty when no adapter is found.
    using PortLocator = std::function<PortChoice()>;

    Link(LinkTransport& transport, Prompter& prompter, PortLocator locator);
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // Finds and opens the port (or keeps the one already open) and checks
    // that the Controller is of the supported compatibility class. On Failed
    // the user has been told.
    LinkOpenResult openLink();
    // Closes the port if it is open.
    void closeLink();
    bool isOpen() const { return transport_.isOpen(); }
    // The transport's clock (progress and traces measure with it).
    LinkTime now() const { return transport_.now(); }

    TransmitBuffer& transmitBuffer() { return transmit_; }
    // Runs one LinkSession with the request in the transmit buffer and shows
    // the message of its final status. A well-formed reply with fewer than
    // `minimumData` data bytes is not what was asked for: it counts as
    // malformed and is asked for again.
    LinkStatus exchange(std::size_t minimumData = 1);
    // The same without the message.
    LinkStatus runSession(std::size_t minimumData = 1);
    // Sends Identify and exchanges it (reply: model, firmware, class); a
    // reply shorter than that is asked for again.
    LinkStatus identify();

    // A stage of a command (a read of every region, the frames of a write)
    // begins: forget the signs of an earlier one.
    void beginStage();
    // Whether, since beginStage(), a reply may have answered another request
    // than the one it was taken for: bytes were waiting before a request or
    // a reply was shorter than asked for.
    bool outOfStep() const { return outOfStep_; }
    // After the last reply of a stage: waits until the line has been quiet
    // for the stage's quiet time. Ok when it was and nothing marked the
    // stage out of step; OutOfStep when bytes came (the line is settled
    // before the next request) or the stage was already marked; Cancelled
    // on "Отмена"; NoCable when the port closed. Shows nothing.
    LinkStatus confirmStage();
    // Shows the message of `status` (with the failure note) as exchange()
    // does: a failure of the open line names the port and the system's
    // reason when there is one.
    void showStatus(LinkStatus status);

    const Reply& reply() const { return reply_; }
    const SessionReport& lastSession() const { return report_; }

    // Every frame sent and received from now on, and the outcome of every
    // attempt, goes to `sink` as one line (see frame_trace.h); an empty sink
    // ends the trace. Time stamps count from this call.
    void setTrace(FrameTraceSink sink);

    // Text added, after an empty line, to every failure message the link
    // shows from now on (a write says there what the Controller now holds);
    // with a note, "Отмена" is no error: its message is information under
    // the note's title. An empty text ends the note.
    void setFailureNote(std::string title, std::string text);
    const std::string& failureNote() const { return noteText_; }

    // Told the number of every repeated attempt of a session (2 up to
    // MaxAttempts) as it starts, and 0 when a session that repeated one
    // ends: the exchange dialog shows "повтор N из 6" while the Controller
    // is silent. An empty observer ends it.
    void setAttemptObserver(std::function<void(int attempt)> observer) { attemptObserver_ = std::move(observer); }

    // The "Отмена" hook: takes effect once the attempt in progress has ended.
    void requestCancel() { cancelRequested_ = true; }
    bool cancelRequested() const { return cancelRequested_; }

private:
    LinkStatus runAttempt(int attempt);
    LinkStatus collectReply(LinkTime deadline);
    LinkStatus judgeReply(LinkStatus received, std::size_t minimumData);
    AttemptOutcome outcomeOf(LinkStatus status, bool busy) const;
    void noteOutOfStep();
    bool settleLine();
    void showFailure(Message message, bool cancelled = false);
    std::chrono::milliseconds traceTime() const;
    void traceOutcome(AttemptOutcome outcome, bool retry);

    LinkTransport& transport_;
    Prompter& prompter_;
    PortLocator locator_;
    TransmitBuffer transmit_;
    Reply reply_;
    ReplyAssembler assembler_;
    std::vector<std::uint8_t> chunk_;
    SessionReport report_;
    bool cancelRequested_ = false;
    // An earlier attempt may still be answered: settle before the next request.
    bool unsettled_ = false;
    LinkTime lastTraffic_{};
    // The attempt's reply had bytes right behind it.
    bool secondFrame_ = false;
    // The attempt's reply was well-formed but shorter than asked for.
    bool shortReply_ = false;
    bool outOfStep_ = false;
    LinkTime sentAt_{};
    // The longest time from a request to its reply in this stage.
    LinkClock::duration longestAnswer_{};
    FrameTraceSink trace_;
    std::function<void(int)> attemptObserver_;
    LinkTime traceStart_{};
    // The port opened last: a failure during a command names it.
    PortChoice port_;
    std::string noteTitle_;
    std::string noteText_;
};

// ZENOD_PORT when set; otherwise the port `chosen` gives when it gives one
// (the configurator's choice, asked at every opening; empty text or no
// function: "Автоматически (адаптер ДК)"); otherwise the adapter in this
// system's device map. When no adapter is found, the choice names the ports
// seen and carries `chooseHint`.
Link::PortLocator systemPortLocator(std::function<std::string()> chosen = {}, std::string chooseHint = {});
// zenod-cli: `device` (--port) when not empty, otherwise systemPortLocator()
// with the command line's hint.
Link::PortLocator portLocatorWithOverride(std::string device);

}  // namespace zenod
