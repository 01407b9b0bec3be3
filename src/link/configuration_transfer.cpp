#include "configuration_transfer.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "checker/checker.h"
#include "checker/safety_check.h"
#include "codec/decoder.h"
#include "codec/encoder.h"
#include "codec/image_set_check.h"
#include "files/file_io.h"
#include "link/configuration_backup.h"
#include "link/region_transfer.h"
#include "link/exchange_scope.h"
#include "model/text_format.h"

namespace zenod {

namespace {

// The backup's order: the directions image first, since it holds the size
// of the step records: the stage knows its total, and so its time left,
// from its first reply on. Then the others in the order of a read.
constexpr std::array<const ImageRegion*, 10> BackupOrder = [] {
    std::array<const ImageRegion*, 10> order{};
    std::size_t next = 0;
    for (const ImageRegion* region : ReadOrder)
        if (region->fileName == imagefile::Directions)
            order[next++] = region;
    for (const ImageRegion* region : ReadOrder)
        if (region->fileName != imagefile::Directions)
            order[next++] = region;
    return order;
}();

// The bytes of a whole read before the size of the step records is known.
std::size_t fixedRegionsSize()
{
    std::size_t total = 0;
    for (const ImageRegion& region : ImageRegions)
        total += region.size;
    return total;
}

}  // namespace

Message cannotSendFileMessage(std::string_view fileName)
{
    return {std::string(ErrorTitle), std::string(CannotOpenFileText) + "'" + std::string(fileName) + "'",
            MessageIcon::Error, MessageButtons::Ok};
}

Message cannotStoreFileMessage(const std::filesystem::path& path)
{
    return {std::string(ErrorTitle), std::string(CannotOpenFileText) + shownPath(path), MessageIcon::Error,
            MessageButtons::Ok};
}

Message damagedSizeMessage(std::int64_t size)
{
    return {std::string(ErrorTitle), std::string(DamagedSizeText) + std::to_string(size) + " байт.",
            MessageIcon::Error, MessageButtons::Ok};
}

Message verifyFailedMessage(std::string_view fileName, std::size_t offset)
{
    return {std::string(ErrorTitle),
            std::string(VerifyFailedText) + std::string(fileName) + std::string(VerifyFailedOffsetText) +
                std::to_string(offset) + ".",
            MessageIcon::Error, MessageButtons::Ok};
}

Message writtenWithBackupMessage(const std::filesystem::path& backup)
{
    return {std::string(WriteTitle), std::string(WrittenWithBackupText) + shownPath(backup), MessageIcon::Information,
            MessageButtons::Ok};
}

std::size_t firstDifference(std::span<const std::uint8_t> sent, std::span<const std::uint8_t> received)
{
    const auto [a, b] = std::mismatch(sent.begin(), sent.end(), received.begin(), received.end());
    if (a == sent.end() && b == received.end())
        return 0;
    return static_cast<std::size_t>(a - sent.begin()) + 1;
}

ConfigurationTransfer::ConfigurationTransfer(Document& document, Prompter& prompter, std::filesystem::path programDir,
                                             Link& link, TransferHooks hooks, TransferOptions options)
    : document_(document), prompter_(prompter), programDir_(std::move(programDir)), link_(link),
      hooks_(std::move(hooks)), options_(std::move(options))
{
}

// --- Write -------------------------------------------------------------------

TransferResult ConfigurationTransfer::writeConfiguration()
{
    if (running_)
        return TransferResult::AlreadyRunning;
    lastBackup_.clear();
    // The check and the compile ask nothing of the Controller: a refusal
    // comes without the exchange dialog ever opening.
    ImageSet images;
    if (const TransferResult result = checkAndCompile(images); result != TransferResult::Done)
        return result;
    if (const TransferResult result = writeImages(images); result != TransferResult::Done)
        return result;
    if (!lastBackup_.empty())
        prompter_.show(writtenWithBackupMessage(lastBackup_));
    return TransferResult::Done;
}

// Every message of the exchange (the link's own included) tells below its
// text what the Controller now holds; the note ends with the exchange.
TransferResult ConfigurationTransfer::writeImages(const ImageSet& images)
{
    ExchangeScope scope(link_, hooks_.openExchangeDialog, hooks_.closeExchangeDialog, running_);
    struct NoteEnd {
        ConfigurationTransfer& transfer;
        ~NoteEnd()
        {
            transfer.writing_ = false;
            transfer.link_.setFailureNote({}, {});
        }
    } noteEnd{*this};
    writing_ = true;
    const TransferResult result = sendAndVerify(images);
    if (result != TransferResult::Done) {
        // The compile report's success would mislead: say what the Controller
        // holds, before the messages (held while the dialog is open) appear.
        std::string_view line = NothingWrittenLine;
        if (result == TransferResult::VerifyFailed)
            line = VerifyFailedLine;
        else if (writeStage_ == WriteStage::PartlyWritten)
            line = PartlyWrittenLine;
        else if (writeStage_ == WriteStage::WrittenUnverified)
            line = NotVerifiedLine;
        showErrorLines({std::string(line)}, false);
    }
    return result;
}

TransferResult ConfigurationTransfer::inStep(const std::function<TransferResult()>& stage, bool quietAtEnd)
{
    LinkStatus check = LinkStatus::OutOfStep;
    for (int run = 1; run <= StageRuns; ++run) {
        link_.beginStage();
        const TransferResult result = stage();
        if (result != TransferResult::Done && result != TransferResult::OutOfStep)
            return result;
        if (!quietAtEnd && result == TransferResult::Done && !link_.outOfStep())
            return result;
        check = link_.confirmStage();
        if (check == LinkStatus::Ok)
            return result;
        if (check != LinkStatus::OutOfStep)
            break;
    }
    link_.showStatus(check);
    return check == LinkStatus::OutOfStep ? TransferResult::OutOfStep : TransferResult::LinkFailed;
}

TransferResult ConfigurationTransfer::sendAndVerify(const ImageSet& images)
{
    enterWriteStage(WriteStage::NothingWritten);
    if (link_.openLink() != LinkOpenResult::Ready)
        return TransferResult::LinkFailed;
    if (options_.backupBeforeWrite) {
        enterWriteStage(WriteStage::BackupReading);
        const TransferResult result = backupController();
        enterWriteStage(WriteStage::NothingWritten);
        if (result != TransferResult::Done)
            return result;
    }
    // The read-back's first reply would show frames answered one late.
    if (const TransferResult result = inStep([&] { return sendImages(images); }, !options_.verifyAfterWrite);
        result != TransferResult::Done)
        return result;
    enterWriteStage(WriteStage::WrittenUnverified);
    if (options_.verifyAfterWrite)
        if (const TransferResult result = inStep([&] { return verifyRegions(images); });
            result != TransferResult::Done)
            return result;
    return TransferResult::Done;
}

void ConfigurationTransfer::enterWriteStage(WriteStage stage)
{
    writeStage_ = stage;
    link_.setFailureNote(std::string(WriteTitle), controllerStateText(stage));
}

std::string ConfigurationTransfer::controllerStateText(WriteStage stage) const
{
    std::string text;
    switch (stage) {
    case WriteStage::NothingWritten: return std::string(NothingWrittenText);
    case WriteStage::BackupReading: return std::string(BackupReadFailedText);
    case WriteStage::PartlyWritten: text = std::string(PartlyWrittenText) + "\n"; break;
    case WriteStage::WrittenUnverified: text = std::string(NotVerifiedText) + "\n"; break;
    }
    return text + restoreAdvice();
}

std::string ConfigurationTransfer::restoreAdvice() const
{
    std::string text(DoNotLeaveText);
    if (!lastBackup_.empty())
        text += "\n" + std::string(RestoreBackupText) + shownPath(lastBackup_);
    return text;
}

void ConfigurationTransfer::showWithNote(Message message)
{
    if (writing_ && !link_.failureNote().empty())
        message.text += "\n\n" + link_.failureNote();
    prompter_.show(message);
}

// The Controller's present configuration, read whole into memory, goes into
// a new backup file; nothing of the image files or the Document changes.
TransferResult ConfigurationTransfer::backupController()
{
    ImageSet present;
    // A failure has been told with the note that the backup could not be read.
    const TransferResult read = inStep([&] {
        present.clear();
        startStage(TransferStage::Backup, fixedRegionsSize(), false);
        return receiveRegions(present, BackupOrder);
    });
    if (read != TransferResult::Done)
        return TransferResult::BackupFailed;
    const std::filesystem::path folder =
        options_.backupFolder.empty() ? programDir_ / BackupFolderName : options_.backupFolder;
    const std::unique_ptr<ClockSource> system = options_.clock ? nullptr : systemClockSource();
    const ClockReading time = (options_.clock ? *options_.clock : *system).now();
    const auto saved = saveBackup(folder, decodeImageSet(present), time, pathFromUtf8(document_.currentFile));
    if (!saved) {
        enterWriteStage(WriteStage::NothingWritten);
        showWithNote({std::string(ErrorTitle), std::string(BackupSaveFailedText) +
                                                     shownPath(folder / pathFromUtf8(backupFileName(
                                                                       time, backupProjectName(pathFromUtf8(document_.currentFile))))),
                      MessageIcon::Error, MessageButtons::Ok});
        return TransferResult::BackupFailed;
    }
    lastBackup_ = *saved;
    return TransferResult::Done;
}

// Every written region, read back in read order at the size of its file,
// must hold the bytes sent.
TransferResult ConfigurationTransfer::verifyRegions(const ImageSet& sent)
{
    std::size_t total = 0;
    for (const auto& [name, bytes] : sent)
        total += bytes.size();
    startStage(TransferStage::Verify, total);
    for (const ImageRegion* region : ReadOrder) {
        const auto it = sent.find(region->fileName);
        if (it == sent.end())
            continue;
        ImageBytes back;
        if (receiveRegion(*region, it->second.size(), back) != LinkStatus::Ok)
            return TransferResult::LinkFailed;
        if (const std::size_t offset = firstDifference(it->second, back); offset != 0) {
            // A reply taken one request late would differ too: the line must
            // prove it is in step before the Controller is blamed.
            if (link_.outOfStep() || link_.confirmStage() == LinkStatus::OutOfStep)
                return TransferResult::OutOfStep;
            Message message = verifyFailedMessage(region->fileName, offset);
            message.text += "\n\n" + restoreAdvice();
            prompter_.show(message);
            return TransferResult::VerifyFailed;
        }
    }
    return TransferResult::Done;
}

TransferResult ConfigurationTransfer::checkAndCompile(ImageSet& images)
{
    // The safety tables beside the project stop a write as the rules do, and
    // so does a companion file that did not read.
    const ProjectCheck check = reviewProject(document_.project);
    if (hooks_.showCheckNotes) {
        std::vector<std::string> notes = check.warnings;
        notes.push_back(check.safetyLine);
        showErrorLines({check.verdict.text}, false);
        hooks_.showCheckNotes(notes);
    } else {
        showErrorLines(verdictLines(document_.project.config, check), false);
    }
    if (check.safetyUnread) {
        prompter_.tell(std::string(WarningTitle), check.safetyLine + "\n" + std::string(SafetyUnreadRefusedText),
                       MessageIcon::Warning);
        return TransferResult::SafetyNotChecked;
    }
    if (!check.verdict.passed()) {
        prompter_.tell(std::string(WarningTitle), std::string(WriteRefusedText), MessageIcon::Warning);
        return TransferResult::CheckFailed;
    }
    // The image files in ProgramDir are the record of what was sent; without
    // a ProgramDir (zenod-cli) no record is kept.
    CompileResult compiled =
        programDir_.empty() ? compileImages(document_.project.config) : compileImages(document_.project.config, programDir_);
    showErrorLines(compiled.reportLines, true);
    if (compiled.status != CompileStatus::Ok) {
        prompter_.show(sizeLimitMessage());
        return TransferResult::TooLarge;
    }
    // Nothing is sent that the record would not show.
    if (!compiled.unwrittenFiles.empty()) {
        showErrorLines({std::string(NothingWrittenLine)}, false);  // the report told of a success
        prompter_.show(cannotSendFileMessage(compiled.unwrittenFiles.front()));
        return TransferResult::FileError;
    }
    images = std::move(compiled.images);
    return TransferResult::Done;
}

// The compiled images, in the order of their write codes.
TransferResult ConfigurationTransfer::sendImages(const ImageSet& images)
{
    std::size_t total = 0;
    for (const auto& [name, bytes] : images)
        total += bytes.size();
    startStage(TransferStage::Write, total);
    for (const ImageRegion& region : ImageRegions) {
        const auto image = images.find(region.fileName);
        if (image == images.end()) {
            showWithNote(cannotSendFileMessage(region.fileName));
            return TransferResult::FileError;
        }
        // From the first frame on, the Controller may hold part of the new
        // configuration.
        if (writeStage_ == WriteStage::NothingWritten)
            enterWriteStage(WriteStage::PartlyWritten);
        if (sendImage(region.writeCode, image->second) != LinkStatus::Ok)
            return TransferResult::LinkFailed;
    }
    return TransferResult::Done;
}

LinkStatus ConfigurationTransfer::sendImage(std::uint8_t writeCode, std::span<const std::uint8_t> image)
{
    for (const WritePiece& piece : writePieces(image.size())) {
        const auto from = static_cast<std::size_t>(piece.offset - 1);
        if (const LinkStatus status = request(writeCode, piece.offset, image.subspan(from, piece.size));
            status != LinkStatus::Ok)
            return status;
        addProgress(piece.size);
    }
    return LinkStatus::Ok;
}

// --- Read --------------------------------------------------------------------

TransferResult ConfigurationTransfer::readConfiguration()
{
    if (running_)
        return TransferResult::AlreadyRunning;
    // The question comes before the exchange dialog, which would sit under it.
    if (const TransferResult result = askToSave(); result != TransferResult::Done)
        return result;
    ImageSet received;
    {
        ExchangeScope scope(link_, hooks_.openExchangeDialog, hooks_.closeExchangeDialog, running_);
        if (const TransferResult result = prepareImageFiles(); result != TransferResult::Done)
            return result;
        if (link_.openLink() != LinkOpenResult::Ready)
            return TransferResult::LinkFailed;
        if (const TransferResult result = readInStep(received); result != TransferResult::Done)
            return result;
    }
    if (const TransferResult result = storeAndDecode(received); result != TransferResult::Done)
        return result;
    warnOfUnusableRead(received);
    return TransferResult::Done;
}

// What was read is stored as it is; a set whose files contradict each other
// (a write that stopped part-way) or a configuration the checker refuses is
// told at once, before anyone writes it back or leaves the Controller so.
void ConfigurationTransfer::warnOfUnusableRead(const ImageSet& received)
{
    const Verdict verdict = checkConfiguration(document_.project.config);
    showErrorLines({verdict.text}, false);
    std::string reason;
    if (const std::optional<std::string> contradiction = imageSetContradiction(received))
        reason = formatText(ReadMixedText, {*contradiction});
    else if (!verdict.passed())
        reason = formatText(ReadRefusedText, {verdict.text});
    else
        return;
    prompter_.tell(std::string(ReadTitle), reason + "\n\n" + std::string(ReadUnusableAdviceText), MessageIcon::Warning);
}

TransferResult ConfigurationTransfer::readIntoMemory(Configuration& into)
{
    if (running_)
        return TransferResult::AlreadyRunning;
    ExchangeScope scope(link_, hooks_.openExchangeDialog, hooks_.closeExchangeDialog, running_);
    if (link_.openLink() != LinkOpenResult::Ready)
        return TransferResult::LinkFailed;
    ImageSet received;
    if (const TransferResult result = readInStep(received); result != TransferResult::Done)
        return result;
    into = decodeImageSet(received);
    return TransferResult::Done;
}

TransferResult ConfigurationTransfer::askToSave()
{
    if (!document_.modified)
        return TransferResult::Done;
    const Answer answer = prompter_.ask(std::string(ReadTitle), std::string(ReadQuestionText), MessageIcon::Question,
                                        MessageButtons::YesNoCancel);
    if (answer == Answer::Cancel) {
        prompter_.tell(std::string(ReadTitle), std::string(ReadDeclinedText), MessageIcon::None);
        return TransferResult::Declined;
    }
    if (answer == Answer::Yes && hooks_.saveProject && hooks_.saveProject() == ProjectSaveResult::Failed) {
        // The work the read would replace is not on disk: keep it.
        prompter_.tell(std::string(ReadTitle), std::string(ReadNotSavedText), MessageIcon::Warning);
        return TransferResult::SaveFailed;
    }
    return TransferResult::Done;
}

// Makes sure the regions can be stored before anything is asked of the
// Controller.
TransferResult ConfigurationTransfer::prepareImageFiles()
{
    if (programDir_.empty())
        return TransferResult::Done;
    const std::vector<std::string> unwritable = unwritableImageFiles(programDir_, ReadOrderNames);
    if (!unwritable.empty()) {
        prompter_.show(cannotStoreFileMessage(programDir_ / unwritable.front()));
        return TransferResult::FileError;
    }
    return TransferResult::Done;
}

TransferResult ConfigurationTransfer::readInStep(ImageSet& received)
{
    return inStep([&] {
        received.clear();
        startStage(TransferStage::Read, fixedRegionsSize(), false);
        return receiveRegions(received);
    });
}

TransferResult ConfigurationTransfer::receiveRegions(ImageSet& received)
{
    return receiveRegions(received, ReadOrder);
}

TransferResult ConfigurationTransfer::receiveRegions(ImageSet& received,
                                                     const std::array<const ImageRegion*, 10>& order)
{
    const std::size_t fixedTotal = fixedRegionsSize();
    for (const ImageRegion* region : order) {
        ImageBytes& image = received[std::string(region->fileName)];
        // The directions image, received before, holds the step records' size.
        const std::size_t size =
            region->fileName == imagefile::StepRecords
                ? static_cast<std::size_t>(stepRecordsSizeFrom(received[std::string(imagefile::Directions)]).value_or(0))
                : region->size;
        if (receiveRegion(*region, size, image) != LinkStatus::Ok)
            return TransferResult::LinkFailed;
        if (region->fileName == imagefile::Directions) {
            const std::int64_t claimed = stepRecordsSizeFrom(image).value_or(-1);
            if (!isPlausibleStepRecordsSize(claimed)) {
                // It may be another region's reply, taken one request late.
                if (link_.outOfStep() || link_.confirmStage() == LinkStatus::OutOfStep)
                    return TransferResult::OutOfStep;
                showWithNote(damagedSizeMessage(claimed));
                return TransferResult::DamagedImage;
            }
            meter_.setTotal(fixedTotal + static_cast<std::size_t>(claimed));
        }
    }
    return TransferResult::Done;
}

LinkStatus ConfigurationTransfer::receiveRegion(const ImageRegion& region, std::size_t size, ImageBytes& into)
{
    return region.readKind == ReadKind::Chunked ? receiveChunked(region.readCode, region.readStart, size, into)
                                                : receiveSingle(region, into);
}

LinkStatus ConfigurationTransfer::receiveChunked(std::uint8_t code, std::int64_t start, std::size_t size,
                                                 ImageBytes& into)
{
    RegionCollector region(start, size);
    constexpr std::uint8_t Zero[] = {0};
    while (!region.complete()) {
        if (const LinkStatus status = request(code, region.nextAddress(), Zero, region.replyNeeds());
            status != LinkStatus::Ok)
            return status;
        addProgress(region.store(link_.reply().data()));
    }
    into = region.take();
    return LinkStatus::Ok;
}

LinkStatus ConfigurationTransfer::receiveSingle(const ImageRegion& region, ImageBytes& into)
{
    constexpr std::uint8_t Zero[] = {0};
    if (const LinkStatus status = request(region.readCode, 1, Zero, region.size); status != LinkStatus::Ok)
        return status;
    const auto data = link_.reply().data();
    into.assign(data.begin(), region.readKind == ReadKind::WholeReply ? data.end() : data.begin() + 1);
    addProgress(into.size());
    return LinkStatus::Ok;
}

TransferResult ConfigurationTransfer::storeAndDecode(const ImageSet& received)
{
    const std::vector<std::string> unwritten =
        programDir_.empty() ? std::vector<std::string>{} : writeImageFiles(received, programDir_, ReadOrderNames);
    if (!unwritten.empty()) {
        prompter_.show(cannotStoreFileMessage(programDir_ / unwritten.front()));
        return TransferResult::FileError;
    }
    document_.project.config = decodeImageSet(received);
    document_.modified = false;
    if (hooks_.configurationReplaced)
        hooks_.configurationReplaced();
    return TransferResult::Done;
}

// --- Shared ------------------------------------------------------------------

LinkStatus ConfigurationTransfer::request(std::uint8_t code, std::int64_t number, std::span<const std::uint8_t> data,
                                          std::size_t minimumReply)
{
    writeRequest(link_.transmitBuffer(), code, number, data);
    return link_.exchange(minimumReply);
}

void ConfigurationTransfer::startStage(TransferStage stage, std::size_t total, bool totalKnown)
{
    meter_.start(stage, total, link_.now(), totalKnown);
    if (hooks_.showProgress)
        hooks_.showProgress(meter_.current(link_.now()));
}

void ConfigurationTransfer::addProgress(std::size_t bytes)
{
    const TransferProgress progress = meter_.advance(bytes, link_.now());
    if (hooks_.showProgress)
        hooks_.showProgress(progress);
}

void ConfigurationTransfer::showErrorLines(const std::vector<std::string>& lines, bool append)
{
    if (hooks_.showErrorLines)
        hooks_.showErrorLines(lines, append);
}

}  // namespace zenod
