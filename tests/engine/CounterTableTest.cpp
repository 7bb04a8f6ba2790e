// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "CounterTable.h"

namespace tally {
namespace {

using Entries = std::vector<std::string>;

// Cuts each entry at its first "=" and hands the two parts to assign in list order, so these
// tables rest on the method under test. An entry with nothing after its "=" would remove a name
// instead of adding one.
CounterTable tableOf(const Entries& entries) {
    CounterTable table;
    for (const std::string& entry : entries) {
        const auto equals = entry.find('=');
        table.assign(entry.substr(0, equals), entry.substr(equals + 1));
    }
    return table;
}

// Eleven ranges' worth of names, so that «1» and «10», «S1» and «S10» stand side by side.
const Entries kElevenRanges = [] {
    Entries entries;
    // Runs to 10 inclusive, three entries a number: 1 gives «1=v1», «S1=s1» and «M1=m1». No two
    // values are alike, so a wrong match shows which entry was taken.
    for (int n = 0; n <= 10; ++n) {
        const std::string d = std::to_string(n);
        entries.push_back(d + "=v" + d);
        entries.push_back("S" + d + "=s" + d);
        entries.push_back("M" + d + "=m" + d);
    }
    return entries;
}();

struct LookupCase {
    const char* name;
    std::string_view key;
    std::string_view value;
};

class Lookup : public testing::TestWithParam<LookupCase> {};

TEST_P(Lookup, FindsTheFirstEntryOfThatName) {
    EXPECT_EQ(tableOf(kElevenRanges).lookup(GetParam().key), GetParam().value);
}

// Names match whole and without regard to case: «m1» finds «M1», but «01» does not find «1». A
// name the table lacks, the empty one included, gives empty text.
INSTANTIATE_TEST_SUITE_P(
    Names, Lookup,
    testing::Values(LookupCase{"Counter", "1", "v1"}, LookupCase{"TwoDigitCounter", "10", "v10"},
                    LookupCase{"Start", "S1", "s1"}, LookupCase{"TwoDigitStart", "S10", "s10"},
                    LookupCase{"End", "M1", "m1"}, LookupCase{"LowerCaseEnd", "m1", "m1"},
                    LookupCase{"LowerCaseStart", "s0", "s0"}, LookupCase{"LeadingZero", "01", ""},
                    LookupCase{"DoubleZero", "00", ""}, LookupCase{"LeadingBlank", " 0", ""},
                    LookupCase{"Missing", "11", ""}, LookupCase{"Empty", "", ""},
                    LookupCase{"WholeEntry", "1=v1", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Lookup, FirstMatchWins) {
    // A name holding "=" is stored whole, but the entry's name ends at its first "=": two
    // entries then share the name «a».
    CounterTable table;
    table.assign("a=b", "1");
    table.assign("a=c", "2");
    EXPECT_EQ(table.entries(), (Entries{"a=b=1", "a=c=2"}));
    EXPECT_EQ(table.lookup("A"), "b=1");
    // Still the first once the table has grown past its first room. (The names are appended to,
    // as a literal added to a temporary string makes GCC 12 warn of an overlap, -Wrestrict.)
    const auto nameOf = [](int n) { return std::string("x").append(std::to_string(n)); };
    for (int n = 0; n < 100; ++n) {
        table.assign(nameOf(n), "1");
    }
    EXPECT_EQ(table.lookup("A"), "b=1");
    EXPECT_EQ(table.lookup("X99"), "1");
    for (int n = 0; n < 100; ++n) {
        table.assign(nameOf(n), "");
    }
    table.assign("a", "");
    EXPECT_EQ(table.entries(), (Entries{"a=c=2"}));
    // The entry after the removed one moved up, and is now the first of its name.
    EXPECT_EQ(table.indexOf("a"), 0u);
    EXPECT_EQ(table.lookup("a"), "c=2");
}

struct AssignCase {
    const char* name;
    Entries before;
    std::string_view key;
    std::string_view text;
    Entries after;
};

class Assign : public testing::TestWithParam<AssignCase> {};

TEST_P(Assign, KeepsTheOrderOfEntries) {
    CounterTable table = tableOf(GetParam().before);
    table.assign(GetParam().key, GetParam().text);
    EXPECT_EQ(table.entries(), GetParam().after);
}

// A replaced entry keeps its place but takes the spelling of the request: assigning «S0» turns
// «s0=1» into «S0=5». Removing a name that is not there changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Rules, Assign,
    testing::Values(
        AssignCase{"ReplacesInPlace", {"0=1", "S0=1", "M0=3"}, "0", "2", {"0=2", "S0=1", "M0=3"}},
        AssignCase{"ReplacesUnderTheRequestedName", {"s0=1", "M0=3"}, "S0", "5", {"S0=5", "M0=3"}},
        AssignCase{"AppendsANewName", {"0=1"}, "M0", "3", {"0=1", "M0=3"}},
        AssignCase{"OneIsNotTen", {"10=4"}, "1", "2", {"10=4", "1=2"}},
        AssignCase{"EmptyTextRemoves", {"0=1", "S0=1", "M0=3"}, "s0", "", {"0=1", "M0=3"}},
        AssignCase{"EmptyTextForMissingName", {"0=1"}, "9", "", {"0=1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Clear, EmptiesTheTable) {
    CounterTable table = tableOf(kElevenRanges);
    table.clear();
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.lookup("0"), "");
}

}  // namespace
}  // namespace tally
