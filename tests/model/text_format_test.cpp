/*
 * Pins down how formatText replaces %N markers: by argument number and in a single pass, leaving
 * markers without a matching argument as they stand.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/text_format.h"

using zenod::formatText;

TEST(TextFormat, ArgumentsByNumberInAnyOrderAndRepeated)
{
    EXPECT_EQ(formatText("%2 после %1", {"первый", "второй"}), "второй после первый");
    EXPECT_EQ(formatText("'%1', а затем снова '%1'", {"ТВП1"}), "'ТВП1', а затем снова 'ТВП1'");
    EXPECT_EQ(formatText("без аргументов", {}), "без аргументов");
    EXPECT_EQ(formatText("%1%2", {"a", ""}), "a");
}

TEST(TextFormat, TwoDigitsNameTheTenthArgumentOnlyWhenItExists)
{
    // Ten arguments exist, so the longer number wins: %10 gives j, not a followed by 0.
    EXPECT_EQ(formatText("%10|%1", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}), "j|a");
    // With fewer than ten arguments the first digit alone is the number.
    EXPECT_EQ(formatText("%10|%1", {"a", "b"}), "a0|a");
    EXPECT_EQ(formatText("%12", {"x", "y", "z"}), "x2");
}

TEST(TextFormat, PercentThatNamesNoArgumentStays)
{
    EXPECT_EQ(formatText("100% и %", {}), "100% и %");
    // The first percent has no digit after it and stays; %1 then becomes x. Doubling is no escape.
    EXPECT_EQ(formatText("%%1", {"x"}), "%x");
    EXPECT_EQ(formatText("%0 %3 %1", {"x"}), "%0 %3 x");
    EXPECT_EQ(formatText("%a%", {"x"}), "%a%");
}

TEST(TextFormat, ArgumentHoldingAMarkerIsNotExpandedAgain)
{
    EXPECT_EQ(formatText("%1 %2", {"%2", "b"}), "%2 b");
    EXPECT_EQ(formatText("[%1]", {"%1%1"}), "[%1%1]");
}
