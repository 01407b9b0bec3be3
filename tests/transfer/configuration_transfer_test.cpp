// writeConfiguration and readConfiguration against the emulated Controller,
// wired in-process: the frames, the files, the messages and every way out.

#include <climits>
#include <fstream>
#include <set>
#include <ostream>

#include "checker/checker.h"
#include "link/region_transfer.h"
#include "transfer_fixture.h"
#include "support/link_failure_text.h"

namespace zenod::testing {
namespace {

constexpr std::uint8_t IdentifyCode = CommandIdentify;

std::vector<std::string> NoErrorsAndReport(const EncodedImages& images)
{
    // The verdict as "Тест" shows it, the line about the safety tables last.
    std::vector<std::string> lines{std::string(NoErrorsText), "Таблицы безопасности: не заданы"};
    for (const auto& line : compileReportLines(images.externalSize, images.internalSize))
        lines.push_back(line);
    return lines;
}

// --- Write -------------------------------------------------------------------

using Write = TransferTest;

TEST_F(Write, SendsEveryImageInWriteCodeOrderInFramesOf41BytesAtOneBasedOffsets)
{
    useCrossroads();
    document.modified = true;
    const EncodedImages images = encodeImages(document.project.config);

    EXPECT_EQ(transfer.writeConfiguration(), TransferResult::Done);

    EXPECT_TRUE(prompter.shown.empty());  // a successful write ends silently
    EXPECT_EQ(errorList, NoErrorsAndReport(images));
    EXPECT_TRUE(document.modified);
    expectEndedCleanly();

    const auto& frames = controller.receivedFrames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front().code, IdentifyCode);
    std::size_t next = 1;
    for (const ImageRegion& region : ImageRegions) {
        const ImageBytes& image = file(images.files, region.fileName);
        ImageBytes sent;
        for (const WritePiece& piece : writePieces(image.size())) {
            ASSERT_LT(next, frames.size()) << region.fileName;
            const ReceivedFrame& frame = frames[next++];
            EXPECT_TRUE(frame.wellFormed);
            EXPECT_EQ(frame.code, region.writeCode);
            EXPECT_EQ(frame.number, static_cast<std::uint64_t>(sent.size() + 1)) << region.fileName;
            EXPECT_EQ(frame.data.size(), piece.size);
            EXPECT_TRUE(frame.data.size() == 41 || sent.size() + frame.data.size() == image.size());
            sent.insert(sent.end(), frame.data.begin(), frame.data.end());
        }
        EXPECT_EQ(sent, image) << region.fileName;
        EXPECT_EQ(controller.regionImage(region.writeCode), image) << region.fileName;
        EXPECT_EQ(file(imagesIn(programDir.path()), region.fileName), image) << region.fileName;
    }
    EXPECT_EQ(next, frames.size());  // nothing more
}

TEST_F(Write, TheChannelMapGoesAsSixFullFramesAndNineBytes)
{
    useCrossroads();
    ASSERT_EQ(transfer.writeConfiguration(), TransferResult::Done);
    const auto frames = framesWithCode(2);
    std::vector<std::pair<std::uint64_t, std::size_t>> pieces;
    for (const ReceivedFrame& frame : frames)
        pieces.emplace_back(frame.number, frame.data.size());
    EXPECT_EQ(pieces, (std::vector<std::pair<std::uint64_t, std::size_t>>{
                          {1, 41}, {42, 41}, {83, 41}, {124, 41}, {165, 41}, {206, 41}, {247, 9}}));
}

TEST_F(Write, AnImageOf82BytesIsTwoFullFramesAndNothingMore)
{
    ASSERT_EQ(link.openLink(), LinkOpenResult::Ready);
    ImageBytes image(82);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i * 3 + 1);
    EXPECT_EQ(transfer.sendImage(8, image), LinkStatus::Ok);
    const auto frames = framesWithCode(8);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].number, 1u);
    EXPECT_EQ(frames[1].number, 42u);
    EXPECT_EQ(frames[0].data, ImageBytes(image.begin(), image.begin() + 41));
    EXPECT_EQ(frames[1].data, ImageBytes(image.begin() + 41, image.end()));
    EXPECT_EQ(controller.regionImage(8), image);
}

