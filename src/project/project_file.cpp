#include "project_file.h"

#include <optional>
#include <string>

#include "companion_json.h"
#include "files/sha256.h"
#include "model/text_format.h"
#include "project_files.h"
#include "project_texts.h"

namespace zenod {

namespace fs = std::filesystem;

namespace {

inline constexpr std::string_view KeptCopySuffix = ".bad";
constexpr int KeptCopyNames = 1000;

ProjectWriteStatus statusOf(FileWriteStatus status)
{
    switch (status) {
    case FileWriteStatus::Ok: return ProjectWriteStatus::Ok;
    case FileWriteStatus::CannotCreate: return ProjectWriteStatus::CannotCreate;
    case FileWriteStatus::WriteFailed:
    case FileWriteStatus::ReplaceFailed: break;
    }
    return ProjectWriteStatus::WriteFailed;
}

std::string_view textOf(const Bytes& bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

ByteView bytesOf(const std::string& text) { return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}; }

fs::path folderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

// What a companion file there makes of the project file `projectDigest`
// names; its tables, when it pairs, go into `into`.
CompanionRead readCompanion(const fs::path& file, const CompanionFile& companion, const std::string& projectDigest,
                            Project& into)
{
    std::error_code error;
    if (!fs::exists(fs::symlink_status(file, error)) || error)
        return {CompanionFileStatus::Absent, {}, {}};
    const FileContents contents = readWholeFile(file, companion.maxBytes);
    if (contents.status != FileReadStatus::Ok)
        return {CompanionFileStatus::CannotOpen,
                std::string(contents.status == FileReadStatus::TooLarge ? safetytext::TooLarge : safetytext::CannotOpen),
                {}};
    CompanionRead read = companion.parse(textOf(contents.bytes), into);
    if (read.status == CompanionFileStatus::Ok && !read.projectSha256.empty() && read.projectSha256 != projectDigest) {
        companion.drop(into);
        read.status = CompanionFileStatus::OtherProject;
        read.problem = formatText(safetytext::OtherProject, {ProjectDigestKey});
    }
    return read;
}

// The digest of the project file at `path` now, when a companion's pairing
// must be judged; nothing when there is none to read.
class DigestThere {
public:
    explicit DigestThere(fs::path path) : path_(std::move(path)) {}
    const std::string& get()
    {
        if (!digest_) {
            const FileContents there = readWholeFile(path_, MaxProjectFileBytes);
            digest_ = there.status == FileReadStatus::Ok ? sha256Hex(there.bytes) : std::string();
        }
        return *digest_;
    }

private:
    fs::path path_;
    std::optional<std::string> digest_;
};

// Copies a companion about to be replaced beside it, with its permission
// bits, under the first free name "<file>.bad", ".bad2", ... unless it
// pairs with the project file there and `always` is false. False when a
// copy was due and could not be made (then nothing is replaced).
bool keepAside(const fs::path& file, const CompanionFile& companion, bool always, DigestThere& projectThere,
               std::vector<KeptCompanion>& kept)
{
    std::error_code error;
    if (!fs::is_regular_file(file, error))
        return !fs::exists(fs::symlink_status(file, error));
    // Read once, whole (a copy needs every byte), and judged as opening would.
    const FileContents old = readWholeFile(file, MaxProjectFileBytes);
    if (old.status != FileReadStatus::Ok)
        return false;
    Project scratch;
    const bool pairs = old.bytes.size() <= companion.maxBytes && [&] {
        const CompanionRead read = companion.parse(textOf(old.bytes), scratch);
        return read.status == CompanionFileStatus::Ok &&
               (read.projectSha256.empty() || read.projectSha256 == projectThere.get());
    }();
    if (pairs && !always)
        return true;
    std::error_code noMode;
    const fs::perms mode = fs::status(file, noMode).permissions() & fs::perms::mask;
    for (int n = 1; n < KeptCopyNames; ++n) {
        fs::path copy = file;
        copy += std::string(pairs ? ReplacedCompanionSuffix : KeptCopySuffix) +
                (n == 1 ? std::string() : std::to_string(n));
        if (fs::exists(fs::symlink_status(copy, error)))
            continue;
        if (writeFileAtomically(copy, old.bytes, noMode ? std::nullopt : std::optional(mode)) != FileWriteStatus::Ok)
            return false;
        kept.push_back({copy, companion.suffix, pairs});
        return true;
    }
    return false;
}

std::string pathText(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

ProjectWriteStatus writeProject(const fs::path& path, const Project& project, const ProjectWriteOptions& options,
                                std::vector<KeptCompanion>* keptOut)
{
    // What a save killed before left here: its temporary files.
    removeStaleTemporaries(folderOf(path));
    const Bytes projectBytes = serializeProject(project.config, project.plan);
    const std::string digest = sha256Hex(projectBytes);
    DigestThere projectThere(path);
    std::vector<KeptCompanion> kept;
    FileSetWrite set;
    for (const CompanionFile& companion : projectCompanions()) {
        const fs::path file = companionPath(path, companion);
        std::error_code error;
        const bool there = fs::exists(fs::symlink_status(file, error));
        const bool held = companion.held(project);
        const bool emptied = !held && there && options.withoutTables == CompanionsWithoutTables::ReplaceWithEmpty;
        if (!held && !emptied)
            continue;
        if (there && !keepAside(file, companion, emptied, projectThere, kept))
            return ProjectWriteStatus::CannotCreate;
        const std::string text = held ? companion.serialize(project, digest) : companion.serializeEmpty(digest);
        if (const FileWriteStatus status = set.stage(file, bytesOf(text)); status != FileWriteStatus::Ok)
            return statusOf(status);
    }
    // The project file last: until it is in place, the companions already
    // renamed name a project file that is not there.
    if (const FileWriteStatus status = set.stage(path, projectBytes); status != FileWriteStatus::Ok)
        return statusOf(status);
    const std::size_t files = set.size();
    if (set.commit(options.afterRename) != files)
        return ProjectWriteStatus::WriteFailed;
    if (keptOut)
        *keptOut = std::move(kept);
    return ProjectWriteStatus::Ok;
}

ProjectWriteStatus writeProject(const fs::path& path, const Project& project, fs::path* keptCopy)
{
    std::vector<KeptCompanion> kept;
    const ProjectWriteStatus status = writeProject(path, project, {}, &kept);
    if (keptCopy && !kept.empty())
        *keptCopy = kept.front().copy;
    return status;
}

ProjectReadResult readProject(const fs::path& path)
{
    ProjectReadResult result;
    FileContents file = readWholeFile(path, MaxProjectFileBytes);
    if (file.status == FileReadStatus::TooLarge)
        result.status = ProjectReadStatus::TooLarge;
    if (file.status != FileReadStatus::Ok)
        return result;
    ParsedProject parsed = parseProject(file.bytes);
    if (parsed.status != ParseStatus::Ok) {
        result.status = ProjectReadStatus::BadFormat;
        return result;
    }
    result.status = ProjectReadStatus::Ok;
    result.project.config = std::move(parsed.config);
    result.project.plan = std::move(parsed.planBytes);
    result.truncated = parsed.truncated;
    const std::string digest = sha256Hex(file.bytes);
    for (const CompanionFile& companion : projectCompanions()) {
        CompanionRead read = readCompanion(companionPath(path, companion), companion, digest, result.project);
        result.*companion.status = read.status;
        result.*companion.problem = std::move(read.problem);
    }
    if (companionPresentButUnread(result.safetyStatus))
        result.project.unreadSafety = UnreadCompanion{pathText(safetyFilePath(path)), result.safetyProblem};
    return result;
}

fs::path planFilePath(const fs::path& programDir) { return programDir / PlanFileName; }

bool recreatePlanFile(const fs::path& programDir, ByteView planBytes)
{
    return writeFileAtomically(planFilePath(programDir), planBytes) == FileWriteStatus::Ok;
}

bool removePlanFile(const fs::path& programDir)
{
    std::error_code error;
    fs::remove(planFilePath(programDir), error);
    return !fs::exists(planFilePath(programDir), error);
}

}  // namespace zenod
