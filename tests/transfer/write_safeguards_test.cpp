// The safeguards around a write, against the emulated Controller in-process:
// the read-back that compares every region with the file sent, and the
// backup of the Controller's configuration taken before anything is written.

#include <algorithm>
#include <fstream>
#include <set>

#include "checker/checker.h"
#include "files/file_io.h"
#include "link/configuration_backup.h"
#include "link/region_transfer.h"
#include "model/text_format.h"
#include "project/project_file.h"
#include "transfer_fixture.h"
#include "support/link_failure_text.h"

namespace zenod::testing {
namespace {

class FixedTime : public ClockSource {
public:
    ClockReading reading{2026, 12, 15, 9, 30, 5, 2};
    ClockReading now() const override { return reading; }
};

class Safeguards : public TransferTest {
protected:
    FixedTime clock;

    void useOptions(bool verify, bool backup)
    {
        TransferOptions options;
        options.verifyAfterWrite = verify;
        options.backupBeforeWrite = backup;
        options.clock = &clock;
        transfer.setOptions(options);
    }
    std::filesystem::path backups() const { return programDir.path() / "backups"; }
    std::vector<std::filesystem::path> backupFiles() const
    {
        std::vector<std::filesystem::path> files;
        if (std::filesystem::exists(backups()))
            for (const auto& entry : std::filesystem::directory_iterator(backups()))
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }
    // The WriteRegion frames the Controller received, in order.
    std::vector<ReceivedFrame> writeFrames() const
    {
        std::vector<ReceivedFrame> frames;
        for (const ReceivedFrame& frame : controller.receivedFrames())
            if (findWriteCode(frame.code))
                frames.push_back(frame);
        return frames;
    }
    static bool findWriteCode(std::uint8_t code)
    {
        return std::any_of(ImageRegions.begin(), ImageRegions.end(),
                           [code](const ImageRegion& r) { return r.writeCode == code; });
    }
};

Configuration otherCrossroads()
{
    Configuration c = examples::buildCrossroads();
    c.tvp1Delay = c.tvp1Delay == "15" ? "16" : "15";
    return c;
}

// --- Verify after write ------------------------------------------------------

TEST_F(Safeguards, AGoodWriteIsReadBackRegionByRegionAndPasses)
{
    useCrossroads();
    useOptions(true, false);
    const EncodedImages images = encodeImages(document.project.config);

    EXPECT_EQ(transfer.writeConfiguration(), TransferResult::Done);

    EXPECT_TRUE(prompter.shown.empty());
    expectEndedCleanly();
    // Every region is asked for after the last WriteRegion frame, in read
    // order, as far as its file goes.
    const auto& frames = controller.receivedFrames();
    std::size_t lastWrite = 0;
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (findWriteCode(frames[i].code))
            lastWrite = i;
    std::vector<std::uint8_t> readCodes;
    for (std::size_t i = lastWrite + 1; i < frames.size(); ++i)
        if (readCodes.empty() || readCodes.back() != frames[i].code)
            readCodes.push_back(frames[i].code);
    std::vector<std::uint8_t> expected;
    for (const ImageRegion* region : ReadOrder)
        if (!file(images.files, region->fileName).empty())
            expected.push_back(region->readCode);
    EXPECT_EQ(readCodes, expected);
}

TEST_F(Safeguards, TheWriteFramesAreThoseOfAPlainWrite)
{
    useCrossroads();
    ASSERT_EQ(transfer.writeConfiguration(), TransferResult::Done);  // both off
    const std::vector<ReceivedFrame> plain(controller.receivedFrames().begin(), controller.receivedFrames().end());
    const std::vector<ReceivedFrame> plainWrites = writeFrames();
    EXPECT_EQ(plain.size(), plainWrites.size() + 1);  // Identify and the writes only
    controller.clearReceivedFrames();

    useOptions(true, true);
    ASSERT_EQ(transfer.writeConfiguration(), TransferResult::Done);

    const std::vector<ReceivedFrame> writes = writeFrames();
    ASSERT_EQ(writes.size(), plainWrites.size());
    for (std::size_t i = 0; i < writes.size(); ++i) {
        EXPECT_EQ(writes[i].code, plainWrites[i].code) << i;
        EXPECT_EQ(writes[i].number, plainWrites[i].number) << i;
        EXPECT_EQ(writes[i].data, plainWrites[i].data) << i;
    }
}

struct WrongByteCase {
    std::string_view fileName;
    std::size_t frame;  // 0-based WriteRegion frame of that file whose first byte is stored wrong
};

class VerifyWrongByte : public Safeguards, public ::testing::WithParamInterface<WrongByteCase> {};

TEST_P(VerifyWrongByte, NamesTheRegionsFileAndTheFirstDifferingByte)
{
    useCrossroads();
    useOptions(true, false);
    const EncodedImages images = encodeImages(document.project.config);
    // Requests are counted from Identify (1); the write frames follow in
    // write order.
    int before = 1;
    for (const ImageRegion& region : ImageRegions) {
        if (region.fileName == GetParam().fileName)
            break;
        before += static_cast<int>(writePieces(file(images.files, region.fileName).size()).size());
    }
    controller.addFault({emulator::FaultKind::WrongByte, 1, before + static_cast<int>(GetParam().frame)});

    EXPECT_EQ(transfer.writeConfiguration(), TransferResult::VerifyFailed);

    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
    // The Controller holds something else than was sent: it must not stay so.
    EXPECT_EQ(prompter.shown[0].text,
              verifyFailedMessage(GetParam().fileName, GetParam().frame * MaxWriteRegionBytes + 1).text + "\n\n" +
                  std::string(DoNotLeaveText));
    EXPECT_EQ(errorList, std::vector<std::string>{std::string(VerifyFailedLine)});
    EXPECT_NE(prompter.shown[0].text.find(std::string(GetParam().fileName)), std::string::npos);
    expectEndedCleanly();
}

INSTANTIATE_TEST_SUITE_P(Regions, VerifyWrongByte,
                         ::testing::Values(WrongByteCase{imagefile::ChannelMap, 0}, WrongByteCase{imagefile::ChannelMap, 3},
                                           WrongByteCase{imagefile::DirectionCount, 0},
                                           WrongByteCase{imagefile::Tvps, 0},
                                           WrongByteCase{imagefile::StepRecords, 2},
                                           WrongByteCase{imagefile::ProgramOffsets, 1}));

TEST(FirstDifference, IsTheOneBasedPositionOfTheFirstByteThatDiffers)
{
    const ImageBytes sent{1, 2, 3};
    EXPECT_EQ(firstDifference(sent, ImageBytes{1, 2, 3}), 0u);
    EXPECT_EQ(firstDifference(sent, ImageBytes{0, 2, 3}), 1u);
    EXPECT_EQ(firstDifference(sent, ImageBytes{1, 2, 4}), 3u);
    EXPECT_EQ(firstDifference(sent, ImageBytes{1, 2}), 3u);
    EXPECT_EQ(firstDifference(sent, ImageBytes{1, 2, 3, 4}), 4u);
    EXPECT_EQ(firstDifference({}, {}), 0u);
}

// --- Backup before write -------------------------------------------------------

TEST_F(Safeguards, TheBackupIsWhatAPlainReadGivesAndTheWriteThenProceeds)
{
    loadController(examples::buildCrossroads());
    ASSERT_EQ(transfer.readConfiguration(), TransferResult::Done);
    const Configuration present = document.project.config;
    const std::size_t readFrames = controller.receivedFrames().size();
    controller.clearReceivedFrames();

    document.project.config = otherCrossroads();
    ASSERT_TRUE(checkConfiguration(document.project.config).passed());
    useOptions(false, true);
    ASSERT_EQ(transfer.writeConfiguration(), TransferResult::Done);

    const std::filesystem::path expectedFile = backups() / "2026-12-15_09-30-05.ptm";
    EXPECT_EQ(backupFiles(), std::vector<std::filesystem::path>{expectedFile});
    EXPECT_EQ(transfer.lastBackup(), expectedFile);
    const ProjectReadResult backup = readProject(expectedFile);
    ASSERT_EQ(backup.status, ProjectReadStatus::Ok);
    EXPECT_EQ(backup.project.config, present);
    // The backup read is the read's requests, then comes the write.
    const auto& frames = controller.receivedFrames();
    ASSERT_GT(frames.size(), readFrames);
    EXPECT_FALSE(std::any_of(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(readFrames),
                             [](const ReceivedFrame& f) { return findWriteCode(f.code); }));
    for (const auto& [name, bytes] : encodeImages(otherCrossroads()).files)
        EXPECT_EQ(controller.regionImage(findImageFile(name)->writeCode), bytes) << name;
    EXPECT_EQ(messageTexts(), std::vector<std::string>{writtenWithBackupMessage(expectedFile).text});
}

TEST_F(Safeguards, AFailedBackupReadWritesNothing)
{
    loadController(examples::buildCrossroads());
    document.project.config = otherCrossroads();
    useOptions(true, true);
    controller.addFault({emulator::FaultKind::Silence, -1, 3});  // Identify and two reads answered

    EXPECT_EQ(transfer.writeConfiguration(), TransferResult::BackupFailed);

    EXPECT_TRUE(writeFrames().empty());
    EXPECT_TRUE(backupFiles().empty());
    // One message: the line's, and below it why nothing was written.
    EXPECT_EQ(messageTexts(), std::vector<std::string>{testing_support::onPort(NoAnswerText, "emulated") + "\n\n" +
                                                       std::string(BackupReadFailedText)});
    EXPECT_EQ(errorList, std::vector<std::string>{std::string(NothingWrittenLine)});
    expectEndedCleanly();
}

TEST_F(Safeguards, ABackupThatCannotBeSavedWritesNothing)
{
    loadController(examples::buildCrossroads());
    useCrossroads();
    useOptions(true, true);
    {
        std::ofstream blocker(backups());  // a file where the folder should be
    }
    EXPECT_EQ(transfer.writeConfiguration(), TransferResult::BackupFailed);
    EXPECT_TRUE(writeFrames().empty());
    ASSERT_EQ(prompter.shown.size(), 1u);
    const std::string& text = prompter.shown[0].text;
    EXPECT_EQ(text.rfind(std::string(BackupSaveFailedText), 0), 0u);
    EXPECT_TRUE(text.ends_with("\n\n" + std::string(NothingWrittenText))) << text;
}

// --- A write that stops: what the Controller now holds -----------------------------

enum class StopAt { Identify, Backup, Frames, Verify };

struct HeldCase {
    const char* name;
    StopAt at;
    bool cancel;  // the user's "Отмена" in place of a silent Controller
    bool backup;
};

void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class WriteStopped : public Safeguards, public ::testing::WithParamInterface<HeldCase> {
protected:
    // The requests of a whole write with both safeguards: where its backup,
    // its frames and its read-back begin.
    struct Plan {
        int backup = 0, frames = 0, verify = 0;
        int requestsSoFar = 0;  // the emulator and the transport count on
    };
    Plan planOfAWrite()
    {
        loadController(examples::buildCrossroads());
        document.project.config = otherCrossroads();
        useOptions(true, GetParam().backup);
        EXPECT_EQ(transfer.writeConfiguration(), TransferResult::Done);
        const auto& frames = controller.receivedFrames();
        Plan plan{1, -1, -1};
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (findWriteCode(frames[i].code)) {
                if (plan.frames < 0)
                    plan.frames = int(i);
                plan.verify = int(i) + 1;
            }
        }
        plan.requestsSoFar = int(frames.size());
        EXPECT_EQ(transport.requests, plan.requestsSoFar);
        controller.clearReceivedFrames();
        std::filesystem::remove_all(backups());
        prompter.shown.clear();
        errorList.clear();
        dialogsOpened = dialogsClosed = 0;
        return plan;
    }
};

TEST_P(WriteStopped, SaysWhatTheControllerHoldsAndHowToRestoreIt)
{
    const HeldCase& c = GetParam();
    const Plan plan = planOfAWrite();
    const int skip = plan.requestsSoFar + (c.at == StopAt::Identify ? 0
                                           : c.at == StopAt::Backup ? plan.backup + 2
                                           : c.at == StopAt::Frames ? plan.frames + 5
                                                                    : plan.verify + 2);
    loadController(examples::buildCrossroads());
    if (c.cancel)
        transport.beforeAnswer = [&](int request) {
            if (request == skip + 1)
                link.requestCancel();
        };
    else
        controller.addFault({emulator::FaultKind::Silence, -1, skip});

    EXPECT_NE(transfer.writeConfiguration(), TransferResult::Done);

    ASSERT_EQ(prompter.shown.size(), 1u) << "one message, not one for the line and one for the Controller";
    const Message& message = prompter.shown[0];
    const std::string lineText = c.cancel ? CancelledText : testing_support::onPort(NoAnswerText, "emulated");
    std::string held;
    std::string errorLine(NothingWrittenLine);
    switch (c.at) {
    case StopAt::Identify: held = NothingWrittenText; break;
    case StopAt::Backup: held = BackupReadFailedText; break;
    case StopAt::Frames:
        held = std::string(PartlyWrittenText) + "\n" + std::string(DoNotLeaveText);
        errorLine = PartlyWrittenLine;
        break;
    case StopAt::Verify:
        held = std::string(NotVerifiedText) + "\n" + std::string(DoNotLeaveText);
        errorLine = NotVerifiedLine;
        break;
    }
    if (c.backup && (c.at == StopAt::Frames || c.at == StopAt::Verify)) {
        ASSERT_EQ(backupFiles().size(), 1u);
        held += "\n" + std::string(RestoreBackupText) + backupFiles()[0].string();
    }
    EXPECT_EQ(message.text, lineText + "\n\n" + held);
    // "Отмена" is the user's choice, not a fault.
    EXPECT_EQ(message.icon, c.cancel ? MessageIcon::Information : MessageIcon::Error);
    EXPECT_EQ(message.title, c.cancel ? std::string(WriteTitle) : std::string(ErrorTitle));
    // The compile report's success is gone from the error area.
    EXPECT_EQ(errorList, std::vector<std::string>{errorLine});
    expectEndedCleanly();
    // The note ends with the write: the next command's messages are the line's own.
    controller.clearFaults();
    transport.beforeAnswer = nullptr;
    prompter.shown.clear();
    controller.addFault({emulator::FaultKind::Silence, -1, transport.requests});
    Configuration held2;
    EXPECT_NE(transfer.readIntoMemory(held2), TransferResult::Done);
    EXPECT_EQ(messageTexts(), std::vector<std::string>{testing_support::onPort(NoAnswerText, "emulated")});
}

INSTANTIATE_TEST_SUITE_P(
    Stops, WriteStopped,
    ::testing::Values(HeldCase{"SilentAtIdentify", StopAt::Identify, false, true},
                      HeldCase{"SilentDuringTheBackup", StopAt::Backup, false, true},
                      HeldCase{"SilentDuringTheFramesWithABackup", StopAt::Frames, false, true},
                      HeldCase{"SilentDuringTheFramesWithoutABackup", StopAt::Frames, false, false},
                      HeldCase{"CancelledDuringTheFrames", StopAt::Frames, true, true},
                      HeldCase{"SilentDuringTheReadBack", StopAt::Verify, false, true},
                      HeldCase{"CancelledDuringTheReadBackWithoutABackup", StopAt::Verify, true, false}),
    [](const ::testing::TestParamInfo<HeldCase>& info) { return std::string(info.param.name); });

TEST(BackupRotation, KeepsTheNewestFiftyAndLeavesOtherFilesAlone)
{
    TempFolder folder("backups");
    std::vector<std::string> names;
    for (int i = 0; i < 52; ++i) {
        const ClockReading time{2026, 1 + i / 28, 1 + i % 28, 10, 0, 0, 1};
        names.push_back(backupFileName(time));
        std::ofstream(folder.path() / names.back()) << "old";
    }
    std::ofstream(folder.path() / "notes.txt") << "mine";

    const auto saved = saveBackup(folder.path(), examples::buildCrossroads(), {2026, 12, 15, 9, 30, 5, 2});

    ASSERT_TRUE(saved.has_value());
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        left.insert(entry.path().filename().string());
    std::set<std::string> expected(names.begin() + 3, names.end());
    expected.insert("2026-12-15_09-30-05.ptm");
    expected.insert("notes.txt");
    EXPECT_EQ(left, expected);
}

TEST(BackupRotation, ASecondBackupInTheSameSecondGetsANameOfItsOwn)
{
    TempFolder folder("backups");
    const ClockReading time{2026, 12, 15, 9, 30, 5, 2};
    const auto first = saveBackup(folder.path(), examples::buildCrossroads(), time);
    const auto second = saveBackup(folder.path(), otherCrossroads(), time);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->filename(), "2026-12-15_09-30-05.ptm");
    EXPECT_EQ(second->filename(), "2026-12-15_09-30-05_2.ptm");
    EXPECT_EQ(readProject(*second).project.config, otherCrossroads());
}