TEST_F(Write, ACheckerFailureShowsTheVerdictAndNeverOpensThePort)
{
    document.project.config = Configuration::startValues();  // no direction 1
    EXPECT_EQ(transfer.writeConfiguration(), TransferResult::CheckFailed);
    EXPECT_EQ(errorList, (std::vector<std::string>{"Установите направление", "Таблицы безопасности: не заданы"}));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Внимание");
    EXPECT_EQ(prompter.shown[0].text, WriteRefusedText);
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(transport.opens, 0);
    EXPECT_TRUE(imagesIn(programDir.path()).empty());  // nothing compiled
    expectNoExchange();
}

TEST_F(Write, SafetyFindingsStopTheWriteAsTheRulesDo)
{
    // The example's main street goes with the walk across the side street.
    document.project.config = examples::buildCrossroads();
    document.project.safety = SafetyTable::empty();
    document.project.safety->setConflict(0, 3, true);
    EXPECT_EQ(transfer.writeConfiguration(), TransferResult::CheckFailed);
    ASSERT_FALSE(errorList.empty());
    EXPECT_EQ(errorList[0].rfind("( Программа № 4   Такты №1–2 ) - Конфликтующие направления №1 и №4", 0), 0u) << errorList[0];
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, WriteRefusedText);
    EXPECT_EQ(transport.opens, 0);
    EXPECT_TRUE(imagesIn(programDir.path()).empty());
    expectNoExchange();

    document.project.safety->setConflict(0, 3, false);  // tables the programs keep: written
    prompter.shown.clear();
    EXPECT_EQ(transfer.writeConfiguration(), TransferResult::Done);
}

// A companion file that did not read leaves the tables unknown: nothing is
// compiled or sent, whatever the rules say, until it is discarded.
TEST_F(Write, ACompanionThatDidNotReadStopsTheWrite)
{
    document.project.config = examples::buildCrossroads();
    document.project.unreadSafety = UnreadCompanion{"/п/x.safety.json", "версия 7 этой программе не известна."};
    const std::string named =
        "Таблицы безопасности не проверены: файл /п/x.safety.json не прочитан: версия 7 этой программе не известна.";
    EXPECT_EQ(transfer.writeConfiguration(), TransferResult::SafetyNotChecked);
    EXPECT_EQ(errorList, std::vector<std::string>{named});
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, named + "\n" + std::string(SafetyUnreadRefusedText));
    EXPECT_EQ(transport.opens, 0);
    EXPECT_TRUE(imagesIn(programDir.path()).empty());
    expectNoExchange();
}

// Sixteen programs of steps for 63 transports: 69 + records x 67 bytes.
Configuration withRecords(int records)
{
    Configuration c = transports(DirectionCount);
    fillSteps(c, records);
    c.calendar[0][0] = {0, 6, 4};
    return c;
}

TEST_F(Write, ImagesTooLargeForTheControllerAreReportedAndNotSent)
{
    document.project.config = withRecords(1492);  // 69 + 1492 x 67 = 100033 bytes
    ASSERT_TRUE(checkConfiguration(document.project.config).passed());
    EXPECT_EQ(transfer.writeConfiguration(), TransferResult::TooLarge);
    EXPECT_EQ(errorList, NoErrorsAndReport(encodeImages(document.project.config)));
    EXPECT_EQ(messageTexts(), std::vector<std::string>{sizeLimitMessage().text});
    EXPECT_EQ(transport.opens, 0);
    expectNoExchange();
}

TEST_F(Write, AnImageFileThatCannotBeWrittenNamesTheFileAndSendsNothing)
{
    useCrossroads();
    std::filesystem::create_directory(programDir.path() / "decod_Ertvp.snt");
    EXPECT_EQ(transfer.writeConfiguration(), TransferResult::FileError);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Ошибка");
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(prompter.shown[0].text, "Выполнить команду не удалось!!!\nНевозможно открыть файл 'decod_Ertvp.snt'");
    EXPECT_EQ(transport.opens, 0);
    expectNoExchange();
}

