// The project file and its companions as one set: limits of a companion's
// reader, the digest that pairs a companion with its project file, a save
// stopped between its renames, and copies kept aside.

#include <gtest/gtest.h>

#include <string>

#include "files/sha256.h"
#include "project/project_file.h"
#include "project/project_files.h"
#include "project/project_texts.h"
#include "project_test_support.h"

using namespace zenod;
using namespace zenod::testing;
namespace fs = std::filesystem;

namespace {

std::string fileText(const fs::path& path)
{
    const Bytes bytes = fileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

SafetyTable oneConflict(int i, int j)
{
    SafetyTable t = SafetyTable::empty();
    t.setConflict(i, j, true);
    return t;
}

// A companion text nested `depth` levels deep (the root object is level 1),
// the innermost level an empty list inside an unknown key.
std::string nested(std::size_t depth)
{
    std::string text = R"({"format": "zenod-safety", "version": 1, "x": )";
    text += std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
    return text;
}

// A companion with the two known keys and `keys` unknown ones.
std::string withKeys(std::size_t keys)
{
    std::string text = R"({"format": "zenod-safety", "version": 1)";
    for (std::size_t k = 0; k < keys; ++k)
        text += ", \"k" + std::to_string(k) + "\": 0";
    return text + "}";
}

}  // namespace

// FIPS 180-2's examples and the block boundaries of the padding.
TEST(Sha256, KnownDigests)
{
    const struct {
        std::string text;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",  // 56 bytes: the length needs a second block
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sha256Hex(textBytes(c.text)), c.digest) << c.text.size() << " bytes";
}

// Hostile companions are refused in one pass, with the limit named; files
// just within the limits read.
TEST(CompanionLimits, DepthAndKeysJustWithinAndPastTheLimits)
{
    const struct {
        const char* what;
        std::string text;
        SafetyFileStatus status;
        std::string problem;
    } cases[] = {
        {"64 levels", nested(MaxSafetyFileDepth), SafetyFileStatus::Ok, ""},
        {"65 levels", nested(MaxSafetyFileDepth + 1), SafetyFileStatus::Damaged, "вложенность глубже 64 уровней"},
        {"37 800 levels, cut short", std::string(37800, '['), SafetyFileStatus::Damaged, "вложенность глубже 64"},
        {"100 000 unknown keys", withKeys(MaxSafetyFileKeys), SafetyFileStatus::Ok, ""},
        {"100 001 unknown keys", withKeys(MaxSafetyFileKeys + 1), SafetyFileStatus::Damaged, "больше 100000 ключей"},
        {"300 000 keys", withKeys(300000), SafetyFileStatus::Damaged, "больше 100000 ключей"},
        {"past the limit and not JSON after it", withKeys(MaxSafetyFileKeys + 1) + ",", SafetyFileStatus::Damaged,
         "больше 100000 ключей"},
        {"a digest of another shape", R"({"format": "zenod-safety", "version": 1, "project_sha256": "ABC"})",
         SafetyFileStatus::Damaged, "\"project_sha256\" не сумма SHA-256"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SafetyParseResult result = parseSafetyFile(c.text);
        EXPECT_EQ(result.status, c.status) << result.problem;
        EXPECT_NE(result.problem.find(c.problem), std::string::npos) << result.problem;
    }
    // The unknown keys within the limit come back, each once.
    const SafetyParseResult many = parseSafetyFile(withKeys(MaxSafetyFileKeys));
    const std::string written = serializeSafetyFile(many.table);
    EXPECT_NE(written.find("\"k99999\": 0"), std::string::npos);
    EXPECT_EQ(written.find("\"k100000\""), std::string::npos);
    EXPECT_EQ(parseSafetyFile(written).table, many.table);
}

// The largest tables this program can hold (every pair of 63 directions in
// conflict, with an intergreen time and the geometry of every ordered pair,
// every field given) are written within the limits and read back whole.
TEST(ProjectSet, TheLargestTablesReadBackWithinTheLimits)
{
    SafetyTable table = SafetyTable::empty();
    IntergreenGeometry& geometry = table.geometry.emplace();
    geometry.scaleMetresPerPixel = 0.08;
    geometry.parameters["a"] = 3.5;
    for (int i = 0; i < DirectionCount; ++i) {
        table.minGreen[i] = 7;
        geometry.directions[i] = {RoadUser::Car, 50.0, PlanPoint{double(i), 2.0 * i}, 12.5};
        for (int j = 0; j < DirectionCount; ++j)
            if (i != j) {
                table.setConflict(i, j, true);
                table.setIntergreen(i, j, 5);
                geometry.pairs[{i, j}] = {18.5, 9.0, PathTurn::Wide, PlanPoint{1.0, 2.0}, 9, "уклон"};
            }
    }
    const SafetyParseResult read = parseSafetyFile(serializeSafetyFile(table, std::string(64, 'a')));
    ASSERT_EQ(read.status, SafetyFileStatus::Ok) << read.problem;
    EXPECT_EQ(read.table, table);
}

// Each companion records the project file it was written with; one that
// names another opens as OtherProject, without its tables. A companion of
// another tool, without the key, pairs with any project file.
TEST(ProjectSet, ACompanionPairsOnlyWithTheProjectFileItNames)
{
    ScratchDir dir;
    const fs::path project = dir / "x.ptm";
    Project first;
    first.safety = oneConflict(0, 1);
    ASSERT_EQ(writeProject(project, first), ProjectWriteStatus::Ok);
    const std::string digest = sha256Hex(fileBytes(project));
    EXPECT_NE(fileText(dir / "x.safety.json").find("\"project_sha256\": \"" + digest + "\""), std::string::npos);
    EXPECT_EQ(readProject(project).safetyStatus, SafetyFileStatus::Ok);

    const std::string ofFirst = fileText(dir / "x.safety.json");
    Project second = first;
    second.config.channelCount = 5;
    ASSERT_EQ(writeProject(project, Project{second.config, {}, {}, {}}), ProjectWriteStatus::Ok);
    putFile(dir / "x.safety.json", textBytes(ofFirst));  // the tables of the first version
    const ProjectReadResult mismatched = readProject(project);
    ASSERT_EQ(mismatched.status, ProjectReadStatus::Ok);
    EXPECT_EQ(mismatched.safetyStatus, SafetyFileStatus::OtherProject);
    EXPECT_FALSE(mismatched.project.safety) << "the tables of another version are not taken";
    EXPECT_NE(safetyReadFailureText(project, mismatched).find("сохранён вместе с другой версией файла проекта"),
              std::string::npos)
        << safetyReadFailureText(project, mismatched);

    putFile(dir / "x.safety.json", textBytes(R"({"format": "zenod-safety", "version": 1, "conflicts": [[1, 2]]})"));
    const ProjectReadResult foreign = readProject(project);
    EXPECT_EQ(foreign.safetyStatus, SafetyFileStatus::Ok) << foreign.safetyProblem;
    EXPECT_EQ(foreign.project.safety, oneConflict(0, 1));
}

// A save killed between its renames: each companion is in place, the
// project file is the old one. Opening names the mismatch; the next save
// removes what the killed one left and pairs the set again.
TEST(ProjectSet, ASaveKilledBetweenItsRenamesLeavesAStateThatIsNamed)
{
    ScratchDir dir;
    const fs::path project = dir / "x.ptm";
    // Every companion of the set is held, so that each is renamed.
    Project old;
    old.safety = oneConflict(0, 1);
    old.traffic = TrafficTable{};
    ASSERT_EQ(writeProject(project, old), ProjectWriteStatus::Ok);
    const Bytes oldBytes = fileBytes(project);

    Project next = old;
    next.config.channelCount = 7;
    next.safety = oneConflict(2, 3);
    next.traffic->programs[3].present = true;
    const std::size_t companions = projectCompanions().size();
    for (std::size_t stopAfter = 1; stopAfter <= companions; ++stopAfter) {
        SCOPED_TRACE(stopAfter);
        const pid_t child = ::fork();
        if (child == 0) {
            ProjectWriteOptions options;
            options.afterRename = [stopAfter](std::size_t renamed) {
                if (renamed == stopAfter)
                    ::_exit(0);  // as a kill would: nothing more runs
            };
            writeProject(project, next, options);
            ::_exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save did not stop between its renames";

        EXPECT_EQ(fileBytes(project), oldBytes) << "the project file is renamed last";
        const ProjectReadResult read = readProject(project);
        EXPECT_EQ(read.safetyStatus, SafetyFileStatus::OtherProject);
        EXPECT_FALSE(read.project.safety);
        // The traffic file is renamed second: before that it is the old one, which pairs.
        EXPECT_EQ(read.trafficStatus, stopAfter >= 2 ? TrafficFileStatus::OtherProject : TrafficFileStatus::Ok);
        EXPECT_EQ(read.project.traffic.has_value(), stopAfter < 2);
        const std::vector<std::string> left = dir.entries();
        EXPECT_EQ(std::count_if(left.begin(), left.end(), [](const std::string& n) { return n.ends_with(".tmp"); }),
                  std::ptrdiff_t(companions - stopAfter + 1))
            << "the killed save's files not yet renamed, the project file among them, under their temporary names";
    }

    // The next save: the new companion does not pair with the project file
    // there, so it is kept aside before it is replaced.
    std::vector<KeptCompanion> kept;
    ASSERT_EQ(writeProject(project, next, {}, &kept), ProjectWriteStatus::Ok);
    // (The second killed save had already kept aside the safety file the
    // first one left: ".bad"; this one keeps the second's: ".bad2".)
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"x.ptm", "x.safety.json", "x.safety.json.bad", "x.safety.json.bad2",
                                                        "x.traffic.json", "x.traffic.json.bad"}));
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_FALSE(kept[0].readable);
    EXPECT_FALSE(kept[1].readable);
    const ProjectReadResult paired = readProject(project);
    EXPECT_EQ(paired.safetyStatus, SafetyFileStatus::Ok);
    EXPECT_EQ(paired.project, next);
}

