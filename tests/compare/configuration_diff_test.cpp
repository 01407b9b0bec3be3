// The differences between two Configurations, line by line.

#include <gtest/gtest.h>

#include <functional>

#include "compare/configuration_diff.h"
#include "crossroads.h"

namespace zenod {
namespace {

TEST(Differences, AConfigurationAgainstItselfHasNone)
{
    const Configuration c = asControllerHolds(examples::buildCrossroads());
    EXPECT_TRUE(differences(c, c).empty());
    EXPECT_TRUE(differences(Configuration::startValues(), Configuration::startValues()).empty());
}

struct SingleChange {
    const char* name;
    std::function<void(Configuration&)> edit;
    std::string line;
};

void PrintTo(const SingleChange& c, std::ostream* os) { *os << c.name; }

class OneChange : public ::testing::TestWithParam<SingleChange> {};

TEST_P(OneChange, GivesItsOneLine)
{
    const Configuration before = examples::buildCrossroads();
    Configuration after = before;
    GetParam().edit(after);
    EXPECT_EQ(differences(before, after), std::vector<std::string>{GetParam().line});
}

INSTANTIATE_TEST_SUITE_P(
    Table, OneChange,
    ::testing::Values(
        SingleChange{"StepMainTime", [](Configuration& c) { c.stepTable[15][319][FieldTmain] = 25; },
                     "Программа 16, такт 320: Т осн 0 → 25"},
        SingleChange{"StepKind", [](Configuration& c) { c.stepTable[15][320][FieldKind] = StepTvp1; },
                     "Программа 16, такт 321: вид пусто → ТВП1"},
        SingleChange{"StepMinTime", [](Configuration& c) { c.stepTable[15][320][FieldTmin] = 7; },
                     "Программа 16, такт 321: Т мин 0 → 7"},
        SingleChange{"Signal", [](Configuration& c) { c.stepSignals[15][320][62] = SignalGreenFlashing; },
                     "Программа 16, такт 321, направление 63: сигнал нет → З миг."},
        SingleChange{"DirectionKind", [](Configuration& c) { c.directionKind[62] = KindPedestrian; },
                     "Направление 63: тип нет → пешеходное"},
        SingleChange{"Channel", [](Configuration& c) { c.directionChannels[62][2] = 17; },
                     "Направление 63, ячейка 3: канал 0 → 17"},
        SingleChange{"Monitoring", [](Configuration& c) { c.directionControl[62][0] = MonitorCurrent; },
                     "Направление 63, ячейка 1: контроль нет → по току"},
        SingleChange{"NewAlarm", [](Configuration& c) { c.calendar[6][23] = {30, 23, 5}; },
                     "Вс, 23:30: — → программа 5"},
        SingleChange{"ChannelCount", [](Configuration& c) { c.channelCount = 32; }, "Число каналов: 16 → 32"},
        SingleChange{"Tvp2Delay", [](Configuration& c) { c.tvp2Delay = "12"; }, "Задержка ТВП2: 0 → 12"}),
    [](const ::testing::TestParamInfo<SingleChange>& info) { return std::string(info.param.name); });

TEST(Differences, AnAlarmMovedToAnotherSlotAtTheSameTimeIsNone)
{
    Configuration before = Configuration::startValues();
    before.calendar[0][0] = {0, 6, 4};
    Configuration after = Configuration::startValues();
    after.calendar[0][5] = {0, 6, 4};
    EXPECT_TRUE(differences(before, after).empty());
    after.calendar[0][5] = {0, 6, 7};
    EXPECT_EQ(differences(before, after), std::vector<std::string>{"Пн, 06:00: программа 4 → программа 7"});
}

TEST(Differences, ComeInGroupOrder)
{
    const Configuration before = examples::buildCrossroads();
    Configuration after = before;
    after.tvp1Delay = "9";
    after.calendar[1][23] = {0, 1, 4};
    after.stepTable[15][320][FieldTmin] = 3;
    after.directionChannels[62][0] = 5;
    const std::vector<std::string> lines = differences(before, after);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("Направление", 0), 0u);
    EXPECT_EQ(lines[1].rfind("Программа", 0), 0u);
    EXPECT_EQ(lines[2].rfind("Вт", 0), 0u);
    EXPECT_EQ(lines[3].rfind("Задержка ТВП1", 0), 0u);
}

}  // namespace
}  // namespace zenod