// The images go out from memory as compiled: a file another program puts
// into ProgramDir between the compile and the frames is not what is sent.
TEST_F(Write, SendsTheCompiledImagesWhateverTheFolderHoldsMeanwhile)
{
    useCrossroads();
    const EncodedImages images = encodeImages(document.project.config);
    const ImageBytes stale(255, 0xEE);
    TransferHooks h = hooks();
    h.showErrorLines = [&](const std::vector<std::string>&, bool append) {
        if (append)  // the compile report: the record has just been written
            std::ofstream(programDir.path() / "decod_Erkanal.snt", std::ios::binary)
                .write(reinterpret_cast<const char*>(stale.data()), static_cast<std::streamsize>(stale.size()));
    };
    ConfigurationTransfer write{document, prompter, programDir.path(), link, h, plainWriteOptions()};

    EXPECT_EQ(write.writeConfiguration(), TransferResult::Done);
    EXPECT_EQ(file(imagesIn(programDir.path()), "decod_Erkanal.snt"), stale);
    for (const ImageRegion& region : ImageRegions)
        EXPECT_EQ(controller.regionImage(region.writeCode), file(images.files, region.fileName)) << region.fileName;
}

// Without a ProgramDir (zenod-cli) a write keeps no record and a read
// stores no image file, and both still do their whole work.
TEST_F(Write, WithoutAProgramDirNothingIsWrittenToDisk)
{
    useCrossroads();
    const EncodedImages images = encodeImages(document.project.config);
    ConfigurationTransfer noFolder{document, prompter, {}, link, hooks(), plainWriteOptions()};
    EXPECT_EQ(noFolder.writeConfiguration(), TransferResult::Done);
    for (const ImageRegion& region : ImageRegions)
        EXPECT_EQ(controller.regionImage(region.writeCode), file(images.files, region.fileName)) << region.fileName;

    const Configuration written = document.project.config;
    document.project.config = Configuration::startValues();
    EXPECT_EQ(noFolder.readConfiguration(), TransferResult::Done);
    EXPECT_EQ(document.project.config, decodeImageSet(images.files));
    EXPECT_TRUE(std::filesystem::is_empty(programDir.path()));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(Write, AnIncompatibleControllerGetsNothingButIdentify)
{
    useCrossroads();
    controller.setIdentity({1, 5, 3});
    EXPECT_EQ(transfer.writeConfiguration(), TransferResult::LinkFailed);
    EXPECT_EQ(messageTexts(),
              std::vector<std::string>{std::string(IncompatibleText) + "\n\n" + std::string(NothingWrittenText)});
    EXPECT_EQ(errorList, std::vector<std::string>{std::string(NothingWrittenLine)});
    ASSERT_EQ(controller.receivedFrames().size(), 1u);
    EXPECT_EQ(controller.receivedFrames()[0].code, IdentifyCode);
    expectEndedCleanly();
}

// --- Read --------------------------------------------------------------------

using Read = TransferTest;

TEST_F(Read, WhatWasWrittenComesBackAsTheDecodedImages)
{
    useCrossroads();
    const Configuration original = document.project.config;
    ASSERT_EQ(transfer.writeConfiguration(), TransferResult::Done);
    document.project.config = Configuration::startValues();
    document.currentFile = "/projects/other.ptm";
    dialogsOpened = dialogsClosed = 0;
    prompter.shown.clear();

    EXPECT_EQ(transfer.readConfiguration(), TransferResult::Done);

    const EncodedImages images = encodeImages(original);
    EXPECT_EQ(document.project.config, decodeImageSet(images.files));
    EXPECT_EQ(imagesIn(programDir.path()), images.files);
    EXPECT_FALSE(document.modified);
    EXPECT_EQ(document.currentFile, "/projects/other.ptm");
    EXPECT_EQ(replacedShown, 1);
    EXPECT_TRUE(prompter.shown.empty());
    expectEndedCleanly();
}

TEST_F(Read, AsksForEveryRegionInReadCodeOrderFromItsStartIn40ByteSteps)
{
    useCrossroads();
    loadController(document.project.config);
    const std::size_t stepRecords = encodeImages(document.project.config).files.at("decod_programmosn.snt").size();

    ASSERT_EQ(transfer.readConfiguration(), TransferResult::Done);

    std::vector<std::uint8_t> codes;
    for (const ReceivedFrame& frame : controller.receivedFrames())
        if (codes.empty() || codes.back() != frame.code)
            codes.push_back(frame.code);
    EXPECT_EQ(codes, (std::vector<std::uint8_t>{35, 20, 21, 22, 23, 24, 25, 30, 31, 32, 33}));
    EXPECT_EQ(numbersOf(20), (std::vector<std::uint64_t>{1, 41, 81, 121, 161}));
    EXPECT_EQ(numbersOf(21), (std::vector<std::uint64_t>{1, 41, 81, 121, 161, 201, 241}));
    for (std::uint8_t single : {22, 23, 24})
        EXPECT_EQ(numbersOf(single), std::vector<std::uint64_t>{1}) << int(single);
    EXPECT_EQ(numbersOf(25), (std::vector<std::uint64_t>{1, 41}));
    EXPECT_EQ(numbersOf(32), (std::vector<std::uint64_t>{1, 41}));
    std::vector<std::uint64_t> steps;
    for (std::uint64_t at = 0; at < stepRecords; at += 40)
        steps.push_back(at);
    EXPECT_EQ(numbersOf(33), steps);
    for (const ReceivedFrame& frame : controller.receivedFrames())
        EXPECT_EQ(frame.data, Bytes{0});
}

TEST_F(Read, StepRecordsOf100BytesAreAskedForAt0And40And80)
{
    useCrossroads();
    loadController(document.project.config);
    Bytes directions = controller.regionImage(7);
    directions[0] = 100;
    directions[1] = directions[2] = directions[3] = 0;
    controller.setRegionImage(7, directions);
    Bytes records(100);
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i] = static_cast<std::uint8_t>(0xA0 ^ i);
    controller.setRegionImage(8, records);

    ASSERT_EQ(transfer.readConfiguration(), TransferResult::Done);
    EXPECT_EQ(numbersOf(33), (std::vector<std::uint64_t>{0, 40, 80}));
    EXPECT_EQ(file(imagesIn(programDir.path()), "decod_programmosn.snt"), records);
}

