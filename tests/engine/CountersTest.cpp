// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "ConversionError.h"
#include "CounterTable.h"
#include "Counters.h"
#include "ExpansionRun.h"
#include "RangeEntry.h"
#include "RunRequest.h"

namespace tally {
namespace {

using Entries = std::vector<std::string>;

// Only the first hyphen splits an entry, so "3-4-5" gives "3" and "4-5" with the second hyphen
// kept in the end. An entry without one is all end: "17" leaves from empty, just as an entry with
// a leading hyphen does.
TEST(RangeEntry, ComposesAndParsesAtTheFirstHyphen) {
    EXPECT_EQ(composeRangeEntry(1, 12), "1-12");
    EXPECT_EQ(composeRangeEntry(0, 2147483647), "0-2147483647");

    const RangeEntry plain = parseRangeEntry("1-12");
    EXPECT_EQ(plain.from, "1");
    EXPECT_EQ(plain.to, "12");
    const RangeEntry twoHyphens = parseRangeEntry("3-4-5");
    EXPECT_EQ(twoHyphens.from, "3");
    EXPECT_EQ(twoHyphens.to, "4-5");
    const RangeEntry noHyphen = parseRangeEntry("17");
    EXPECT_EQ(noHyphen.from, "");
    EXPECT_EQ(noHyphen.to, "17");
}

// The number in each name is the range's place in the list, and the value starts out as a copy of
// the start. "-5" has an empty start, and assigning an empty text adds no entry, so the third
// range leaves M2 alone, without 2 or S2.
TEST(BuildCounters, WritesValueStartAndEndPerRangeInOrder) {
    CounterTable table;
    buildCounters(table, entryRanges({"1-3", "0-99", "-5"}));
    EXPECT_EQ(table.entries(),
              (std::vector<std::string>{"0=1", "S0=1", "M0=3", "1=0", "S1=0", "M1=99", "M2=5"}));
}

TEST(BuildCounters, EmptyRangeListGivesEmptyTable) {
    CounterTable table;
    buildCounters(table, {});
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.lookup("0"), "");
}

// The window's ranges, read from their entries, each counter's values pass by pass.
struct WrapCase {
    const char* name;
    Entries entries;
    // The test counts the line breaks here to learn how many passes to run, so the last pass needs
    // its "\n" as well.
    const char* passes;  // the counters' values, a line a pass
};

class Advance : public testing::TestWithParam<WrapCase> {};

TEST_P(Advance, StepsEveryCounterAndWrapsEachOnItsOwn) {
    std::string line;
    for (std::size_t n = 0; n < GetParam().entries.size(); ++n) {
        // Builds one field per range, separated by commas: two ranges give "^0^,^1^", which lines
        // up with the columns of passes.
        line += (n == 0 ? "^" : ",^") + std::to_string(n) + "^";
    }
    const std::string_view expected = GetParam().passes;
    CounterTable table;
    ExpansionRun run(
        table, {entryRanges(GetParam().entries), line,
                static_cast<std::int32_t>(std::count(expected.begin(), expected.end(), '\n'))});
    std::string output;
    run.writeTo([&](std::string_view chunk) { output.append(chunk); });
    EXPECT_EQ(output, expected);
}

// In the first case the counters have periods of three and two, so the fourth pass shows 0 beside
// 6: one has wrapped while the other has not. A wrap brings back the start's text and not its
// number, hence "007" after 8 and "$A" after 11. With no start there is no value entry to step,
// and the field stays empty on each pass.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Advance,
    testing::Values(
        WrapCase{"TwoRangesOfDifferentLength", {"0-2", "5-6"}, "0,5\n1,6\n2,5\n0,6\n1,5\n"},
        WrapCase{"EqualBoundsStay", {"7-7"}, "7\n7\n7\n"},
        WrapCase{"ZeroRangeBesideCountingOne",
                 {"0-0", "3-9"},
                 "0,3\n0,4\n0,5\n0,6\n0,7\n0,8\n0,9\n0,3\n"},
        WrapCase{"WrapsAtTheLargestInteger",
                 {"2147483646-2147483647"},
                 "2147483646\n2147483647\n2147483646\n"},
        WrapCase{"StartKeepsItsTextOnWrap", {"007-8"}, "007\n8\n007\n"},
        WrapCase{"StartReadAsAStepReadsIt", {"$A-11", " 9-10"}, "$A, 9\n11,10\n$A, 9\n"},
        WrapCase{"MissingFromIsLeftAlone", {"-5", "1-2"}, ",1\n,2\n,1\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A range no step can read stops the run after its first pass, with the error of the first
// such text, value before end; the counters before it have stepped, and none after it.
struct BadCase {
    const char* name;
    Entries entries;
    const char* message;
    Entries table;  // the counters' values the run leaves
};

class AdvanceError : public testing::TestWithParam<BadCase> {};

// Five passes are asked for but one is written, because the texts are first read as numbers when
// the counters step, after the pass has gone out.
TEST_P(AdvanceError, RaisesTheConversionErrorAfterTheFirstPass) {
    CounterTable table;
    ExpansionRun run(table, {entryRanges(GetParam().entries), "^0^", 5});
    std::string output;
    try {
        run.writeTo([&](std::string_view chunk) { output.append(chunk); });
        FAIL() << "no error raised";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
    // The expected line comes from S0, which stepping leaves alone. The counter itself may have
    // moved by now: with "1-3" in front of a bad range the output is "1" while the table already
    // holds 2.
    EXPECT_EQ(output, std::string(table.lookup("S0")) + "\n");
    Entries values;
    for (std::size_t n = 0; n < GetParam().entries.size(); ++n) {
        values.emplace_back(table.lookup(std::to_string(n)));
    }
    EXPECT_EQ(values, GetParam().table);
}

// In the last case range 0 steps from 1 to 2, range 1 reads its 4 and then fails on "z", so it
// stays at 4, and "q" is never read. "a-b" has two unreadable texts and reports the value's.
INSTANTIATE_TEST_SUITE_P(
    Entries, AdvanceError,
    testing::Values(BadCase{"BadValue", {"x-5"}, "'x' is not a valid integer value", {"x"}},
                    BadCase{"BadEnd", {"1-y"}, "'y' is not a valid integer value", {"1"}},
                    BadCase{"MissingEnd", {"1-"}, "'' is not a valid integer value", {"1"}},
                    BadCase{
                        "ValueReadBeforeEnd", {"a-b"}, "'a' is not a valid integer value", {"a"}},
                    BadCase{"FirstBadRangeStops",
                            {"1-3", "4-z", "q-1", "7-9"},
                            "'z' is not a valid integer value",
                            {"2", "4", "q", "7"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The command line's reading: digits, a step of its own, and FROM above TO counting down.
struct ArgumentCase {
    const char* text;
    // Holds either the range that was read or the message of the refusal; comparing variants also
    // checks which of the two it is.
    std::variant<CounterRange, std::string> read;
};

// The step's sign comes from the order of the bounds and not from the text: "9-0/3" reads as -3,
// and equal bounds count up by 1. This grammar is stricter than parseRangeEntry, which splits
// "1-2-3" and takes "12" as an end, while both are refused here.
TEST(ReadRangeArgument, ReadsTheCommandLinesGrammar) {
    const std::string digits = "write FROM-TO or FROM-TO/STEP in digits, such as 1-12 or 0-100/5";
    const ArgumentCase cases[] = {
        {"1-12", CounterRange{"1", "12", 1}},
        {"0-100/5", CounterRange{"0", "100", 5}},
        {"9-0/3", CounterRange{"9", "0", -3}},
        {"5-5", CounterRange{"5", "5", 1}},
        {"0-2147483647", CounterRange{"0", "2147483647", 1}},
        {"12", digits},
        {"-3", digits},
        {"a-3", digits},
        {"1-2-3", digits},
        {"1-05",
         std::string("numbers are written without leading zeros (a format such as ^0:03^ pads)")},
        {"0-2147483648", std::string("numbers go up to 2147483647")},
        {"1-3/0", std::string("the step is at least 1")},
    };
    for (const ArgumentCase& each : cases) {
        EXPECT_EQ(readRangeArgument(each.text), each.read) << each.text;
    }
}

}  // namespace
}  // namespace tally
