#include "single_instance.h"
#include "hand_over_message.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zenod {
namespace {

namespace fs = std::filesystem;

// An advisory lock on a file in the user's private folder. The system drops
// the lock when the process ends, however it ends, like a named mutex.
class FileLockGuard : public SingleInstanceGuard {
public:
    explicit FileLockGuard(int fd) : fd_(fd) {}
    ~FileLockGuard() override
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

private:
    int fd_;
};

constexpr mode_t OwnerOnlyFolder = S_IRWXU;
constexpr mode_t OwnerOnlyFile = S_IRUSR | S_IWUSR;

// Whether only this user can reach into the folder: a folder (not a link to
// one) of its own, with no access for the group or others.
bool isPrivateFolder(const fs::path& folder)
{
    struct stat status {};
    return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() &&
           (status.st_mode & 077) == 0;
}

// The folder made 0700 where it is missing; true when it is (now) private.
// One that is there already is used only when it is ours and private: in a
// shared folder another user may have made it first.
bool makePrivateFolder(const fs::path& folder)
{
    if (::mkdir(folder.c_str(), OwnerOnlyFolder) != 0 && errno != EEXIST)
        return false;
    return isPrivateFolder(folder);
}

std::optional<fs::path> environmentFolder(const char* variable)
{
    const char* value = std::getenv(variable);
    if (!value || !*value)
        return std::nullopt;
    return fs::path(value);
}

// "~/.cache", from HOME or the password database.
std::optional<fs::path> userCacheFolder()
{
    std::optional<fs::path> home = environmentFolder("HOME");
    if (!home)
        if (const passwd* user = ::getpwuid(::geteuid()); user && user->pw_dir && *user->pw_dir)
            home = fs::path(user->pw_dir);
    if (!home)
        return std::nullopt;
    return *home / ".cache";
}

// The folder of the lock and the hand-over socket, the same for every start
// of this user: the runtime folder (XDG_RUNTIME_DIR) when it is private;
// else "zenod-<uid>" in the temporary folder, made 0700 or found so; else,
// when someone else holds that name or it is not private, "zenod-<uid>"
// under ~/.cache. Nothing when none is private: then there is no guard and
// no hand-over.
std::optional<fs::path> privateFolder()
{
    if (const auto runtime = environmentFolder("XDG_RUNTIME_DIR"); runtime && isPrivateFolder(*runtime))
        return runtime;
    const std::string own = "zenod-" + std::to_string(::geteuid());
    std::error_code error;
    if (const fs::path temporary = fs::temp_directory_path(error); !error && makePrivateFolder(temporary / own))
        return temporary / own;
    const std::optional<fs::path> cache = userCacheFolder();
    if (!cache)
        return std::nullopt;
    fs::create_directories(*cache, error);
    if (makePrivateFolder(*cache / own))
        return *cache / own;
    return std::nullopt;
}

// The lock file, opened without following a link, and used only when it is
// this user's own regular file that nobody else may open.
int openLockFile(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK,
                          OwnerOnlyFile);
    if (fd < 0)
        return -1;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid() ||
        (status.st_mode & 077) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::unique_ptr<SingleInstanceGuard> SingleInstanceGuard::acquire(const std::string& name)
{
    const std::optional<fs::path> folder = privateFolder();
    if (!folder)
        return std::make_unique<FileLockGuard>(-1);
    const int fd = openLockFile(*folder / (name + ".lock"));
    if (fd < 0)
        return std::make_unique<FileLockGuard>(-1);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool heldElsewhere = errno == EWOULDBLOCK;
        ::close(fd);
        if (heldElsewhere)
            return nullptr;
        return std::make_unique<FileLockGuard>(-1);
    }
    return std::make_unique<FileLockGuard>(fd);
}

std::string handOverAddress(const std::string& name)
{
    const std::optional<fs::path> folder = privateFolder();
    return folder ? (*folder / (name + ".socket")).string() : std::string();
}

}  // namespace zenod