// A well-formed reply with less data than its region needs is not what was
// asked for: the same address is asked again, and a Controller that keeps
// answering short makes the read fail without storing anything. A short
// reply may also be another request's answer come late, so the read that
// met one runs again from its start (here without a cut: each request's
// first answer only).
struct ShortCase {
    const char* name;
    std::uint8_t code;     // the region whose replies are cut
    std::size_t keep;      // data bytes left in its replies
    bool onlyFirstAnswer;  // each request's first answer only
    std::vector<std::uint64_t> asked;
    TransferResult result;
};

void PrintTo(const ShortCase& c, std::ostream* os) { *os << c.name; }

class ShortReplies : public TransferTest, public ::testing::WithParamInterface<ShortCase> {};

TEST_P(ShortReplies, AreAskedForAgainAndNeverStored)
{
    const ShortCase& c = GetParam();
    useCrossroads();
    loadController(document.project.config);
    const ImageSet before = imagesIn(programDir.path());
    std::set<std::uint64_t> cut;
    transport.rewriteReply = [&](const ReceivedFrame& request, const Bytes& reply) {
        Reply decoded;
        if (request.code != c.code || parseReply(reply, decoded) != LinkStatus::Ok
            || (c.onlyFirstAnswer && !cut.insert(request.number).second))
            return reply;
        return buildReply(decoded.replyCode, decoded.data().first(std::min(decoded.data().size(), c.keep)));
    };
    EXPECT_EQ(transfer.readConfiguration(), c.result);
    EXPECT_EQ(numbersOf(c.code), c.asked);
    if (c.result == TransferResult::Done) {
        EXPECT_TRUE(prompter.shown.empty());
        EXPECT_EQ(imagesIn(programDir.path()), encodeImages(document.project.config).files);
    } else {
        EXPECT_EQ(messageTexts(), std::vector<std::string>{testing_support::onPort(BadReplyText, "emulated")});
        EXPECT_EQ(imagesIn(programDir.path()), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Read, ShortReplies,
    ::testing::Values(
        // 25 of the last 24 will do; the read again: 1, 41.
        ShortCase{"MasksOnceShort", 25, 25, true, {1, 1, 41, 1, 41}, TransferResult::Done},
        ShortCase{"LastPieceOfTheMasksOnceShort", 25, 23, true, {1, 1, 41, 41, 1, 41}, TransferResult::Done},
        ShortCase{"TvpsAlwaysThreeBytes", 23, 3, false, std::vector<std::uint64_t>(6, 1),
                  TransferResult::LinkFailed},
        ShortCase{"ChannelMapAlwaysShort", 21, 39, false, std::vector<std::uint64_t>(6, 1),
                  TransferResult::LinkFailed}),
    [](const ::testing::TestParamInfo<ShortCase>& info) { return info.param.name; });

TEST_F(Read, EveryRegionIncludingTheCalendarProgramsReplacesItsFileExactly)
{
    // The folder holds the images of another configuration, each padded with
    // stale bytes beyond its length.
    Configuration other = examples::buildCrossroads();
    other.calendar[0][0] = {0, 7, 5};
    other.calendar[3][1] = {30, 12, 6};
    for (auto [name, bytes] : encodeImages(other).files) {
        bytes.resize(bytes.size() + 500, 0xEE);
        writeImageFiles({{name, bytes}}, programDir.path(), {name, {}, {}, {}, {}, {}, {}, {}, {}, {}});
    }
    const Configuration inController = examples::buildCrossroads();
    loadController(inController);

    ASSERT_EQ(transfer.readConfiguration(), TransferResult::Done);

    const ImageSet expected = encodeImages(inController).files;
    const ImageSet stored = imagesIn(programDir.path());
    for (const auto& [name, bytes] : expected) {
        EXPECT_EQ(std::filesystem::file_size(programDir.path() / name), bytes.size()) << name;
        EXPECT_EQ(file(stored, name), bytes) << name;
    }
    EXPECT_EQ(document.project.config.calendar, decodeImageSet(expected).calendar);
}

struct DamagedSizeCase {
    std::int64_t size;
    Bytes firstFour;
};

void PrintTo(const DamagedSizeCase& c, std::ostream* os) { *os << c.size; }

class ReadDamagedSize : public TransferTest, public ::testing::WithParamInterface<DamagedSizeCase> {};

TEST_P(ReadDamagedSize, EndsTheReadWithAClearErrorAndChangesNothing)
{
    useCrossroads();
    document.project.config.channelCount = 32;
    document.modified = true;
    saveResult = ProjectSaveResult::Cancelled;
    prompter.answers = {Answer::No};
    const Configuration before = document.project.config;
    loadController(examples::buildCrossroads());
    Bytes directions = controller.regionImage(7);
    std::copy(GetParam().firstFour.begin(), GetParam().firstFour.end(), directions.begin());
    controller.setRegionImage(7, directions);

    EXPECT_EQ(transfer.readConfiguration(), TransferResult::DamagedImage);

    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[1].title, "Ошибка");
    EXPECT_EQ(prompter.shown[1].icon, MessageIcon::Error);
    EXPECT_EQ(prompter.shown[1].text, "Выполнить команду не удалось!!!\nДК сообщил недопустимый размер программы: " +
                                          std::to_string(GetParam().size) + " байт.");
    EXPECT_TRUE(framesWithCode(33).empty());
    EXPECT_EQ(document.project.config, before);
    EXPECT_TRUE(document.modified);
    EXPECT_TRUE(imagesIn(programDir.path()).empty());
    expectEndedCleanly();
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReadDamagedSize,
                         ::testing::Values(DamagedSizeCase{-1, {0xFF, 0xFF, 0xFF, 0xFF}},
                                         DamagedSizeCase{344113, {0x31, 0x40, 0x05, 0x00}},
                                         DamagedSizeCase{INT32_MAX, {0xFF, 0xFF, 0xFF, 0x7F}},
                                         DamagedSizeCase{INT32_MIN, {0x00, 0x00, 0x00, 0x80}}));

// --- The save question --------------------------------------------------------

struct SaveCase {
    const char* name;
    bool modified;
    std::vector<Answer> answers;  // to the question
    ProjectSaveResult save;
    TransferResult result;
    int saveCalls;
    std::vector<std::string> messages;  // after the question
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class ReadSaveQuestion : public TransferTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(ReadSaveQuestion, DecidesWhetherTheReadGoesOn)
{
    const SaveCase& c = GetParam();
    document.project.config = Configuration::startValues();
    document.project.config.channelCount = 16;
    document.modified = c.modified;
    saveResult = c.save;
    prompter.answers.assign(c.answers.begin(), c.answers.end());
    const Configuration before = document.project.config;
    loadController(examples::buildCrossroads());

    EXPECT_EQ(transfer.readConfiguration(), c.result);

    EXPECT_EQ(saveCalls, c.saveCalls);
    std::vector<Message> shown = prompter.shown;
    if (c.modified) {
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown[0].title, "Читать из ДК");
        EXPECT_EQ(shown[0].text, "Считанная программа из ДК полностью сотрет текущею\nСохранить текущею программу в файл?");
        EXPECT_EQ(shown[0].icon, MessageIcon::Question);
        EXPECT_EQ(shown[0].buttons, MessageButtons::YesNoCancel);
        shown.erase(shown.begin());
    }
    std::vector<std::string> texts;
    for (const Message& m : shown)
        texts.push_back(m.text);
    EXPECT_EQ(texts, c.messages);
    const bool read = c.result == TransferResult::Done;
    EXPECT_EQ(controller.receivedFrames().empty(), !read);  // not even Identify when stopped
    EXPECT_EQ(transport.opens, read ? 1 : 0);
    EXPECT_EQ(document.project.config == before, !read);
    EXPECT_EQ(document.modified, read ? false : c.modified);
    // The question comes before the exchange dialog: a read it stops never opens it.
    if (read)
        expectEndedCleanly();
    else
        expectNoExchange();
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ReadSaveQuestion,
    ::testing::Values(
        SaveCase{"NothingUnsaved", false, {}, ProjectSaveResult::Saved, TransferResult::Done, 0, {}},
        SaveCase{"YesSaved", true, {Answer::Yes}, ProjectSaveResult::Saved, TransferResult::Done, 1, {}},
        SaveCase{"YesSaveDialogCancelled", true, {Answer::Yes}, ProjectSaveResult::Cancelled, TransferResult::Done,
                 1, {}},
        SaveCase{"YesSaveFailed", true, {Answer::Yes}, ProjectSaveResult::Failed, TransferResult::SaveFailed, 1,
                 {"Чтение из ДК не выполнено:\nтекущую программу сохранить не удалось."}},
        SaveCase{"No", true, {Answer::No}, ProjectSaveResult::Saved, TransferResult::Done, 0, {}},
        SaveCase{"Cancel", true, {Answer::Cancel}, ProjectSaveResult::Saved, TransferResult::Declined, 0,
                 {"Операция чтения из ДК отменена пользователем"}}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

TEST_F(Read, TheCancellationMessageHasTheCommandsTitleAndNoIcon)
{
    document.modified = true;
    prompter.answers = {Answer::Cancel};
    ASSERT_EQ(transfer.readConfiguration(), TransferResult::Declined);
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[1].title, "Читать из ДК");
    EXPECT_EQ(prompter.shown[1].icon, MessageIcon::None);
    EXPECT_EQ(prompter.shown[1].buttons, MessageButtons::Ok);
}

TEST_F(Read, AnImageFileThatCannotBeWrittenStopsTheReadBeforeAnythingIsAsked)
{
    std::filesystem::create_directory(programDir.path() / "decod_Ee_bud.snt");
    loadController(examples::buildCrossroads());
    EXPECT_EQ(transfer.readConfiguration(), TransferResult::FileError);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].title, "Ошибка");
    EXPECT_EQ(prompter.shown[0].text, "Выполнить команду не удалось!!!\nНевозможно открыть файл " +
                                          (programDir.path() / "decod_Ee_bud.snt").string());
    EXPECT_EQ(transport.opens, 0);
    EXPECT_EQ(document.project.config, Configuration::startValues());
    expectEndedCleanly();
}

