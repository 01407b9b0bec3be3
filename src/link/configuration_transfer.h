#pragma once
// "Записать в ДК" and "Читать из ДК": the whole Configuration to the
// Controller through the ten image files, and back.
//
// Write: check, compile in memory (the image files in ProgramDir written as
// the record of it), and only then open the exchange dialog and the link, then (when the options ask for it) read
// the Controller's present configuration into a backup project file, then
// every compiled image in ascending WriteRegion code order as frames of at
// most 41 bytes at 1-based offsets 1, 42, 83, ..., then (when asked) every
// written region read back and compared with the image sent.
// Read: the save question when there are unsaved changes, open the link,
// every region in ascending ReadRegion code order (40 bytes a reply), then
// the image files in ProgramDir and the Configuration are replaced.
// Without a ProgramDir (an empty path: zenod-cli) no image file is written.
//
// A read keeps what arrives in memory until every region is in: a read that
// stops part-way leaves the image files, the Configuration and the Modified
// flag as they were. Once opened, the exchange dialog is closed, and with it
// the port, on every path. Every failure has been shown to the user when a command
// returns; the result only tells callers (zenod-cli, tests) how it ended.

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "codec/image_files.h"
#include "link/controller_clock.h"
#include "link/link.h"
#include "link/link_texts.h"
#include "link/transfer_progress.h"
#include "model/document.h"
#include "model/prompter.h"

namespace zenod {

// How the save offered before a read ended.
enum class ProjectSaveResult {
    Saved,
    Cancelled,  // the user closed the save dialog: the read goes on
    Failed,     // the file could not be written (already told): the read stops
};

// What the commands need from the window around them. Every hook may be
// left empty.
struct TransferHooks {
    std::function<void()> openExchangeDialog;
    // Removes the dialog; the port is closed right after it in any case.
    std::function<void()> closeExchangeDialog;
    // The ErrorList: the checker's verdict replaces it, the compile report
    // is appended to it.
    std::function<void(const std::vector<std::string>& lines, bool append)> showErrorLines;
    // The check's warnings and its line about the safety tables. Left empty,
    // they follow the verdict in the ErrorList, as "Тест" shows them; the
    // command line puts them on standard error, so that standard output
    // stays the verdict.
    std::function<void(const std::vector<std::string>& lines)> showCheckNotes;
    // "Сохранить", offered before a read replaces unsaved work.
    std::function<ProjectSaveResult()> saveProject;
    // The Configuration was replaced by the one read: show it.
    std::function<void()> configurationReplaced;
    // The bytes done of each stage (backup, write, verify, read): at its
    // start with none done and after every frame.
    std::function<void(const TransferProgress&)> showProgress;
};

// What a write does around sending the images. Both extras are on unless
// turned off; with both off a write is the plain sequence of frames.
struct TransferOptions {
    // Reads every written region back and compares it byte for byte.
    bool verifyAfterWrite = true;
    // Saves the Controller's present configuration before anything is written.
    bool backupBeforeWrite = true;
    // Where the backups go; empty: "backups" in ProgramDir.
    std::filesystem::path backupFolder;
    // Names the backup file; nullptr: the PC's local time.
    const ClockSource* clock = nullptr;
};

// Both extras off: a write is the frames of the images and nothing more.
inline TransferOptions plainWriteOptions()
{
    TransferOptions options;
    options.verifyAfterWrite = false;
    options.backupBeforeWrite = false;
    return options;
}

enum class TransferResult {
    Done,
    CheckFailed,     // a rule of the checker failed; nothing compiled or sent
    SafetyNotChecked,  // a safety companion file did not read; nothing compiled or sent
    TooLarge,        // the images do not fit into the Controller; nothing sent
    FileError,       // an image file could not be created, read or written
    LinkFailed,      // no link, an incompatible Controller, a failed or cancelled session
    Declined,        // "Cancel" in the save question; nothing sent
    SaveFailed,      // "Yes" in the save question, but the project could not be written
    DamagedImage,    // the Controller gave an impossible step-record size
    AlreadyRunning,  // a transfer was still running; nothing done
    VerifyFailed,    // a region read back differs from the file sent
    BackupFailed,    // the backup could not be read or saved; nothing written
    OutOfStep,       // the Controller's replies kept answering other requests (told)
};



// The message of an image file that cannot be opened for sending: its name
// in quotes, without folder.
Message cannotSendFileMessage(std::string_view fileName);
// The message of an image file that cannot be written: its full path.
Message cannotStoreFileMessage(const std::filesystem::path& path);
// The message of a step-record size no encoder can produce.
Message damagedSizeMessage(std::int64_t size);
// The message of a region that does not hold what was sent: its file and
// the 1-based position of the first byte that differs.
Message verifyFailedMessage(std::string_view fileName, std::size_t offset);
// The message after a write that took a backup first.
Message writtenWithBackupMessage(const std::filesystem::path& backup);

// The 1-based position of the first byte where `received` differs from
// `sent` (a shorter or longer `received` differs after its end), or 0.
std::size_t firstDifference(std::span<const std::uint8_t> sent, std::span<const std::uint8_t> received);

class ConfigurationTransfer {
public:
    ConfigurationTransfer(Document& document, Prompter& prompter, std::filesystem::path programDir, Link& link,
                          TransferHooks hooks, TransferOptions options = {});
    ConfigurationTransfer(const ConfigurationTransfer&) = delete;
    ConfigurationTransfer& operator=(const ConfigurationTransfer&) = delete;

