// A Controller that sends one answer twice (once to its request, again just
// after the next), at every request of a read and of a default write
// (backup, frames, verify), for the example and the largest configuration.
// No run may end in success with wrong data: a read that stored another
// configuration than the Controller's, a write whose Controller does not hold
// the images sent, or a backup unlike what the Controller held before.
//
// The line is modelled three ways, as the copy can meet the configurator:
// - Together: the copy and the answer behind it arrive in one piece;
// - Waiting: one frame arrives at a time, and a frame that came in before a
//   request is found waiting when it goes out;
// - InFlight: one frame arrives at a time and never before the configurator
//   asks for bytes, so every reply after the copy is taken one request late
//   (the link sees the shift only by a reply of the wrong size or by the
//   answer still owed after a stage's last reply).

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <thread>

#include "checker/checker.h"
#include "codec/decoder.h"
#include "codec/encoder.h"
#include "codec_fixtures.h"
#include "controller_emulator.h"
#include "crossroads.h"
#include "link/configuration_transfer.h"
#include "link/controller_commands.h"
#include "link/frame.h"
#include "link/link.h"
#include "project/project_file.h"

namespace zenod::testing {
namespace {

using emulator::Bytes;
using emulator::ControllerEmulator;
using emulator::FaultKind;

enum class LineModel { Together, Waiting, InFlight };

const char* nameOf(LineModel model)
{
    switch (model) {
    case LineModel::Together: return "together";
    case LineModel::Waiting: return "waiting";
    case LineModel::InFlight: return "in flight";
    }
    return "?";
}

class SilentPrompter : public Prompter {
public:
    Answer show(const Message& message) override
    {
        last = message.text;
        return Answer::Ok;
    }
    std::string last;
};

// The emulator behind a line that hands the link whole frames, in order,
// as the model says; the clock moves by itself.
class FrameLine : public LinkTransport {
public:
    FrameLine(ControllerEmulator& controller, LineModel model) : controller_(controller), model_(model) {}

