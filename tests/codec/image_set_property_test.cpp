// The image-set check never refuses a set the encoder wrote: many random and
// degenerate project files, as `zenod-cli compile --no-check` would compile
// them, and mutations of the example that pass the checker, as a checked
// compile or write would. The configurations come from project file bytes,
// so that every value a file can hold is tried.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "checker/checker.h"
#include "codec/encoder.h"
#include "codec/image_set_check.h"
#include "crossroads.h"
#include "project/project_format.h"

using namespace zenod;

namespace {

const std::size_t TablesAt = projectTablesOffset("0", "0");

Configuration fromBytes(const Bytes& bytes)
{
    const ParsedProject parsed = parseProject(bytes);
    EXPECT_EQ(parsed.status, ParseStatus::Ok);
    return parsed.config;
}

// A project file of the start values cut after `length` bytes of its tables
// (0: the header alone, as a file cut there reads: every table zero).
Bytes cutAfter(std::size_t length)
{
    Bytes bytes = serializeProject(Configuration::startValues(), {});
    bytes.resize(TablesAt + std::min(length, ProjectTableBytes));
    return bytes;
}

// The tables filled with bytes drawn from [0, top]: small tops give the
// few values the codes mean, 255 anything at all.
Bytes randomTables(std::mt19937& random, int top)
{
    Bytes bytes = cutAfter(0);
    std::uniform_int_distribution<int> value(0, top);
    for (std::size_t k = 0; k < ProjectTableBytes; ++k)
        bytes.push_back(static_cast<std::uint8_t>(value(random)));
    return bytes;
}

std::string shown(const std::optional<std::string>& contradiction) { return contradiction.value_or(""); }

}  // namespace

TEST(ImageSetProperty, DegenerateProjectFilesCompileToSetsTheCheckAccepts)
{
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"the header alone (every table zero)", cutAfter(0)},
        {"cut inside the calendar", cutAfter(CalendarBytes / 2)},
        {"cut after the directions", cutAfter(ChannelCountOffset)},
        {"cut inside the step table", cutAfter(StepTableOffset + 1000)},
        {"whole start values", cutAfter(ProjectTableBytes)},
        {"every table byte 0xFF", [] {
             Bytes b = cutAfter(0);
             b.resize(TablesAt + ProjectTableBytes, 0xFF);
             return b;
         }()},
        {"every table byte 1", [] {
             Bytes b = cutAfter(0);
             b.resize(TablesAt + ProjectTableBytes, 1);
             return b;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Configuration config = fromBytes(c.bytes);
        EXPECT_EQ(shown(imageSetContradiction(encodeImages(config).files)), "");
    }
}

TEST(ImageSetProperty, RandomProjectFilesWithoutTheCheckerCompileToSetsTheCheckAccepts)
{
    std::mt19937 random(20270104);
    const int tops[] = {1, 3, 7, 15, 63, 255};
    for (int round = 0; round < 300; ++round) {
        const int top = tops[round % std::size(tops)];
        Bytes bytes = randomTables(random, top);
        // Cut some files short: the rest of their tables is zero.
        if (round % 5 == 4)
            bytes.resize(TablesAt + std::uniform_int_distribution<std::size_t>(0, ProjectTableBytes)(random));
        const Configuration config = fromBytes(bytes);
        const std::optional<std::string> found = imageSetContradiction(encodeImages(config).files);
        ASSERT_EQ(shown(found), "") << "round " << round << ", bytes up to " << top << ", " << bytes.size()
                                    << " bytes";
    }
}

// The example changed at a few random bytes of its tables; those the
// checker passes are compiled as a checked compile would.
TEST(ImageSetProperty, CheckedMutationsOfTheExampleCompileToSetsTheCheckAccepts)
{
    std::mt19937 random(7);
    const Bytes example = serializeProject(examples::buildCrossroads(), {});
    const std::size_t at = projectTablesOffset(examples::buildCrossroads().tvp1Delay,
                                               examples::buildCrossroads().tvp2Delay);
    std::uniform_int_distribution<std::size_t> where(0, ProjectTableBytes - 1);
    std::uniform_int_distribution<int> value(0, 255);
    int passed = 0;
    for (int round = 0; round < 600; ++round) {
        Bytes bytes = example;
        const int changes = 1 + round % 4;
        for (int k = 0; k < changes; ++k) {
            // Half the changes in the calendar and the directions, where the
            // checker lets more through.
            const std::size_t offset = k % 2 ? where(random) : where(random) % ChannelCountOffset;
            bytes[at + offset] = static_cast<std::uint8_t>(round % 3 ? value(random) % 8 : value(random));
        }
        const Configuration config = fromBytes(bytes);
        if (!checkConfiguration(config).passed())
            continue;
        ++passed;
        const CompileResult compiled = compileImages(config);
        ASSERT_EQ(shown(imageSetContradiction(compiled.images)), "") << "round " << round;
    }
    EXPECT_GE(passed, 100) << "too few mutations passed the checker to say anything";
}