// A backup is named after the project being written (its name without
// ".ptm"), then the date and the time.
TEST(BackupRotation, ABackupIsNamedAfterItsProject)
{
    TempFolder folder("backups");
    const ClockReading time{2026, 12, 15, 9, 30, 5, 2};
    EXPECT_EQ(backupFileName(time, "crossroads"), "crossroads-2026-12-15-09-30-05.ptm");
    EXPECT_EQ(backupProjectName(folder.path() / "Ленина-Мира.ptm"), "Ленина-Мира");
    EXPECT_EQ(backupProjectName({}), "");
    const auto first = saveBackup(folder.path(), examples::buildCrossroads(), time, folder.path() / "Ленина-Мира.ptm");
    const auto second = saveBackup(folder.path(), otherCrossroads(), time, folder.path() / "Ленина-Мира.ptm");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->filename(), pathFromUtf8("Ленина-Мира-2026-12-15-09-30-05.ptm"));
    EXPECT_EQ(second->filename(), pathFromUtf8("Ленина-Мира-2026-12-15-09-30-05_2.ptm"));
}

// The newest fifty by the time in their names, whatever project each is
// named after and in either form of the name.
TEST(BackupRotation, KeepsTheNewestFiftyOfAnyProjectByTheirTime)
{
    TempFolder folder("backups");
    std::vector<std::string> names;  // oldest first
    for (int i = 0; i < 51; ++i) {
        const ClockReading time{2026, 1 + i / 28, 1 + i % 28, 10, 0, 0, 1};
        // "zebra" sorts after "alpha" and the bare time form before both: by name the order would differ.
        names.push_back(backupFileName(time, i % 3 == 0 ? "zebra" : i % 3 == 1 ? "" : "alpha"));
        std::ofstream(folder.path() / names.back()) << "old";
    }
    removeOldBackups(folder.path(), 50);
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, std::set<std::string>(names.begin() + 1, names.end()));
}

