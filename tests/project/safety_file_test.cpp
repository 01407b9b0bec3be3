#include <gtest/gtest.h>

#include <map>
#include <string>

#include "files/sha256.h"
#include "project/project_file.h"
#include "project/project_texts.h"
#include "project_test_support.h"

using namespace zenod;
using namespace zenod::testing;
namespace fs = std::filesystem;

namespace {

const std::string IssueSample = R"({"format": "zenod-safety", "version": 1,
 "conflicts": [[1, 3], [2, 4]],
 "intergreen": [[1, 3, 5], [3, 1, 4]],
 "min_green": [[1, 7]]})";

SafetyTable sampleTable()
{
    SafetyTable t = SafetyTable::empty();
    t.setConflict(0, 2, true);
    t.setConflict(1, 3, true);
    t.setIntergreen(0, 2, 5);
    t.setIntergreen(2, 0, 4);
    t.minGreen[0] = 7;
    return t;
}

std::string fileText(const fs::path& path)
{
    const Bytes bytes = fileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST(SafetyFile, ReadsTheFixedShapeAndWritesItBackWithUnknownKeys)
{
    const SafetyParseResult sample = parseSafetyFile(IssueSample);
    ASSERT_EQ(sample.status, SafetyFileStatus::Ok) << sample.problem;
    EXPECT_EQ(sample.table, sampleTable());
    EXPECT_EQ(serializeSafetyFile(sample.table),
              "{\n  \"format\": \"zenod-safety\",\n  \"version\": 1,\n  \"conflicts\": [[1, 3], [2, 4]],\n"
              "  \"intergreen\": [[1, 3, 5], [3, 1, 4]],\n  \"min_green\": [[1, 7]]\n}\n");

    const SafetyParseResult other = parseSafetyFile(
        R"({"author": "Иванов", "format": "zenod-safety", "version": 1, "conflicts": [[4, 2]], "x": {"y": [1, null]}})");
    ASSERT_EQ(other.status, SafetyFileStatus::Ok) << other.problem;
    EXPECT_TRUE(other.table.conflicts(1, 3));
    const std::string written = serializeSafetyFile(other.table);
    EXPECT_NE(written.find("\"author\": \"Иванов\",\n  \"x\": {\"y\":[1,null]}\n}"), std::string::npos) << written;
    const SafetyParseResult again = parseSafetyFile(written);
    ASSERT_EQ(again.status, SafetyFileStatus::Ok);
    EXPECT_EQ(again.table, other.table);
    EXPECT_EQ(parseSafetyFile(R"({"format": "zenod-safety", "version": 1})").table, SafetyTable::empty());
}

// The geometry as its shape is fixed for other tools.
const std::string GeometrySample = R"({"format": "zenod-safety", "version": 1,
 "conflicts": [[1, 3], [1, 5]],
 "geometry": {
   "method": "clearing_entering",
   "scale": 0.08,
   "directions": [[1, {"user": "car", "speed": 50, "stop_line": [212, 340]}],
                  [5, {"user": "pedestrian", "speed": 1.3, "crossing": 14.0}]],
   "pairs": [[1, 3, {"clearing": 18.5, "entering": 9.0, "turn": "straight", "point": [250, 260]}],
             [3, 1, {"clearing": 12.0, "entering": 15.5, "turn": "wide", "own": 6, "reason": "уклон"}]],
   "parameters": {"v_e_tram": 5},
   "drawn_by": "another tool"
 }})";

