#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "checker/checker.h"
#include "checker/delay_value.h"
#include "model/configuration.h"

using namespace zenod;

namespace {

constexpr int P4 = 3, P5 = 4, P6 = 5, P16 = 15;

void setSteps(Configuration& c, int p, std::initializer_list<int> kinds)
{
    int s = 0;
    for (int kind : kinds) {
        c.stepTable[p][s] = {kind, 5, 10, 0, 0};
        for (int d = 0; d < DirectionCount; ++d)
            if (isCountedDirection(c.directionKind[d]) && kind != StepEmpty)
                c.stepSignals[p][s][d] = SignalRed;
        ++s;
    }
}

// One transport direction with all three channels, program 4 a phase and an
// intermediate step, one Calendar entry for program 4: passes every rule.
Configuration passing()
{
    Configuration c = Configuration::startValues();
    c.directionKind[0] = KindTransport;
    c.directionChannels[0] = {1, 2, 3, 0, 0, 0, 0};
    regenerateFixedPrograms(c);
    setSteps(c, P4, {StepPhase, StepIntermediate});
    c.stepSignals[P4][0][0] = SignalGreen;
    c.stepSignals[P4][1][0] = SignalYellow;
    c.calendar[0][0] = {0, 6, 4};
    return c;
}

void addDirection(Configuration& c, int d, int kind, std::array<std::uint8_t, 7> channels)
{
    c.directionKind[d] = static_cast<std::uint8_t>(kind);
    c.directionChannels[d] = channels;
    for (int p = 0; p < ProgramCount; ++p)
        for (int s = 0; s < StepCount; ++s)
            if (c.stepTable[p][s][FieldKind] != StepEmpty)
                c.stepSignals[p][s][d] = SignalRed;
}

struct FailingCase {
    const char* name;
    std::function<void(Configuration&)> breakIt;
    CheckRule rule;
    std::string text;
};

const std::string LampsText =
    " ) - Нет полного подключения к каналам\nКаналы отключать запрещено, исключение  желтый у транспортного";

std::vector<FailingCase> failingCases()
{
    return {
        {"IntermediateFirst", [](Configuration& c) { c.stepTable[P4][0][FieldKind] = StepIntermediate; },
         CheckRule::CycleStart, "( Программа № 4   Такт №1 ) - Цикл должен начинаться с такта 'Фаза' или 'ТВП'"},
        {"UnknownKindFirst", [](Configuration& c) { c.stepTable[P4][0][FieldKind] = 7; }, CheckRule::CycleStart,
         "( Программа № 4   Такт №1 ) - Цикл должен начинаться с такта 'Фаза' или 'ТВП'"},
        {"GapInProgram5", [](Configuration& c) { setSteps(c, P5, {StepPhase, StepEmpty, StepPhase}); },
         CheckRule::StepKind, "( Программа № 5   Такт №2 ) - Укажите вид такта"},
        {"UnknownKindLater", [](Configuration& c) { c.stepTable[P4][2] = {5, 1, 1, 0, 0}; }, CheckRule::StepKind,
         "( Программа № 4   Такт №3 ) - Укажите вид такта"},
        {"NegativeKindLater", [](Configuration& c) { c.stepTable[P4][2] = {-1, 1, 1, 0, 0}; }, CheckRule::StepKind,
         "( Программа № 4   Такт №3 ) - Укажите вид такта"},
        {"UnsetCell", [](Configuration& c) { c.stepSignals[P4][1][0] = SignalUnset; }, CheckRule::UnsetSignal,
         "( Программа № 4   Такт №2   Направление №1 ) - Пустая ячейка"},
        {"FirstDirectionIsTvp", [](Configuration& c) { c.directionKind[0] = KindTvp1; },
         CheckRule::FirstDirection, "Установите направление"},
        {"NoGreenChannel", [](Configuration& c) { c.directionChannels[0][CellGreen] = 0; }, CheckRule::Channels,
         "( Направление №1" + LampsText},
        {"Tvp1WithoutChannel", [](Configuration& c) { addDirection(c, 1, KindTvp1, {}); },
         CheckRule::Channels, "( Направление №2 ) - Направлению 'ТВП1' не присвоен номер канала"},
        {"Tvp2WithoutChannel", [](Configuration& c) { addDirection(c, 1, KindTvp2, {}); },
         CheckRule::Channels, "( Направление №2 ) - Направлению 'ТВП2' не присвоен номер канала"},
        {"YellowWithoutChannel", [](Configuration& c) { c.directionChannels[0][CellYellow] = 0; },
         CheckRule::Channels,
         "( Направление №1 )отключен выход по желтому, а прогр.№4  такт№2 использует желтый сигнал"},
        {"Tvp1OnlyInProgram5",
         [](Configuration& c) { setSteps(c, P5, {StepPhase, StepTvp1}); }, CheckRule::TvpStepsMissing,
         "В программе№4 нет такта 'ТВП1', а в программе№5   такт№2 есть\n"
         "Установите такт 'ТВП1', либо удалите из обеих программ"},
        {"Tvp2OnlyInProgram5",
         [](Configuration& c) { setSteps(c, P5, {StepPhase, StepPhase, StepTvp2}); },
         CheckRule::TvpStepsMissing,
         "В программе№4 нет такта 'ТВП2', а в программе№5   такт№3 есть\n"
         "Установите такт 'ТВП2', либо удалите из обеих программ"},
        {"IntermediateAfterTvp",
         [](Configuration& c) { setSteps(c, P4, {StepPhase, StepTvp1, StepIntermediate}); },
         CheckRule::IntermediateAfterTvp,
         "( Программа № 4   Такт №3 ) - После такта 'ТВП' запрещается установка такта 'Промтакт’"},
        {"OnlyTvpSteps", [](Configuration& c) { setSteps(c, P4, {StepTvp1, StepTvp2, StepEmpty}); },
         CheckRule::OnlyTvpSteps, "( Программа № 4 ) - Нельзя использовать одни такты 'ТВП'"},
        {"SecondTvp1Run",
         [](Configuration& c) { setSteps(c, P4, {StepPhase, StepTvp1, StepTvp1, StepPhase, StepTvp1}); },
         CheckRule::TvpRun, "( Программа № 4   Такт №5 ) - Группа 'ТВП1' уже есть"},
        {"SecondTvp2Run",
         [](Configuration& c) { setSteps(c, P4, {StepTvp2, StepPhase, StepTvp2}); }, CheckRule::TvpRun,
         "( Программа № 4   Такт №3 ) - Группа 'ТВП2' уже есть"},
        {"Tvp1Delay256", [](Configuration& c) { c.tvp1Delay = "256"; }, CheckRule::Tvp1Delay,
         "Задержка срабатывания 'ТВП1' не может превышать 255 секунд"},
        {"Tvp2Delay256", [](Configuration& c) { c.tvp2Delay = "256"; }, CheckRule::Tvp2Delay,
         "Задержка срабатывания 'ТВП2' не может превышать 255 секунд"},
        {"CalendarNamesEmptyProgram2",
         [](Configuration& c) {
             c.stepTable[1][0] = {StepEmpty, 0, 0, 0, 0};
             c.calendar[3][0] = {30, 7, 2};
         },
         CheckRule::CalendarEmptyProgram, "Запись в календаре ссылается на пустую программу №2"},
        {"CalendarEmpty", [](Configuration& c) { c.calendar[0][0] = {EmptyEntry, EmptyEntry, EmptyEntry}; },
         CheckRule::CalendarEmpty, "Пустой каледарь"},
    };
}

}  // namespace