// --- Progress ----------------------------------------------------------------

// Each stage starts at 0, never goes back or beyond its total, and ends at 100 %.
void expectStages(const std::vector<TransferProgress>& progress, const std::vector<TransferStage>& stages)
{
    std::vector<TransferStage> seen;
    for (std::size_t i = 0; i < progress.size(); ++i) {
        const TransferProgress& p = progress[i];
        EXPECT_LE(p.done, p.total);
        EXPECT_LE(p.percent(), 100);
        const bool first = seen.empty() || seen.back() != p.stage;
        if (first) {
            seen.push_back(p.stage);
            EXPECT_EQ(p.done, 0u);
        } else {
            EXPECT_GE(p.done, progress[i - 1].done);
        }
        if (!p.totalKnown) {
            EXPECT_FALSE(p.left.has_value()) << "no time left from a part of the total";
        }
        const bool last = i + 1 == progress.size() || progress[i + 1].stage != p.stage;
        if (last) {
            EXPECT_TRUE(p.totalKnown);
            EXPECT_EQ(p.percent(), 100) << transferStageText(p.stage) << " " << p.done << "/" << p.total;
        }
    }
    EXPECT_EQ(seen, stages);
}

TEST_F(Safeguards, ProgressOfAWriteWithBothSafeguardsReachesAllAndNeverMore)
{
    loadController(examples::buildCrossroads());
    document.project.config = otherCrossroads();
    useOptions(true, true);
    ASSERT_EQ(transfer.writeConfiguration(), TransferResult::Done);
    expectStages(progress, {TransferStage::Backup, TransferStage::Write, TransferStage::Verify});
    // The backup asks for the directions (two replies) first, so its whole
    // total, and with it a time left, is known from its third reply on.
    std::vector<TransferProgress> backup;
    std::copy_if(progress.begin(), progress.end(), std::back_inserter(backup),
                 [](const TransferProgress& p) { return p.stage == TransferStage::Backup; });
    ASSERT_GT(backup.size(), 4u);
    EXPECT_FALSE(backup[0].totalKnown);
    for (std::size_t i = 3; i < backup.size(); ++i) {
        EXPECT_TRUE(backup[i].totalKnown) << i;
        EXPECT_EQ(backup[i].total, backup.back().total) << i;
    }
    EXPECT_EQ(backup.back().total, encodeImages(examples::buildCrossroads()).externalSize +
                                       encodeImages(examples::buildCrossroads()).internalSize);
    // The backup is still the Controller's whole configuration.
    ASSERT_EQ(backupFiles().size(), 1u);
    EXPECT_EQ(readProject(backupFiles()[0]).project.config,
              decodeImageSet(encodeImages(examples::buildCrossroads()).files));
}

