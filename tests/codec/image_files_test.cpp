// The ten image files are replaced as one set: a write that fails or is
// killed part-way leaves the folder's old files, and the temporary files a
// killed write leaves are removed by the next one unless a running process
// is still writing them.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "codec/encoder.h"
#include "codec_fixtures.h"
#include "project/project_test_support.h"

using namespace zenod;
using namespace zenod::testing;
namespace fs = std::filesystem;

namespace {

using FolderImages = std::map<std::string, ImageBytes>;

// The image files found in a folder, by name.
FolderImages imagesIn(const fs::path& folder)
{
    FolderImages found;
    for (const ImageRegion& region : ImageRegions)
        if (fs::is_regular_file(folder / std::string(region.fileName)))
            found[std::string(region.fileName)] = fileBytes(folder / std::string(region.fileName));
    return found;
}

FolderImages asFolder(const ImageSet& set) { return {set.begin(), set.end()}; }

std::vector<std::string> allNames()
{
    return {CompileOrder.begin(), CompileOrder.end()};
}

// One direction before, two after with longer programs, so that a new file
// among the old ones would show.
const ImageSet OldSet = encodeImages(transports(1)).files;
const ImageSet NewSet = [] {
    Configuration c = transports(2);
    fillSteps(c, 300);  // step records of 1800 bytes
    return encodeImages(c).files;
}();

}  // namespace

TEST(WriteImageFiles, ReplacesTheWholeSet)
{
    ScratchDir dir;
    ASSERT_TRUE(writeImageFiles(OldSet, dir.path()).empty());
    ASSERT_TRUE(writeImageFiles(NewSet, dir.path()).empty());
    EXPECT_EQ(imagesIn(dir.path()), asFolder(NewSet));
    EXPECT_EQ(dir.entries().size(), 10u) << "no temporary file is left";
}

TEST(WriteImageFiles, AFailedWriteLeavesTheOldSetAsItWas)
{
    ASSERT_NE(file(OldSet, imagefile::DirectionCount), file(NewSet, imagefile::DirectionCount));
    ASSERT_GT(file(NewSet, imagefile::StepRecords).size(), 1000u);
    {
        SCOPED_TRACE("a folder where a file should go");
        ScratchDir dir;
        ASSERT_TRUE(writeImageFiles(OldSet, dir.path()).empty());
        fs::remove(dir / "decod_Ertvp.snt");
        fs::create_directory(dir / "decod_Ertvp.snt");
        FolderImages before = imagesIn(dir.path());
        const auto entries = dir.entries();

        EXPECT_EQ(writeImageFiles(NewSet, dir.path()), std::vector<std::string>{"decod_Ertvp.snt"});
        EXPECT_EQ(imagesIn(dir.path()), before);
        EXPECT_EQ(dir.entries(), entries);
    }
    {
        SCOPED_TRACE("device full while the step records are written");
        ScratchDir dir;
        ASSERT_TRUE(writeImageFiles(OldSet, dir.path()).empty());
        std::vector<std::string> unwritten;
        {
            FileSizeLimit limit(1000);
            unwritten = writeImageFiles(NewSet, dir.path());
        }
        EXPECT_EQ(unwritten, std::vector<std::string>{"decod_programmosn.snt"});
        EXPECT_EQ(imagesIn(dir.path()), asFolder(OldSet));
        EXPECT_EQ(dir.entries().size(), 10u);
    }
    {
        SCOPED_TRACE("an image file with no write permission bit, refused to root too");
        ScratchDir dir;
        ASSERT_TRUE(writeImageFiles(OldSet, dir.path()).empty());
        fs::permissions(dir / "decod_Ee_bud.snt", fs::perms(0444));
        const auto entries = dir.entries();

        EXPECT_EQ(unwritableImageFiles(dir.path()), std::vector<std::string>{"decod_Ee_bud.snt"});
        EXPECT_EQ(writeImageFiles(NewSet, dir.path()), std::vector<std::string>{"decod_Ee_bud.snt"});
        EXPECT_EQ(imagesIn(dir.path()), asFolder(OldSet));
        EXPECT_EQ(fs::status(dir / "decod_Ee_bud.snt").permissions(), fs::perms(0444));
        EXPECT_EQ(dir.entries(), entries);
    }
    {
        SCOPED_TRACE("a read-only folder");
        ScratchDir dir;
        ASSERT_TRUE(writeImageFiles(OldSet, dir.path()).empty());
        fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
        const int allListed =
            runUnprivileged([&] { return writeImageFiles(NewSet, dir.path()) == allNames() ? 0 : 1; });
        EXPECT_EQ(allListed, 0);
        EXPECT_EQ(imagesIn(dir.path()), asFolder(OldSet));
        EXPECT_EQ(dir.entries().size(), 10u);
    }
}

