// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "ConversionError.h"
#include "CounterTable.h"
#include "Counters.h"
#include "RangeEntry.h"

namespace tally {
namespace {

using Ranges = std::vector<std::string>;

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

TEST(BuildCounters, WritesValueStartAndEndPerRangeInOrder) {
    CounterTable table;
    buildCounters(table, {"1-3", "0-99"});
    EXPECT_EQ(table.entries(),
              (std::vector<std::string>{"0=1", "S0=1", "M0=3", "1=0", "S1=0", "M1=99"}));
}

TEST(BuildCounters, EmptyRangeListGivesEmptyTable) {
    CounterTable table;
    buildCounters(table, {});
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.lookup("0"), "");
}

struct WrapCase {
    const char* name;
    Ranges ranges;
    std::vector<std::vector<std::string>> passes;  // the counters' values, pass by pass
};

class Advance : public testing::TestWithParam<WrapCase> {};

TEST_P(Advance, StepsEveryCounterAndWrapsEachOnItsOwn) {
    CounterTable table;
    buildCounters(table, GetParam().ranges);
    for (const auto& expected : GetParam().passes) {
        std::vector<std::string> values;
        for (std::size_t n = 0; n < GetParam().ranges.size(); ++n) {
            values.emplace_back(table.lookup(std::to_string(n)));
        }
        EXPECT_EQ(values, expected);
        advanceCounters(table, GetParam().ranges.size());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, Advance,
    testing::Values(
        WrapCase{"TwoRangesOfDifferentLength",
                 {"0-2", "5-6"},
                 {{"0", "5"}, {"1", "6"}, {"2", "5"}, {"0", "6"}, {"1", "5"}}},
        WrapCase{"EqualBoundsStay", {"7-7"}, {{"7"}, {"7"}, {"7"}}},
        WrapCase{"ZeroRangeBesideCountingOne",
                 {"0-0", "3-9"},
                 {{"0", "3"},
                  {"0", "4"},
                  {"0", "5"},
                  {"0", "6"},
                  {"0", "7"},
                  {"0", "8"},
                  {"0", "9"},
                  {"0", "3"}}},
        WrapCase{"WrapsAtTheLargestInteger",
                 {"2147483646-2147483647"},
                 {{"2147483646"}, {"2147483647"}, {"2147483646"}}},
        WrapCase{"StartKeepsItsTextOnWrap", {"007-8"}, {{"007"}, {"8"}, {"007"}}},
        WrapCase{"MissingFromIsLeftAlone", {"-5", "1-2"}, {{"", "1"}, {"", "2"}, {"", "1"}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    std::string range;
    const char* message;
};

class AdvanceError : public testing::TestWithParam<BadCase> {};

TEST_P(AdvanceError, RaisesTheConversionError) {
    CounterTable table;
    buildCounters(table, {GetParam().range});
    try {
        advanceCounters(table, 1);
        FAIL() << "no error raised";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, AdvanceError,
    testing::Values(BadCase{"BadValue", "x-5", "'x' is not a valid integer value"},
                    BadCase{"BadEnd", "1-y", "'y' is not a valid integer value"},
                    BadCase{"MissingEnd", "1-", "'' is not a valid integer value"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tally
