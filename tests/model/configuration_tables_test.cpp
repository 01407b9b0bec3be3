// The one list of the Configuration's fields covers every member, and the
// row moves and the undo history built on it put every byte back.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <utility>

#include "model/configuration_tables.h"
#include "model/undo_history.h"

using namespace zenod;

namespace {

// Converts to any member type: counts how many initializers the aggregate takes.
struct AnyField {
    template <class T>
    operator T() const;  // never defined: used in unevaluated requires-expressions only
};

template <class T, std::size_t... I>
constexpr bool takesInitializers(std::index_sequence<I...>)
{
    return requires { T{((void)I, AnyField{})...}; };
}

template <class T, std::size_t N = 0>
constexpr std::size_t memberCount()
{
    if constexpr (N > 64)
        return N;  // not an aggregate of fields we can count
    else if constexpr (takesInitializers<T>(std::make_index_sequence<N + 1>{}))
        return memberCount<T, N + 1>();
    else
        return N;
}

// Every byte of every table different from zero and from its neighbours.
std::unique_ptr<Configuration> scrambled(unsigned seed)
{
    auto c = std::make_unique<Configuration>(Configuration::startValues());
    std::mt19937 random(seed);
    for (auto& [table, bytes] : tableBytes(*c))
        for (auto& byte : bytes)
            byte = static_cast<std::uint8_t>(random() % 255 + 1);
    c->tvp1Delay = "12";
    c->tvp2Delay = "7";
    return c;
}

}  // namespace

TEST(ConfigurationTables, ListsEveryMemberOfTheConfiguration)
{
    static_assert(memberCount<Configuration>() == TableCount,
                  "a member of Configuration is missing from ConfigurationTables");
    EXPECT_EQ(memberCount<Configuration>(), ConfigurationTables.size());
    for (std::size_t i = 0; i < ConfigurationTables.size(); ++i)
        EXPECT_EQ(static_cast<std::size_t>(ConfigurationTables[i].id), i) << ConfigurationTables[i].name;

    // The byte ranges lie inside the object, apart from each other, and each
    // is exactly the member of its name.
    Configuration c;
    const auto* begin = reinterpret_cast<const std::uint8_t*>(&c);
    const auto* end = begin + sizeof c;
    const auto tables = tableBytes(std::as_const(c));
    std::size_t covered = 0;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        ASSERT_NE(tables[i].table, nullptr);
        EXPECT_TRUE(tables[i].table->fixedSize);
        EXPECT_GE(tables[i].bytes.data(), begin);
        EXPECT_LE(tables[i].bytes.data() + tables[i].bytes.size(), end);
        for (std::size_t j = i + 1; j < tables.size(); ++j)
            EXPECT_TRUE(tables[i].bytes.data() + tables[i].bytes.size() <= tables[j].bytes.data() ||
                        tables[j].bytes.data() + tables[j].bytes.size() <= tables[i].bytes.data())
                << tables[i].table->name << " overlaps " << tables[j].table->name;
        covered += tables[i].bytes.size();
    }
    EXPECT_EQ(tables[0].bytes.data(), reinterpret_cast<const std::uint8_t*>(&c.directionKind));
    EXPECT_EQ(tables[4].bytes.data(), reinterpret_cast<const std::uint8_t*>(&c.stepTable));
    EXPECT_EQ(tables[7].bytes.size(), sizeof c.channelCount);
    // What the byte ranges and the text fields leave over is padding only.
    EXPECT_LE(sizeof c - covered - TextTableCount * sizeof(std::string), alignof(Configuration) * TableCount);

    c.tvp1Delay = "1";
    c.tvp2Delay = "2";
    EXPECT_EQ(tableTexts(c), (TableTexts{"1", "2"}));
    setTableTexts(c, {"3", "4"});
    EXPECT_EQ(c.tvp1Delay, "3");
    EXPECT_EQ(c.tvp2Delay, "4");
}

// Each kind of row move, made and taken back through the history, at the
// first, a middle and the last row: every byte of every table comes back.
TEST(ConfigurationTables, RowMovesTakenBackRestoreEveryByte)
{
    const RowShift shifts[] = {
        {RowShift::InsertStep, 0, 0},         {RowShift::InsertStep, 7, 100},   {RowShift::InsertStep, 15, StepCount - 1},
        {RowShift::RemoveStep, 0, 0},         {RowShift::RemoveStep, 9, 200},   {RowShift::RemoveStep, 15, StepCount - 1},
        {RowShift::RemoveDirection, 0, 0},    {RowShift::RemoveDirection, 0, 30}, {RowShift::RemoveDirection, 0, DirectionCount - 1},
    };
    unsigned seed = 1;
    for (const RowShift& shift : shifts) {
        SCOPED_TRACE(testing::Message() << "kind " << shift.kind << " program " << shift.program << " index " << shift.index);
        Document document;
        document.project.config = *scrambled(seed++);
        const auto original = std::make_unique<Configuration>(document.project.config);
        UndoHistory history;
        history.begin(document);
        applyRowShift(document.project.config, shift);
        ASSERT_TRUE(history.commit(document, "move", {shift}));
        const auto moved = std::make_unique<Configuration>(document.project.config);
        EXPECT_NE(*moved, *original);

        // The moved rows: what was at index+1 is now at index, and the other way.
        if (shift.kind == RowShift::RemoveDirection && shift.index < DirectionCount - 1) {
            EXPECT_EQ(moved->directionKind[shift.index], original->directionKind[shift.index + 1]);
            EXPECT_EQ(moved->directionChannels[shift.index], original->directionChannels[shift.index + 1]);
            EXPECT_EQ(moved->stepSignals[5][17][shift.index], original->stepSignals[5][17][shift.index + 1]);
            EXPECT_EQ(moved->directionMarks, original->directionMarks);
        }
        if (shift.kind == RowShift::RemoveDirection) {
            EXPECT_EQ(moved->directionKind[DirectionCount - 1], KindNone);
        }
        if (shift.kind == RowShift::InsertStep && shift.index < StepCount - 1) {
            EXPECT_EQ(moved->stepTable[shift.program][shift.index + 1], original->stepTable[shift.program][shift.index]);
            EXPECT_EQ(moved->stepSignals[shift.program][shift.index], StepSignalRow{});
            const int other = (shift.program + 1) % ProgramCount;
            EXPECT_EQ(moved->stepTable[other], original->stepTable[other]);
        }

        ASSERT_TRUE(history.undo(document));
        EXPECT_EQ(document.project.config, *original);
        ASSERT_TRUE(history.redo(document));
        EXPECT_EQ(document.project.config, *moved);
    }
}
