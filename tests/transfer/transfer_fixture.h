#pragma once
// A ConfigurationTransfer over the in-process emulator, with a scripted
// prompter, a recorded ErrorList and hooks that count what they were asked.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "codec/decoder.h"
#include "codec/encoder.h"
#include "codec_fixtures.h"
#include "controller_emulator.h"
#include "crossroads.h"
#include "emulator_transport.h"
#include "link/configuration_transfer.h"
#include "link/link.h"
#include "support/scripted_prompter.h"

namespace zenod::testing {

using emulator::Bytes;
using emulator::ControllerEmulator;
using emulator::ReceivedFrame;

// Every image file a Configuration compiles to, read back from a folder.
inline ImageSet imagesIn(const std::filesystem::path& folder) { return readImageFiles(folder).files; }

class TransferTest : public ::testing::Test {
protected:
    TempFolder programDir{"transfer"};
    ControllerEmulator controller;
    EmulatorTransport transport{controller};
    ScriptedPrompter prompter;
    Link link{transport, prompter, [] { return std::string(EmulatorTransport::Device); }};
    Document document;
    std::vector<std::string> errorList;
    int dialogsOpened = 0;
    int dialogsClosed = 0;
    int replacedShown = 0;
    int saveCalls = 0;
    ProjectSaveResult saveResult = ProjectSaveResult::Saved;
    std::vector<TransferProgress> progress;
    ConfigurationTransfer transfer{document, prompter, programDir.path(), link, hooks(), plainWriteOptions()};

    TransferHooks hooks()
    {
        TransferHooks h;
        h.openExchangeDialog = [this] { ++dialogsOpened; };
        h.closeExchangeDialog = [this] { ++dialogsClosed; };
        h.showErrorLines = [this](const std::vector<std::string>& lines, bool append) {
            if (!append)
                errorList.clear();
            errorList.insert(errorList.end(), lines.begin(), lines.end());
        };
        h.saveProject = [this] {
            ++saveCalls;
            return saveResult;
        };
        h.configurationReplaced = [this] { ++replacedShown; };
        h.showProgress = [this](const TransferProgress& p) { progress.push_back(p); };
        return h;
    }

    void useCrossroads()
    {
        document.project.config = examples::buildCrossroads();
        document.modified = false;
    }

    // The Controller holds what the configuration compiles to.
    void loadController(const Configuration& config)
    {
        for (const auto& [name, bytes] : encodeImages(config).files)
            controller.setRegionImage(findImageFile(name)->writeCode, bytes);
    }

    std::vector<ReceivedFrame> framesWithCode(std::uint8_t code) const
    {
        std::vector<ReceivedFrame> frames;
        for (const ReceivedFrame& frame : controller.receivedFrames())
            if (frame.code == code)
                frames.push_back(frame);
        return frames;
    }
    std::vector<std::uint64_t> numbersOf(std::uint8_t code) const
    {
        std::vector<std::uint64_t> numbers;
        for (const ReceivedFrame& frame : framesWithCode(code))
            numbers.push_back(frame.number);
        return numbers;
    }
    std::vector<std::string> messageTexts() const
    {
        std::vector<std::string> texts;
        for (const Message& message : prompter.shown)
            texts.push_back(message.text);
        return texts;
    }

    // Refused before the Controller was asked anything: the exchange dialog
    // never opened.
    void expectNoExchange() const
    {
        EXPECT_EQ(dialogsOpened, 0);
        EXPECT_EQ(dialogsClosed, 0);
        EXPECT_EQ(transport.opens, 0);
        EXPECT_FALSE(transfer.running());
    }

    // The dialog was opened and closed once, and the port is closed.
    void expectEndedCleanly() const
    {
        EXPECT_EQ(dialogsOpened, 1);
        EXPECT_EQ(dialogsClosed, 1);
        EXPECT_FALSE(transport.isOpen());
        EXPECT_FALSE(transfer.running());
    }
};

}  // namespace zenod::testing
