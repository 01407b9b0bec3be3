// Atomic replace on Windows: the temporary file takes the target's place
// with MoveFileExW; a read-only target, or one another program holds open,
// is left as it was and no temporary file stays behind.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "files/file_io.h"
#include "windows_testing.h"

namespace zenod {
namespace {

namespace fs = std::filesystem;

struct ScratchFolder {
    fs::path path;
    ScratchFolder()
    {
        std::random_device random;
        path = fs::temp_directory_path() / ("zenod-replace-" + std::to_string(random()));
        fs::create_directories(path);
    }
    ~ScratchFolder()
    {
        for (const auto& entry : fs::directory_iterator(path))
            SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    // The names in the folder, the temporary files of writes included.
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(path))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }
};

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

std::string textOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

TEST(AtomicReplaceWindows, ReplacesAnExistingFileAndLeavesNoTemporary)
{
    ScratchFolder folder;
    const fs::path target = folder.path / "project.ptm";
    writeText(target, "the old contents, longer than the new ones");
    EXPECT_EQ(writeFileAtomically(target, bytesOf("new")), FileWriteStatus::Ok);
    EXPECT_EQ(textOf(target), "new");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"project.ptm"});
}

TEST(AtomicReplaceWindows, CreatesAMissingFile)
{
    ScratchFolder folder;
    const fs::path target = folder.path / "новый.ptm";  // a name beyond the ANSI code page's reach
    const std::string contents("\r\n\0x", 4);
    EXPECT_EQ(writeFileAtomically(target, bytesOf(contents)), FileWriteStatus::Ok);
    EXPECT_EQ(textOf(target), contents);
}

TEST(AtomicReplaceWindows, ARemovedTemporaryOfAnEndedWriteIsCleanedUp)
{
    ScratchFolder folder;
    writeText(folder.path / ".zenod-0badf00d.tmp", "left by a write that was killed");
    EXPECT_EQ(writeFileAtomically(folder.path / "a.snt", bytesOf("a")), FileWriteStatus::Ok);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"a.snt"});
}

TEST(AtomicReplaceWindows, AReadOnlyFileIsNotReplaced)
{
    ScratchFolder folder;
    const fs::path target = folder.path / "read-only.ptm";
    writeText(target, "keep me");
    ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(canReplace(target));
    EXPECT_EQ(writeFileAtomically(target, bytesOf("lost")), FileWriteStatus::CannotCreate);
    EXPECT_EQ(textOf(target), "keep me");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"read-only.ptm"});
    EXPECT_EQ(GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_READONLY, DWORD{FILE_ATTRIBUTE_READONLY});
}

TEST(AtomicReplaceWindows, AFileHeldOpenElsewhereIsLeftAsItWas)
{
    ScratchFolder folder;
    const fs::path target = folder.path / "open.ptm";
    writeText(target, "in use");
    // Another program reading it without letting it be deleted or renamed over.
    const HANDLE held = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const FileWriteStatus status = writeFileAtomically(target, bytesOf("replaced"));
    CloseHandle(held);
    EXPECT_EQ(status, FileWriteStatus::ReplaceFailed);
    EXPECT_EQ(textOf(target), "in use");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"open.ptm"});
}

TEST(AtomicReplaceWindows, ASetOfFilesTakesItsPlacesTogether)
{
    ScratchFolder folder;
    const fs::path first = folder.path / "decod_1.snt", second = folder.path / "decod_2.snt";
    writeText(first, "old 1");
    writeText(second, "old 2");
    {
        FileSetWrite set;
        ASSERT_EQ(set.stage(first, bytesOf("new 1")), FileWriteStatus::Ok);
        ASSERT_EQ(set.stage(second, bytesOf("new 2")), FileWriteStatus::Ok);
        EXPECT_EQ(textOf(first), "old 1");
        EXPECT_EQ(set.commit(), 2u);
    }
    EXPECT_EQ(textOf(first), "new 1");
    EXPECT_EQ(textOf(second), "new 2");
    {
        FileSetWrite abandoned;
        ASSERT_EQ(abandoned.stage(first, bytesOf("never")), FileWriteStatus::Ok);
    }
    EXPECT_EQ(textOf(first), "new 1");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"decod_1.snt", "decod_2.snt"}));
}

}  // namespace
}  // namespace zenod

namespace zenod {
namespace {

// Paths from user text go through UTF-8, never the ANSI code page: a
// Cyrillic name reaches the file system as the same wide characters and
// comes back as the same text; a message shows it with backslashes.
TEST(PathText, CyrillicNamesTravelThroughUtf8)
{
    const std::string typed = "C:/Проекты/Мой перекрёсток.ptm";
    const fs::path path = pathFromUtf8(typed);
    EXPECT_EQ(path.native(), L"C:/Проекты/Мой перекрёсток.ptm");
    EXPECT_EQ(utf8Of(path), typed);
    EXPECT_EQ(utf8Of(path.stem()), "Мой перекрёсток");
    EXPECT_EQ(shownPath(path / "backups"), "C:\\Проекты\\Мой перекрёсток.ptm\\backups");

    ScratchFolder folder;
    const fs::path file = folder.path / pathFromUtf8("Мой перекрёсток.ptm");
    ASSERT_EQ(writeFileAtomically(file, std::vector<std::uint8_t>{1, 2, 3}), FileWriteStatus::Ok);
    bool found = false;
    for (const auto& entry : fs::directory_iterator(folder.path))
        found = found || utf8Of(entry.path().filename()) == "Мой перекрёсток.ptm";
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace zenod
