/*
 * Runs the real ControllerCommands and Link against an emulated Controller in the same process, so
 * a test needs neither a port nor a window. Requests go from the commands through the link and the
 * transport to the emulator, which records the frames it receives. Messages end in the prompter,
 * while journals, clocks and dialog events come back through hooks into counters and vectors. A
 * test sets up the emulator, clock or passwords first, runs one or more commands and then compares
 * what was recorded.
 */
#pragma once
// ControllerCommands over the in-process emulator, with a scripted
// prompter, a PC clock the test sets, passwords the test chooses and hooks
// that record what the window would show.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "controller_emulator.h"
#include "emulator_transport.h"
#include "link/controller_commands.h"
#include "support/scripted_prompter.h"
#include "support/utf16.h"

namespace zenod::testing {

class FixedClockSource : public ClockSource {
public:
    // The fields run year, month, day, hour, minute, second, weekday: Wednesday, 11.03.2026,
    // 10:20:30. The reading stays the same until a test replaces it.
    ClockReading reading{2026, 3, 11, 10, 20, 30, 3};
    ClockReading now() const override { return reading; }
};

class ScriptedPasswords : public ServicePasswordStore {
public:
    std::map<ServiceOperation, std::string> passwords{{ServiceOperation::First, "1111"},
                                                      {ServiceOperation::Second, "2222"}};
    bool matches(ServiceOperation operation, std::string_view entered) const override
    {
        const auto it = passwords.find(operation);
        // An operation without an entry matches nothing, and the check for end() must come first
        // because that iterator may not be dereferenced.
        return it != passwords.end() && equalInConstantTime(entered, it->second);
    }
};

class ControllerCommandsTest : public ::testing::Test {
protected:
    // The order of these members matters: each is built from those above it, and destruction runs
    // the other way. Commands must stay last, since its initialiser calls hooks(), whose lambdas
    // write to the counters and vectors declared before it.
    emulator::ControllerEmulator controller;
    EmulatorTransport transport{controller};
    ScriptedPrompter prompter;
    Link link{transport, prompter, [] { return std::string(EmulatorTransport::Device); }};
    FixedClockSource pcClock;
    ScriptedPasswords passwords;
    int dialogsOpened = 0;
    int dialogsClosed = 0;
    std::vector<std::vector<JournalRow>> journalsShown;
    std::vector<ClockTexts> clocksShown;
    ControllerCommands commands{link, prompter, pcClock, passwords, hooks()};

    ControllerHooks hooks()
    {
        ControllerHooks h;
        h.openExchangeDialog = [this] { ++dialogsOpened; };
        h.closeExchangeDialog = [this] { ++dialogsClosed; };
        // The rows are copied, so they can still be compared after the command has returned.
        h.journalRead = [this](const std::vector<JournalRow>& rows) { journalsShown.push_back(rows); };
        h.clocksRead = [this](const ClockTexts& clocks) { clocksShown.push_back(clocks); };
        return h;
    }

    // The codes of the well-formed requests the Controller received, in order.
    std::vector<int> codesReceived() const
    {
        std::vector<int> codes;
        for (const emulator::ReceivedFrame& frame : controller.receivedFrames())
            if (frame.wellFormed)
                codes.push_back(frame.code);
        return codes;
    }
    // Returns copies in order of arrival, repeated attempts included, so counting them also counts
    // the retries.
    std::vector<emulator::ReceivedFrame> framesWithCode(std::uint8_t code) const
    {
        std::vector<emulator::ReceivedFrame> frames;
        for (const emulator::ReceivedFrame& frame : controller.receivedFrames())
            if (frame.wellFormed && frame.code == code)
                frames.push_back(frame);
        return frames;
    }
    // The command ended as every command must: dialog closed as often as
    // opened, port closed.
    void expectClosedAfterward() const
    {
        // Equal counts also hold when no dialog was opened, as after a refused password, so this
        // suits commands that end before any exchange.
        EXPECT_EQ(dialogsOpened, dialogsClosed);
        EXPECT_FALSE(transport.isOpen());
        EXPECT_FALSE(commands.running());
    }
    std::vector<std::string> textsShown() const
    {
        std::vector<std::string> texts;
        for (const Message& message : prompter.shown)
            texts.push_back(message.text);
        return texts;
    }
};

}  // namespace zenod::testing