TEST(SafetyFile, GeometryRoundTrip)
{
    const SafetyParseResult sample = parseSafetyFile(GeometrySample);
    ASSERT_EQ(sample.status, SafetyFileStatus::Ok) << sample.problem;
    ASSERT_TRUE(sample.table.geometry);
    const IntergreenGeometry& g = *sample.table.geometry;
    EXPECT_EQ(g.method, IntergreenMethod::ClearingEntering);
    EXPECT_EQ(g.scaleMetresPerPixel, 0.08);
    EXPECT_EQ(g.directions.at(0), (DirectionGeometry{RoadUser::Car, 50.0, PlanPoint{212, 340}, std::nullopt}));
    EXPECT_EQ(g.directions.at(4), (DirectionGeometry{RoadUser::Pedestrian, 1.3, std::nullopt, 14.0}));
    EXPECT_EQ(g.pairs.at({0, 2}), (PairGeometry{18.5, 9.0, PathTurn::Straight, PlanPoint{250, 260}, std::nullopt, ""}));
    EXPECT_EQ(g.pairs.at({2, 0}), (PairGeometry{12.0, 15.5, PathTurn::Wide, std::nullopt, 6, "уклон"}));
    EXPECT_EQ(g.parameters, (std::map<std::string, double>{{"v_e_tram", 5.0}}));

    const std::string written = serializeSafetyFile(sample.table);
    EXPECT_NE(written.find("  \"geometry\": {\n    \"method\": \"clearing_entering\",\n    \"scale\": 0.08,\n"
                           "    \"directions\": [[1,{\"user\":\"car\",\"speed\":50.0,\"stop_line\":[212.0,340.0]}],\n"
                           "                   [5,"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("\"drawn_by\": \"another tool\""), std::string::npos) << written;
    const SafetyParseResult again = parseSafetyFile(written);
    ASSERT_EQ(again.status, SafetyFileStatus::Ok) << again.problem << written;
    EXPECT_EQ(again.table, sample.table);
    EXPECT_EQ(serializeSafetyFile(again.table), written);

    // The other method and an empty geometry; a file without it writes none.
    SafetyTable braking = SafetyTable::empty();
    braking.geometry.emplace().method = IntergreenMethod::BrakingClearing;
    EXPECT_EQ(parseSafetyFile(serializeSafetyFile(braking)).table, braking);
    EXPECT_EQ(serializeSafetyFile(sampleTable()).find("geometry"), std::string::npos);
    // A pair whose conflict has gone is not written.
    SafetyTable dropped = sample.table;
    dropped.conflict[0][2] = dropped.conflict[2][0] = 0;
    const SafetyParseResult droppedRead = parseSafetyFile(serializeSafetyFile(dropped));
    ASSERT_EQ(droppedRead.status, SafetyFileStatus::Ok) << droppedRead.problem;
    EXPECT_TRUE(droppedRead.table.geometry->pairs.empty());
}

TEST(SafetyFile, DamagedGeometryIsNamed)
{
    const std::string head = R"({"format": "zenod-safety", "version": 1, "conflicts": [[1, 2]], "geometry": )";
    const std::pair<const char*, const char*> cases[] = {
        {"[]", "\"geometry\" не объект"},
        {R"({"method": "webster"})", "у \"method\" значение \"webster\" не известно"},
        {R"({"scale": 0})", "у \"scale\" значение 0 не допустимо"},
        {R"({"scale": "1"})", "у \"scale\""},
        {R"({"directions": [[1, {"user": "horse"}]]})", "\"horse\" не известно"},
        {R"({"directions": [[1, {"speed": -5}]]})", "у \"speed\""},
        {R"({"directions": [[64, {}]]})", "от 1 до 63"},
        {R"({"directions": [[1, {}], [1, {}]]})", "повторяется"},
        {R"({"directions": [[1, {"stop_line": [1]}]]})", "у \"stop_line\""},
        {R"({"pairs": [[1, 3, {"clearing": 1, "entering": 1}]]})", "направления 1 и 3 не конфликтуют"},
        {R"({"pairs": [[1, 2, {"clearing": 1}]]})", "не по форме"},
        {R"({"pairs": [[1, 2, {"clearing": 1, "entering": 1, "turn": "left"}]]})", "\"left\" не известно"},
        {R"({"pairs": [[1, 2, {"clearing": 1, "entering": 1, "own": 2.5}]]})", "у \"own\""},
        {R"({"pairs": [[1, 2, {"clearing": 1, "entering": 1}], [1, 2, {"clearing": 2, "entering": 1}]]})", "повторяется"},
        {R"({"parameters": {"a": "three"}})", "у \"a\""},
        {R"({"parameters": []})", "\"parameters\" не объект"},
    };
    for (const auto& [geometry, problem] : cases) {
        SCOPED_TRACE(geometry);
        const SafetyParseResult result = parseSafetyFile(head + geometry + "}");
        EXPECT_EQ(result.status, SafetyFileStatus::Damaged);
        EXPECT_NE(result.problem.find(problem), std::string::npos) << result.problem;
    }
}

TEST(SafetyFile, DamagedAndUnknownFilesAreNamedNotRead)
{
    struct Case {
        const char* text;
        SafetyFileStatus status;
        const char* problem;
    };
    const Case cases[] = {
        {"{\"format\": \"zenod-safety\", \"version\": 1,", SafetyFileStatus::Damaged, "это не текст JSON."},
        {"[1, 2]", SafetyFileStatus::Damaged, "в нём нет \"format\": \"zenod-safety\"."},
        {R"({"format": "other", "version": 1})", SafetyFileStatus::Damaged, "в нём нет \"format\""},
        {R"({"format": "zenod-safety"})", SafetyFileStatus::Damaged, "номера версии"},
        {R"({"format": "zenod-safety", "version": 2})", SafetyFileStatus::UnknownVersion, "версия 2 этой программе не известна."},
        {R"({"format": "zenod-safety", "version": 1, "conflicts": [[1, 64]]})", SafetyFileStatus::Damaged,
         "направления нумеруются от 1 до 63"},
        {R"({"format": "zenod-safety", "version": 1, "conflicts": [[2, 2]]})", SafetyFileStatus::Damaged, "само с собой"},
        {R"({"format": "zenod-safety", "version": 1, "conflicts": [[1, "3"]]})", SafetyFileStatus::Damaged, "не из целых чисел"},
        {R"({"format": "zenod-safety", "version": 1, "conflicts": {"1": 3}})", SafetyFileStatus::Damaged, "не список"},
        {R"({"format": "zenod-safety", "version": 1, "intergreen": [[1, 2, 3]]})", SafetyFileStatus::Damaged,
         "направления 1 и 2 не конфликтуют"},
        {R"({"format": "zenod-safety", "version": 1, "conflicts": [[1, 2]], "intergreen": [[1, 2, 256]]})",
         SafetyFileStatus::Damaged, "время от 0 до 255 с"},
        {R"({"format": "zenod-safety", "version": 1, "conflicts": [[1, 2]], "intergreen": [[1, 2, 3], [1, 2, 4]]})",
         SafetyFileStatus::Damaged, "два разных времени от 1 к 2"},
        {R"({"format": "zenod-safety", "version": 1, "min_green": [[1, 7, 1]]})", SafetyFileStatus::Damaged, "не из 2 чисел"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SafetyParseResult result = parseSafetyFile(c.text);
        EXPECT_EQ(result.status, c.status);
        EXPECT_NE(result.problem.find(c.problem), std::string::npos) << result.problem;
        EXPECT_EQ(result.table, SafetyTable::empty());
    }
}

TEST(SafetyFile, SavedAndOpenedWithTheProject)
{
    ScratchDir dir;
    const fs::path project = dir / "cross.ptm";
    EXPECT_EQ(safetyFilePath(project), dir / "cross.safety.json");

    // Without tables: the project file alone, as always.
    ASSERT_EQ(writeProject(project, Project{}), ProjectWriteStatus::Ok);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"cross.ptm"});
    ProjectReadResult read = readProject(project);
    EXPECT_EQ(read.safetyStatus, SafetyFileStatus::Absent);
    EXPECT_FALSE(read.project.safety);

    Project withTables;
    withTables.safety = sampleTable();
    ASSERT_EQ(writeProject(project, withTables), ProjectWriteStatus::Ok);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"cross.ptm", "cross.safety.json"}));
    read = readProject(project);
    ASSERT_EQ(read.safetyStatus, SafetyFileStatus::Ok);
    EXPECT_EQ(read.project, withTables);

    // A project without tables leaves someone's companion file alone.
    const std::string companion = fileText(dir / "cross.safety.json");
    ASSERT_EQ(writeProject(project, Project{}), ProjectWriteStatus::Ok);
    EXPECT_EQ(fileText(dir / "cross.safety.json"), companion);
    EXPECT_EQ(companion, serializeSafetyFile(sampleTable(), sha256Hex(fileBytes(project))));
}