    TransferResult writeConfiguration();
    TransferResult readConfiguration();

    bool running() const { return running_; }
    const TransferOptions& options() const { return options_; }
    void setOptions(TransferOptions options) { options_ = std::move(options); }
    // The backup the last write saved; empty when it saved none.
    const std::filesystem::path& lastBackup() const { return lastBackup_; }

    // The Controller's configuration, read whole into memory and decoded;
    // no image file and nothing of the Document changes (failures shown).
    TransferResult readIntoMemory(Configuration& into);

    // Reads every region of the Controller into `received` over the open
    // link (failures shown).
    TransferResult receiveRegions(ImageSet& received);

    // Sends one image to the region of `writeCode` over the open link.
    LinkStatus sendImage(std::uint8_t writeCode, std::span<const std::uint8_t> image);

    // How far a write got, which is what the Controller may now hold.
    enum class WriteStage {
        NothingWritten,     // no WriteRegion frame has gone out
        PartlyWritten,      // some have: the old and the new configuration mixed
        WrittenUnverified,  // all have, the read-back has not confirmed them
        BackupReading,      // nothing written yet, the backup is being read
    };

    // How far the last write got.
    WriteStage writeStage() const { return writeStage_; }

private:
    TransferResult checkAndCompile(ImageSet& images);
    TransferResult writeImages(const ImageSet& images);
    TransferResult sendAndVerify(const ImageSet& images);
    void enterWriteStage(WriteStage stage);
    std::string controllerStateText(WriteStage stage) const;
    // "Do not leave it so", and the backup to write back when there is one.
    std::string restoreAdvice() const;
    // Shows `message` with what the Controller holds added below it, as the
    // link adds it to its own messages during a write.
    void showWithNote(Message message);
    TransferResult sendImages(const ImageSet& images);
    // Runs `stage` (which shows its own failures) until the link confirms
    // that every reply of it answered its own request, at most StageRuns
    // times; a run the link marks out of step is repeated from its start.
    // Without `quietAtEnd` the line is not waited on after the stage's last
    // reply: the next stage's first reply shows a shift (the frames before
    // the read-back: a write's one-byte answer is too short for a region).
    TransferResult inStep(const std::function<TransferResult()>& stage, bool quietAtEnd = true);
    TransferResult backupController();
    TransferResult verifyRegions(const ImageSet& sent);
    LinkStatus receiveRegion(const ImageRegion& region, std::size_t size, ImageBytes& into);
    TransferResult receiveRegions(ImageSet& received, const std::array<const ImageRegion*, 10>& order);
    // Every region in read order, as one stage of its own (see inStep).
    TransferResult readInStep(ImageSet& received);
    TransferResult askToSave();
    TransferResult prepareImageFiles();
    TransferResult storeAndDecode(const ImageSet& received);
    void warnOfUnusableRead(const ImageSet& received);
    LinkStatus receiveChunked(std::uint8_t code, std::int64_t start, std::size_t size, ImageBytes& into);
    LinkStatus receiveSingle(const ImageRegion& region, ImageBytes& into);
    LinkStatus request(std::uint8_t code, std::int64_t number, std::span<const std::uint8_t> data,
                       std::size_t minimumReply = 1);
    void showErrorLines(const std::vector<std::string>& lines, bool append);
    // `totalKnown` false: the stage reads the step records, whose size
    // comes with the directions.
    void startStage(TransferStage stage, std::size_t total, bool totalKnown = true);
    void addProgress(std::size_t bytes);

    Document& document_;
    Prompter& prompter_;
    std::filesystem::path programDir_;
    Link& link_;
    TransferHooks hooks_;
    TransferOptions options_;
    std::filesystem::path lastBackup_;
    ProgressMeter meter_;
    WriteStage writeStage_ = WriteStage::NothingWritten;
    bool writing_ = false;
    bool running_ = false;
};

}  // namespace zenod