TEST(Checker, PassingConfigurationHasOneLineVerdict)
{
    const Verdict v = checkConfiguration(passing());
    EXPECT_TRUE(v.passed());
    EXPECT_EQ(v.status(), 0);
    EXPECT_EQ(v.rule, CheckRule::None);
    EXPECT_EQ(v.text, "Ошибок не обнаружено");
}

TEST(Checker, EachRuleFailsWithItsExactVerdict)
{
    for (const auto& tc : failingCases()) {
        SCOPED_TRACE(tc.name);
        Configuration c = passing();
        tc.breakIt(c);
        const Verdict v = checkConfiguration(c);
        EXPECT_EQ(v.rule, tc.rule);
        EXPECT_EQ(v.text, tc.text);
        EXPECT_EQ(v.status(), 1);
    }
}

TEST(Checker, FreshConfigurationNeedsADirection)
{
    const Verdict v = checkConfiguration(Configuration::startValues());
    EXPECT_EQ(v.rule, CheckRule::FirstDirection);
    EXPECT_EQ(v.text, "Установите направление");
}

TEST(Checker, EarlierRuleWinsOverLaterOne)
{
    struct Case {
        const char* earlier;
        const char* later;
    };
    const Case cases[] = {
        {"IntermediateFirst", "UnsetCell"},         {"UnknownKindLater", "UnsetCell"},
        {"UnsetCell", "FirstDirectionIsTvp"},   {"FirstDirectionIsTvp", "NoGreenChannel"},
        {"NoGreenChannel", "Tvp1OnlyInProgram5"},   {"Tvp1OnlyInProgram5", "Tvp1Delay256"},
        {"IntermediateAfterTvp", "Tvp1Delay256"},   {"OnlyTvpSteps", "Tvp1Delay256"},
        {"SecondTvp1Run", "Tvp2Delay256"},          {"Tvp1Delay256", "Tvp2Delay256"},
        {"Tvp2Delay256", "CalendarNamesEmptyProgram2"}, {"Tvp2Delay256", "CalendarEmpty"},
    };
    const auto all = failingCases();
    auto find = [&](const char* name) {
        for (const auto& tc : all)
            if (std::string(tc.name) == name)
                return tc;
        throw std::logic_error(name);
    };
    for (const auto& pair : cases) {
        SCOPED_TRACE(std::string(pair.earlier) + " before " + pair.later);
        const auto earlier = find(pair.earlier);
        const auto later = find(pair.later);
        Configuration c = passing();
        later.breakIt(c);
        earlier.breakIt(c);
        const Verdict v = checkConfiguration(c);
        EXPECT_EQ(v.rule, earlier.rule);
        EXPECT_EQ(v.text, earlier.text);
    }
}

