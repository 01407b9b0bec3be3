// A backup of the Controller's configuration is readable by whom the
// project is: a project kept from other users (0600) keeps its backups from
// them too, whatever the umask.

#include <fstream>
#include <sys/stat.h>

#include "link/configuration_backup.h"
#include "transfer_fixture.h"

namespace zenod::testing {
namespace {

namespace fs = std::filesystem;

// Sets the umask for one test and puts the old one back.
class Umask {
public:
    explicit Umask(mode_t mask) : old_(::umask(mask)) {}
    ~Umask() { ::umask(old_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t old_;
};

unsigned modeOf(const fs::path& file)
{
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return info.st_mode & 07777;
}

fs::path projectWithMode(const fs::path& folder, unsigned mode)
{
    const fs::path project = folder / "перекрёсток.ptm";
    std::ofstream(project) << "project";
    fs::permissions(project, fs::perms(mode));
    return project;
}

const ClockReading Time{2026, 12, 15, 9, 30, 5, 2};

struct ModeCase {
    unsigned umask;
    unsigned project;  // 0: no project file
    unsigned backup;
};

TEST(BackupPermissions, ABackupGetsTheProjectsReadAndWriteBits)
{
    for (const ModeCase c : {ModeCase{022, 0600, 0600}, ModeCase{002, 0600, 0600}, ModeCase{077, 0640, 0640},
                             ModeCase{022, 0664, 0664}, ModeCase{022, 0700, 0600}, ModeCase{022, 04755, 0644},
                             ModeCase{022, 0, 0644}, ModeCase{077, 0, 0600}}) {
        TempFolder folder("backup-mode");
        const Umask mask(c.umask);
        const fs::path project = c.project != 0 ? projectWithMode(folder.path(), c.project) : fs::path();
        const auto saved = saveBackup(folder.path() / "backups", examples::buildCrossroads(), Time, project);
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(modeOf(*saved), c.backup) << std::oct << "umask " << c.umask << ", project " << c.project;
    }
}

// The project named but gone (or a folder): the mode of any new document.
TEST(BackupPermissions, AProjectThatIsNoFileGivesTheUsualMode)
{
    TempFolder folder("backup-mode");
    const Umask mask(027);
    for (const fs::path& project : {folder.path() / "missing.ptm", folder.path()}) {
        const auto saved = saveBackup(folder.path() / "backups", examples::buildCrossroads(), Time, project);
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(modeOf(*saved), 0640u) << project;
    }
}

// The whole write of a 0600 project: its backup is 0600 under a umask that
// would have made it 0644.
TEST_F(TransferTest, TheBackupOfAPrivateProjectsWriteIsPrivate)
{
    const Umask mask(022);
    useCrossroads();
    document.currentFile = projectWithMode(programDir.path(), 0600).string();
    TransferOptions options;
    options.verifyAfterWrite = false;
    options.backupBeforeWrite = true;
    transfer.setOptions(options);

    ASSERT_EQ(transfer.writeConfiguration(), TransferResult::Done);

    std::vector<fs::path> backups;
    for (const auto& entry : fs::directory_iterator(programDir.path() / "backups"))
        backups.push_back(entry.path());
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(modeOf(backups[0]), 0600u);
}

}  // namespace
}  // namespace zenod::testing
