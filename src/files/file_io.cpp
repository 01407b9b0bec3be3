#include "file_io.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zenod {

namespace fs = std::filesystem;

namespace {

constexpr int TempNameAttempts = 16;
constexpr std::size_t MaxWriteChunk = std::size_t{1} << 30;
constexpr std::string_view TempPrefix = ".zenod-";
constexpr std::string_view TempSuffix = ".tmp";
constexpr std::size_t TempDigits = 8;

// --- The few system calls that differ between Windows and POSIX ----------

#ifdef _WIN32
// The read-only attribute is all a mode could say here: nothing to give.
int openExclusive(const fs::path& path, fs::perms)
{
    int fd = -1;
    const errno_t error = _wsopen_s(&fd, path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _SH_DENYWR,
                                    _S_IREAD | _S_IWRITE);
    if (error != 0)
        errno = error;
    return error == 0 ? fd : -1;
}
long long writeSome(int fd, const std::uint8_t* data, std::size_t size)
{
    return _write(fd, data, static_cast<unsigned>(std::min(size, MaxWriteChunk)));
}
bool syncDescriptor(int fd) { return _commit(fd) == 0; }
bool closeDescriptor(int fd) { return _close(fd) == 0; }
bool replaceFile(const fs::path& from, const fs::path& to)
{
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
void keepOwnerAndPermissions(int, const fs::path&) {}
void givePermissions(int, fs::perms) {}
void syncDirectory(const fs::path&) {}
// The read-only attribute answers no here, for administrators too.
bool mayWrite(const fs::path& file) { return _waccess(file.c_str(), 2) == 0; }
// A file open here cannot be renamed or deleted elsewhere: nothing to lock.
bool lockAsInUse(int, const fs::path&) { return true; }
// Windows refuses to rename or delete a file this process still has open.
constexpr bool CloseBeforeMoving = true;
#else
// `mode` less the umask. A file that is to end with fewer permission bits
// than a new document is made so from the start, so that nobody else can
// open it in between.
int openExclusive(const fs::path& path, fs::perms mode)
{
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode) & 07777);
}
long long writeSome(int fd, const std::uint8_t* data, std::size_t size)
{
    return ::write(fd, data, std::min(size, MaxWriteChunk));
}
bool syncDescriptor(int fd) { return ::fsync(fd) == 0; }
bool closeDescriptor(int fd) { return ::close(fd) == 0; }
bool replaceFile(const fs::path& from, const fs::path& to) { return ::rename(from.c_str(), to.c_str()) == 0; }
// Gives the temporary file the owner and group of the file it replaces, as
// far as this process may: only root may give a file away; anyone else keeps
// it as their own and still passes the group on where they belong to it.
bool keepOwner(int fd, const struct stat& replaced)
{
    return ::fchown(fd, replaced.st_uid, replaced.st_gid) == 0 ||
           ::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid) == 0;
}
// The owner goes first: changing it may clear the set-user-ID and
// set-group-ID bits.
void keepOwnerAndPermissions(int fd, const fs::path& target)
{
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0)
        return;
    keepOwner(fd, info);
    ::fchmod(fd, info.st_mode & 07777);
}
// Exactly these bits, whatever the umask took from them at creation.
void givePermissions(int fd, fs::perms mode) { ::fchmod(fd, static_cast<mode_t>(mode) & 07777); }
// Makes the rename itself durable; a failure here changes nothing the user
// could act on, so it is not reported.
void syncDirectory(const fs::path& dir)
{
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
// Root's access() allows everything, so a file with no write permission bit
// at all (made read-only on purpose) is refused whoever asks.
bool mayWrite(const fs::path& file)
{
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
           ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0;
}
bool sameFile(int fd, const fs::path& path)
{
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}
// Takes the in-use lock on a file or folder just made at `path`. False when
// a cleaner took it for stale and removed it before the lock was ours.
bool lockAsInUse(int fd, const fs::path& path)
{
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    // Where the file system has no locks, nobody can lock it to remove it.
    return locked != 0 || sameFile(fd, path);
}
constexpr bool CloseBeforeMoving = false;
#endif

// -------------------------------------------------------------------------

std::string randomSuffix()
{
    static std::atomic<unsigned> counter{std::random_device{}()};
    char text[TempDigits + 1];
    std::snprintf(text, sizeof text, "%08x", counter.fetch_add(0x9e3779b9u));
    return text;
}

bool isTemporaryName(std::string_view name)
{
    if (name.size() != TempPrefix.size() + TempDigits + TempSuffix.size() || !name.starts_with(TempPrefix) ||
        !name.ends_with(TempSuffix))
        return false;
    const std::string_view digits = name.substr(TempPrefix.size(), TempDigits);
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

struct TempFile {
    fs::path path;
    int fd = -1;
};

// 0666 less the umask, as any newly created document.
constexpr fs::perms NewDocumentMode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                      fs::perms::group_write | fs::perms::others_read | fs::perms::others_write;
// Until it has the mode of the file it replaces: its owner's alone.
constexpr fs::perms PrivateMode = fs::perms::owner_read | fs::perms::owner_write;

// A new temporary file beside `target`, made with `mode` (less the umask),
// open for writing and locked as in use.
std::optional<TempFile> createTempBeside(const fs::path& target, fs::perms mode)
{
    for (int attempt = 0; attempt < TempNameAttempts; ++attempt) {
        TempFile temp{target.parent_path() / (std::string(TempPrefix) + randomSuffix() + std::string(TempSuffix)),
                      -1};
        temp.fd = openExclusive(temp.path, mode);
        if (temp.fd < 0 && errno != EEXIST)
            return std::nullopt;
        if (temp.fd < 0)
            continue;
        if (lockAsInUse(temp.fd, temp.path))
            return temp;
        closeDescriptor(temp.fd);  // already removed by a cleaner: take another name
    }
    return std::nullopt;
}

// The file a write should replace: the target itself, or the file a
// symbolic link names.
fs::path replacedFile(const fs::path& target)
{
    std::error_code error;
    if (!fs::is_symlink(target, error))
        return target;
    fs::path resolved = fs::weakly_canonical(target, error);
    return error ? target : resolved;
}

// A write may take the place of `file`: it is missing, or a regular file
// this process may write. The rename alone would not ask the file itself.
bool isReplaceable(const fs::path& file)
{
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    return !fs::exists(status) || (fs::is_regular_file(status) && mayWrite(file));
}

fs::path folderOf(const fs::path& file) { return file.parent_path().empty() ? fs::path(".") : file.parent_path(); }

// Removes a temporary file of this process and closes it. Where the system
// allows, it is removed while still locked, so that no cleaner can take it
// for stale in between.
void removeTemporary(const fs::path& path, int& fd)
{
    if (CloseBeforeMoving && fd >= 0) {
        closeDescriptor(fd);
        fd = -1;
    }
    std::error_code ignored;
    if (!path.empty())
        fs::remove(path, ignored);
    if (fd >= 0)
        closeDescriptor(fd);
    fd = -1;
}

}  // namespace

namespace detail {

bool writeAllAndSync(int fd, ByteView bytes)
{
    const std::uint8_t* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const long long written = writeSome(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return syncDescriptor(fd);
}

}  // namespace detail

// --- Sets of files -----------------------------------------------------------

FileSetWrite::~FileSetWrite()
{
    for (Staged& staged : staged_)
        discard(staged);
}

void FileSetWrite::discard(Staged& staged)
{
    removeTemporary(staged.temp, staged.fd);
    staged.temp.clear();
}

FileWriteStatus FileSetWrite::stage(const fs::path& target, ByteView bytes, std::optional<fs::perms> newFileMode)
{
    const fs::path file = replacedFile(target);
    if (!isReplaceable(file))
        return FileWriteStatus::CannotCreate;
    std::error_code error;
    const bool replacing = fs::exists(file, error);
    const fs::perms createMode = replacing ? PrivateMode : newFileMode.value_or(NewDocumentMode);
    std::optional<TempFile> temp = createTempBeside(file, createMode);
    if (!temp)
        return FileWriteStatus::CannotCreate;
    if (replacing)
        keepOwnerAndPermissions(temp->fd, file);
    else if (newFileMode)
        givePermissions(temp->fd, *newFileMode);
    Staged staged{file, temp->path, temp->fd};
    if (!detail::writeAllAndSync(staged.fd, bytes)) {
        discard(staged);
        return FileWriteStatus::WriteFailed;
    }
    staged_.push_back(std::move(staged));
    return FileWriteStatus::Ok;
}

std::size_t FileSetWrite::commit(const std::function<void(std::size_t renamed)>& afterRename)
{
    std::size_t moved = 0;
    std::set<fs::path> folders;
    for (Staged& staged : staged_) {
        if (CloseBeforeMoving) {
            const bool closed = closeDescriptor(staged.fd);
            staged.fd = -1;
            if (!closed)
                break;
        }
        if (!replaceFile(staged.temp, staged.file))
            break;
        staged.temp.clear();
        folders.insert(folderOf(staged.file));
        ++moved;
        if (afterRename)
            afterRename(moved);
    }
    for (Staged& staged : staged_)
        discard(staged);
    staged_.clear();
    for (const fs::path& folder : folders)
        syncDirectory(folder);
    return moved;
}

FileWriteStatus writeFileAtomically(const fs::path& target, ByteView bytes, std::optional<fs::perms> newFileMode)
{
    const fs::path file = replacedFile(target);
    if (!isReplaceable(file))
        return FileWriteStatus::CannotCreate;
    removeStaleTemporaries(folderOf(file));
    FileSetWrite write;
    if (const FileWriteStatus status = write.stage(target, bytes, newFileMode); status != FileWriteStatus::Ok)
        return status;
    return write.commit() == 1 ? FileWriteStatus::Ok : FileWriteStatus::ReplaceFailed;
}

bool canReplace(const fs::path& target)
{
    const fs::path file = replacedFile(target);
    if (!isReplaceable(file))
        return false;
    std::optional<TempFile> probe = createTempBeside(file, PrivateMode);
    if (!probe)
        return false;
    removeTemporary(probe->path, probe->fd);
    return true;
}

// --- Stale temporaries -------------------------------------------------------

void removeStaleTemporaries(const fs::path& folder)
{
    std::error_code error;
    fs::directory_iterator entries(folder, fs::directory_options::skip_permission_denied, error);
    for (const fs::directory_iterator end; !error && entries != end; entries.increment(error)) {
        std::error_code ignored;
        if (isTemporaryName(entries->path().filename().string()) && entries->is_regular_file(ignored) &&
            !entries->is_symlink(ignored))
            removeIfStale(entries->path());
    }
}

#ifdef _WIN32
// A file open in another process cannot be deleted.
bool removeIfStale(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(fs::symlink_status(path, error)) && fs::remove(path, error);
}
#else
bool removeIfStale(const fs::path& path)
{
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0 || named.st_uid != ::geteuid() || !S_ISREG(named.st_mode))
        return false;
    constexpr int Flags = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    // Locks over NFS need a file open for writing.
    int fd = ::open(path.c_str(), O_RDWR | Flags);
    if (fd < 0)
        fd = ::open(path.c_str(), O_RDONLY | Flags);
    if (fd < 0)
        return false;
    const bool removed = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, path) && ::unlink(path.c_str()) == 0;
    ::close(fd);
    return removed;
}
#endif

