#include <gtest/gtest.h>

#include <string>

#include "project/project_file.h"
#include "project/project_texts.h"
#include "project_test_support.h"

using namespace zenod;
using namespace zenod::testing;
namespace fs = std::filesystem;

namespace {

// The sample shape of the file, with the keys of where each direction drives.
const std::string Sample = R"({"format": "zenod-traffic", "version": 1,
 "directions": [[1, {"lanes": 2, "saturation": 1800}], [2, {}]],
 "programs": [[4, {"flows": [[1, 600], [2, 300]], "lost_time": 2, "cycle": [25, 120], "saturation_aim": 0.9}]]})";

TrafficTable sampleTable()
{
    TrafficTable t;
    t.directionPresent[0] = t.directionPresent[1] = true;
    t.directions[0].lanes = 2;
    ProgramTraffic& p = t.programs[3];
    p.present = true;
    p.flowVehPerHour[0] = 600;
    p.flowVehPerHour[1] = 300;
    return t;
}

std::string fileText(const fs::path& path)
{
    const Bytes bytes = fileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

std::string withFormat(const std::string& rest)
{
    return R"({"format": "zenod-traffic", "version": 1)" + (rest.empty() ? "" : ", " + rest) + "}";
}

}  // namespace

TEST(TrafficFile, ReadsTheFixedShapeAndWritesItBack)
{
    const TrafficParseResult sample = parseTrafficFile(Sample);
    ASSERT_EQ(sample.status, TrafficFileStatus::Ok) << sample.problem;
    EXPECT_EQ(sample.table, sampleTable());
    EXPECT_EQ(sample.table.directions[0].saturationFlowVehPerHour(), 3600);
    EXPECT_EQ(serializeTrafficFile(sample.table),
              "{\n  \"format\": \"zenod-traffic\",\n  \"version\": 1,\n"
              "  \"approaches\": [\"Север\", \"Восток\", \"Юг\", \"Запад\"],\n"
              "  \"directions\": [\n"
              "    [1, {\"lanes\": 2, \"saturation\": 1800}],\n"
              "    [2, {\"lanes\": 1, \"saturation\": 1800}]\n  ],\n"
              "  \"programs\": [\n"
              "    [4, {\"flows\": [[1, 600], [2, 300]], \"lost_time\": 2, \"cycle\": [25, 120], "
              "\"saturation_aim\": 0.9}]\n  ]\n}\n");
    // Nothing given: the defaults, and an empty table writes empty lists.
    const TrafficParseResult bare = parseTrafficFile(withFormat(""));
    ASSERT_EQ(bare.status, TrafficFileStatus::Ok);
    EXPECT_EQ(bare.table, TrafficTable{});
    EXPECT_FALSE(bare.table.holdsAnything());
    EXPECT_NE(serializeTrafficFile(TrafficTable{}).find("\"directions\": [],\n  \"programs\": []\n}"),
              std::string::npos);
}