// A project without tables saved over another project's files: with
// ReplaceWithEmpty its companions are written empty and each replaced one
// kept aside with its permission bits; LeaveAlone keeps them as they are.
TEST(ProjectSet, SavedOverAnotherProjectsCompanionsKeepsThemAside)
{
    ScratchDir dir;
    const fs::path project = dir / "x.ptm";
    const fs::path companion = dir / "x.safety.json";
    const std::string others = R"({"format": "zenod-safety", "version": 1, "conflicts": [[1, 2]]})";
    putFile(companion, textBytes(others));
    fs::permissions(companion, fs::perms::owner_read | fs::perms::owner_write);

    ASSERT_EQ(writeProject(project, Project{}), ProjectWriteStatus::Ok);
    EXPECT_EQ(fileText(companion), others) << "LeaveAlone";

    ProjectWriteOptions options;
    options.withoutTables = CompanionsWithoutTables::ReplaceWithEmpty;
    std::vector<KeptCompanion> kept;
    ASSERT_EQ(writeProject(project, Project{}, options, &kept), ProjectWriteStatus::Ok);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].copy, dir / "x.safety.json.old");  // it reads: not ".bad"
    EXPECT_TRUE(kept[0].readable);
    EXPECT_EQ(keptCompanionText(kept[0]),
              "Прежний файл таблиц безопасности заменён пустым; его копия сохранена: " + kept[0].copy.string());
    EXPECT_EQ(fileText(kept[0].copy), others);
    EXPECT_EQ(fs::status(kept[0].copy).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    const ProjectReadResult read = readProject(project);
    EXPECT_EQ(read.safetyStatus, SafetyFileStatus::Ok);
    EXPECT_EQ(read.project.safety, SafetyTable::empty());
}

// A damaged companion's copy keeps the original's permission bits.
TEST(ProjectSet, TheCopyOfADamagedCompanionKeepsItsMode)
{
    ScratchDir dir;
    const fs::path project = dir / "x.ptm";
    const fs::path companion = dir / "x.safety.json";
    for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                                 fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read}) {
        fs::remove(dir / "x.safety.json.bad");
        putFile(companion, textBytes("not JSON"));
        fs::permissions(companion, mode);
        Project withTables;
        withTables.safety = SafetyTable::empty();
        fs::path kept;
        ASSERT_EQ(writeProject(project, withTables, &kept), ProjectWriteStatus::Ok);
        EXPECT_EQ(kept, dir / "x.safety.json.bad");
        EXPECT_EQ(fs::status(kept).permissions() & fs::perms::all, mode);
        EXPECT_EQ(fs::status(companion).permissions() & fs::perms::all, mode) << "the replaced file keeps its mode";
    }
}