TEST(Checker, ProgramRulesOfProgram4BeforeSharedRules)
{
    // Program 5 starts with an intermediate step, but program 4 is checked
    // first and the missing channel is found there.
    Configuration c = passing();
    setSteps(c, P5, {StepIntermediate});
    c.directionChannels[0][CellRed] = 0;
    EXPECT_EQ(checkConfiguration(c).rule, CheckRule::Channels);
    // Checking program 5 on its own reports its own first step.
    const Verdict v5 = checkProgram(c, P5);
    EXPECT_EQ(v5.text, "( Программа № 5   Такт №1 ) - Цикл должен начинаться с такта 'Фаза' или 'ТВП'");
}

TEST(Checker, FixedProgramsAreNotExamined)
{
    Configuration c = passing();
    c.stepTable[1][0][FieldKind] = StepIntermediate;  // program 2 starts with an intermediate step
    c.stepTable[1][2][FieldKind] = StepPhase;         // and has a gap
    c.stepSignals[2][0][0] = SignalUnset;
    EXPECT_TRUE(checkConfiguration(c).passed());
}

TEST(Checker, CheckProgramAppliesSharedRulesToAnyProgram)
{
    Configuration c = passing();
    c.calendar[0][0] = {EmptyEntry, EmptyEntry, EmptyEntry};
    for (int q = FirstCheckedProgram; q < ProgramCount; ++q)
        EXPECT_EQ(checkProgram(c, q).rule, CheckRule::CalendarEmpty) << q;
    EXPECT_THROW(checkProgram(c, 16), std::out_of_range);
    EXPECT_THROW(checkProgram(c, -1), std::out_of_range);
}