    bool open(const std::string&) override { return open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    bool discardInput() override
    {
        if (model_ == LineModel::InFlight)
            return false;  // nothing has arrived yet
        const bool any = !frames_.empty();
        frames_.clear();
        return any;
    }
    bool send(std::span<const std::uint8_t> bytes) override
    {
        time_ += std::chrono::milliseconds{1};
        for (const emulator::EmulatorAnswer& answer : controller_.receive(bytes)) {
            if (model_ == LineModel::Together) {
                if (!answer.bytes.empty())
                    frames_.push_back(answer.bytes);
                continue;
            }
            ReplyAssembler assembler;
            Reply reply;
            for (std::uint8_t byte : answer.bytes)
                if (assembler.push(byte, reply) != FrameState::NeedMore) {
                    const auto frame = assembler.frame();
                    frames_.emplace_back(frame.begin(), frame.end());
                }
        }
        return open_;
    }
    ReceiveResult receive(std::vector<std::uint8_t>& into, LinkTime deadline) override
    {
        if (!open_)
            return ReceiveResult::Closed;
        if (frames_.empty()) {
            time_ = std::max(time_, deadline);
            return ReceiveResult::Timeout;
        }
        time_ += std::chrono::milliseconds{1};
        into.insert(into.end(), frames_.front().begin(), frames_.front().end());
        frames_.pop_front();
        return ReceiveResult::Data;
    }
    LinkTime now() const override { return time_; }

private:
    ControllerEmulator& controller_;
    LineModel model_;
    std::deque<Bytes> frames_;
    LinkTime time_{};
    bool open_ = false;
};

Configuration largestThatFits()
{
    Configuration c = transports(DirectionCount);
    fillSteps(c, 1491);
    c.calendar[0][0] = {0, 6, 4};
    return c;
}

Configuration otherCrossroads()
{
    Configuration c = examples::buildCrossroads();
    c.tvp1Delay = c.tvp1Delay == "15" ? "16" : "15";
    return c;
}

enum class Command { Read, Write };

struct Outcome {
    bool success = false;
    bool wrong = false;  // success with data unlike the Controller's
    int requests = 0;
    std::string message;  // the last one shown
};

// One command against a Controller holding `held` (its images), with a
// double send at `position` (0: none).
Outcome runOnce(Command command, const Configuration& held, const Configuration& written, LineModel model,
                int position, const std::filesystem::path& backups)
{
    ControllerEmulator controller;
    for (const auto& [name, bytes] : encodeImages(held).files)
        controller.setRegionImage(findImageFile(name)->writeCode, bytes);
    if (position > 0)
        controller.addFault({FaultKind::DoubleSend, 1, position - 1});
    FrameLine line(controller, model);
    SilentPrompter prompter;
    Link link(line, prompter, [] { return std::string("line"); });
    Document document;
    TransferOptions options;  // backup and verify
    options.backupFolder = backups;
    ConfigurationTransfer transfer(document, prompter, {}, link, {}, options);
    Outcome outcome;
    const Configuration controllerHeld = decodeImageSet(encodeImages(held).files);
    if (command == Command::Read) {
        document.project.config = written;  // anything else than what the Controller holds
        outcome.success = transfer.readConfiguration() == TransferResult::Done;
        outcome.wrong = outcome.success && document.project.config != controllerHeld;
    } else {
        document.project.config = written;
        outcome.success = transfer.writeConfiguration() == TransferResult::Done;
        if (outcome.success) {
            for (const auto& [name, bytes] : encodeImages(written).files)
                outcome.wrong |= controller.regionImage(findImageFile(name)->writeCode) != bytes;
            const ProjectReadResult backup = readProject(transfer.lastBackup());
            outcome.wrong |= backup.status != ProjectReadStatus::Ok || backup.project.config != controllerHeld;
        }
        if (!transfer.lastBackup().empty())
            std::filesystem::remove(transfer.lastBackup());
    }
    outcome.requests = controller.answeredRequests();
    outcome.message = prompter.last;
    return outcome;
}

struct MatrixCase {
    const char* name;
    Command command;
    bool largest;
    LineModel model;
    int step;  // every request (1), or every step-th with the first and the last
};

void PrintTo(const MatrixCase& c, std::ostream* os) { *os << c.name; }

class DoubleSend : public ::testing::TestWithParam<MatrixCase> {};

TEST_P(DoubleSend, NeverEndsInSuccessWithWrongData)
{
    const MatrixCase& c = GetParam();
    const Configuration example = examples::buildCrossroads();
    const Configuration big = c.largest ? largestThatFits() : Configuration{};
    // A read reads the project from the Controller; a write replaces another one there.
    const Configuration& project = c.largest ? big : example;
    const Configuration held = c.command == Command::Read ? project : otherCrossroads();
    ASSERT_TRUE(checkConfiguration(project).passed());
    TempFolder folder{"double-send"};
    const Outcome clean = runOnce(c.command, held, project, c.model, 0, folder.path() / "clean");
    ASSERT_TRUE(clean.success);
    ASSERT_FALSE(clean.wrong);

    std::vector<int> positions;
    for (int p = 1; p <= clean.requests; p += c.step)
        positions.push_back(p);
    if (positions.back() != clean.requests)
        positions.push_back(clean.requests);
    std::atomic<std::size_t> next{0};
    std::atomic<int> successes{0};
    std::atomic<int> wrong{0};
    std::mutex lock;
    std::vector<int> wrongAt;
    const unsigned threads = std::clamp(std::thread::hardware_concurrency() / 3, 1u, 4u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            const std::filesystem::path backups = folder.path() / ("t" + std::to_string(t));
            for (std::size_t i = next++; i < positions.size(); i = next++) {
                const Outcome o = runOnce(c.command, held, project, c.model, positions[i], backups);
                successes += o.success;
                if (!o.success && std::getenv("ZENOD_SHOW_FAILURES")) {
                    std::lock_guard guard(lock);
                    std::cout << "  failed at " << positions[i] << ": " << o.message << "\n";
                }
                if (o.wrong) {
                    ++wrong;
                    std::lock_guard guard(lock);
                    wrongAt.push_back(positions[i]);
                }
            }
        });
    }
    for (std::thread& thread : pool)
        thread.join();
    std::sort(wrongAt.begin(), wrongAt.end());
    std::cout << c.name << ": " << positions.size() << " positions of " << clean.requests << " requests ("
              << nameOf(c.model) << "), " << successes << " successes, " << wrong << " with wrong data\n";
    EXPECT_EQ(wrong, 0) << "first at request " << (wrongAt.empty() ? 0 : wrongAt.front());
    // The repeated stage recovers: most runs still succeed.
    EXPECT_GT(successes, static_cast<int>(positions.size()) * 9 / 10);
}

#if ZENOD_LARGEST_CONFIGURATION
INSTANTIATE_TEST_SUITE_P(
    EveryRequest, DoubleSend,
    ::testing::Values(MatrixCase{"LargestReadInFlight", Command::Read, true, LineModel::InFlight, 1},
                      MatrixCase{"LargestReadWaiting", Command::Read, true, LineModel::Waiting, 1},
                      MatrixCase{"LargestWriteInFlight", Command::Write, true, LineModel::InFlight, 1},
                      MatrixCase{"LargestWriteWaiting", Command::Write, true, LineModel::Waiting, 1}),
    [](const ::testing::TestParamInfo<MatrixCase>& info) { return info.param.name; });
#else
INSTANTIATE_TEST_SUITE_P(
    EveryRequest, DoubleSend,
    ::testing::Values(MatrixCase{"ExampleReadTogether", Command::Read, false, LineModel::Together, 1},
                      MatrixCase{"ExampleReadWaiting", Command::Read, false, LineModel::Waiting, 1},
                      MatrixCase{"ExampleReadInFlight", Command::Read, false, LineModel::InFlight, 1},
                      MatrixCase{"ExampleWriteTogether", Command::Write, false, LineModel::Together, 1},
                      MatrixCase{"ExampleWriteWaiting", Command::Write, false, LineModel::Waiting, 1},
                      MatrixCase{"ExampleWriteInFlight", Command::Write, false, LineModel::InFlight, 1}),
    [](const ::testing::TestParamInfo<MatrixCase>& info) { return info.param.name; });

#endif

// "Читать журнал" is one stage too: with the double send at any of its
// requests it shows the journal the Controller holds, or fails.
class NoPasswords : public ServicePasswordStore {
public:
    bool matches(ServiceOperation, std::string_view) const override { return false; }
};

TEST(DoubleSendInTheJournal, ShowsTheControllersJournalOrNothing)
{
    const auto readAt = [](int position, LineModel model) {
        ControllerEmulator controller;
        controller.journal() = emulator::everyEventJournal();
        if (position > 0)
            controller.addFault({FaultKind::DoubleSend, 1, position - 1});
        FrameLine line(controller, model);
        SilentPrompter prompter;
        Link link(line, prompter, [] { return std::string("line"); });
        const std::unique_ptr<ClockSource> clock = systemClockSource();
        const NoPasswords passwords;
        ControllerCommands commands(link, prompter, *clock, passwords, {});
        return std::pair{commands.readJournal(), controller.answeredRequests()};
    };
    const auto [clean, requests] = readAt(0, LineModel::InFlight);
    ASSERT_TRUE(clean);
    for (LineModel model : {LineModel::Together, LineModel::Waiting, LineModel::InFlight}) {
        int shown = 0;
        for (int position = 1; position <= requests; ++position) {
            const auto [rows, asked] = readAt(position, model);
            if (rows) {
                ++shown;
                EXPECT_EQ(*rows, *clean) << nameOf(model) << ", request " << position;
            }
        }
        EXPECT_EQ(shown, requests) << nameOf(model);  // each recovers
    }
}

// A Controller that answers every request twice (each copy found waiting
// before the next request) never gets a stage in step: after StageRuns runs
// the read ends with its message and stores nothing.
TEST(DoubleSendForever, EndsTheReadWithTheMessageAfterTheLastRun)
{
    ControllerEmulator controller;
    for (const auto& [name, bytes] : encodeImages(examples::buildCrossroads()).files)
        controller.setRegionImage(findImageFile(name)->writeCode, bytes);
    controller.addFault({FaultKind::DoubleSend, -1, 1});
    FrameLine line(controller, LineModel::Waiting);
    SilentPrompter prompter;
    Link link(line, prompter, [] { return std::string("line"); });
    Document document;
    document.project.config = otherCrossroads();
    ConfigurationTransfer transfer(document, prompter, {}, link, {});
    EXPECT_EQ(transfer.readConfiguration(), TransferResult::OutOfStep);
    EXPECT_EQ(prompter.last, std::string(OutOfStepText) + "\nПорт line.");
    EXPECT_EQ(document.project.config, otherCrossroads());
    EXPECT_GE(controller.answeredRequests(), 1 + StageRuns * 43);  // Identify and three whole runs
}

}  // namespace
}  // namespace zenod::testing