#ifdef _WIN32
bool makeEmptyPrivateFile(const fs::path& path)
{
    std::error_code error;
    return !fs::is_directory(path, error);
}
#else
bool makeEmptyPrivateFile(const fs::path& path)
{
    constexpr mode_t OwnerOnly = S_IRUSR | S_IWUSR;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, OwnerOnly);
    if (fd < 0)
        return false;
    // An older file keeps its bits through O_CREAT: take them away.
    const bool made = ::fchmod(fd, OwnerOnly) == 0;
    return ::close(fd) == 0 && made;
}
#endif

// --- Reading -------------------------------------------------------------------

fs::path pathFromUtf8(std::string_view utf8)
{
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string utf8Of(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

std::string shownPath(const fs::path& path) { return utf8Of(fs::path(path).make_preferred()); }

FileContents readWholeFile(const fs::path& path, std::size_t maxBytes, Oversize oversize)
{
    FileContents contents;
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        return contents;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return contents;
    constexpr std::size_t Chunk = 64 * 1024;
    const std::uintmax_t expected = fs::file_size(path, error);
    const bool takeFirst = oversize == Oversize::TakeFirst;
    if (!error && expected > maxBytes && !takeFirst) {
        contents.status = FileReadStatus::TooLarge;
        return contents;
    }
    contents.bytes.reserve(error ? Chunk : static_cast<std::size_t>(std::min<std::uintmax_t>(expected, maxBytes) + 1));
    std::uint8_t buffer[Chunk];
    while (in) {
        in.read(reinterpret_cast<char*>(buffer), Chunk);
        const auto got = static_cast<std::size_t>(in.gcount());
        // The file may have grown since its size was taken.
        if (contents.bytes.size() + got > maxBytes && takeFirst) {
            contents.bytes.insert(contents.bytes.end(), buffer, buffer + (maxBytes - contents.bytes.size()));
            break;
        }
        if (contents.bytes.size() + got > maxBytes) {
            contents.bytes.clear();
            contents.status = FileReadStatus::TooLarge;
            return contents;
        }
        contents.bytes.insert(contents.bytes.end(), buffer, buffer + got);
    }
    if (in.bad()) {
        contents.bytes.clear();
        return contents;
    }
    contents.status = FileReadStatus::Ok;
    return contents;
}

}  // namespace zenod