// --- A transfer stopped part-way ---------------------------------------------------

enum class Command { Write, Read };

struct StopCase {
    const char* name;
    Command command;
    emulator::FaultRule fault;  // or none (count 0) when the user cancels
    int cancelAtRequest;        // 0: no cancel
    std::vector<std::string> messages;
    std::size_t framesReceived;
    std::uint8_t lastCode;  // of the frame the command stopped at
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StoppedPartWay : public TransferTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StoppedPartWay, EndsWithTheMessageAndLeavesTheConfigurationAlone)
{
    const StopCase& c = GetParam();
    useCrossroads();
    loadController(document.project.config);
    document.project.config.calendar[6][0] = {15, 20, 5};
    document.modified = true;
    prompter.answers = {Answer::No};
    const Configuration before = document.project.config;
    const ImageSet imagesBefore = imagesIn(programDir.path());
    if (c.fault.count != 0)
        controller.addFault(c.fault);
    if (c.cancelAtRequest > 0)
        transport.beforeAnswer = [&](int request) {
            if (request == c.cancelAtRequest)
                link.requestCancel();
        };

    const TransferResult result =
        c.command == Command::Write ? transfer.writeConfiguration() : transfer.readConfiguration();

    EXPECT_EQ(result, TransferResult::LinkFailed);
    std::vector<std::string> texts = messageTexts();
    if (c.command == Command::Read)
        texts.erase(texts.begin());  // the save question
    EXPECT_EQ(texts, c.messages);
    ASSERT_EQ(controller.receivedFrames().size(), c.framesReceived);
    EXPECT_EQ(controller.receivedFrames().back().code, c.lastCode);
    EXPECT_EQ(document.project.config, before);
    EXPECT_TRUE(document.modified);
    if (c.command == Command::Read) {
        EXPECT_EQ(imagesIn(programDir.path()), imagesBefore);
        EXPECT_EQ(replacedShown, 0);
    }
    expectEndedCleanly();
}