TEST(SafetyFile, ADamagedCompanionOpensWithoutTablesAndIsKeptBeforeItIsReplaced)
{
    ScratchDir dir;
    const fs::path project = dir / "cross.ptm";
    ASSERT_EQ(writeProject(project, Project{}), ProjectWriteStatus::Ok);
    putFile(dir / "cross.safety.json", textBytes("{\"format\": \"zenod-safety\", \"version\": 7}"));

    const ProjectReadResult read = readProject(project);
    ASSERT_EQ(read.status, ProjectReadStatus::Ok);
    EXPECT_EQ(read.safetyStatus, SafetyFileStatus::UnknownVersion);
    EXPECT_FALSE(read.project.safety);
    EXPECT_EQ(safetyReadFailureText(project, read),
              "Файл таблиц безопасности " + (dir / "cross.safety.json").string() +
                  " не прочитан: версия 7 этой программе не известна.\nПока файл не исправлен или не отброшен явно, "
                  "проект не проходит проверку, а компиляция и запись в ДК отказываются.");
    ASSERT_TRUE(read.project.unreadSafety);
    EXPECT_EQ(read.project.unreadSafety->path, (dir / "cross.safety.json").string());
    EXPECT_EQ(read.project.unreadSafety->reason, "версия 7 этой программе не известна.");

    putFile(dir / "cross.safety.json.bad", textBytes("an older copy"));
    Project withTables;
    withTables.safety = sampleTable();
    fs::path kept;
    ASSERT_EQ(writeProject(project, withTables, &kept), ProjectWriteStatus::Ok);
    EXPECT_EQ(kept, dir / "cross.safety.json.bad2");
    EXPECT_EQ(fileText(kept), "{\"format\": \"zenod-safety\", \"version\": 7}");
    EXPECT_EQ(fileText(dir / "cross.safety.json.bad"), "an older copy");
    EXPECT_EQ(readProject(project).project, withTables);

    kept.clear();  // a readable companion is replaced without a copy
    ASSERT_EQ(writeProject(project, withTables, &kept), ProjectWriteStatus::Ok);
    EXPECT_TRUE(kept.empty());
}

TEST(SafetyFile, AFailedCompanionWriteLeavesBothFilesAsTheyWere)
{
    ScratchDir dir;
    const fs::path project = dir / "cross.ptm";
    ASSERT_EQ(writeProject(project, Project{}), ProjectWriteStatus::Ok);
    const Bytes before = fileBytes(project);
    fs::create_directory(dir / "cross.safety.json");  // a folder where the companion goes

    Project withTables;
    withTables.config.channelCount = 12;
    withTables.safety = sampleTable();
    EXPECT_NE(writeProject(project, withTables), ProjectWriteStatus::Ok);
    EXPECT_EQ(fileBytes(project), before);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"cross.ptm", "cross.safety.json"}));
}
