#include "single_instance.h"
#include "hand_over_message.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zenod {
namespace {

// An advisory lock on a file in the user's runtime folder. The system drops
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

std::filesystem::path lockFolder()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return runtime;
    return std::filesystem::temp_directory_path() / ("zenod-" + std::to_string(::getuid()));
}

// Whether only this user can reach into the folder: its owner, and no
// access for the group or others.
bool isPrivateFolder(const std::filesystem::path& folder)
{
    struct stat status {};
    return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::getuid() &&
           (status.st_mode & 077) == 0;
}

}  // namespace

std::unique_ptr<SingleInstanceGuard> SingleInstanceGuard::acquire(const std::string& name)
{
    const auto folder = lockFolder();
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const auto path = folder / (name + ".lock");
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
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
    // In a shared temporary folder another user could have made the folder
    // first and could put a socket of theirs in its place.
    const auto folder = lockFolder();
    if (!std::getenv("XDG_RUNTIME_DIR") || !*std::getenv("XDG_RUNTIME_DIR")) {
        ::mkdir(folder.c_str(), 0700);
        if (!isPrivateFolder(folder))
            return {};
    }
    return (folder / (name + ".socket")).string();
}

}  // namespace zenod