using emulator::FaultKind;
using emulator::FaultRule;
const std::vector<std::string> NoAnswer{testing_support::onPort(NoAnswerText, "emulated")};
const std::vector<std::string> NoCable{testing_support::onPort(NoCableText, "emulated")};
const std::vector<std::string> Cancelled{CancelledText};
// A write stopped after its first frame: the line's message, and below it
// that the Controller may hold a mix (no backup: nothing to restore).
std::vector<std::string> partlyWritten(const std::string& lineText)
{
    return {lineText + "\n\n" + std::string(PartlyWrittenText) + "\n" + std::string(DoNotLeaveText)};
}
std::string onTheLine(const char* text) { return testing_support::onPort(text, "emulated"); }

INSTANTIATE_TEST_SUITE_P(
    Faults, StoppedPartWay,
    ::testing::Values(
        // Identify and 20 frames answered, then six attempts at the 21st.
        StopCase{"WriteControllerFallsSilent", Command::Write, FaultRule{FaultKind::Silence, -1, 21}, 0,
                 partlyWritten(onTheLine(NoAnswerText)), 21 + 6, 8},
        StopCase{"WriteLineHangsUp", Command::Write, FaultRule{FaultKind::HangUp, 1, 12}, 0,
                 partlyWritten(onTheLine(NoCableText)), 13, 2},
        StopCase{"WriteBadChecksumsAreReported", Command::Write, FaultRule{FaultKind::BadChecksum, -1, 5}, 0,
                 partlyWritten(onTheLine(BadReplyText)), 5 + 6, 1},
        StopCase{"WriteCancelled", Command::Write, FaultRule{FaultKind::Silence, 0, 0}, 9,
                 partlyWritten(CancelledText), 9, 2},
        StopCase{"ReadControllerFallsSilent", Command::Read, FaultRule{FaultKind::Silence, -1, 30}, 0, NoAnswer,
                 30 + 6, 32},
        StopCase{"ReadFallsSilentOnTheLastRegion", Command::Read, FaultRule{FaultKind::Silence, -1, 40}, 0,
                 NoAnswer, 40 + 6, 33},
        StopCase{"ReadLineHangsUp", Command::Read, FaultRule{FaultKind::HangUp, 1, 3}, 0, NoCable, 4, 20},
        StopCase{"ReadCancelled", Command::Read, FaultRule{FaultKind::Silence, 0, 0}, 17, Cancelled, 17, 25}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

TEST_F(Read, ANewCommandDoesNotStartWhileOneIsRunning)
{
    useCrossroads();
    loadController(document.project.config);
    std::optional<TransferResult> nested;
    transport.beforeAnswer = [&](int request) {
        if (request == 2)
            nested = transfer.writeConfiguration();
    };
    EXPECT_EQ(transfer.readConfiguration(), TransferResult::Done);
    EXPECT_EQ(nested, TransferResult::AlreadyRunning);
    EXPECT_TRUE(framesWithCode(1).empty());
    expectEndedCleanly();
}

}  // namespace
}  // namespace zenod::testing
