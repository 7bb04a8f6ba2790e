// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>

#include "ConversionError.h"
#include "CounterTable.h"
#include "Counters.h"
#include "ExpandLine.h"
#include "ExpansionRun.h"
#include "IntegerText.h"
#include "PlainAdvance.h"
#include "SteppedRange.h"
#include "TextLines.h"

namespace tally {
namespace {

using Lines = std::vector<std::string_view>;

const std::string kLongLine(10000, 'z');

struct SplitCase {
    const char* name;
    std::string_view text;
    Lines lines;
};

class SplitLines : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitLines, BreaksAtEveryKindOfLineEnd) {
    EXPECT_EQ(splitLines(GetParam().text), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SplitLines,
    testing::Values(SplitCase{"Empty", "", {}}, SplitCase{"OneLineNoBreak", "a", {"a"}},
                    SplitCase{"FinalBreakNotCounted", "a\n", {"a"}},
                    SplitCase{"LoneBreak", "\n", {""}}, SplitCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
                    SplitCase{"Cr", "a\rb", {"a", "b"}},
                    SplitCase{"CrThenLfIsOneBreak", "a\r\n\nb", {"a", "", "b"}},
                    SplitCase{"LfThenCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
                    SplitCase{"EmptyLinesKept", "\n\nx\n\n", {"", "", "x", ""}},
                    SplitCase{"LongLineReadWhole", kLongLine, {kLongLine}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RunCase {
    const char* name;
    std::vector<std::string> ranges;
    std::string_view input;
    std::int32_t iterations;
    std::string_view output;
    std::vector<std::int32_t> steps = {};
};

OutputSink appendTo(std::string& output) {
    return [&output](std::string_view chunk) { output.append(chunk); };
}

// The window's reading of `entries`, with the command line's `steps` where there are any.
RunRequest requestOf(const std::vector<std::string>& entries, std::string_view input,
                     std::int32_t iterations, const std::vector<std::int32_t>& steps = {},
                     std::string_view lineBreak = "\n") {
    RunRequest request{entryRanges(entries), input, iterations, lineBreak};
    for (std::size_t n = 0; n < steps.size(); ++n) {
        request.ranges[n].step = steps[n];
    }
    return request;
}

std::string run(CounterTable& table, const std::vector<std::string>& ranges, std::string_view input,
                std::int32_t iterations, const std::vector<std::int32_t>& steps = {}) {
    std::string output;
    ExpansionRun expansion(table, requestOf(ranges, input, iterations, steps));
    // Measured first, from the run that then writes: the count must leave it at its start.
    const std::uint64_t measured = expansion.measure();
    expansion.writeTo(appendTo(output));
    EXPECT_LE(output.size(), expansion.outputBound());
    EXPECT_EQ(static_cast<std::uint64_t>(std::count(output.begin(), output.end(), '\n')),
              expansion.lineCount());
    EXPECT_EQ(measured, output.size());
    return output;
}

class Run : public testing::TestWithParam<RunCase> {};

TEST_P(Run, WritesTheTemplateOncePerIteration) {
    CounterTable table;
    EXPECT_EQ(run(table, GetParam().ranges, GetParam().input, GetParam().iterations,
                  GetParam().steps),
              GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, Run,
    testing::Values(
        RunCase{"ItemOfEnd",
                {"1-3"},
                "item ^0^ of ^M0^\n--",
                4,
                "item 1 of 3\n--\nitem 2 of 3\n--\nitem 3 of 3\n--\nitem 1 of 3\n--\n"},
        RunCase{"ZeroIterations", {"1-3"}, "a^0^", 0, ""},
        RunCase{"NegativeIterations", {"1-3"}, "a^0^", -5, ""},
        RunCase{"NoInputLines", {"1-3"}, "", 9, ""},
        RunCase{"EmptyRangeList",
                {},
                "a^0^b\n^^x^",
                2,
                "ab\n^x<UNBOUNDED FIELD ERROR>\nab\n^x<UNBOUNDED FIELD ERROR>\n"},
        RunCase{"OneIteration", {"5-6", "0-1"}, "^0^,^1^", 1, "5,0\n"},
        RunCase{"EmptyLinesKeepTheirPlace", {"1-2"}, "\n^0^\n\n", 2, "\n1\n\n\n2\n\n"},
        RunCase{"RepeatedFieldsChangingWidth",
                {"8-11"},
                "^0^ ^0^\n^0:03^ ^0^ ^M0^",
                4,
                "8 8\n008 8 11\n9 9\n009 9 11\n10 10\n010 10 11\n11 11\n011 11 11\n"},
        RunCase{"CrLfInput", {"1-2"}, "^0^\r\n^0^\r\n", 2, "1\n1\n2\n2\n"},
        // Every digit a word-wide step can reach is a nine: the plain step takes over.
        RunCase{"PastANineInEightDigits",
                {"199999998-200000001"},
                "^0^",
                5,
                "199999998\n199999999\n200000000\n200000001\n199999998\n"},
        RunCase{"FromAboveToStaysAtFrom", {"5-3"}, "^0^", 3, "5\n5\n5\n"},
        // Fields of one format share its kind only where it shows them alike: here widths and
        // places apart.
        RunCase{"OneFormatTwoWidths",
                {"0-1"},
                "[^0:<w@2024-01-01 %A^|^0+3:<w@2024-01-01 %A^]",
                2,
                "[Monday |Thursday]\n[Tuesday|Friday  ]\n"},
        RunCase{"OneFormatTwoPlaces", {"1-2"}, "^0*0.5^ ^0*0.25^", 2, "0.5 0.25\n1.0 0.50\n"},
        // The start's own text comes back at every wrap, longer than any number.
        RunCase{"StartTextLongerThanANumber",
                {"00000000000000000001-3"},
                "[^0^]",
                4,
                "[00000000000000000001]\n[2]\n[3]\n[00000000000000000001]\n"},
        // Two counters by one that carry and wrap at different passes.
        RunCase{"CarryAndWrapApart",
                {"97-102", "8-13"},
                "^0^ ^1^ ^0^",
                8,
                "97 8 97\n98 9 98\n99 10 99\n100 11 100\n101 12 101\n"
                "102 13 102\n97 8 97\n98 9 98\n"},
        RunCase{"Stepped", {"0-10"}, "^0^", 5, "0\n3\n6\n9\n0\n", {3}},
        RunCase{
            "Descending", {"10-1"}, "^0^ ^S0^ ^M0^", 4, "10 10 1\n6 10 1\n2 10 1\n10 10 1\n", {-4}},
        RunCase{"DescendingToZero", {"3-0"}, "^0^", 5, "3\n2\n1\n0\n3\n", {-1}},
        RunCase{"StepNeverOverflows",
                {"2147483640-2147483647"},
                "^0^",
                3,
                "2147483640\n2147483645\n2147483640\n",
                {5}},
        RunCase{"DescendingStepNeverPassesZero", {"5-0"}, "^0^", 3, "5\n0\n5\n", {-5}},
        // A width "w" is the widest text's over all the field can reach.
        RunCase{"WidestOfARange",
                {"1-100"},
                "^0:0w^ ^0:w^ ^0*5:0w^ ^0%7:0w^ ^0:#0wx^ ^0:*>w^ ^0:wa^ ^0:<w^|",
                2,
                "001   1 005 1 0x01 **1  b 1  |\n002   2 010 2 0x02 **2  c 2  |\n"},
        RunCase{"WidestAcrossZero",
                {"0-15"},
                "^0-5:0w^|^-0:w^|^0-5:+w^",
                7,
                "-5|  0| -5\n-4| -1| -4\n-3| -2| -3\n-2| -3| -2\n-1| -4| -1\n"
                "00| -5| +0\n01| -6| +1\n"},
        // Within one run of 7 the remainder keeps its ends; across two it is 0 to 6.
        RunCase{"WidestOfARemainder",
                {"10-13", "10-18"},
                "^0%7:*>w^|^1*100%7:*>w^|^0*7000%10000:w^",
                1,
                "3|6|   0\n"},
        RunCase{"WidestItemReached",
                {"0-6", "3-3"},
                "^0:<w[Mon,Tuesday,Wed]^|^1:<w[Mon,Tuesday,Wed]^|",
                1,
                "Mon    |Mon|\n"},
        RunCase{"WidestRomanWithinTheReach",
                {"1-10", "3995-4005", "4000-4001"},
                "^0:wR^|^1:<wr^|^2:wR^|",
                1,
                "   I|mmmcmxcv   ||\n"},
        RunCase{"WidestDateWithinTheReach",
                {"0-6", "0-400", "0-1"},
                "^0:<w@2024-01-01 %A^|^1:w@2024-01-01m %B^|^2:w@9999-12-31 %A^|",
                1,
                "Monday   |  January|Friday|\n"},
        RunCase{"WidestOfAStep", {"0-20"}, "^0:0w^", 4, "00\n07\n14\n00\n", {7}},
        RunCase{"DecimalSteps",
                {"0-3"},
                "^0*0.5^ ^0*0.25+1^ ^0*0.5*0.5^ ^-0*1.5+100^ ^-0*0.5^",
                4,
                "0.0 1.00 0.00 100.0 0.0\n0.5 1.25 0.25 98.5 -0.5\n"
                "1.0 1.50 0.50 97.0 -1.0\n1.5 1.75 0.75 95.5 -1.5\n"},
        // The head of a format, a width "w" too; a type, "#" or another kind give
        // nothing, as does a decimal field that divides.
        RunCase{"DecimalFormats",
                {"1-3"},
                "^0*0.5:06^|^0*0.5:+^|^0*0.5-1:w^|^0*0.5:*<5^|^0*0.5:x^|^0*0.5:#^|"
                "^0*0.5:R^|^0*0.5/2^|^0*.5^",
                2,
                "0000.5|+0.5|-0.5|0.5**|||||\n0001.0|+1.0| 0.0|1.0**|||||\n"},
        RunCase{"TimesAcrossMidnight",
                {"0-3"},
                "^0*15:@2024-01-31T23:30M %H:%M %I%p^|^0:@2024-02-28T23:00H^|"
                "^0*3600:@2024-02-29T22:59:58S %a %d %H:%M:%S^",
                3,
                "23:30 11PM|2024-02-28T23:00|Thu 29 22:59:58\n"
                "23:45 11PM|2024-02-29T00:00|Thu 29 23:59:58\n"
                "00:00 12AM|2024-02-29T01:00|Fri 01 00:59:58\n"},
        // Days and more keep the time; the default pattern shows what the start has.
        RunCase{"TimesKept",
                {"0-1"},
                "^0:@2024-02-29T08:00y^|^0:@2023-12-31T23:59:59S^|^0:@2024-01-31T12:00m "
                "%d %I:%M %p^|^0:@2024-01-01S^",
                2,
                "2024-02-29T08:00|2023-12-31T23:59:59|31 12:00 PM|2024-01-01T00:00:00\n"
                "2025-02-28T08:00|2024-01-01T00:00:00|29 12:00 PM|2024-01-01T00:00:01\n"},
        RunCase{"TimesAtTheCalendarsEnds",
                {"0-2"},
                "^0:@9999-12-31T23:59:58S^|^-0*5:@0001-01-01T00:00:10S %S^|"
                "^0:@0001-01-01T24:00^^0:@0001-01-01T9:30^^0:@0001-01-01T09:60^|",
                3,
                "9999-12-31T23:59:58|10||\n9999-12-31T23:59:59|05||\n|00||\n"},
        // A start on a weekend moves on to its Monday, counting up or down.
        RunCase{"WorkingDaysFromEachWeekday",
                {"0-3"},
                "^0:@2024-01-01b %a %d^|^0:@2024-01-02b %a %d^|^0:@2024-01-03b %a %d^|"
                "^0:@2024-01-04b %a %d^|^0:@2024-01-05b %a %d^|^0:@2024-01-06b %a %d^|"
                "^0:@2024-01-07b %a %d^\n^-0:@2024-01-01b %a %d^|^-0:@2024-01-02b %a %d^|"
                "^-0:@2024-01-03b %a %d^|^-0:@2024-01-04b %a %d^|^-0:@2024-01-05b %a %d^|"
                "^-0:@2024-01-06b %a %d^|^-0:@2024-01-07b %a %d^",
                4,
                "Mon 01|Tue 02|Wed 03|Thu 04|Fri 05|Mon 08|Mon 08\n"
                "Mon 01|Tue 02|Wed 03|Thu 04|Fri 05|Mon 08|Mon 08\n"
                "Tue 02|Wed 03|Thu 04|Fri 05|Mon 08|Tue 09|Tue 09\n"
                "Fri 29|Mon 01|Tue 02|Wed 03|Thu 04|Fri 05|Fri 05\n"
                "Wed 03|Thu 04|Fri 05|Mon 08|Tue 09|Wed 10|Wed 10\n"
                "Thu 28|Fri 29|Mon 01|Tue 02|Wed 03|Thu 04|Thu 04\n"
                "Thu 04|Fri 05|Mon 08|Tue 09|Wed 10|Thu 11|Thu 11\n"
                "Wed 27|Thu 28|Fri 29|Mon 01|Tue 02|Wed 03|Wed 03\n"},
        RunCase{"StepsOfTheirOwn", {"1-3", "9-0"}, "^0^,^1^", 4, "1,9\n2,6\n3,3\n1,0\n", {1, -3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Run, TwoRunsInARowGiveTheSameOutput) {
    CounterTable table;
    const std::vector<std::string> ranges{"1-3", "0-9"};
    const std::string first = run(table, ranges, "^0^/^1^", 7);
    EXPECT_EQ(run(table, ranges, "^0^/^1^", 7), first);
}

TEST(Run, ErrorKeepsTheLinesMadeBeforeIt) {
    CounterTable table;
    std::string output;
    ExpansionRun expansion(table, requestOf({"x-5"}, "v=^0^\nend", 3));
    EXPECT_THROW(expansion.writeTo(appendTo(output)), ConversionError);
    EXPECT_EQ(output, "v=x\nend\n");
}

TEST(Run, FailingSinkIsNotCalledAgain) {
    CounterTable table;
    int calls = 0;
    const std::string input(100000, 'a');
    ExpansionRun expansion(table, requestOf({"1-9"}, input, 100));
    EXPECT_THROW(expansion.writeTo(
                     [&](std::string_view) {
                         ++calls;
                         throw std::bad_alloc();
                     }),
                 std::bad_alloc);
    EXPECT_EQ(calls, 1);
}

TEST(Run, WritesTheGivenLineBreak) {
    CounterTable table;
    std::string output;
    ExpansionRun(table, requestOf({"1-2"}, "^0^", 2, {}, "\r\n")).writeTo(appendTo(output));
    EXPECT_EQ(output, "1\r\n2\r\n");
}

// Many passes cross many chunks; the output must be whole and in order.
TEST(Run, LongRunIsWholeAcrossChunks) {
    CounterTable table;
    const std::string output = run(table, {"1-100000"}, "^0^", 100000);
    std::string expected;
    for (int i = 1; i <= 100000; ++i) {
        expected += std::to_string(i) + "\n";
    }
    EXPECT_EQ(output, expected);
}

// A piece holds up to 65535 bytes of literal text and one of 65534 slots; longer text and
// further slots are carried on, and must come out as ExpandLine gives them.
TEST(Run, LongLiteralsAndManySlotsMatchExpandLine) {
    std::vector<std::string> ranges;
    std::string line = std::string(200000, 'a') + "^0^" + std::string(70000, 'b');
    for (int n = 0; n < 70000; ++n) {
        ranges.push_back(std::to_string(n) + "-" + std::to_string(n + 1));
        line.append("^").append(std::to_string(n)).append("^,");
    }
    line += "^M69999^^0:03^^69999:03^" + std::string(65535, 'c') + "^1^";
    CounterTable plain;
    buildCounters(plain, entryRanges(ranges));
    std::string expected = ExpandLine(line, plain) + "\n";
    advanceTable(plain, ranges.size());
    expected += ExpandLine(line, plain) + "\n";
    CounterTable table;
    EXPECT_EQ(run(table, ranges, line, 2), expected);
}

// Thousands of distinct formatted and computed fields, many sharing a format, some repeated and
// some alike on the other counter or under another spelling of a name: each must show its own
// value, as ExpandLine gives it.
TEST(Run, ManyDistinctDerivedFieldsMatchExpandLine) {
    const std::vector<std::string> ranges = {"1-3", "-9-9"};
    std::string line;
    for (int n = 0; n < 3000; ++n) {
        const std::string number = std::to_string(n);
        const std::string name = std::to_string(n % 2);
        line.append("^" + name + "+" + number + "^ ^-" + name + "*" + number + ":x^ ^" + name +
                    ":0" + std::to_string(n % 7 + 1) + "^ ^" + name + ":" + number + "^");
        line.append(" ^0+" + std::to_string(n % 50) + "^ ^00+" + std::to_string(n % 50) + "^ ");
    }
    CounterTable plain;
    buildCounters(plain, entryRanges(ranges));
    std::string expected;
    for (int pass = 0; pass < 3; ++pass) {
        expected += ExpandLine(line, plain) + "\n";
        advanceTable(plain, ranges.size());
    }
    CounterTable table;
    EXPECT_EQ(run(table, ranges, line, 3), expected);
}

TEST(OutputBound, CountsWhatEachFieldCanShowOncePerIteration) {
    const std::pair<std::int32_t, std::uint64_t> bounds[] = {
        {0, 0u}, {1, 5u + 1u + 1u}, {9999, 9999u * 7u}, {INT32_MAX, 7ull * INT32_MAX}};
    for (const auto& [iterations, bound] : bounds) {
        CounterTable table;
        const ExpansionRun expansion(table, requestOf({"1-3"}, "item ^0^", iterations));
        EXPECT_EQ(expansion.outputBound(), bound);
        EXPECT_EQ(expansion.lineCount(), static_cast<std::uint64_t>(iterations));
    }
}

struct BoundCase {
    const char* name;
    std::string range;
    std::string line;
    std::uint64_t bound;  // of one pass, its line break included
};

class OutputBound : public testing::TestWithParam<BoundCase> {};

// A field is sized by the values its counter takes, through its arithmetic, not by the widest
// its format could write: a run is declined, and memory reserved, for what it can really show.
TEST_P(OutputBound, FollowsTheValuesOfTheCounter) {
    CounterTable table;
    EXPECT_EQ(ExpansionRun(table, requestOf({GetParam().range}, GetParam().line, 1)).outputBound(),
              GetParam().bound);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, OutputBound,
    testing::Values(BoundCase{"WidestCounter", "0-2147483647", "^0^", 10 + 1},
                    BoundCase{"StartTextLongerThanItsNumbers", "007-9", "^0^", 3 + 1},
                    BoundCase{"Computed", "1-3", "^0*2^", 1 + 1},
                    BoundCase{"ComputedPastTheDigits", "1-99", "^0*2+100^", 3 + 1},
                    BoundCase{"Negated", "1-99", "^-0^", 3 + 1},
                    BoundCase{"Binary", "1-3", "^0*2:#b^", 5 + 1},
                    BoundCase{"Remainder", "0-2147483647", "^0%7^", 1 + 1},
                    BoundCase{"Letters", "0-701", "^0:A^", 2 + 1},
                    BoundCase{"DivisionByZeroShowsNothing", "1-3", "^0/0:\U0001D11E>9999^", 0 + 1},
                    BoundCase{"MultiByteFillAroundOneDigit", "1-9", "^0:\U0001D11E>9999^",
                              1 + 9998 * 4 + 1},
                    BoundCase{"PastSixtyFourBitsShowsNothing", "1-3",
                              "^0*2147483647*2147483647*2147483647^", 0 + 1},
                    BoundCase{"MaySpanZero", "0-5", "^0-2:+^", 2 + 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The run keeps counters as numbers between passes; the table stepped the plain way, one pass
// at a time through ExpandLine, must give the same bytes and end in the same state, whatever
// the range entries hold. Without a formatted field, passes may go in blocks: the second line.
// The third mixes computed fields and letters in.
class MatchesTheTableSteppedPassByPass : public testing::TestWithParam<std::string> {};

TEST_P(MatchesTheTableSteppedPassByPass, WhateverTheRangeEntriesHold) {
    std::mt19937 random(161226);
    const std::vector<std::string> entries{
        "0-0",  "1-3",    "7-12",     "007-9",        "+3-5",   "-5",
        "5-",   "3-1",    "0x10-$12", " 4-6",         "-1-2",   "2147483646-2147483647",
        "9-10", "99-101", "999-1000", "0-2147483647", "-12-25", "95-1003",
        // Texts longer than any number: a counter shows its start's own text until it steps.
        "00000000000000000001-3", " +00000000000000000000000000000000009-11",
        "0000000000000000000000000000000000000000-1", "   0000000000000000000000007-0000000000008"};
    const std::string& line = GetParam();
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::string> ranges;
        for (int n = static_cast<int>(random() % 5); n > 0; --n) {
            ranges.push_back(entries[random() % entries.size()]);
        }
        const auto passes = static_cast<std::int32_t>(random() % 120);

        CounterTable plain;
        buildCounters(plain, entryRanges(ranges));
        std::string expected;
        bool plainFailed = false;
        try {
            for (std::int32_t pass = 0; pass < passes; ++pass) {
                expected += ExpandLine(line, plain) + "\n";
                advanceTable(plain, ranges.size());
            }
        } catch (const ConversionError&) {
            plainFailed = true;
        }
        CounterTable table;
        ExpansionRun expansion(table, requestOf(ranges, line, passes));
        const std::uint64_t measured = expansion.measure();
        std::string output;
        bool failed = false;
        try {
            expansion.writeTo(appendTo(output));
        } catch (const ConversionError&) {
            failed = true;
        }
        ASSERT_EQ(output, expected) << testing::PrintToString(ranges);
        ASSERT_EQ(failed, plainFailed) << testing::PrintToString(ranges);
        ASSERT_LE(output.size(), expansion.outputBound());
        ASSERT_EQ(measured, output.size());
        ASSERT_EQ(table.entries(), plain.entries()) << testing::PrintToString(ranges);
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, MatchesTheTableSteppedPassByPass,
                         testing::Values("^0^|^1^|^S1^|^m2^|^2:03^|^0:#x^|^1:*<6b^|^3^",
                                         "^0^|^1^|^S1^|^m2^|^2^^2^|^3^",
                                         "^-0+10^|^1*3:03^|^0/2:A^|^m2%7^|^2^|^0:a^|^-1:>4a^",
                                         "^0:[x,yy,]^|^-1*7:*>4R^|^2+1990:r^|^0:@2024-01-31m^|"
                                         "^-1:@0001-01-03 %a %j^|^3:[a,\u00FC]^|^m2:@9999-12-30^|"
                                         "^0:@2024-02-27 %a %d.%m.%Y^|^-1*3:*>14@2023-12-25w %Y-%m-%d %u^"));

// Ranges with steps of their own, up and down, across zero's digits and the 32-bit edges: the
// run against the plain rule, stepped pass by pass and shown through ExpandLine. Without a
// formatted field, passes may go in blocks: the second line. The third computes.
class MatchesThePlainSteppingRule : public testing::TestWithParam<std::string> {};

TEST_P(MatchesThePlainSteppingRule, UpAndDownToTheEdges) {
    std::mt19937 random(20261217);
    const std::int32_t bounds[] = {0,    1,    2,          9,          10,        11,
                                   99,   100,  101,        999,        1000,      1003,
                                   9999, 12345, 2147483637, 2147483646, INT32_MAX};
    const std::string& line = GetParam();
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::string> ranges;
        std::vector<std::int32_t> steps;
        std::vector<SteppedRange> rules;
        for (int n = 1 + static_cast<int>(random() % 3); n > 0; --n) {
            const std::int32_t from = bounds[random() % std::size(bounds)];
            const std::int32_t to = bounds[random() % std::size(bounds)];
            const auto size = static_cast<std::int32_t>(
                random() % 4 == 0 ? 1 + random() % INT32_MAX : 1 + random() % 12);
            ranges.push_back(std::to_string(from) + "-" + std::to_string(to));
            steps.push_back(from <= to ? size : -size);
            rules.push_back({from, to, steps.back()});
        }
        const auto passes = static_cast<std::int32_t>(random() % 120);

        CounterTable plain;
        buildCounters(plain, entryRanges(ranges));
        std::vector<std::int32_t> values;
        for (const SteppedRange& rule : rules) {
            values.push_back(rule.from);
        }
        std::string expected;
        for (std::int32_t pass = 0; pass < passes; ++pass) {
            expected += ExpandLine(line, plain) + "\n";
            for (std::size_t n = 0; n < rules.size(); ++n) {
                values[n] = rules[n].after(values[n]);
                plain.assign(std::to_string(n), integerText(values[n]));
            }
        }
        CounterTable table;
        ExpansionRun expansion(table, requestOf(ranges, line, passes, steps));
        const std::uint64_t measured = expansion.measure();
        std::string output;
        expansion.writeTo(appendTo(output));
        ASSERT_EQ(output, expected)
            << testing::PrintToString(ranges) << testing::PrintToString(steps);
        ASSERT_LE(output.size(), expansion.outputBound());
        ASSERT_EQ(measured, output.size());
        ASSERT_EQ(table.entries(), plain.entries()) << testing::PrintToString(ranges);
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, MatchesThePlainSteppingRule,
                         testing::Values("^0^|^1^|^S1^|^m2^|^2:03^|^0:#x^|^1:*<6b^",
                                         "^0^|^1^|^S1^|^m2^|^2^^2^|^0^",
                                         "^-0+10^|^1*2147483647*5^|^0/2:A^|^m2%7^|^2-0^|^0:a^",
                                         "^1:*<6^|^-2:»>7^|^0-5: 06^|^-0:<4a^|^1*7:+^",
                                         "^0:[a,bb,ccc]^|^1/3:>6r^|^2:@2024-02-29y %d %B^|"
                                         "^-0:@2024-01-01w %u^|^1*100:[,x]^|^0:@0001-01-01 %d%a^|"
                                         "^1*9:@2024-02-20 %B %d, %u^|^-2:<12@9999-12-01^|"
                                         "^0:@2024-02-27 %d %a %d^"));

// Whole lines without a field are taken at once where the line break stays LF, and a pass larger
// than a chunk is written a piece at a time; both must give what ExpandLine gives a line at a time.
TEST(Run, ManyLinesMatchExpandLineLineByLine) {
    std::mt19937 random(20261216);
    const std::string alphabet = "^^0M1:3x\n\n\n\r";
    for (int round = 0; round < 3000; ++round) {
        std::string input(random() % (round < 2990 ? 40 : 400000), ' ');
        for (char& c : input) {
            c = alphabet[random() % alphabet.size()];
        }
        const std::vector<std::string> ranges{"7-12", "99-101"};
        const std::int32_t passes = round < 2990 ? 3 : 2;
        CounterTable plain;
        buildCounters(plain, entryRanges(ranges));
        std::string expected;
        for (std::int32_t pass = 0; pass < passes; ++pass) {
            for (std::string_view line : splitLines(input)) {
                expected += ExpandLine(line, plain) + "\n";
            }
            advanceTable(plain, ranges.size());
        }
        CounterTable table;
        ASSERT_EQ(run(table, ranges, input, passes), expected)
            << "input «" << input.substr(0, 80) << "»";
        std::string crlf;
        ExpansionRun(table, requestOf(ranges, input, passes, {}, "\r\n")).writeTo(appendTo(crlf));
        crlf.erase(std::remove(crlf.begin(), crlf.end(), '\r'), crlf.end());
        ASSERT_EQ(crlf, expected) << "input «" << input.substr(0, 80) << "»";
    }
}

}  // namespace
}  // namespace tally
