// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>

#include "CounterTable.h"
#include "ExpandByTemplate.h"
#include "ExpandLine.h"

namespace tally {
namespace {

// Range 0 is «2-9» and stands at 4; there is no range 1.
CounterTable rangeTwoToNineAtFour() {
    // The plain name holds the value, S the start and M the end. The three numbers differ, so a
    // field that shows the wrong one of them is noticed.
    CounterTable table;
    table.assign("0", "4");
    table.assign("S0", "2");
    table.assign("M0", "9");
    return table;
}

// Range 0 is «3-9» and stands at 3; range 1 is «0-99» and stands at 0.
CounterTable rangesThreeToNineAndZeroToNinetyNine() {
    CounterTable table;
    // The first element spells out std::pair because the type of the list is deduced from it; the
    // bare braces after it could not supply one.
    for (const auto& [name, value] :
         {std::pair{"0", "3"}, {"S0", "3"}, {"M0", "9"}, {"1", "0"}, {"S1", "0"}, {"M1", "99"}}) {
        table.assign(name, value);
    }
    return table;
}

// Entries whose names start as a draw's do, «?» and «~x», beside range 0 «2-9» at 4.
CounterTable entriesNamedLikeDraws() {
    // Keeps range 0 so that ^?0^ and ^~0:03^ name a counter that exists, and still show nothing.
    CounterTable table = rangeTwoToNineAtFour();
    table.assign("?", "q");
    table.assign("~x", "w");
    return table;
}

struct LineCase {
    const char* name;
    std::string_view line;
    std::string expanded;
    // A function and not a table, so each test builds a fresh one; cases that name none get range
    // 0 at 4.
    CounterTable (*table)() = rangeTwoToNineAtFour;
};

// A computed field's case, on the table the examples of computed fields use.
LineCase computed(const char* name, std::string_view line, std::string expanded) {
    return {name, line, std::move(expanded), rangesThreeToNineAndZeroToNinetyNine};
}

class Expand : public testing::TestWithParam<LineCase> {};

// The plain expansion looks names up in the table as it goes. It is held to the written
// expectations here, and the random test below then uses it as the measure for the template.
TEST_P(Expand, ReplacesFieldsLeftToRight) {
    EXPECT_EQ(ExpandLine(GetParam().line, GetParam().table()), GetParam().expanded);
}

// Same cases through the resolved template. expandByTemplate also aborts when the text outgrows
// the template's size bound, so each line checks that bound too.
TEST_P(Expand, ResolvedTemplateGivesTheSameText) {
    EXPECT_EQ(expandByTemplate(GetParam().line, GetParam().table()), GetParam().expanded);
}

// Carets pair up from the left: in "^^^" the first two are an escape and the third opens a field
// that never closes, while in "^^0^" the 0 is plain text and the last caret is the lone one. The
// error text stands where the caret stood, and the text after it is kept. A width counts the
// prefix, so 9 as #06x is 0x0009. The expected UTF-8 text is split before the 4 because a hex
// escape would otherwise take that digit as its own.
INSTANTIATE_TEST_SUITE_P(
    Lines, Expand,
    testing::Values(
        LineCase{"Counter", "x=^0^;", "x=4;"}, LineCase{"StartAndEnd", "^S0^..^M0^", "2..9"},
        LineCase{"LowerCaseStart", "^s0^", "2"}, LineCase{"MissingRange", "^1^", ""},
        LineCase{"MissingRangeVanishes", "[^1^]", "[]"}, LineCase{"EscapedCaret", "a^^b", "a^b"},
        LineCase{"EscapeThenLoneCaret", "^^^", "^<UNBOUNDED FIELD ERROR>"},
        LineCase{"UnboundedInside", "a^b", "a<UNBOUNDED FIELD ERROR>b"},
        LineCase{"CaretAtEnd", "end^", "end<UNBOUNDED FIELD ERROR>"},
        LineCase{"FieldsBackToBack", "^0^^0^", "44"},
        LineCase{"FieldThenLoneCaret", "^0^^", "4<UNBOUNDED FIELD ERROR>"},
        LineCase{"FieldAfterEscape", "^^^0^", "^4"}, LineCase{"EscapeAfterField", "^0^^^", "4^"},
        LineCase{"UnknownFieldThenLoneCaret", "^a^^", "<UNBOUNDED FIELD ERROR>"},
        LineCase{"TwoEscapes", "^^^^", "^^"},
        LineCase{"EscapeThenUnbounded", "^^0^", "^0<UNBOUNDED FIELD ERROR>"},
        LineCase{"NameIsNotTrimmed", "^ 0^", ""}, LineCase{"EmptyLine", "", ""},
        LineCase{"NoCaret", "plain text", "plain text"},
        LineCase{"Utf8AroundField", "\xC3\xA9^0^\xE2\x82\xAC",
                 "\xC3\xA9"
                 "4\xE2\x82\xAC"},
        LineCase{"ZeroPadded", "id^0:03^", "id004"},
        LineCase{"Aligned", "[^0:>4^][^0:<4^][^0:*>4^]", "[   4][4   ][***4]"},
        LineCase{"Bases", "^M0:x^ ^M0:#06x^ ^M0:b^ ^M0:#o^", "9 0x0009 1001 0o11"},
        LineCase{"SignAndNames", "^0:+^ ^M0:03^ ^s0:02^", "+4 009 02"},
        LineCase{"EmptyFormat", "^0:^", "4"}, LineCase{"InvalidFormat", "[^0:3z^]", "[]"},
        LineCase{"UnknownNameWithFormat", "[^q:03^]", "[]"},
        LineCase{"NameWithColonIsNotFound", "[^1:03^]", "[]"},
        LineCase{"FormatAfterEscape", "^^^0:03^", "^004"},
        // A line alone has no run to draw for: ?0 shows nothing, and a name that is no draw's
        // (? or ~ before other than digits) is an entry's name as it stands.
        LineCase{"NamesThatDrawNothing", "^?^ ^~x^ [^?0^][^~0:03^]", "q w [][]",
                 entriesNamedLikeDraws}),
    [](const auto& info) { return std::string(info.param.name); });

// Range 0 is at 3. Times, division and remainder bind before plus and minus, and equals go left to
// right: ^0*10/4^ is 30/4, so 7. Division rounds down, not towards zero: -3/2 is -2, and -3%4 is
// 1. The 64-bit edge is built from factors because a single number may not pass 2147483647:
// 9*1024819115*1000000000+1854775807 is the largest value, and one more shows nothing. Letters
// count from a at 0, so 25 is z, 26 is aa, 701 is zz and 702 is AAA.
INSTANTIATE_TEST_SUITE_P(
    Computed, Expand,
    testing::Values(
        computed("Step", "^0*5^", "15"), computed("CountDown", "^-0+10^", "7"),
        computed("Repeat", "^0/2^", "1"), computed("GridRowAndColumn", "^1/10^,^1%10^", "0,0"),
        computed("ComputedThenFormatted", "^0*5+100:05^", "00115"),
        computed("TimesBeforePlus", "^0+100*5^", "503"),
        computed("LeftToRight", "^0-10-1^ ^0*10/4^ ^0*10%4^", "-8 7 2"),
        computed("StartAndEnd", "^S0*2^ ^M0-1^ ^s0-1^ ^m0*1^", "6 8 2 9"),
        computed("Negated", "^-0^", "-3"),
        computed("DivisionRoundsDown", "^-0/2^ ^0-10/4^ ^-0*7/5^", "-2 1 -5"),
        computed("RemainderTakesTheDivisorsSign", "^-0%4^ ^-0*7%5^", "1 4"),
        computed("ByZero", "[^0/0^][^0%0^][^0*0^]", "[][][0]"),
        computed("PastSixtyFourBits", "[^0*2147483647*2147483647*2147483647^]", "[]"),
        computed("LargestSixtyFourBits", "^M0*1024819115*1000000000+1854775807^",
                 "9223372036854775807"),
        computed("OnePastLargest", "[^M0*1024819115*1000000000+1854775808^]", "[]"),
        computed("SmallestSixtyFourBitsInBinary", "^-M0*1024819115*1000000000-1854775808:#b^",
                 "-0b1" + std::string(63, '0')),
        computed("LargestNumber", "^0+2147483647^ [^0+2147483648^]", "2147483650 []"),
        computed("NumberWithLeadingZero", "[^0+05^] ^0+0^", "[] 3"),
        computed("UnknownName", "[^5+1^][^-x^][^-S^]", "[][][]"),
        computed("OutsideTheGrammar", "[^0 * 5^][^0*^][^0+-1^][^--0^][^-^][^0+1 ^][^+0^]",
                 "[][][][][][][]"),
        computed("InvalidFormat", "[^0*2:3z^]", "[]"),
        computed("Letters", "^0:a^ ^0:A^ ^1:>3a^", "d D   a"),
        computed("LettersAtTheirEdges", "^0+22:a^ ^0+23:a^ ^0+698:a^ ^0+699:A^", "z aa zz AAA"),
        computed("NegativeLetters", "^-0:a^ ^-0-23:A^", "-d -AA"),
        computed("LettersFilledAndSigned", "^0:*>4A^ ^0:<3a^| ^0:+a^ ^0: a^", "***D d  | +d  d"),
        computed("LettersOutsideTheGrammar", "[^0:#a^][^0:04a^][^0:0a^][^0:a3^]", "[][][][]")),
    [](const auto& info) { return std::string(info.param.name); });

struct KindCase {
    const char* name;
    std::string_view line;
    // Stays within the range; lines that need a negative number negate the field, as in ^-0^.
    std::int32_t value;  // of range 0, «0-99»
    std::string expanded;
};

class Kinds : public testing::TestWithParam<KindCase> {};

// Only range 0 gets entries, so ^S1^ finds no text, which is how the cases reach a value that is
// no number.
CounterTable rangeZeroToNinetyNineAt(std::int32_t value) {
    CounterTable table;
    table.assign("0", std::to_string(value));
    table.assign("S0", "0");
    table.assign("M0", "99");
    return table;
}

// One table serves both expansions, since neither changes it; a case must come out the same from
// each.
TEST_P(Kinds, ShowTheValueTheirWay) {
    const CounterTable table = rangeZeroToNinetyNineAt(GetParam().value);
    EXPECT_EQ(ExpandLine(GetParam().line, table), GetParam().expanded);
    EXPECT_EQ(expandByTemplate(GetParam().line, table), GetParam().expanded);
}

// A list is indexed by the remainder: 13 among seven weekdays is item 6, Sun, and -1 among three
// items is the last. Roman numerals run from 1 to 3999, and outside them the field shows nothing.
// Months are counted from the start date, not from the pass before: 31 January plus 1 month is 29
// February 2024, plus 13 it is 28 February 2025. Working days from a Saturday begin on the Monday,
// so value 0 already shows Mon 08 and value 1 Tue 09. Dates before year 1 or after 9999 show
// nothing.
INSTANTIATE_TEST_SUITE_P(
    ListsDatesAndRoman, Kinds,
    testing::Values(
        KindCase{"WeekdaysAt0", "^0:[Mon,Tue,Wed,Thu,Fri,Sat,Sun]^", 0, "Mon"},
        KindCase{"WeekdaysAt1", "^0:[Mon,Tue,Wed,Thu,Fri,Sat,Sun]^", 1, "Tue"},
        KindCase{"WeekdaysAt13", "^0:[Mon,Tue,Wed,Thu,Fri,Sat,Sun]^", 13, "Sun"},
        KindCase{"ListCountingDown", "^-0:[a,b,c]^ ^-0:[a,b,c]^", 1, "c c"},
        KindCase{"ListOfSizesRightAligned", "^0:>5[S,M,XL]^|^0+1:>5[S,M,XL]^", 13, "    M|   XL"},
        KindCase{"ListLeftAlignedWithMultiByteItemsAndFill", "^0:\u00B7<4[\u00FC,ab]^|", 0,
                 "\u00FC\u00B7\u00B7\u00B7|"},
        KindCase{"ListOfOneEmptyItem", "[^0:[]^][^0:[,x]^]", 2, "[][]"},
        KindCase{"ListItemsMayHoldColons", "^0:[a:b,c]^", 0, "a:b"},
        KindCase{"ListOfAValueThatIsNoNumber", "^S1:[a,b]^", 0, ""},
        KindCase{"RomanAt0", "[^0:R^]", 0, "[]"},
        KindCase{"Roman", "^0+1:R^ ^0+1:r^", 13, "XIV xiv"},
        KindCase{"RomanOfAYear", "^0+1895:R^", 99, "MCMXCIV"},
        KindCase{"RomanLargest", "^0+3900:R^ [^0+3901:R^]", 99, "MMMCMXCIX []"},
        KindCase{"RomanNegative", "[^-0:R^]", 5, "[]"},
        KindCase{"RomanPadded", "^0:*>6r^|^0:<6R^|", 4, "****iv|IV    |"},
        KindCase{"MonthsKeepTheDayOrTheMonthsLast", "^0:@2024-01-31m^", 1, "2024-02-29"},
        KindCase{"MonthsAYearOn", "^0:@2024-01-31m^", 13, "2025-02-28"},
        KindCase{"LeapDayAYearOn", "^0:@2024-02-29y^ ^0+4:@2024-02-29y^", 1,
                 "2025-02-28 2029-02-28"},
        KindCase{"LeapDayFourYearsOn", "^0:@2024-02-29y^", 4, "2028-02-29"},
        KindCase{"NoLeapDayIn1900", "^0:@1900-02-28^", 1, "1900-03-01"},
        KindCase{"LeapDayIn2000", "^0:@2000-02-28^", 1, "2000-02-29"},
        KindCase{"Weeks", "^0:@2024-01-01w %a %d %b^", 13, "Mon 01 Apr"},
        KindCase{"WorkingDayAfterAFriday", "^0:@2024-01-05b^", 1, "2024-01-08"},
        KindCase{"WorkingDaysTwoWeeksOn", "^0:@2024-01-01b %a %d^", 10, "Mon 15"},
        KindCase{"WorkingDaysFromASaturday", "^0:@2024-01-06b %a %d^ ^0+1:@2024-01-06b %a %d^", 0,
                 "Mon 08 Tue 09"},
        KindCase{"WorkingDaysBack", "^-0:@2024-01-08b %a %d^ ^-0-1:@2024-01-08b %a %d^", 1,
                 "Fri 05 Thu 04"},
        KindCase{"LongNames", "^0:@1999-12-31 %A, %d %B %Y^", 1, "Saturday, 01 January 2000"},
        KindCase{"DayOfYearWeekdayShortYear", "^0:@2024-01-01 %j/%u/%y %%^", 13, "014/7/24 %"},
        KindCase{"FirstDayAndOneBefore", "^0:@0001-01-01^ [^-0:@0001-01-01^]", 1, "0001-01-02 []"},
        KindCase{"LastDayAndOneAfter", "^-0:@9999-12-31^ [^0:@9999-12-31^]", 1, "9999-12-30 []"},
        KindCase{"FarPastTheCalendar", "[^0*2147483647*2147483647:@2024-01-01y^]", 9, "[]"},
        KindCase{"DatePadded", "^0:*>12@2024-01-01 %d.%m.^|", 0, "******01.01.|"},
        KindCase{"DateOfAValueThatIsNoNumber", "^S1:@2024-01-01^", 0, ""},
        KindCase{"JustOutsideTheGrammars",
                 "[^0:[a]b]^][^0:[a^][^0:+[a]^][^0:05R^][^0:RR^][^0:#r^][^0:@2023-02-29^]"
                 "[^0:@2024-13-01^][^0:@2024-1-01^][^0:@0000-01-01^][^0:@2024-01-01 ^]"
                 "[^0:@2024-01-01x^][^0:@2024-01-01 %q^][^0:@2024-01-01 50%^]"
                 "[^0:@2024-01-01d%d^][^0:-@2024-01-01^]",
                 0, "[][][][][][][][][][][][][][][][]"}),
    [](const auto& info) { return std::string(info.param.name); });

// The resolved template is the fast path of a run; it must agree byte for byte with the plain
// left-to-right expansion on any line and any table, carets, escapes and unknown names included.
TEST(ResolvedTemplate, MatchesExpandLineOnRandomLinesAndTables) {
    // The seed is fixed, so a failing round comes back when the same build runs again.
    std::mt19937 random(20261216);
    // Repeating a character makes it likelier: four of the 39 are carets, so a full line of 24
    // holds two or three on average, enough for fields, escapes and lone carets to turn up.
    const std::string alphabet = "^^^^01SMsm=- x:::#<>*+5bX/%aA-*+0[],Rr@";
    auto randomText = [&](std::size_t maxLength) {
        // The length runs from 0 to maxLength inclusive, so empty names, values and lines are
        // drawn as well.
        std::string text(random() % (maxLength + 1), ' ');
        for (char& c : text) {
            c = alphabet[random() % alphabet.size()];
        }
        return text;
    };
    for (int round = 0; round < 20000; ++round) {
        CounterTable table;
        // Up to five assignments, but perhaps fewer entries: a name drawn twice replaces its
        // entry, and an empty text adds none or removes one.
        for (int entries = static_cast<int>(random() % 6); entries > 0; --entries) {
            // About half the values are whole 32-bit numbers, negative ones included, so that
            // formats and arithmetic have something to work on; the rest are short texts that
            // mostly do not read as numbers.
            table.assign(randomText(3), random() % 2
                                            ? std::to_string(static_cast<std::int32_t>(random()))
                                            : randomText(4));
        }
        const std::string line = randomText(24);
        // Stops at the first difference, where an EXPECT could report thousands, and prints the
        // line because no case name identifies it.
        ASSERT_EQ(expandByTemplate(line, table), ExpandLine(line, table))
            << "line «" << line << "»";
    }
}

}  // namespace
}  // namespace tally