// A Controller left half-written: the read stores what it holds, as a read
// does, and says at once that it is not fit to run.
TEST_F(Safeguards, AReadOfAMixedControllerStoresItAndWarns)
{
    loadController(examples::buildCrossroads());
    Configuration other = transports(5);
    fillSteps(other, 40);
    const ImageSet next = encodeImages(other).files;
    for (std::string_view name : {imagefile::ProgramNumbers, imagefile::ChannelMap, imagefile::DirectionCount})
        controller.setRegionImage(findImageFile(name)->writeCode, next.at(std::string(name)));
    ImageSet held;
    for (const ImageRegion& region : ImageRegions)
        held[std::string(region.fileName)] = controller.regionImage(region.writeCode);

    ASSERT_EQ(transfer.readConfiguration(), TransferResult::Done);

    EXPECT_EQ(document.project.config, decodeImageSet(held));
    EXPECT_EQ(imagesIn(programDir.path()), held);
    ASSERT_EQ(prompter.shown.size(), 1u);
    const Message& warning = prompter.shown[0];
    EXPECT_EQ(warning.icon, MessageIcon::Warning);
    EXPECT_EQ(warning.title, ReadTitle);
    EXPECT_EQ(warning.text.rfind(std::string(ReadMixedText.substr(0, ReadMixedText.find("%1"))), 0), 0u)
        << warning.text;
    EXPECT_NE(warning.text.find(imagefile::DirectionCount), std::string::npos) << warning.text;
    EXPECT_TRUE(warning.text.ends_with(ReadUnusableAdviceText));
    // The checker's verdict of what was read is in the error area.
    EXPECT_EQ(errorList, std::vector<std::string>{checkConfiguration(document.project.config).text});
}