TEST(TrafficFile, WhereEachDirectionDrivesAndUnknownKeysAtEveryLevelComeBack)
{
    const std::string text = withFormat(
        R"("approaches": ["Север", "Юг", "Заводская"], "author": {"name": "Иванов", "n": [1, null]},
           "directions": [[3, {"approach": "Заводская", "movements": ["left", "uturn"], "detector": 7}],
                          [5, {"crossing": "Юг"}]],
           "programs": [[16, {"flows": [[3, 412.5]], "split": [[3, {"uturn": 0.1, "left": 0.9}]], "note": "утро"}]])");
    const TrafficParseResult read = parseTrafficFile(text);
    ASSERT_EQ(read.status, TrafficFileStatus::Ok) << read.problem;
    const TrafficTable& t = read.table;
    EXPECT_EQ(t.approaches, (std::vector<std::string>{"Север", "Юг", "Заводская"}));
    EXPECT_EQ(t.directions[2].approach, 2);
    EXPECT_EQ(t.directions[2].movements, (std::vector<Movement>{Movement::Left, Movement::UTurn}));
    EXPECT_EQ(t.directions[4].crossing, 1);
    EXPECT_EQ(t.programs[15].flowVehPerHour[2], 412.5);
    // The split's shares by movement (objects are read as maps: by the names' order).
    EXPECT_EQ(t.programs[15].split[2],
              (std::vector<std::pair<Movement, double>>{{Movement::Left, 0.9}, {Movement::UTurn, 0.1}}));

    const std::string written = serializeTrafficFile(t);
    for (const char* kept : {"\"detector\": 7}", "\"note\": \"утро\"}", ",\n  \"author\": {\"n\":[1,null],\"name\":\"Иванов\"}\n}",
                             "\"approach\": \"Заводская\", \"movements\": [\"left\", \"uturn\"]",
                             "\"crossing\": \"Юг\"", "\"split\": [[3, {\"left\": 0.9, \"uturn\": 0.1}]]"})
        EXPECT_NE(written.find(kept), std::string::npos) << kept << "\n" << written;
    const TrafficParseResult again = parseTrafficFile(written);
    ASSERT_EQ(again.status, TrafficFileStatus::Ok) << again.problem;
    EXPECT_EQ(again.table, t);
    EXPECT_EQ(serializeTrafficFile(again.table), written);
}

