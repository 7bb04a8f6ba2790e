// SPDX-License-Identifier: GPL-3.0-or-later
// The in-place paths (a counter's digits stepped where they stand, a kind's text changed where it
// stands, passes made a block at a time) judged byte for byte by the run that writes every pass
// whole, over templates made from the fields' grammar.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "CounterTable.h"
#include "ExpansionRun.h"
#include "FieldGrammar.h"
#include "InPlaceCheck.h"
#include "Utf8.h"

namespace tally {
namespace {

TEST(InPlace, GrammarTemplatesGiveTheBytesWrittenWhole) {
    std::mt19937 random(20261218);
    FieldGrammar grammar([&](std::size_t n) { return random() % n; });
    for (int round = 0; round < 40000; ++round) {
        std::string input = grammar.line();
        if (random() % 4 == 0) {
            input.append("\n").append(grammar.line());
        }
        const std::vector<CounterRange> ranges{grammar.range(), grammar.range()};
        // At times long enough for blocks of a hundred passes and more.
        const auto passes = static_cast<std::int32_t>(random() % 8 == 0 ? random() % 2500
                                                                         : random() % 40);
        const auto fault = inPlaceFault(input, ranges, passes);
        ASSERT_FALSE(fault) << input << " over " << ranges[0].text() << " and " << ranges[1].text()
                            << ", " << passes << " passes: " << *fault;
    }
}

// Runs long enough to go through many blocks: across a digit more or less, with wraps inside a
// block and at its end, with counters in step and out of it, and counters no field shows.
struct BlockCase {
    const char* name;
    std::vector<CounterRange> ranges;
    std::string_view input;
    std::int32_t passes;
};

class Blocks : public testing::TestWithParam<BlockCase> {};

TEST_P(Blocks, GiveTheBytesWrittenWhole) {
    const auto fault = inPlaceFault(GetParam().input, GetParam().ranges, GetParam().passes);
    EXPECT_FALSE(fault) << *fault;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Blocks,
    testing::Values(
        BlockCase{"UpAcrossDigits", {{"1", "30000", 1}}, "^0^", 30000},
        BlockCase{"DownAcrossDigits", {{"30000", "0", -1}}, "^0^", 30001},
        // A step that does not divide a block's span starts each block at other last digits.
        BlockCase{"StepsOfThree", {{"0", "99999", 3}}, "[^0^]", 40000},
        BlockCase{"StepsOfSevenDown", {{"70000", "5", -7}}, "[^0^]", 20000},
        BlockCase{"StepsOfFour", {{"2", "60000", 4}}, "^0^", 20000},
        BlockCase{"WrapInsideABlock", {{"1", "1234", 1}}, "^0^", 5000},
        BlockCase{"WrapAtABlocksEnd", {{"1000", "1999", 1}}, "^0^", 5000},
        BlockCase{"DownWrapAtABlocksEnd", {{"1999", "1000", -1}}, "^0^", 5000},
        BlockCase{"UpToTheLargest", {{"2147460000", "2147483647", 1}}, "^0^", 30000},
        BlockCase{"AcrossZero", {{"-20000", "20000", 1}}, "^0^", 40001},
        BlockCase{
            "CountersInStep", {{"1", "50000", 1}, {"1001", "60000", 1}}, "^0^,^1^,^0^", 30000},
        // The same last digits, but one counter still below zero.
        BlockCase{
            "NegativeCounterInStep", {{"1", "50000", 1}, {"-28999", "50000", 1}}, "^0^,^1^", 40000},
        BlockCase{"CountersOutOfStep", {{"1", "50000", 1}, {"5", "60000", 1}}, "^0^,^1^", 30000},
        BlockCase{"CountersOfTwoSteps", {{"1", "50000", 1}, {"1", "90000", 2}}, "^0^,^1^", 30000},
        // Two steps whose counters meet at the same last digits: a block of one would show the
        // other's values wrong.
        BlockCase{
            "TwoStepsAtTheSameDigits", {{"0", "50000", 1}, {"0", "90000", 2}}, "^0^,^1^", 30000},
        // A counter no field shows is taken past a block at once, wrapping to its own spelling.
        BlockCase{"CounterNoFieldShows",
                  {{"1", "40000", 1}, {"007", "9", 1}, {"-5", "20", 3}},
                  "^0^",
                  30000},
        BlockCase{"StartOfItsOwnSpelling", {{"0000010", "40000", 1}}, "^0^", 30000},
        // A value drawn anew each pass beside a counter that could go in blocks.
        BlockCase{"CounterBesideDraws", {{"1", "30000", 1}}, "^0^ ^?0^ ^~0^", 30000},
        // Fixed texts between counters, lines without fields, and the unbounded field's text.
        BlockCase{"FixedTextsAndLines",
                  {{"1", "30000", 1}, {"5", "9", 1}},
                  "a ^0^ ^S1^ ^M0^\n^\nb^0^c\n\n",
                  30000},
        // A long pass leaves room for fewer passes a block.
        BlockCase{"LongPasses",
                  {{"1", "30000", 1}},
                  "^0^ ......................................................................"
                  "................................................................ ^0^",
                  30000}),
    [](const auto& info) { return std::string(info.param.name); });

// A time written left-aligned to the widest of its run, after a name whose width changes within
// the reach: the fill follows the time, so that its digits stand at no fixed place from the end.
struct PaddedTimeCase {
    const char* name;
    std::string_view format;              // after "<w"
    std::vector<std::string_view> texts;  // of values 0 to 3, unpadded
};

class PaddedTime : public testing::TestWithParam<PaddedTimeCase> {};

TEST_P(PaddedTime, FillsFollowTheTimeWhateverItsFill) {
    const std::string format(GetParam().format);
    const std::string input =
        "[^0:<w" + format + "^|^0:*<w" + format + "^|^0:\u4E00<w" + format + "^]";
    std::size_t widest = 0;
    for (std::string_view text : GetParam().texts) {
        widest = std::max(widest, characterCount(text));
    }
    std::string expected;
    for (std::string_view text : GetParam().texts) {
        const std::size_t fills = widest - characterCount(text);
        std::string spaces(fills, ' ');
        std::string stars(fills, '*');
        std::string ones;
        for (std::size_t fill = 0; fill < fills; ++fill) {
            ones.append("\u4E00");
        }
        expected.append("[").append(text).append(spaces).append("|").append(text);
        expected.append(stars).append("|").append(text).append(ones).append("]\n");
    }
    for (const bool inPlace : {true, false}) {
        CounterTable table;
        ExpansionRun run(table, {{{"0", "3"}}, input, 4, "\n", inPlace});
        std::string output;
        run.writeTo([&](std::string_view chunk) { output.append(chunk); });
        EXPECT_EQ(output, expected) << (inPlace ? "in place" : "written whole");
    }
}

INSTANTIATE_TEST_SUITE_P(
    UnitsAndNames, PaddedTime,
    testing::Values(PaddedTimeCase{"HoursAfterAMonth",
                                   "@2024-01-31T22:00H %B %H",
                                   {"January 22", "January 23", "February 00", "February 01"}},
                    PaddedTimeCase{"HoursAfterAWeekday",
                                   "@2024-01-31T22:00H %A %H",
                                   {"Wednesday 22", "Wednesday 23", "Thursday 00", "Thursday 01"}},
                    PaddedTimeCase{"MinutesAfterAMonth",
                                   "@2024-01-31T23:58M %B %M",
                                   {"January 58", "January 59", "February 00", "February 01"}},
                    PaddedTimeCase{"MinutesAfterAWeekday",
                                   "@2024-01-31T23:58M %A %I:%M %p",
                                   {"Wednesday 11:58 PM", "Wednesday 11:59 PM", "Thursday 12:00 AM",
                                    "Thursday 12:01 AM"}},
                    PaddedTimeCase{"SecondsAfterAMonth",
                                   "@2024-01-31T23:59:58S %B %S",
                                   {"January 58", "January 59", "February 00", "February 01"}},
                    PaddedTimeCase{"SecondsAfterAWeekday",
                                   "@2024-01-31T23:59:58S %A %S",
                                   {"Wednesday 58", "Wednesday 59", "Thursday 00", "Thursday 01"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tally