TEST_F(Safeguards, AReadTheCheckerRefusesIsStoredWithAWarning)
{
    Configuration refused = examples::buildCrossroads();
    // No calendar entry in use: the checker refuses it, yet the files agree.
    for (auto& day : refused.calendar)
        for (auto& slot : day)
            slot = {EmptyEntry, EmptyEntry, EmptyEntry};
    loadController(refused);
    ASSERT_FALSE(checkConfiguration(decodeImageSet(encodeImages(refused).files)).passed());

    ASSERT_EQ(transfer.readConfiguration(), TransferResult::Done);

    const Verdict verdict = checkConfiguration(document.project.config);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, formatText(ReadRefusedText, {verdict.text}) + "\n\n" +
                                          std::string(ReadUnusableAdviceText));
    EXPECT_EQ(errorList, std::vector<std::string>{verdict.text});
    EXPECT_FALSE(document.modified);
}

TEST_F(Safeguards, ProgressOfAReadOfTheLargestReachesAllAndNeverMore)
{
    Configuration c = transports(DirectionCount);
    fillSteps(c, 1491);
    c.calendar[0][0] = {0, 6, 4};
    loadController(c);
    ASSERT_EQ(transfer.readConfiguration(), TransferResult::Done);
    expectStages(progress, {TransferStage::Read});
    EXPECT_GT(progress.back().total, 100000u);
}