TEST(TrafficFile, DamagedAndUnknownFilesAreNamedNotRead)
{
    struct Case {
        std::string text;
        TrafficFileStatus status;
        const char* problem;
    };
    const std::string deep = withFormat("\"x\": " + std::string(70, '[') + std::string(70, ']'));
    const Case cases[] = {
        {"{\"format\": \"zenod-traffic\", \"version\": 1,", TrafficFileStatus::Damaged, "это не текст JSON."},
        {R"({"format": "zenod-safety", "version": 1})", TrafficFileStatus::Damaged, "нет \"format\": \"zenod-traffic\""},
        {R"({"format": "zenod-traffic"})", TrafficFileStatus::Damaged, "номера версии"},
        {R"({"format": "zenod-traffic", "version": 2})", TrafficFileStatus::UnknownVersion, "версия 2"},
        {deep, TrafficFileStatus::Damaged, "вложенность глубже 64 уровней"},
        {withFormat(R"("directions": {"1": {}})"), TrafficFileStatus::Damaged, "\"directions\" не список"},
        {withFormat(R"("directions": [[1, 2]])"), TrafficFileStatus::Damaged, "запись [1,2] не вида [номер, {…}]"},
        {withFormat(R"("directions": [[64, {}]])"), TrafficFileStatus::Damaged, "нумеруются от 1 до 63"},
        {withFormat(R"("directions": [[2, {}], [2, {}]])"), TrafficFileStatus::Damaged, "номер 2 назван дважды"},
        {withFormat(R"("directions": [[1, {"lanes": 0}]])"), TrafficFileStatus::Damaged,
         "направление 1: \"lanes\" 0 — допустимо от 1 до 8"},
        {withFormat(R"("directions": [[1, {"lanes": 1.5}]])"), TrafficFileStatus::Damaged, "\"lanes\" 1.5"},
        {withFormat(R"("directions": [[1, {"saturation": "много"}]])"), TrafficFileStatus::Damaged,
         "направление 1: \"saturation\" — не число"},
        {withFormat(R"("directions": [[1, {"approach": "Восток"}]])"), TrafficFileStatus::Ok, ""},
        {withFormat(R"("approaches": ["А"], "directions": [[1, {"approach": "Восток"}]])"), TrafficFileStatus::Damaged,
         "такого подхода нет"},
        {withFormat(R"("directions": [[1, {"approach": 2}]])"), TrafficFileStatus::Damaged, "такого подхода нет"},
        {withFormat(R"("approaches": ["А", "А"])"), TrafficFileStatus::Damaged, "разных непустых названий"},
        {withFormat(R"("approaches": [])"), TrafficFileStatus::Damaged, "от 1 до 8"},
        {withFormat(R"("approaches": ["1","2","3","4","5","6","7","8","9"])"), TrafficFileStatus::Damaged, "от 1 до 8"},
        {withFormat(R"("directions": [[1, {"movements": ["back"]}]])"), TrafficFileStatus::Damaged, "движения: left"},
        {withFormat(R"("directions": [[1, {"movements": ["left", "left"]}]])"), TrafficFileStatus::Damaged, "дважды"},
        {withFormat(R"("programs": [[3, {}]])"), TrafficFileStatus::Damaged, "программам от 4 до 16"},
        {withFormat(R"("programs": [[17, {}]])"), TrafficFileStatus::Damaged, "программам от 4 до 16"},
        {withFormat(R"("programs": [[4, {}], [4, {}]])"), TrafficFileStatus::Damaged, "номер 4 назван дважды"},
        {withFormat(R"("programs": [[4, {"flows": [[1, -5]]}]])"), TrafficFileStatus::Damaged,
         "программа 4: \"flows\" -5 — допустимо от 0 до 10000"},
        {withFormat(R"("programs": [[4, {"flows": [[1, 5], [1, 6]]}]])"), TrafficFileStatus::Damaged, "дважды"},
        {withFormat(R"("programs": [[4, {"flows": [[1]]}]])"), TrafficFileStatus::Damaged, "не из 2 чисел"},
        {withFormat(R"("programs": [[4, {"cycle": [90, 60]}]])"), TrafficFileStatus::Damaged, "наименьший не больше"},
        {withFormat(R"("programs": [[4, {"cycle": [0, 60]}]])"), TrafficFileStatus::Damaged, "от 1 до 600"},
        {withFormat(R"("programs": [[4, {"lost_time": 31}]])"), TrafficFileStatus::Damaged, "от 0 до 30"},
        {withFormat(R"("programs": [[4, {"saturation_aim": 1.2}]])"), TrafficFileStatus::Damaged, "\"saturation_aim\" 1.2"},
        {withFormat(R"("programs": [[4, {"split": [[1, {"left": 2}]]}]])"), TrafficFileStatus::Damaged, "\"split\" 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TrafficParseResult result = parseTrafficFile(c.text);
        EXPECT_EQ(result.status, c.status);
        EXPECT_NE(result.problem.find(c.problem), std::string::npos) << result.problem;
        if (c.status != TrafficFileStatus::Ok) {
            EXPECT_EQ(result.table, TrafficTable{});
        }
    }
}

TEST(TrafficFile, SavedAndOpenedWithTheProjectAndItsSafetyCompanion)
{
    ScratchDir dir;
    const fs::path project = dir / "cross.ptm";
    EXPECT_EQ(trafficFilePath(project), dir / "cross.traffic.json");

    ASSERT_EQ(writeProject(project, Project{}), ProjectWriteStatus::Ok);
    ProjectReadResult read = readProject(project);
    EXPECT_EQ(read.trafficStatus, TrafficFileStatus::Absent);
    EXPECT_FALSE(read.project.traffic);

    // Traffic alone, then with the safety tables: one set each time.
    Project full;
    full.traffic = sampleTable();
    ASSERT_EQ(writeProject(project, full), ProjectWriteStatus::Ok);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"cross.ptm", "cross.traffic.json"}));
    EXPECT_EQ(readProject(project).project, full);
    full.safety = SafetyTable::empty();
    full.safety->setConflict(0, 1, true);
    ASSERT_EQ(writeProject(project, full), ProjectWriteStatus::Ok);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"cross.ptm", "cross.safety.json", "cross.traffic.json"}));
    read = readProject(project);
    ASSERT_EQ(read.trafficStatus, TrafficFileStatus::Ok);
    EXPECT_EQ(read.project, full);

    // A project without traffic leaves someone's companion file alone.
    const std::string before = fileText(dir / "cross.traffic.json");
    ASSERT_EQ(writeProject(project, Project{}), ProjectWriteStatus::Ok);
    EXPECT_EQ(fileText(dir / "cross.traffic.json"), before);
}

