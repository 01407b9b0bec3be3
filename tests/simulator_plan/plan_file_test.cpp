/*
 * Checks the plan file in both directions: plan objects become bytes, bytes become a path line and
 * records, and records become plan objects again. The format is a Windows-1251 path line ended by
 * CR LF, then 58-byte records without separators. Parsing reports damage beside what it could
 * read, and restoring then drops the records that do not fit the given kinds or the objects
 * restored before them. The last tests use a folder on disk to follow the picture named by the
 * path line: it is looked up in shem, written there from the bundled bytes, or handed over as
 * bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "files/file_io.h"
#include "simulator/plan_file.h"

namespace zenod {
namespace {

namespace fs = std::filesystem;

DirectionKinds crossroadsKinds()
{
    // The braces zero the table, so rows not filled below have kind 0. The cases further down rely
    // on this: direction 12 is index 11, past the nine rows copied here.
    DirectionKinds kinds{};
    const std::uint8_t first[] = {KindTransport, KindTransport, KindPedestrian, KindPedestrian, KindTramLeft,
                                  KindTramStraight, KindTramRight, KindSectionGreen, KindTvp1};
    std::copy(std::begin(first), std::end(first), kinds.begin());
    kinds[62] = KindPedestrian;  // direction 63
    return kinds;
}

Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// A plan of three heads, turned, scaled and moved, the cursor raised.
PlanObjects samplePlan()
{
    const DirectionKinds kinds = crossroadsKinds();
    PlanObjects plan;
    // Each mount takes two ids, the head's and then its label's: heads 1, 3, 5 and labels 2, 4, 6.
    // With the plan and the cursor that makes the 8 records the tests count on.
    plan.mountHead(kinds, 0, 10, 20);
    plan.mountHead(kinds, 4, 300, 40);
    plan.mountHead(kinds, 62, 200, 400);
    plan.rotateObject(1, -90);
    plan.scaleObject(3, 25);
    plan.growObject(4);
    plan.raiseObject(CursorObjectId);
    plan.setPlanPicturePath(pathFromUtf8("/home/engineer/планы/перекрёсток 1.png"));
    return plan;
}

TEST(PlanFile, RecordsAre58BytesLittleEndianAfterTheCp1251PathLine)
{
    PlanObjects plan;
    // The coordinates make the byte order and the sign visible: 0x0102 must come out as 02 01 00
    // 00, and -2 as FE FF FF FF.
    plan.mountHead(crossroadsKinds(), 0, 0x0102, -2);
    plan.rotateObject(1, -45);
    plan.setPlanPicturePath(pathFromUtf8("C:/Зенод/shem/x.png"));
    const Bytes bytes = planFileBytes(plan);
    // In Windows-1251 a Cyrillic letter is one byte, so the five letters of the folder name give
    // five bytes here, while the UTF-8 source holds ten.
    const Bytes line = bytesOf("C:/\xC7\xE5\xED\xEE\xE4/shem/x.png\r\n");
    ASSERT_EQ(bytes.size(), line.size() + 4 * PlanRecordSize);
    EXPECT_TRUE(std::equal(line.begin(), line.end(), bytes.begin()));
    // The plan and the cursor are the first two records, so the head is the third and its label
    // the fourth.
    const std::uint8_t* head = bytes.data() + line.size() + 2 * PlanRecordSize;
    // Worked out by hand: 50.0f is 0x42480000, stored as 00 00 48 42, and -45 is 0xFFFFFFD3,
    // stored as D3 FF FF FF. The closing 1 is the direction, counted from 1, while mountHead was
    // given index 0.
    const std::uint8_t expected[PlanRecordSize] = {
        1,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0,                  // id, parent, surface handle
        2,    1,    0,    0,    0xFE, 0xFF, 0xFF, 0xFF,                  // x, y
        0,    0,    0x48, 0x42, 0,    0,    0x48, 0x42,                  // 50.0f, 50.0f
        50,   0,    0,    0,    50,   0,    0,    0,                     // base size
        0xD3, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0,                     // -45, white
        255,  0,    0,    0,    0,                                       // intensity, highlighted
        0,    0,    0,    0,    0,    0,    0,    0,    1,               // picture handle, reserved, direction
    };
    EXPECT_EQ(0, std::memcmp(head, expected, PlanRecordSize));
}

TEST(PlanFile, ParsingAndWritingGiveBackTheSameBytes)
{
    const Bytes written = planFileBytes(samplePlan());
    const PlanFileReading reading = parsePlanFile(written);
    EXPECT_FALSE(reading.damage.pathLineUnended || reading.damage.recordCutShort);
    EXPECT_EQ(reading.contents.records.size(), 8u);
    EXPECT_EQ(serializePlanFile(reading.contents), written);
    // Handles and odd values survive too.
    PlanFileContents odd = reading.contents;
    // Values a plan would not normally hold. The comparison is made on bytes because comparing
    // floats would prove nothing here: -0.0f equals 0.0f, and a NaN is unequal even to itself.
    odd.records[3].surfaceHandle = 0xDEADBEEF;
    odd.records[3].pictureHandle = 0x01020304;
    odd.records[3].width = -0.0f;
    odd.records[4].height = std::numeric_limits<float>::quiet_NaN();
    const Bytes oddBytes = serializePlanFile(odd);
    EXPECT_EQ(serializePlanFile(parsePlanFile(oddBytes).contents), oddBytes);
}

TEST(PlanFile, RestoringGivesBackHeadsAndLabelsAtTheirPlaces)
{
    const PlanObjects original = samplePlan();
    PlanObjects restored;
    const PlanRestore result = restorePlan(restored, planFileBytes(original), crossroadsKinds(), "/opt/zenod");
    EXPECT_EQ(result.headsRestored, 3);
    EXPECT_EQ(result.labelsRestored, 3);
    // Only the file name survives from the saved path; the folder is the one given to restorePlan,
    // with shem added.
    EXPECT_EQ(result.picturePath, pathFromUtf8("/opt/zenod/shem/перекрёсток 1.png"));
    EXPECT_EQ(restored.planPicturePath(), result.picturePath);
    // samplePlan raised its cursor to the end of the list. Raising it here too puts both lists in
    // the same order, which the comparison index by index needs.
    restored.raiseObject(CursorObjectId);
    ASSERT_EQ(restored.objects().size(), original.objects().size());
    for (std::size_t k = 0; k < original.objects().size(); ++k) {
        const PlanObject& a = original.objects()[k];
        const PlanObject& b = restored.objects()[k];
        EXPECT_EQ(std::tuple(a.id, a.parent, a.x, a.y, a.angle, a.direction, a.text, a.picture),
                  std::tuple(b.id, b.parent, b.x, b.y, b.angle, b.direction, b.text, b.picture));
        EXPECT_EQ(std::pair(a.width, a.height), std::pair(b.width, b.height));
    }
    // The record has no field for text, so the label must be made anew from the direction of its
    // head and the kinds table.
    EXPECT_EQ(restored.find(6)->text, "63П");
}

// Direction 0 marks a label, which names its head in parent; a head has parent 0 and its direction
// counted from 1.
PlanFileRecord record(std::int32_t id, std::int32_t parent, std::uint8_t direction)
{
    PlanFileRecord r;
    r.id = id;
    r.parent = parent;
    r.direction = direction;
    // Not zero on purpose: the check at the end of the cases below would otherwise not notice if a
    // record with the plan's id moved the plan.
    r.x = 7;
    r.width = r.height = 50;
    return r;
}

TEST(PlanFile, RecordsThatCannotBeShownAreDroppedWithTheirLabels)
{
    struct Case {
        const char* what;
        std::vector<PlanFileRecord> records;
        std::vector<std::int32_t> kept;
    };
    // Records are taken in file order, and a label needs a head already restored. With label 2
    // before head 1 only the head stays, and when an id comes twice the first object keeps it.
    // Direction 7 is a later row of the TramGroup, which has no head of its own.
    const Case cases[] = {
        {"a head of a kind that cannot be mounted", {record(1, 0, 7), record(2, 1, 0)}, {}},
        {"a head of a direction now of kind 0", {record(1, 0, 12), record(2, 1, 0)}, {}},
        {"a direction byte above 63", {record(1, 0, 64), record(2, 1, 0), record(3, 0, 255)}, {}},
        {"a label before its head", {record(2, 1, 0), record(1, 0, 1)}, {1}},
        {"a label of a label", {record(1, 0, 1), record(2, 1, 0), record(3, 2, 0)}, {1, 2}},
        {"a label of the plan", {record(2, PlanObjectId, 0)}, {}},
        {"the plan and the cursor", {record(PlanObjectId, 0, 0), record(CursorObjectId, 0, 0)}, {}},
        {"a head with id 0", {record(0, 0, 1), record(1, 0, 0)}, {}},
        {"ids of the plan's range", {record(CursorObjectId, 0, 1), record(PlanObjectId, 0, 1)}, {}},
        {"a negative id", {record(-4, 0, 1)}, {}},
        {"a second object of one id", {record(1, 0, 1), record(1, 0, 2), record(2, 1, 0), record(2, 1, 0)}, {1, 2}},
    };
    for (const Case& c : cases) {
        PlanObjects plan;
        restorePlan(plan, PlanFileContents{"", c.records}, crossroadsKinds(), "/p");
        std::vector<std::int32_t> kept;
        for (const PlanObject& o : plan.objects())
            if (o.id != PlanObjectId && o.id != CursorObjectId)
                kept.push_back(o.id);
        EXPECT_EQ(kept, c.kept) << c.what;
        EXPECT_EQ(plan.find(PlanObjectId)->x, 0) << c.what;
    }
}

TEST(PlanFile, DamagedFilesKeepWhatCanBeRead)
{
    const Bytes whole = planFileBytes(samplePlan());
    // The records are counted back from the end, since the path line has no fixed length.
    const std::size_t lineLength = whole.size() - 8 * PlanRecordSize;  // path and CR LF
    const Bytes records(whole.begin() + static_cast<std::ptrdiff_t>(lineLength), whole.end());
    const std::string pathLine(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(lineLength - 2));
    const auto join = [](std::string_view line, std::string_view end, ByteView tail) {
        Bytes out(line.begin(), line.end());
        out.insert(out.end(), end.begin(), end.end());
        out.insert(out.end(), tail.begin(), tail.end());
        return out;
    };
    struct Case {
        const char* what;
        Bytes bytes;
        std::string line;
        std::size_t records;
        PlanFileDamage damage;
    };
    // The damage flags are {path line unended, record cut short}. Taking one byte off the end
    // costs the whole last record, leaving 7; 30 bytes of the first record are less than 58, so
    // none is left. A missing or wrong line end must not cost a record: the path is still
    // separated and all 8 are read.
    const Case cases[] = {
        {"whole", whole, pathLine, 8, {}},
        {"empty", {}, "", 0, {true, false}},
        {"only the line", join(pathLine, "\r\n", {}), pathLine, 0, {}},
        {"the last record cut short", Bytes(whole.begin(), whole.end() - 1), pathLine, 7, {false, true}},
        {"cut inside the first record", Bytes(whole.begin(), whole.begin() + lineLength + 30), pathLine, 0,
         {false, true}},
        {"cut inside the path line", Bytes(whole.begin(), whole.begin() + 5), pathLine.substr(0, 5), 0,
         {true, false}},
        {"a path line without CR LF", join(pathLine, "", records), pathLine, 8, {true, false}},
        {"a path line ended by LF", join(pathLine, "\n", records), pathLine, 8, {true, false}},
        {"no path line at all", records, "", 8, {true, false}},
    };
    for (const Case& c : cases) {
        const PlanFileReading reading = parsePlanFile(c.bytes);
        EXPECT_EQ(reading.contents.pathLine, c.line) << c.what;
        EXPECT_EQ(reading.contents.records.size(), c.records) << c.what;
        EXPECT_EQ(reading.damage.pathLineUnended, c.damage.pathLineUnended) << c.what;
        EXPECT_EQ(reading.damage.recordCutShort, c.damage.recordCutShort) << c.what;
        // front() needs a record to be there. The plan's id in it shows that the records were
        // split off at the right byte, which a count of 8 alone does not.
        if (c.records > 0) {
            EXPECT_EQ(reading.contents.records.front().id, PlanObjectId) << c.what;
        }
    }
}

TEST(PlanFile, ThePictureIsLookedUpByItsFileNameInShem)
{
    // Both kinds of slash separate folders on whichever system the test runs, so the last one of
    // either kind decides. A line ending in a slash names no file.
    const std::pair<std::string_view, std::string> cases[] = {
        {"C:\\Program Files\\Zenod\\shem\\plan.png", "plan.png"},
        {"/home/u/plans/x.png", "x.png"},
        {"D:\\a/b\\c.bmp", "c.bmp"},
        {"plain.png", "plain.png"},
        {"C:\\folder\\", ""},
        {"", ""},
    };
    for (const auto& [line, name] : cases)
        EXPECT_EQ(planPictureFileName(line), name) << line;

    PlanObjects plan;
    EXPECT_EQ(restorePlan(plan, bytesOf("C:\\old\\x.png\r\n"), crossroadsKinds(), "/pd").picturePath,
              fs::path("/pd/shem/x.png"));
    PlanObjects none;
    // Without a file name the path stays empty instead of naming the shem folder itself.
    EXPECT_TRUE(restorePlan(none, bytesOf("\r\n"), crossroadsKinds(), "/pd").picturePath.empty());
}

TEST(PlanFile, Windows1251TextConvertsBothWays)
{
    const std::string cp1251 = "\xCF\xEB\xE0\xED \xB8\xA8 \xB9";  // План ёЁ №
    EXPECT_EQ(utf8FromWindows1251(cp1251), "План ёЁ №");
    EXPECT_EQ(windows1251FromUtf8("План ёЁ №"), cp1251);
    // The three UTF-8 bytes of the euro sign become the one byte 0x88.
    EXPECT_EQ(windows1251FromUtf8("a\xE2\x82\xACz"), "a\x88z");  // the euro sign
    // One question mark stands for a character without a place in Windows-1251, not for each of
    // its bytes: two characters of three bytes each and one invalid byte give three marks.
    EXPECT_EQ(windows1251FromUtf8("日本\xFF"), "???");
}

class PlanPictureFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder carries the name of the running test, so tests of this fixture running at the
        // same time do not share files. It is removed first because a run that was broken off may
        // have left it behind.
        dir = fs::temp_directory_path() /
              ("zenod_plan_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    static void write(const fs::path& path, std::string_view text)
    {
        fs::create_directories(path.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the text is in the
        // file before the next call looks for it.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir;
    // Must stay above bundled: members are initialized in the order they are declared, and bundled
    // is made from these bytes.
    const Bytes bundledBytes = bytesOf("bundled picture");
    const BundledPlanPicture bundled[1] = {{"crossroads_plan.png", bundledBytes}};
};

TEST_F(PlanPictureFolder, APictureInShemIsTakenAsItIs)
{
    write(dir / "shem" / "crossroads_plan.png", "the user's own");
    const PlanPictureLocation found = findPlanPicture(dir, "crossroads_plan.png", bundled);
    EXPECT_EQ(found.path, dir / "shem" / "crossroads_plan.png");
    EXPECT_EQ(read(found.path), "the user's own");
}

TEST_F(PlanPictureFolder, AMissingOrEmptyBundledPictureIsPutIntoShem)
{
    // An empty file counts as missing. The first pass has no shem folder at all, the second an
    // empty picture in it; removing shem after each pass keeps the first result out of the second.
    for (const bool empty : {false, true}) {
        if (empty)
            write(dir / "shem" / "crossroads_plan.png", "");
        const PlanPictureLocation found = findPlanPicture(dir, "crossroads_plan.png", bundled);
        EXPECT_EQ(found.path, dir / "shem" / "crossroads_plan.png");
        EXPECT_EQ(read(found.path), "bundled picture");
        fs::remove_all(dir / "shem");
    }
}

TEST_F(PlanPictureFolder, AnUnknownMissingPictureIsNotFound)
{
    EXPECT_FALSE(findPlanPicture(dir, "other.png", bundled).found());
    EXPECT_FALSE(findPlanPicture(dir, "", bundled).found());
    EXPECT_FALSE(fs::exists(dir / "shem" / "other.png"));
}

TEST_F(PlanPictureFolder, WhenShemCannotTakeThePictureItsBytesAreGiven)
{
    // A plain file with the folder's name keeps shem from being created, so the picture cannot be
    // written. The result then has no path and carries the bytes instead.
    write(dir / "shem", "a file where the folder should be");
    const PlanPictureLocation found = findPlanPicture(dir, "crossroads_plan.png", bundled);
    EXPECT_TRUE(found.path.empty());
    EXPECT_EQ(Bytes(found.bundled.begin(), found.bundled.end()), bundledBytes);
}

TEST_F(PlanPictureFolder, InstallingLeavesPicturesPresentAlone)
{
    // The result counts the pictures written: 1 into the new folder, then 0 because the name is
    // taken, even though the content now differs.
    EXPECT_EQ(installBundledPlanPictures(dir, bundled), 1);
    write(dir / "shem" / "crossroads_plan.png", "edited");
    EXPECT_EQ(installBundledPlanPictures(dir, bundled), 0);
    EXPECT_EQ(read(dir / "shem" / "crossroads_plan.png"), "edited");
}

}  // namespace
}  // namespace zenod
