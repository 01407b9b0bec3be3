// The journal's order, rows and text file, as pure functions.

#include <gtest/gtest.h>

#include <string>

#include "link/journal.h"
#include "support/utf16.h"

namespace zenod {
namespace {

using testing::utf16Bytes;

using Record = std::array<std::uint8_t, JournalRecordSize>;

// Record numbers start at 1, so record n begins at byte (n - 1) * JournalRecordSize, and a number
// of 0 would write in front of the area. Slots not named stay zero; their code byte is 0, which
// journalRow does not list, so a sparse area yields rows for the named records alone.
JournalArea areaWith(std::initializer_list<std::pair<int, Record>> records)
{
    JournalArea area{};
    for (const auto& [number, record] : records)
        std::copy(record.begin(), record.end(), area.begin() + (number - 1) * JournalRecordSize);
    return area;
}

struct OrderCase {
    int newest;
    std::vector<int> first;  // the first record numbers listed
    int last;
};

class JournalOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(JournalOrder, ListsEveryRecordOnceNewestFirst)
{
    const OrderCase& c = GetParam();
    const std::vector<int> order = journalOrder(c.newest);
    // The size is asserted first because the prefix comparison and the loop below read the list
    // without bounds checks.
    ASSERT_EQ(order.size(), 200u);
    EXPECT_TRUE(std::equal(c.first.begin(), c.first.end(), order.begin()));
    EXPECT_EQ(order.back(), c.last);
    // Sorting a copy and comparing it with 1 to 200 shows that no record is missing or doubled,
    // while the prefix and last element above check the direction.
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int r = 1; r <= 200; ++r)
        ASSERT_EQ(sorted[r - 1], r);
}

// With 3 as the newest the list runs 3, 2, 1, wraps to 200 and ends at 4, the slot after the
// newest and so the oldest. The values 0, 201 and 255 name no record and fall back to plain 200
// down to 1.
INSTANTIATE_TEST_SUITE_P(Newest, JournalOrder,
                         ::testing::Values(OrderCase{3, {3, 2, 1, 200, 199}, 4}, OrderCase{200, {200, 199, 198}, 1},
                                         OrderCase{0, {200, 199}, 1}, OrderCase{1, {1, 200, 199}, 2},
                                         OrderCase{201, {200, 199}, 1}, OrderCase{255, {200, 199}, 1}));

struct RowCase {
    std::string name;
    // Bytes in order: second, minute, hour, day, month, year less 2000, event code, then two
    // values. {3, 30, 14, 4, 6, 24, 6, 12, 4} reads as 04.06.2024 14:30:03, code 6, values 12 and
    // 4.
    Record record;
    JournalRow row;
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class JournalRowText : public ::testing::TestWithParam<RowCase> {};

TEST_P(JournalRowText, FollowsTheEventTable)
{
    const RowCase& c = GetParam();
    const std::optional<JournalRow> row = journalRow(c.record);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(*row, c.row);
}

// The code decides which columns are filled. Codes 2 and 4 replace the date with question marks
// even if the date bytes are valid, code 5 prints a fixed caption and the first value, and codes
// 6, 7, 11 and 19 print both values.
INSTANTIATE_TEST_SUITE_P(
    Events, JournalRowText,
    ::testing::Values(
        RowCase{"ExternalMemory", {1, 2, 3, 4, 5, 24, 1, 7, 8},
                {"04.05.2024  03:02:01", "", "", "ППЗУ внешняя  выдает ошибочные данные"}},
        RowCase{"ClockSilent", {1, 2, 3, 4, 5, 24, 2, 7, 8}, {"??.??.????  ??:??:??", "", "", "Часы не отвечают"}},
        RowCase{"ClockLost", {0, 0, 0, 0, 0, 0, 4, 7, 8}, {"??.??.????  ??:??:??", "", "", "В часах сбилось время"}},
        RowCase{"ProcessorMemory", {59, 59, 23, 31, 12, 99, 3, 0, 0},
                {"31.12.2099  23:59:59", "", "", "ППЗУ процессора  выдает ошибочные данные"}},
        RowCase{"Board", {0, 0, 8, 3, 6, 24, 5, 2, 9},
                {"03.06.2024  08:00:00", "Плата №", "2", "Плата силовых ключей не отвечает"}},
        RowCase{"NoLoad", {3, 30, 14, 4, 6, 24, 6, 12, 4}, {"04.06.2024  14:30:03", "12", "4", "Нет нагрузки"}},
        RowCase{"Conflict", {41, 17, 11, 3, 6, 24, 7, 255, 63}, {"03.06.2024  11:17:41", "255", "63", "Конфликт"}},
        RowCase{"Restored", {7, 0, 8, 5, 6, 24, 8, 1, 1},
                {"05.06.2024  08:00:07", "", "", "Работа ДК восстановлена после критической ошибки (сбой)"}},
        RowCase{"Start", {0, 0, 8, 3, 6, 24, 9, 1, 1}, {"03.06.2024  08:00:00", "", "", "Нормальный запуск ДК"}},
        RowCase{"NewConfiguration", {15, 2, 8, 3, 6, 24, 10, 1, 1},
                {"03.06.2024  08:02:15", "", "", "Установлена новая конфигурация"}},
        RowCase{"Code11", {0, 0, 0, 1, 1, 0, 11, 3, 4}, {"01.01.2000  00:00:00", "3", "4", "Событие с кодом 11"}},
        RowCase{"Code19", {0, 0, 0, 1, 1, 0, 19, 5, 6}, {"01.01.2000  00:00:00", "5", "6", "Событие с кодом 19"}},
        // What came is shown, never turned into another date.
        RowCase{"Month13", {60, 0, 24, 0, 13, 255, 9, 0, 0}, {"00.13.2255  24:00:60", "", "", "Нормальный запуск ДК"}}),
    [](const auto& info) { return info.param.name; });

TEST(JournalRowFilter, CodesOutsideOneToNineteenAreNotListed)
{
    // 0 and 20 lie directly outside the listed range of 1 to 19.
    for (int code : {0, 20, 21, 128, 255}) {
        const Record record{0, 0, 0, 1, 1, 24, static_cast<std::uint8_t>(code), 1, 1};
        EXPECT_FALSE(journalRow(record).has_value()) << code;
    }
}

TEST(JournalRows, NewestFirstAcrossTheRingEnd)
{
    // Read from record 3 the order is 3, 2, 1, 200 and so on down to 4. Record 2 drops out because
    // of code 20, and the zeroed records 5 to 199 drop out too, which leaves four dates.
    const JournalArea area = areaWith({{3, {0, 0, 0, 3, 1, 24, 9, 0, 0}},
                                       {2, {0, 0, 0, 2, 1, 24, 20, 0, 0}},  // not listed
                                       {1, {0, 0, 0, 1, 1, 24, 10, 0, 0}},
                                       {200, {0, 0, 0, 31, 12, 23, 7, 1, 2}},
                                       {4, {0, 0, 0, 4, 1, 23, 6, 3, 4}}});
    const std::vector<JournalRow> rows = journalRows(area, 3);
    std::vector<std::string> dates;
    for (const JournalRow& row : rows)
        dates.push_back(row.dateTime.substr(0, 10));
    EXPECT_EQ(dates, (std::vector<std::string>{"03.01.2024", "01.01.2024", "31.12.2023", "04.01.2023"}));
}

TEST(JournalFile, AnEmptyListGivesTheHeaderAndTheLineFeedLine)
{
    // The header ends in CR LF and is followed by a line holding a lone line feed, itself ended by
    // CR LF. Both are written even when there are no rows.
    EXPECT_EQ(journalFileBytes({}), utf16Bytes(u"Дата\t\tВремя\tКанал\tНаправление\tСобытие\r\n\n\r\n"));
}

TEST(JournalFile, RowsWithTheirTabsAndCrLf)
{
    // The empty date in the second row keeps it out of the file. Two tabs stand between the third
    // field and the event text, so a row with blank middle fields shows four tabs in a row.
    const std::vector<JournalRow> rows{{"03.06.2024  08:00:00", "Плата №", "2", "Плата силовых ключей не отвечает"},
                                       {"", "1", "2", "skipped: no date"},
                                       {"??.??.????  ??:??:??", "", "", "Часы не отвечают"}};
    EXPECT_EQ(journalFileBytes(rows),
              utf16Bytes(u"Дата\t\tВремя\tКанал\tНаправление\tСобытие\r\n\n\r\n"
                         u"03.06.2024  08:00:00\tПлата №\t2\t\tПлата силовых ключей не отвечает\r\n"
                         u"??.??.????  ??:??:??\t\t\t\tЧасы не отвечают\r\n"));
}

TEST(JournalFile, AtMostTwoHundredRows)
{
    // The 250 rows are identical, so the byte count alone tells how many were written: the header
    // plus 200 times one row.
    const std::vector<JournalRow> rows(250, JournalRow{"d", "c", "n", "e"});
    const std::size_t header = utf16Bytes(u"Дата\t\tВремя\tКанал\tНаправление\tСобытие\r\n\n\r\n").size();
    const std::size_t row = utf16Bytes(u"d\tc\tn\t\te\r\n").size();
    EXPECT_EQ(journalFileBytes(rows).size(), header + 200 * row);
}

TEST(Utf16, CoversTheWholeRangeAndReplacesBrokenSequences)
{
    // The input has characters of one, two, three and four UTF-8 bytes. The last, U+1F600, lies
    // above 0xFFFF and becomes the surrogate pair D83D DE00, low byte first in each unit.
    EXPECT_EQ(utf16LittleEndian("A\xD0\xAF\xE2\x84\x96\xF0\x9F\x98\x80"),
              (std::vector<std::uint8_t>{0x41, 0, 0x2F, 0x04, 0x16, 0x21, 0x3D, 0xD8, 0x00, 0xDE}));
    EXPECT_EQ(utf16LittleEndian("\xD0"), (std::vector<std::uint8_t>{0xFD, 0xFF}));
    // One bad byte gives one U+FFFD and the following letter survives. The literal is split
    // because "a" would otherwise be read as another hex digit of the escape.
    EXPECT_EQ(utf16LittleEndian("\xFF" "a"), (std::vector<std::uint8_t>{0xFD, 0xFF, 0x61, 0}));
}

}  // namespace
}  // namespace zenod