TEST(TrafficFile, ADamagedCompanionOpensWithoutTrafficAndIsKeptBeforeItIsReplaced)
{
    ScratchDir dir;
    const fs::path project = dir / "cross.ptm";
    ASSERT_EQ(writeProject(project, Project{}), ProjectWriteStatus::Ok);
    const std::string damaged = withFormat(R"("programs": [[2, {}]])");
    putFile(dir / "cross.traffic.json", textBytes(damaged));

    const ProjectReadResult read = readProject(project);
    ASSERT_EQ(read.status, ProjectReadStatus::Ok);
    EXPECT_EQ(read.trafficStatus, TrafficFileStatus::Damaged);
    EXPECT_EQ(read.safetyStatus, SafetyFileStatus::Absent);
    EXPECT_FALSE(read.project.traffic);
    EXPECT_EQ(trafficReadFailureText(project, read),
              "Файл транспортных потоков " + (dir / "cross.traffic.json").string() +
                  " не прочитан: в списке \"programs\" запись [2,{}]: потоки задаются программам от 4 до 16.\n"
                  "Проект открыт без интенсивностей движения. Файл не будет заменён без сохранения его копии.");

    Project withTraffic;
    withTraffic.traffic = sampleTable();
    std::vector<KeptCompanion> kept;
    ASSERT_EQ(writeProject(project, withTraffic, {}, &kept), ProjectWriteStatus::Ok);
    ASSERT_EQ(kept.size(), 1u);  // the traffic file alone: there was no safety file
    EXPECT_EQ(kept[0].copy, dir / "cross.traffic.json.bad");
    EXPECT_EQ(kept[0].suffix, TrafficFileSuffix);
    EXPECT_EQ(keptCompanionText(kept[0]),
              "Прежний файл транспортных потоков не читался как таковой; его копия сохранена: " + kept[0].copy.string());
    EXPECT_EQ(fileText(kept[0].copy), damaged);
    EXPECT_EQ(readProject(project).project, withTraffic);

    kept.clear();  // a readable companion is replaced without a copy
    ASSERT_EQ(writeProject(project, withTraffic, {}, &kept), ProjectWriteStatus::Ok);
    EXPECT_TRUE(kept.empty());
}

TEST(TrafficFile, AFailedCompanionWriteLeavesEveryFileAsItWas)
{
    ScratchDir dir;
    const fs::path project = dir / "cross.ptm";
    Project before;
    before.safety = SafetyTable::empty();
    ASSERT_EQ(writeProject(project, before), ProjectWriteStatus::Ok);
    const Bytes projectBytes = fileBytes(project), safetyBytes = fileBytes(dir / "cross.safety.json");
    fs::create_directory(dir / "cross.traffic.json");  // a folder where the companion goes

    Project changed = before;
    changed.config.channelCount = 12;
    changed.safety->setConflict(0, 1, true);
    changed.traffic = sampleTable();
    EXPECT_NE(writeProject(project, changed), ProjectWriteStatus::Ok);
    EXPECT_EQ(fileBytes(project), projectBytes);
    EXPECT_EQ(fileBytes(dir / "cross.safety.json"), safetyBytes);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"cross.ptm", "cross.safety.json", "cross.traffic.json"}));

    // A companion that is a folder does not read: the project opens without it.
    const ProjectReadResult read = readProject(project);
    EXPECT_EQ(read.trafficStatus, TrafficFileStatus::CannotOpen);
    EXPECT_FALSE(read.project.traffic);
}
