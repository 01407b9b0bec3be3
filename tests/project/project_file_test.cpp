/*
 * Saves and loads projects in real scratch folders, then checks the returned status, the bytes on
 * disk, the permissions and what the folder holds. Expected bytes come from serializeProject, so
 * the layout itself is not judged here. Where root would pass over permission bits, the call goes
 * through runUnprivileged, which hands back an int; statuses are therefore cast. Further tests
 * cover the whole-file reader, the plan file and Cyrillic paths.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "project/project_file.h"
#include "project_test_support.h"

using namespace zenod;
using namespace zenod::testing;
namespace fs = std::filesystem;

namespace {

// Start values with a few marks spread over the tables. The cut-off test relies on where they lie:
// stepTable[3][0] is near the front of the file, stepSignals[15][320][62] is the last byte of the
// tables.
Configuration sampleConfiguration()
{
    Configuration c = Configuration::startValues();
    c.directionKind[0] = KindTransport;
    c.directionChannels[0] = {1, 2, 3, 0, 0, 0, 0};
    c.stepTable[3][0] = {StepPhase, 5, 20, 20, 1};
    // -1 needs the sign and 70000 needs more than 16 bits, so a narrower field would not survive
    // the round trip.
    c.stepTable[3][1] = {StepIntermediate, -1, 70000, 0, 0};
    c.stepSignals[3][0][0] = SignalGreen;
    c.stepSignals[15][320][62] = SignalLocked;
    c.calendar[0][0] = {0, 7, 4};
    // One delay is empty and the other is not, so an empty text must come back empty and not as
    // "0".
    c.tvp1Delay = "";
    c.tvp2Delay = "300";
    return c;
}

}  // namespace

TEST(ProjectFile, WritesTheSerializedBytesAndReadsThemBack)
{
    ScratchDir dir;
    const Configuration c = sampleConfiguration();
    const Bytes plan = textBytes("\x05\x00plan\r\n\xFF");
    ASSERT_EQ(writeProject(dir / "cross.ptm", Project{c, plan}), ProjectWriteStatus::Ok);

    EXPECT_EQ(fileBytes(dir / "cross.ptm"), serializeProject(c, plan));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"cross.ptm"});  // no temporary file left behind

    const ProjectReadResult read = readProject(dir / "cross.ptm");
    ASSERT_EQ(read.status, ProjectReadStatus::Ok);
    EXPECT_TRUE(read.project.config == c);
    EXPECT_EQ(read.project.plan, plan);
    EXPECT_FALSE(read.truncated);
}

TEST(ProjectFile, ReplacingKeepsPermissionsAndFollowsSymbolicLinks)
{
    ScratchDir dir;
    putFile(dir / "real.ptm", textBytes("old"));
    fs::permissions(dir / "real.ptm", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The link's target is relative, so it is looked up from the link's own folder and not from
    // the working folder.
    fs::create_symlink("real.ptm", dir / "link.ptm");

    ASSERT_EQ(writeProject(dir / "link.ptm", Project{sampleConfiguration(), {}}), ProjectWriteStatus::Ok);

    // Renaming a new file onto the link's path would turn the link into a plain file and leave
    // real.ptm old; these two checks rule that out.
    EXPECT_TRUE(fs::is_symlink(dir / "link.ptm"));
    EXPECT_EQ(fileBytes(dir / "real.ptm"), serializeProject(sampleConfiguration(), {}));
    EXPECT_EQ(fs::status(dir / "real.ptm").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"link.ptm", "real.ptm"}));
}

TEST(ProjectFile, ReadFailuresAreReportedAndCreateNothing)
{
    ScratchDir dir;
    // Apart from the capital W this is a proper start of a file. The literal is split because a
    // hex escape takes all the hex digits that follow: "\x020" would be one character.
    putFile(dir / "bad.ptm", textBytes("Wersia 1.00 DK\r\n\x02" "0\r\n0\r\n"));
    putFile(dir / "v3.ptm", textBytes("wersia 1.00 DK\r\n\x03"));
    putFile(dir / "empty.ptm", {});
    fs::create_directory(dir / "folder.ptm");
    // Begins as a valid project, so that the size is the one reason to refuse it.
    putFile(dir / "huge.ptm", serializeProject(sampleConfiguration(), {}));
    fs::resize_file(dir / "huge.ptm", MaxProjectFileBytes + 1);  // sparse: nothing is written
    struct Case {
        const char* name;
        fs::path path;
        ProjectReadStatus expected;
    };
    const std::vector<Case> cases = {
        {"missing file", dir / "missing.ptm", ProjectReadStatus::CannotOpen},
        {"missing folder", dir / "no" / "such.ptm", ProjectReadStatus::CannotOpen},
        {"a directory", dir / "folder.ptm", ProjectReadStatus::CannotOpen},
        {"wrong header", dir / "bad.ptm", ProjectReadStatus::BadFormat},
        {"version 3", dir / "v3.ptm", ProjectReadStatus::BadFormat},
        {"empty file", dir / "empty.ptm", ProjectReadStatus::BadFormat},
        {"a byte over the limit", dir / "huge.ptm", ProjectReadStatus::TooLarge},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(readProject(test.path).status, test.expected);
    }
    // Neither missing.ptm nor the folder "no" may appear: a failed read must not create its path.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"bad.ptm", "empty.ptm", "folder.ptm", "huge.ptm", "v3.ptm"}));
}

TEST(WholeFile, ReadUpToTheLimitAndNoFurther)
{
    ScratchDir dir;
    putFile(dir / "ten", textBytes("0123456789"));
    struct Case {
        std::size_t limit;
        FileReadStatus expected;
        std::size_t bytes;
    };
    // The limit is inclusive: ten bytes pass with a limit of 10. With 9 the result holds no bytes
    // at all, not the first nine.
    const Case cases[] = {{9, FileReadStatus::TooLarge, 0}, {10, FileReadStatus::Ok, 10}, {11, FileReadStatus::Ok, 10}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.limit);
        const FileContents read = readWholeFile(dir / "ten", test.limit);
        EXPECT_EQ(read.status, test.expected);
        EXPECT_EQ(read.bytes.size(), test.bytes);
    }
}

TEST(ProjectFile, UnreadableFileCannotBeOpened)
{
    ScratchDir dir;
    putFile(dir / "secret.ptm", serializeProject(sampleConfiguration(), {}));
    // Mode 0705 lets other users list and enter the folder, so the refusal comes from the file's
    // own mode, which is 0.
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(dir / "secret.ptm", fs::perms::none);
    const int status = runUnprivileged([&] { return static_cast<int>(readProject(dir / "secret.ptm").status); });
    EXPECT_EQ(status, static_cast<int>(ProjectReadStatus::CannotOpen));
}

TEST(ProjectFile, CutOffFileIsReadAndMarkedTruncated)
{
    ScratchDir dir;
    const Bytes full = serializeProject(sampleConfiguration(), textBytes("plan"));
    // The tables start at byte 24 here: 17 for header and version, 2 for the empty delay line, 5
    // for "300". stepTable[3][0] then lies at 24 + 1513 + 3 * 321 * 20 = 20797, before the cut at
    // 30000, while the signals begin after byte 104000 and are lost.
    putFile(dir / "cut.ptm", Bytes(full.begin(), full.begin() + 30'000));
    const ProjectReadResult read = readProject(dir / "cut.ptm");
    ASSERT_EQ(read.status, ProjectReadStatus::Ok);
    EXPECT_TRUE(read.truncated);
    EXPECT_TRUE(read.project.plan.empty());
    EXPECT_EQ(read.project.config.stepTable[3][0], sampleConfiguration().stepTable[3][0]);  // before the cut
    EXPECT_EQ(read.project.config.stepSignals[15][320][62], 0);                          // after it
}

// Every way a save can fail leaves the previous file byte for byte and no
// temporary file behind.
TEST(ProjectFile, FailedWriteLeavesTheOldFileUntouched)
{
    const Bytes oldBytes = serializeProject(Configuration::startValues(), textBytes("old plan"));
    const Configuration newConfig = sampleConfiguration();

    {
        SCOPED_TRACE("read-only folder");
        ScratchDir dir;
        putFile(dir / "old.ptm", oldBytes);
        // Mode 0555: the old file can be reached, but no new file can be made beside it. Root
        // would not be held back by this, hence the unprivileged call.
        fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        const int status = runUnprivileged([&] {
            return static_cast<int>(writeProject(dir / "old.ptm", Project{newConfig, {}}));
        });
        EXPECT_EQ(status, static_cast<int>(ProjectWriteStatus::CannotCreate));
        EXPECT_EQ(fileBytes(dir / "old.ptm"), oldBytes);
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"old.ptm"});
    }
    {
        SCOPED_TRACE("device full part-way through");
        ScratchDir dir;
        putFile(dir / "old.ptm", oldBytes);
        ProjectWriteStatus status;
        {
            // The project takes more than 427000 bytes, so creating the file works and the write
            // fails on the way: WriteFailed, not CannotCreate. The limit lives in the inner block
            // alone, so the checks run after it has gone.
            FileSizeLimit limit(100'000);
            status = writeProject(dir / "old.ptm", Project{newConfig, {}});
        }
        EXPECT_EQ(status, ProjectWriteStatus::WriteFailed);
        EXPECT_EQ(fileBytes(dir / "old.ptm"), oldBytes);
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"old.ptm"});
    }
    {
        SCOPED_TRACE("target is a directory");
        ScratchDir dir;
        // A folder in the target's place must be refused and left standing, again with nothing
        // beside it.
        fs::create_directory(dir / "old.ptm");
        EXPECT_EQ(writeProject(dir / "old.ptm", Project{newConfig, {}}), ProjectWriteStatus::CannotCreate);
        EXPECT_TRUE(fs::is_directory(dir / "old.ptm"));
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"old.ptm"});
    }
    {
        SCOPED_TRACE("folder does not exist");
        ScratchDir dir;
        EXPECT_EQ(writeProject(dir / "gone" / "new.ptm", Project{newConfig, {}}), ProjectWriteStatus::CannotCreate);
        // The missing parent folder is not created for the caller.
        EXPECT_TRUE(dir.entries().empty());
    }
}

// A save never takes the place of a file that may not be written: the
// rename alone would replace it, as it only asks the folder. A file with no
// write permission bit is refused to root too.
TEST(ProjectFile, FileThatMayNotBeWrittenIsNotReplaced)
{
    const Bytes oldBytes = serializeProject(Configuration::startValues(), textBytes("old plan"));
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* name;
        fs::perms mode;
        bool unprivileged;  // written by "nobody" when the tests run as root
        bool onlyAsRoot;    // needs a file of another user
    };
    const Case cases[] = {
        {"0444, written by this process", fs::perms(0444), false, false},
        {"0400, written by this process", fs::perms(0400), false, false},
        {"0444, written without root's rights", fs::perms(0444), true, false},
        {"0644 of another user", fs::perms(0644), true, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // When the tests do not run as root, the file would belong to the very user who writes it,
        // and 0644 would let the save through.
        if (test.onlyAsRoot && !root)
            continue;
        ScratchDir dir;
        putFile(dir / "old.ptm", oldBytes);
        fs::permissions(dir / "old.ptm", test.mode);
        // With mode 0777 on the folder a rename would succeed, so that the file's own mode is left
        // as the reason to refuse.
        fs::permissions(dir.path(), fs::perms::all);  // the folder itself may be written by anyone
        // Gives 0 when canReplace says no beforehand and writeProject then reports CannotCreate,
        // so the two must agree. It is an int because runUnprivileged passes one back.
        const auto attempt = [&] {
            const bool refusedInAdvance = !canReplace(dir / "old.ptm");
            const ProjectWriteStatus status = writeProject(dir / "old.ptm", Project{sampleConfiguration(), {}});
            return status == ProjectWriteStatus::CannotCreate && refusedInAdvance ? 0 : 1;
        };
        EXPECT_EQ(test.unprivileged ? runUnprivileged(attempt) : attempt(), 0);
        EXPECT_EQ(fileBytes(dir / "old.ptm"), oldBytes);
        // A refused save must not have loosened the mode to get its way.
        EXPECT_EQ(fs::status(dir / "old.ptm").permissions(), test.mode);
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"old.ptm"});
    }
}

TEST(ProjectFile, ReplacedFileKeepsItsPermissionBits)
{
    // 0666 is more than a usual umask grants a new file: 022 would leave 0644. The bits have to be
    // set on the new file, not just asked for when it is created.
    const fs::perms modes[] = {fs::perms(0640), fs::perms(0600), fs::perms(0666), fs::perms(0604)};
    for (const fs::perms mode : modes) {
        SCOPED_TRACE(static_cast<int>(mode));
        ScratchDir dir;
        putFile(dir / "old.ptm", textBytes("old"));
        fs::permissions(dir / "old.ptm", mode);
        ASSERT_EQ(writeProject(dir / "old.ptm", Project{sampleConfiguration(), {}}), ProjectWriteStatus::Ok);
        EXPECT_EQ(fileBytes(dir / "old.ptm"), serializeProject(sampleConfiguration(), {}));
        EXPECT_EQ(fs::status(dir / "old.ptm").permissions(), mode);
    }
}

// Root saving an engineer's project leaves it the engineer's.
TEST(ProjectFile, ReplacedFileKeepsItsOwnerWhenRootSaves)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may keep another user's file theirs";
    // Plain numbers; chown needs no account behind them.
    constexpr uid_t Engineer = 4321;
    constexpr gid_t Engineers = 5432;
    ScratchDir dir;
    putFile(dir / "old.ptm", textBytes("old"));
    ASSERT_EQ(::chown((dir / "old.ptm").c_str(), Engineer, Engineers), 0);
    fs::permissions(dir / "old.ptm", fs::perms(0640));

    ASSERT_EQ(writeProject(dir / "old.ptm", Project{sampleConfiguration(), {}}), ProjectWriteStatus::Ok);

    // The word struct is needed, as the function stat hides the type of the same name.
    struct stat info {};
    ASSERT_EQ(::stat((dir / "old.ptm").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, Engineer);
    EXPECT_EQ(info.st_gid, Engineers);
    // 07777 drops the file type from st_mode but keeps the set-id and sticky bits, so one of those
    // turning up would fail the check.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(fileBytes(dir / "old.ptm"), serializeProject(sampleConfiguration(), {}));
}

TEST(ProjectFile, WritingToAFullDeviceIsDetected)
{
    const Bytes bytes = serializeProject(sampleConfiguration(), {});
    // /dev/full opens like any file, but a write to it fails with ENOSPC.
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // Cleared first, so that an old error cannot pass for the one expected.
    errno = 0;
    const bool written = detail::writeAllAndSync(fd, bytes);
    // Taken before close, which may change errno itself.
    const int error = errno;
    ::close(fd);
    EXPECT_FALSE(written);
    EXPECT_EQ(error, ENOSPC);  // the write itself failed, not only the flush
}

TEST(PlanFile, RecreateAndRemove)
{
    ScratchDir dir;
    EXPECT_FALSE(fs::exists(dir / "imit.snt"));  // none yet

    // Written with content first, so the empty plan after it must really shorten a file that
    // exists.
    ASSERT_TRUE(recreatePlanFile(dir.path(), textBytes("first plan")));
    EXPECT_EQ(readWholeFile(dir / "imit.snt", 1 << 20).bytes, textBytes("first plan"));

    ASSERT_TRUE(recreatePlanFile(dir.path(), {}));  // a project without a plan leaves an empty file
    EXPECT_TRUE(fs::exists(dir / "imit.snt"));
    EXPECT_EQ(fs::file_size(dir / "imit.snt"), 0u);

    // The first call removes the file and the second finds none; both report success, so a caller
    // need not check beforehand.
    EXPECT_TRUE(removePlanFile(dir.path()));
    EXPECT_FALSE(fs::exists(dir / "imit.snt"));
    EXPECT_TRUE(removePlanFile(dir.path()));  // nothing to remove is fine
    EXPECT_EQ(planFilePath(dir.path()), dir / "imit.snt");
}

TEST(ProjectFile, CyrillicPathsWork)
{
    ScratchDir dir;
    const fs::path path = dir.path() / pathFromUtf8("перекрёсток.ptm");
    ASSERT_EQ(writeProject(path, Project{sampleConfiguration(), {}}), ProjectWriteStatus::Ok);
    EXPECT_EQ(readProject(path).status, ProjectReadStatus::Ok);
    // Both sides are UTF-8, so the comparison does not depend on the locale.
    EXPECT_TRUE(path.filename().u8string() == u8"перекрёсток.ptm");
}