TEST(Checker, ChannelScanReportsTheLastFailure)
{
    struct Case {
        const char* name;
        std::function<void(Configuration&)> setUp;
        std::string text;
    };
    const Case cases[] = {
        {"two directions without green: the later one",
         [](Configuration& c) {
             addDirection(c, 1, KindTransport, {1, 2, 0, 0, 0, 0, 0});
             addDirection(c, 4, KindTransport, {1, 2, 0, 0, 0, 0, 0});
             for (int d : {2, 3})
                 addDirection(c, d, KindPedestrian, {4, 0, 5, 0, 0, 0, 0});
         },
         "( Направление №5" + LampsText},
        {"yellow scan runs through program 16",
         [](Configuration& c) {
             c.directionChannels[0][CellYellow] = 0;
             c.stepSignals[P4][1][0] = SignalRed;
             setSteps(c, P16, {StepPhase, StepIntermediate, StepIntermediate});
             c.stepSignals[P16][1][0] = SignalRedYellow;
             c.stepSignals[P16][2][0] = SignalYellowFlashing;
             c.stepSignals[P6][200][0] = SignalYellow;  // beyond the program's steps: still scanned
         },
         "( Направление №1 )отключен выход по желтому, а прогр.№16  такт№3 использует желтый сигнал"},
        {"yellow scan of a direction comes after its own test",
         [](Configuration& c) {
             c.directionChannels[0] = {0, 0, 3, 0, 0, 0, 0};
         },
         "( Направление №1 )отключен выход по желтому, а прогр.№4  такт№2 использует желтый сигнал"},
        {"later direction's own test beats earlier yellow scan",
         [](Configuration& c) {
             c.directionChannels[0][CellYellow] = 0;
             addDirection(c, 1, KindSectionGreen, {0, 0, 0, 0, 0, 0, 0});
         },
         "( Направление №2" + LampsText},
        {"third tram direction without the lower lamp",
         [](Configuration& c) {
             addDirection(c, 1, KindTramLeft, {0, 0, 0, 4, 0, 0, 7});
             addDirection(c, 2, KindTramStraight, {0, 0, 0, 0, 5, 0, 7});
             addDirection(c, 3, KindTramRight, {0, 0, 0, 0, 0, 6, 0});
         },
         "( Направление №4.1" + LampsText},  // a tram group's row, as the direction table labels it
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        Configuration c = passing();
        tc.setUp(c);
        const Verdict v = checkConfiguration(c);
        EXPECT_EQ(v.rule, CheckRule::Channels);
        EXPECT_EQ(v.text, tc.text);
    }
}

TEST(Checker, ChannelNeedsByKind)
{
    struct Case {
        int kind;
        std::array<std::uint8_t, 7> channels;
        bool passes;
    };
    const Case cases[] = {
        {KindTransport, {1, 0, 3, 0, 0, 0, 0}, true},  // no yellow, and no yellow used
        {KindTransport, {0, 2, 3, 0, 0, 0, 0}, false},
        {KindPedestrian, {1, 0, 3, 0, 0, 0, 0}, true},
        {KindPedestrian, {1, 0, 0, 0, 0, 0, 0}, false},
        {KindSectionRed, {1, 0, 0, 0, 0, 0, 0}, true},
        {KindSectionRed, {0, 1, 1, 0, 0, 0, 0}, false},
        {KindSectionYellow, {0, 1, 0, 0, 0, 0, 0}, true},
        {KindSectionYellow, {1, 0, 1, 0, 0, 0, 0}, false},
        {KindSectionGreen, {0, 0, 1, 0, 0, 0, 0}, true},
        {KindSectionGreen, {1, 1, 0, 0, 0, 0, 0}, false},
        {KindTramSignal, {0, 0, 0, 0, 0, 0, 0}, true},
        {KindOutside, {0, 0, 0, 0, 0, 0, 0}, true},
        {11, {0, 0, 0, 0, 0, 0, 0}, true},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.kind);
        Configuration c = passing();
        addDirection(c, 1, tc.kind, tc.channels);
        c.stepSignals[P4][1][1] = SignalRed;
        const Verdict v = checkConfiguration(c);
        EXPECT_EQ(v.passed(), tc.passes) << v.text;
        if (!tc.passes) {
            EXPECT_EQ(v.text, "( Направление №2" + LampsText);
        }
    }
}

