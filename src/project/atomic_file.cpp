/*
 * Replaces a file by writing a temporary one in the same folder, flushing and closing it, then
 * renaming it over the target; also reads whole files up to a size limit. Small per-platform
 * functions hide the Windows and POSIX calls from the shared code. The write steps depend on their
 * order, and a failure once the temporary file exists removes it before the status is returned.
 */
#include "atomic_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zenod {

namespace fs = std::filesystem;

namespace {

constexpr int TempNameAttempts = 16;
// 1 GiB fits both the unsigned int count that _write takes and the int it returns.
constexpr std::size_t MaxWriteChunk = std::size_t{1} << 30;

// --- The few system calls that differ between Windows and POSIX ----------

#ifdef _WIN32
int openExclusive(const fs::path& path)
{
    int fd = -1;
    const errno_t error = _wsopen_s(&fd, path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _SH_DENYWR,
                                    _S_IREAD | _S_IWRITE);
    // createTempBeside tells a taken name from other failures by errno, so the returned code is
    // put there.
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
void keepPermissions(int, const fs::path&) {}
void syncDirectory(const fs::path&) {}
#else
int openExclusive(const fs::path& path)
{
    // 0666 less the umask, as any newly created document.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
long long writeSome(int fd, const std::uint8_t* data, std::size_t size)
{
    return ::write(fd, data, std::min(size, MaxWriteChunk));
}
bool syncDescriptor(int fd) { return ::fsync(fd) == 0; }
bool closeDescriptor(int fd) { return ::close(fd) == 0; }
bool replaceFile(const fs::path& from, const fs::path& to) { return ::rename(from.c_str(), to.c_str()) == 0; }
// The mask drops the file type bits: 0100640 & 07777 is 0640. With no target yet, stat fails and
// the mode from creation stays.
void keepPermissions(int fd, const fs::path& target)
{
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0)
        ::fchmod(fd, info.st_mode & 07777);
}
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
#endif

// -------------------------------------------------------------------------

std::string randomSuffix()
{
    // Seeded once per process. Each call takes the current value and adds an odd constant, so a
    // 32-bit counter runs through all 2^32 values before one repeats, even across threads.
    static std::atomic<unsigned> counter{std::random_device{}()};
    char text[9];
    std::snprintf(text, sizeof text, "%08x", counter.fetch_add(0x9e3779b9u));
    return text;
}

struct TempFile {
    fs::path path;
    int fd = -1;
};

std::optional<TempFile> createTempBeside(const fs::path& target)
{
    for (int attempt = 0; attempt < TempNameAttempts; ++attempt) {
        TempFile temp{target.parent_path() / (".zenod-" + randomSuffix() + ".tmp"), -1};
        temp.fd = openExclusive(temp.path);
        if (temp.fd >= 0)
            return temp;
        // Only a name already in use is worth another try; an error such as a read-only folder
        // would not go away with a new name.
        if (errno != EEXIST)
            return std::nullopt;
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

bool isReplaceable(const fs::path& file)
{
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    return !fs::exists(status) || fs::is_regular_file(status);
}

}  // namespace

namespace detail {

bool writeAllAndSync(int fd, ByteView bytes)
{
    const std::uint8_t* data = bytes.data();
    std::size_t left = bytes.size();
    // A write may accept only part of the data, so the loop advances by what was taken. A result
    // of 0 counts as failure, since retrying it could loop forever. Empty input skips the loop but
    // is still flushed.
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

FileWriteStatus writeFileAtomically(const fs::path& target, ByteView bytes)
{
    const fs::path file = replacedFile(target);
    if (!isReplaceable(file))
        return FileWriteStatus::CannotCreate;
    std::optional<TempFile> temp = createTempBeside(file);
    if (!temp)
        return FileWriteStatus::CannotCreate;
    // Comes before the write: the other order would leave the contents of a 0600 target for a
    // while in a file with the wider default bits.
    keepPermissions(temp->fd, file);
    const bool written = detail::writeAllAndSync(temp->fd, bytes);
    // Closed even after a failed write, and before the rename or removal, which Windows refuses
    // while this descriptor is open.
    const bool closed = closeDescriptor(temp->fd);
    std::error_code ignored;
    if (!written || !closed) {
        fs::remove(temp->path, ignored);
        return FileWriteStatus::WriteFailed;
    }
    if (!replaceFile(temp->path, file)) {
        fs::remove(temp->path, ignored);
        return FileWriteStatus::ReplaceFailed;
    }
    syncDirectory(file.parent_path());
    return FileWriteStatus::Ok;
}

FileContents readWholeFile(const fs::path& path, std::size_t maxBytes)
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
    contents.bytes.reserve(error ? Chunk : static_cast<std::size_t>(std::min<std::uintmax_t>(expected, maxBytes) + 1));
    std::uint8_t buffer[Chunk];
    while (in) {
        in.read(reinterpret_cast<char*>(buffer), Chunk);
        const auto got = static_cast<std::size_t>(in.gcount());
        // Checked before the insert and on bytes really read, as the file can grow after its size
        // was taken. With maxBytes 100, a 100-byte file passes and a 101-byte one is TooLarge.
        if (contents.bytes.size() + got > maxBytes) {
            contents.bytes.clear();
            contents.status = FileReadStatus::TooLarge;
            return contents;
        }
        contents.bytes.insert(contents.bytes.end(), buffer, buffer + got);
    }
    // Reaching the end sets only eof and fail; bad means a real read error, and the status then
    // stays CannotOpen.
    if (in.bad()) {
        contents.bytes.clear();
        return contents;
    }
    contents.status = FileReadStatus::Ok;
    return contents;
}

}  // namespace zenod
