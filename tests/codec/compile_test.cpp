/*
 * Runs compileImages on real temporary folders and compares what lands on disk with what the
 * returned result reports. File contents are held against encodeImages for the same Configuration,
 * so these tests judge the writing, the sizes and the report, not the encoding itself. They cover
 * a normal run, a program over the size limit, and folders where writing fails. Each test makes
 * its own TempFolder, so no files carry over from one to another.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "codec/encoder.h"
#include "codec_fixtures.h"

using namespace zenod;
using namespace zenod::testing;

namespace {

// Reads to the end of the file, so leftover bytes after the expected content show up as a
// difference. A file that cannot be opened gives an empty result, not an error.
ImageBytes readBack(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return ImageBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(CompileImages, WritesTheTenFilesByteForByteAndReports)
{
    TempFolder folder("compile");
    Configuration c = transports(1);
    regenerateFixedPrograms(c);
    // Program 4 gets three steps, which fixes the size expected below.
    setStep(c, 3, 0, StepPhase, 5, 10);
    setStep(c, 3, 1, StepIntermediate, 3, 3);
    setStep(c, 3, 2, StepPhase, 7, 20);
    // A longer leftover file is truncated.
    std::ofstream(folder.path() / "decod_programmosn.snt", std::ios::binary) << std::string(5000, 'x');

    const CompileResult result = compileImages(c, folder.path());
    EXPECT_EQ(result.status, CompileStatus::Ok);
    EXPECT_TRUE(result.unwrittenFiles.empty());
    const auto images = encodeImages(c);
    for (const ImageRegion& region : ImageRegions)
        EXPECT_EQ(readBack(folder.path() / std::string(region.fileName)), file(images.files, region.fileName)) << region.fileName;
    // With one direction a step record takes 5 bytes: three fields, one lamp, one check byte.
    // Three records for program 4 and one for each of the other 15 programs make 18 * 5 = 90, and
    // 69 bytes come on top: 159.
    EXPECT_EQ(result.externalSize, 159u);
    EXPECT_EQ(result.internalSize, 893u);
    EXPECT_EQ(result.reportLines, (std::vector<std::string>{
                                      "Программа скомпилирована успешно",
                                      "Размер сгенерированного кода сост.:",
                                      "Под внешнею EEPROM 159 байт",
                                      "Под внутреннею EEPROM 893 байт",
                                      "Итого 1052 байт",
                                  }));
}

TEST(CompileImages, OverTheLimitStillWritesAndReports)
{
    TempFolder folder("limit");
    Configuration c = transports(63);
    // 1492 steps over 16 programs is 94 for the first four and 93 for the other twelve.
    fillSteps(c, 1492);
    const CompileResult result = compileImages(c, folder.path());
    EXPECT_EQ(result.status, CompileStatus::SizeLimitExceeded);
    // Each record is 63 lamps plus 4 bytes, so 1492 * 67 = 99964, and with the same 69 bytes on
    // top 100033. The internal part stays at 893, hence the total of 100926.
    EXPECT_EQ(result.externalSize, 100033u);
    EXPECT_EQ(result.reportLines.size(), 5u);
    EXPECT_EQ(result.reportLines[2], "Под внешнею EEPROM 100033 байт");
    EXPECT_EQ(result.reportLines[4], "Итого 100926 байт");
    EXPECT_EQ(std::filesystem::file_size(folder.path() / "decod_programmosn.snt"), 1492u * 67u);

    const Message m = sizeLimitMessage();
    EXPECT_EQ(m.title, "Внимание");
    EXPECT_EQ(m.icon, MessageIcon::Warning);
    EXPECT_EQ(m.text,
              "Запись в ДК запрещена\nНет места в памяти ДК\nРазмер программы превышает допустимый предел.\n"
              "Сократите количество тактов или направлений");
}

TEST(CompileImages, FilesThatCannotBeWrittenAreListedAndNoneIsReplaced)
{
    TempFolder folder("unwritable");
    // A directory where a file should go cannot be replaced by a file.
    std::filesystem::create_directory(folder.path() / "decod_Ertvp.snt");
    // The old content stands for an earlier good compile, which has to survive when another file
    // of the set cannot be written.
    std::ofstream(folder.path() / "decod_Ee_napavima.snt", std::ios::binary) << "old";
    const CompileResult result = compileImages(transports(1), folder.path());
    // Just the blocked file is listed, although the others were not written either.
    EXPECT_EQ(result.unwrittenFiles, std::vector<std::string>{"decod_Ertvp.snt"});
    EXPECT_EQ(readBack(folder.path() / "decod_Ee_napavima.snt"), (ImageBytes{'o', 'l', 'd'}))
        << "the others are left as they were";
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "decod_Ee_nprog.snt"));

    // In a folder that does not exist all ten files fail, yet the report still has its five lines.
    const CompileResult missing = compileImages(transports(1), folder.path() / "no" / "such");
    EXPECT_EQ(missing.unwrittenFiles.size(), 10u);
    EXPECT_EQ(missing.reportLines.size(), 5u);
}