TEST(Checker, TvpStepsInEveryProgram)
{
    // Program 4 has ТВП1 at its second step, program 6 has no ТВП step.
    Configuration c = passing();
    setSteps(c, P4, {StepPhase, StepTvp1, StepPhase});
    setSteps(c, P6, {StepPhase});
    EXPECT_EQ(checkProgram(c, P6).text,
              "В программе№6 нет такта 'ТВП1', а в программе№4   такт№2 есть\n"
              "Установите такт 'ТВП1', либо удалите из обеих программ");
    EXPECT_TRUE(checkProgram(c, P4).passed());
    // The last ТВП1 step found is named: program 5's.
    setSteps(c, P5, {StepPhase, StepPhase, StepTvp1, StepTvp1});
    EXPECT_EQ(checkConfiguration(c).text,
              "В программе№6 нет такта 'ТВП1', а в программе№5   такт№4 есть\n"
              "Установите такт 'ТВП1', либо удалите из обеих программ");
    // An empty program 6 passes.
    setSteps(c, P6, {StepEmpty});
    EXPECT_TRUE(checkConfiguration(c).passed());
}

TEST(Checker, TvpRuns)
{
    struct Case {
        std::vector<int> kinds;
        std::string text;  // empty: passes
    };
    const Case cases[] = {
        {{StepPhase, StepTvp1, StepTvp1, StepPhase, StepTvp1},
         "( Программа № 4   Такт №5 ) - Группа 'ТВП1' уже есть"},
        {{StepPhase, StepTvp1, StepTvp1, StepPhase}, ""},
        {{StepPhase, StepTvp1, StepTvp2, StepPhase}, ""},
        {{StepTvp1, StepTvp2, StepTvp1, StepPhase}, "( Программа № 4   Такт №3 ) - Группа 'ТВП1' уже есть"},
        {{StepTvp2, StepPhase, StepTvp1, StepPhase, StepTvp2},
         "( Программа № 4   Такт №5 ) - Группа 'ТВП2' уже есть"},
    };
    for (const auto& tc : cases) {
        Configuration c = passing();
        for (int s = 0; s < static_cast<int>(tc.kinds.size()); ++s) {
            c.stepTable[P4][s] = {tc.kinds[s], 5, 5, 0, 0};
            c.stepSignals[P4][s][0] = SignalRed;
        }
        const Verdict v = checkProgram(c, P4);
        EXPECT_EQ(v.text, tc.text.empty() ? std::string(NoErrorsText) : tc.text);
    }
}

TEST(Checker, TvpRunIgnoresTheLastStep)
{
    Configuration c = passing();
    c.stepTable[P4][0] = {StepPhase, 5, 5, 0, 0};
    c.stepTable[P4][1] = {StepTvp1, 5, 5, 0, 0};
    for (int s = 2; s < StepCount; ++s)
        c.stepTable[P4][s] = {StepPhase, 5, 5, 0, 0};
    for (int s = 0; s < StepCount; ++s)
        c.stepSignals[P4][s][0] = SignalRed;
    c.stepTable[P4][StepCount - 1][FieldKind] = StepTvp1;  // step 321: not examined
    EXPECT_TRUE(checkProgram(c, P4).passed());
    c.stepTable[P4][StepCount - 2][FieldKind] = StepTvp1;  // step 320 is
    EXPECT_EQ(checkProgram(c, P4).text, "( Программа № 4   Такт №320 ) - Группа 'ТВП1' уже есть");
}

TEST(Checker, DelayLimit)
{
    struct Case {
        const char* text;
        bool passes;
    };
    const Case cases[] = {
        {"0", true},       {"255", true},   {"256", false}, {"", true},      {"abc", true},
        {"12abc", true},   {"300", false},  {"0300", false}, {" 7", true},   {"25 6", true},
        {"-5", false},     {"-0", true},    {"-", true},     {"99999999999999999999999999", false},
        {"18446744073709551871", false},  // 2^64 + 255: must not wrap into range
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.text);
        Configuration c = passing();
        c.tvp1Delay = tc.text;
        EXPECT_EQ(checkConfiguration(c).passed(), tc.passes);
        c = passing();
        c.tvp2Delay = tc.text;
        const Verdict v = checkConfiguration(c);
        EXPECT_EQ(v.passed(), tc.passes);
        if (!tc.passes) {
            EXPECT_EQ(v.rule, CheckRule::Tvp2Delay);
        }
    }
}