TEST(WriteImageFiles, StaleTemporariesGoThoseInUseStay)
{
    ScratchDir dir;
    const std::vector<std::string> stale = {".zenod-0123abcd.tmp", ".zenod-ffffffff.tmp"};
    const std::vector<std::string> kept = {
        ".zenod-89abcdef.tmp",  // being written by a running process
        ".zenod-0123ABCD.tmp", ".zenod-0123abc.tmp", "zenod-0123abcd.tmp", "notes.tmp",  // not temporaries of ours
    };
    for (const auto& name : stale)
        putFile(dir / name, textBytes("left by a killed write"));
    for (const auto& name : kept)
        putFile(dir / name, textBytes("not to be removed"));
    fs::create_directory(dir / ".zenod-00000000.tmp");  // a folder of that name is not a write's file
    const HeldLock writer(dir / ".zenod-89abcdef.tmp");

    ASSERT_TRUE(writeImageFiles(NewSet, dir.path()).empty());

    for (const auto& name : stale)
        EXPECT_FALSE(fs::exists(dir / name)) << name;
    for (const auto& name : kept)
        EXPECT_EQ(fileBytes(dir / name), textBytes("not to be removed")) << name;
    EXPECT_TRUE(fs::is_directory(dir / ".zenod-00000000.tmp"));
    EXPECT_EQ(imagesIn(dir.path()), asFolder(NewSet));
}

TEST(UnwritableImageFiles, FoundWithoutTouchingTheFolder)
{
    ScratchDir dir;
    ASSERT_TRUE(writeImageFiles(OldSet, dir.path()).empty());
    fs::remove(dir / "decod_Ertvp.snt");
    fs::create_directory(dir / "decod_Ertvp.snt");
    const auto entries = dir.entries();
    const FolderImages before = imagesIn(dir.path());

    EXPECT_EQ(unwritableImageFiles(dir.path()), std::vector<std::string>{"decod_Ertvp.snt"});
    EXPECT_EQ(unwritableImageFiles(dir / "no" / "such"), allNames());
    EXPECT_EQ(dir.entries(), entries) << "no file is created";
    EXPECT_EQ(imagesIn(dir.path()), before);

    // Without root's right to write anything: a read-only image file of the
    // user's own, and image files of someone else.
    fs::permissions(dir.path(), fs::perms::all);
    const int found = runUnprivileged([&] {
        const fs::path own = dir / "own";
        if (!fs::create_directory(own) || !writeImageFiles(OldSet, own).empty())
            return 2;
        fs::permissions(own / "decod_Ee_bud.snt", fs::perms::owner_read);
        const bool readOnlyFile = unwritableImageFiles(own) == std::vector<std::string>{"decod_Ee_bud.snt"};
        const bool othersFiles = unwritableImageFiles(dir.path()) == allNames();
        return readOnlyFile && othersFiles && fs::file_size(own / "decod_Ee_bud.snt") > 0 ? 0 : 1;
    });
    EXPECT_EQ(found, 0);
}
