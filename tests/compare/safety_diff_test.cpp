// The differences between two projects' safety tables, line by line.

#include <gtest/gtest.h>

#include <functional>

#include "compare/safety_diff.h"

namespace zenod {
namespace {

using Lines = std::vector<std::string>;

// 1 and 3 conflict with 5 s one way and 4 s the other, 2 and 4 without
// intergreen times; direction 1 has a minimum green of 7 s.
SafetyTable matrix()
{
    SafetyTable t = SafetyTable::empty();
    t.setConflict(0, 2, true);
    t.setIntergreen(0, 2, 5);
    t.setIntergreen(2, 0, 4);
    t.setConflict(1, 3, true);
    t.minGreen[0] = 7;
    return t;
}

TEST(SafetyDifferences, EqualTablesAndNoTablesHaveNone)
{
    EXPECT_TRUE(safetyDifferences(std::nullopt, std::nullopt).empty());
    EXPECT_TRUE(safetyDifferences(matrix(), matrix()).empty());
    EXPECT_TRUE(safetyDifferences(SafetyTable::empty(), SafetyTable::empty()).empty());
}

TEST(SafetyDifferences, EachChangeInTheEngineersWords)
{
    struct Case {
        const char* name;
        std::function<void(SafetyTable&)> edit;
        Lines lines;
    };
    const Case cases[] = {
        {"conflict added, with its intergreen times",
         [](SafetyTable& t) {
             t.setConflict(4, 62, true);
             t.setIntergreen(62, 4, 3);
         },
         {"Направления 5 и 63: конфликт нет → есть", "Промежуточное время от 63 к 5: — → 3"}},
        // Its intergreen times go with it: one line says it all.
        {"conflict removed", [](SafetyTable& t) { t.setConflict(2, 0, false); },
         {"Направления 1 и 3: конфликт есть → нет"}},
        {"intergreen changed one way", [](SafetyTable& t) { t.setIntergreen(2, 0, 6); },
         {"Промежуточное время от 3 к 1: 4 → 6"}},
        {"intergreen given and taken",
         [](SafetyTable& t) {
             t.setIntergreen(3, 1, 255);
             t.setIntergreen(0, 2, NoIntergreen);
         },
         {"Промежуточное время от 1 к 3: 5 → —", "Промежуточное время от 4 к 2: — → 255"}},
        {"minimum greens", [](SafetyTable& t) {
             t.minGreen[0] = 0;
             t.minGreen[9] = 12;
         },
         {"Направление 1: минимальный зелёный 7 → —", "Направление 10: минимальный зелёный — → 12"}},
        // The geometry of the intergreen calculation.
        {"geometry given", [](SafetyTable& t) { t.geometry.emplace(); },
         {"Геометрия расчёта промежуточных времён: нет → есть"}},
        {"method, scale, a direction, a pair and a parameter",
         [](SafetyTable& t) {
             IntergreenGeometry& g = t.geometry.emplace();
             g.method = IntergreenMethod::BrakingClearing;
             g.scaleMetresPerPixel = 0.08;
             g.directions[4] = {RoadUser::Pedestrian, 1.3, PlanPoint{212, 340}, 14.0};
             g.pairs[{0, 2}] = {18.5, 9, PathTurn::Wide, PlanPoint{250, 260}, 6, "уклон"};
             g.parameters["a"] = 4;
         },
         {"Геометрия расчёта промежуточных времён: нет → есть",
          "Метод расчёта промежуточных времён: clearing_entering → braking_clearing",
          "Масштаб плана, м/пиксель: 0 → 0.08", "Движение направления 5: — → pedestrian, 1.3, (212, 340), L 14 м",
          "Расстояния пары от 1 к 3: — → s_r 18.5 м, s_e 9 м, wide, (250, 260), своё 6 с (уклон)",
          "Параметр расчёта a: — → 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SafetyTable after = matrix();
        c.edit(after);
        EXPECT_EQ(safetyDifferences(matrix(), after), c.lines);
    }
}

TEST(SafetyDifferences, ASideWithoutTablesCountsAsEmpty)
{
    const Lines added{"Таблицы безопасности: нет → есть", "Направления 1 и 3: конфликт нет → есть",
                      "Промежуточное время от 1 к 3: — → 5", "Промежуточное время от 3 к 1: — → 4",
                      "Направления 2 и 4: конфликт нет → есть", "Направление 1: минимальный зелёный — → 7"};
    EXPECT_EQ(safetyDifferences(std::nullopt, matrix()), added);
    const Lines removed{"Таблицы безопасности: есть → нет", "Направления 1 и 3: конфликт есть → нет",
                        "Направления 2 и 4: конфликт есть → нет", "Направление 1: минимальный зелёный 7 → —"};
    EXPECT_EQ(safetyDifferences(matrix(), std::nullopt), removed);
    // An empty companion file is still one: only that it exists differs.
    EXPECT_EQ(safetyDifferences(SafetyTable::empty(), std::nullopt), Lines{"Таблицы безопасности: есть → нет"});

    // Named as the direction table labels them: the tram group at 2..4.
    Configuration tram = Configuration::startValues();
    tram.directionKind[0] = KindTransport;
    tram.directionKind[1] = KindTramLeft;
    tram.directionKind[2] = KindTramStraight;
    tram.directionKind[3] = KindTramRight;
    SafetyTable withTram = SafetyTable::empty();
    withTram.setConflict(0, 2, true);
    withTram.setIntergreen(2, 0, 5);
    withTram.minGreen[3] = 6;
    EXPECT_EQ(safetyDifferences(SafetyTable::empty(), withTram, &tram),
              (Lines{"Направления 1 и 3.1: конфликт нет → есть", "Промежуточное время от 3.1 к 1: — → 5",
                     "Направление 4.1: минимальный зелёный — → 6"}));
}

}  // namespace
}  // namespace zenod