TEST(DelayValue, LowEightBitsOfAnyLength)
{
    struct Case {
        const char* text;
        int low8;
    };
    const Case cases[] = {
        {"300", 44},  {"255", 255}, {"256", 0},     {"", 0},    {"x9", 0},
        {"-1", 255},  {"-256", 0},  {"200", 200},   {"\t12", 12},
        {"18446744073709551871", 255},  // 2^64 + 255
    };
    for (const auto& tc : cases)
        EXPECT_EQ(parseDelay(tc.text).low8, tc.low8) << tc.text;
}

TEST(Checker, CalendarRules)
{
    struct Case {
        const char* name;
        std::vector<CalendarEntry> monday;  // replaces Monday; other days empty
        std::string text;                   // empty: passes
    };
    const std::string empty = "Запись в календаре ссылается на пустую программу №";
    const Case cases[] = {
        {"program 4 has steps", {{0, 6, 4}}, ""},
        {"program 1 has its generated step", {{0, 6, 1}}, ""},
        {"program 2 generated step", {{0, 6, 2}}, ""},
        {"program 5 is empty", {{0, 6, 4}, {0, 8, 5}}, empty + "5"},
        {"last offending entry is named", {{0, 6, 6}, {0, 7, 4}, {0, 8, 5}}, empty + "5"},
        {"program byte 17 names no program", {{0, 6, 4}, {0, 8, 17}}, empty + "17"},
        {"program byte 100 names no program", {{0, 6, 4}, {EmptyEntry, EmptyEntry, 100}}, empty + "100"},
        {"program byte 101 is not in use", {{EmptyEntry, EmptyEntry, 101}}, "Пустой каледарь"},
        {"program byte 0 with a time is compiled: refused", {{0, 6, 4}, {10, 8, 0}}, empty + "0"},
        {"program byte 0 without a time is not in use", {{0, 6, 4}, {EmptyEntry, EmptyEntry, 0}}, ""},
        {"program byte 200 with a time names no program", {{0, 6, 4}, {10, 8, 200}}, empty + "200"},
        {"no entry", {}, "Пустой каледарь"},
        {"the last minute of the day", {{59, 23, 4}}, ""},
        {"hour 24 would be sent as the next day's time", {{0, 6, 4}, {0, 24, 4}},
         "Запись в календаре содержит несуществующее время 24:00"},
        {"minute 60", {{60, 7, 4}}, "Запись в календаре содержит несуществующее время 07:60"},
        {"hour 99 minute 5", {{5, 99, 4}}, "Запись в календаре содержит несуществующее время 99:05"},
        {"an empty program is named first", {{0, 30, 5}}, empty + "5"},
        {"a program without a time", {{0, 6, 4}, {EmptyEntry, EmptyEntry, 4}},
         "Запись в календаре содержит несуществующее время 128:128"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        Configuration c = passing();
        c.stepTable[1][0][FieldKind] = StepIntermediate;  // fixed programs 1 and 2 have their step
        c.stepTable[0][0][FieldKind] = StepIntermediate;
        for (auto& entry : c.calendar[0])
            entry = {EmptyEntry, EmptyEntry, EmptyEntry};
        for (std::size_t i = 0; i < tc.monday.size(); ++i)
            c.calendar[0][i] = tc.monday[i];
        const Verdict v = checkConfiguration(c);
        EXPECT_EQ(v.text, tc.text.empty() ? std::string(NoErrorsText) : tc.text);
    }
}

TEST(Checker, CalendarEntryForGeneratedProgramWithoutStep)
{
    Configuration c = passing();
    c.stepTable[1][0] = {StepEmpty, 0, 0, 0, 0};
    c.calendar[6][23] = {59, 23, 2};
    EXPECT_EQ(checkConfiguration(c).text, "Запись в календаре ссылается на пустую программу №2");
}