TEST_F(Safeguards, ProgressOfAReadIntoMemoryReachesAllAndNeverMore)
{
    loadController(examples::buildCrossroads());
    Configuration held;
    ASSERT_EQ(transfer.readIntoMemory(held), TransferResult::Done);
    expectStages(progress, {TransferStage::Read});
}

TEST(ProgressMeter, TimeLeftComesFromTheMeasuredRate)
{
    ProgressMeter meter;
    const LinkTime start{};
    meter.start(TransferStage::Write, 1000, start);
    EXPECT_FALSE(meter.current(start).left.has_value());
    // The first frames, a fraction of a second in: no rate yet, no "0:00".
    const TransferProgress early = meter.advance(60, start + std::chrono::milliseconds(40));
    EXPECT_FALSE(early.left.has_value());
    EXPECT_EQ(progressLine(early), "Запись: 60 из 1000 байт");
    meter.start(TransferStage::Write, 1000, start);
    const TransferProgress quarter = meter.advance(250, start + std::chrono::seconds(10));
    ASSERT_TRUE(quarter.left.has_value());
    EXPECT_EQ(quarter.left->count(), 30);
    EXPECT_EQ(progressLine(quarter), "Запись: 250 из 1000 байт, осталось 0:30");
    EXPECT_EQ(meter.advance(5000, start + std::chrono::seconds(20)).done, 1000u);  // never beyond the total
}

// A read knows its total only once the size of the step records has come.
TEST(ProgressMeter, AnUnknownTotalGivesNoTimeLeftUntilItIsKnown)
{
    ProgressMeter meter;
    const LinkTime start{};
    meter.start(TransferStage::Read, 1000, start, false);
    const TransferProgress part = meter.advance(500, start + std::chrono::seconds(5));
    EXPECT_FALSE(part.totalKnown);
    EXPECT_FALSE(part.left.has_value());
    EXPECT_EQ(progressLine(part), "Чтение: 500 байт");
    meter.setTotal(3000);
    const TransferProgress known = meter.current(start + std::chrono::seconds(5));
    ASSERT_TRUE(known.left.has_value());
    EXPECT_EQ(known.left->count(), 25);
    EXPECT_EQ(progressLine(known), "Чтение: 500 из 3000 байт, осталось 0:25");
}

}  // namespace
}  // namespace zenod::testing
