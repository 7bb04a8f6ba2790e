// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FieldExplainer.h"

namespace tally {
namespace {

// Pins down the exact wording a FieldExplainer gives for a ^field^ in a line, and the places it
// lists for fields that can show nothing. The table of cases runs through one parameterised test,
// which asks a new explainer two questions about the same line: explainAt for the words at a byte
// offset, and emptyFields for the places. Both answers must agree on whether the field shows
// anything. The plain tests after the table cover what it can't hold well: texts built at run
// time, other lists of ranges, and offsets inside a line of several fields.
struct ExplainCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits, as googletest requires.
    const char* name;
    // A view owns nothing, so a case must give it a literal or other text that lives as long as
    // the tests.
    std::string_view line;
    // A field that shows nothing has the reason here instead. A preview gives three values and
    // then «…», even where the range has just three: «^1:03^» gives 010, 011, 012 and the mark.
    std::string expected;  // the words for the field that starts the line
    // One value with a text is enough to make this false. «^0+3993:R^» reaches 3996 to 4001, and
    // though 4000 and 4001 are past the end of Roman numerals, the first four values show.
    // «^0+5000:R^» starts at 5003, past the end for every value, so it is true.
    bool empty;            // whether the field can give only the empty text
};

// The instantiated suite is called Fields/Explain, while the plain TEST(Explain, ...) tests make a
// suite called Explain. That keeps the two fixtures apart, as googletest refuses a suite that
// mixes them. A filter of Explain.* therefore skips the table; *Explain.* runs both.
class Explain : public testing::TestWithParam<ExplainCase> {};

// Ranges 0 «3-8» and 1 «10-12».
TEST_P(Explain, SaysWhatTheFieldShowsOrWhyNothing) {
    // Made anew for each case, so nothing an explainer keeps from one line can affect the next
    // case.
    FieldExplainer explainer({"3-8", "10-12"});
    // Offset 0 is the opening caret, which counts as part of the field. In «^s1^ ^M0^» the second
    // field is therefore not explained. The answer is an optional, and one without a value equals
    // no expected text, so a missing explanation fails here.
    EXPECT_EQ(explainer.explainAt(GetParam().line, 0), GetParam().expected);
    const auto places = explainer.emptyFields(GetParam().line);
    // Places come in the order of the line, so a field at byte 0 can only be the first. Testing
    // for an empty list first matters, since front() of an empty vector is undefined.
    EXPECT_EQ(!places.empty() && places.front().begin == 0, GetParam().empty);
}

// The steps follow the usual precedence, not plain left to right: in «^0*5+100/3%7-1^» the value 3
// gives 15 + (33 mod 7 = 5) - 1 = 19, where left to right would give 2. Division drops the
// fraction, so «^0/2^» turns 3, 4, 5 into 1, 2, 2. Lists and letters count from 0: 3 picks item 3
// mod 3 = 0 of three, and is the letter D. Months are each counted from the start date, so 31
// January plus 3 is 30 April, yet plus 4 is 31 May again.
INSTANTIATE_TEST_SUITE_P(
    Fields, Explain,
    testing::Values(
        ExplainCase{"Plain", "^0^", "range 0 (3 to 8): 3, 4, 5, \u2026", false},
        ExplainCase{"Times", "^0*5^", "range 0 (3 to 8) times 5: 15, 20, 25, \u2026", false},
        ExplainCase{"NegatedSum", "^-1+10^", "minus range 1 (10 to 12) plus 10: 0, -1, -2, \u2026",
                    false},
        ExplainCase{"StepsInOrder", "^0*5+100/3%7-1^",
                    "range 0 (3 to 8) times 5 plus 100 divided by 3 modulo 7 minus 1: "
                    "19, 24, 29, \u2026",
                    false},
        ExplainCase{"StartAndEnd", "^s1^ ^M0^", "the start of range 1 (10): 10, 10, 10, \u2026",
                    false},
        ExplainCase{"Wraps", "^1:03^", "range 1 (10 to 12): 010, 011, 012, \u2026", false},
        ExplainCase{"Hex", "^1:#x^", "range 1 (10 to 12), in hexadecimal: 0xa, 0xb, 0xc, \u2026",
                    false},
        ExplainCase{"Letters", "^0:A^", "range 0 (3 to 8), in capital letters: D, E, F, \u2026",
                    false},
        ExplainCase{"List", "^0:[a,,c]^",
                    "range 0 (3 to 8), picking from 3 items: a, (nothing), c, \u2026", false},
        ExplainCase{"Roman", "^1:R^", "range 1 (10 to 12), in Roman numerals: X, XI, XII, \u2026",
                    false},
        ExplainCase{"Date", "^0:@2024-01-31m %b %d^",
                    "range 0 (3 to 8), as months from 2024-01-31: Apr 30, May 31, Jun 30, \u2026",
                    false},
        ExplainCase{"WorkingDays", "^0:@2024-01-05b %a %d^",
                    "range 0 (3 to 8), as working days from 2024-01-05: Wed 10, Thu 11, Fri 12, "
                    "\u2026",
                    false},
        ExplainCase{"Widest", "^1:0w^",
                    "range 1 (10 to 12), to the widest, 2 characters: 10, 11, 12, \u2026", false},
        ExplainCase{"WidestOfOne", "^0:*>w^",
                    "range 0 (3 to 8), to the widest, 1 character: 3, 4, 5, \u2026", false},
        ExplainCase{"WidestInHexadecimal", "^1-12:#wx^",
                    "range 1 (10 to 12) minus 12, in hexadecimal, to the widest, 4 characters: "
                    "-0x2, -0x1,  0x0, \u2026",
                    false},
        ExplainCase{"DecimalSteps", "^0*0.25+1^",
                    "range 0 (3 to 8) times 0.25 plus 1, in steps of 0.25: 1.75, 2.00, 2.25, "
                    "\u2026",
                    false},
        ExplainCase{"DecimalStepsDown", "^-1*1.5:+w^",
                    "minus range 1 (10 to 12) times 1.5, in steps of -1.5, to the widest, 5 "
                    "characters: -15.0, -16.5, -18.0, \u2026",
                    false},
        ExplainCase{"DecimalEndStays", "^M0*0.5:0w^",
                    "the end of range 0 (8) times 0.5, to the widest, 3 characters: 4.0, 4.0, "
                    "4.0, \u2026",
                    false},
        ExplainCase{"DecimalDivides", "^0*0.5/2^", "a decimal step takes no / or %", true},
        ExplainCase{"NoDigitAfterThePoint", "^0*0.+1^",
                    "'0.' is not a number: a fraction is a point and 1 to 9 digits, as in 0.25",
                    true},
        ExplainCase{"NoDigitBeforeThePoint", "^-0*.5^",
                    "'.5' is not a number: a fraction is a point and 1 to 9 digits, as in 0.25",
                    true},
        ExplainCase{"TooManyPlaces", "^0*0.000000001*0.000000001*0.1^",
                    "a decimal field shows at most 18 places", true},
        ExplainCase{"DecimalWithAType", "^0*0.5:x^",
                    "a decimal field's format is a fill, an alignment, a sign, 0 and a width alone",
                    true},
        ExplainCase{"Minutes", "^0*15:@2024-01-31T23:30M %H:%M^",
                    "range 0 (3 to 8) times 15, every 15 minutes from 2024-01-31T23:30: 00:15, "
                    "00:30, 00:45, \u2026",
                    false},
        ExplainCase{"SecondsBack", "^-0:@2024-01-31S %S^",
                    "minus range 0 (3 to 8), every second back from 2024-01-31T00:00:00: 57, 56, "
                    "55, \u2026",
                    false},
        ExplainCase{"HoursOfAQuotient", "^0/2:@2024-01-31T08:00H %H^",
                    "range 0 (3 to 8) divided by 2, as hours from 2024-01-31T08:00: 09, 10, 10, "
                    "\u2026",
                    false},
        ExplainCase{"NoSuchHour", "^0:@2024-01-31T24:00^", "'T24:00' is not a time of day", true},
        ExplainCase{"OneDigitHour", "^0:@2024-01-31T9:30M^", "'T9:30' is not a time of day", true},
        ExplainCase{"NoSuchMinute", "^0:@2024-01-31T09:60^", "'T09:60' is not a time of day", true},
        ExplainCase{"SecondsPastTheCalendar", "^0:@9999-12-31T23:59:59S^",
                    "times run from 0001-01-01T00:00:00 to 9999-12-31T23:59:59; this field "
                    "reaches 3 to 8",
                    true},
        ExplainCase{"RomanPastItsEnd", "^0+5000:R^",
                    "Roman numerals run from 1 to 3999; this field reaches 5003 to 5008", true},
        ExplainCase{"RomanBelowOne", "^-0:>4R^",
                    "Roman numerals run from 1 to 3999; this field reaches -8 to -3", true},
        ExplainCase{"RomanOfZero", "^0*0:R^",
                    "Roman numerals run from 1 to 3999; this field reaches 0", true},
        ExplainCase{"RomanPartlyInRange", "^0+3993:R^",
                    "range 0 (3 to 8) plus 3993, in Roman numerals: MMMCMXCVI, MMMCMXCVII, "
                    "MMMCMXCVIII, \u2026",
                    false},
        ExplainCase{"DatesPastTheCalendar", "^0:@9999-12-31^",
                    "dates run from 0001-01-01 to 9999-12-31; this field reaches 3 to 8", true},
        ExplainCase{"DatesPartlyInTheCalendar", "^0:@9999-12-28 %d^",
                    "range 0 (3 to 8), as days from 9999-12-28: 31, (nothing), (nothing), \u2026",
                    false},
        ExplainCase{"MonthsBeforeTheCalendar", "^-0:@0001-02-01m^",
                    "dates run from 0001-01-01 to 9999-12-31; this field reaches -8 to -3", true},
        ExplainCase{"PastSixtyFourBits", "^0*2147483647*2147483647*2147483647^",
                    "its arithmetic leaves 64 bits for every value", true},
        ExplainCase{"ListOfEmptyItems", "^0:[,]^",
                    "every item it can pick is empty; this field reaches 3 to 8", true},
        ExplainCase{"Blanks", "^0 * 5^", "blanks are not part of a field", true},
        ExplainCase{"NoSuchRange", "^4^", "there is no range 4: the list has ranges 0 and 1", true},
        ExplainCase{"NoSuchEnd", "^m2+1^", "there is no range 2: the list has ranges 0 and 1",
                    true},
        ExplainCase{"NotAName", "^0**5^", "'0**5' is neither a name nor arithmetic on one", true},
        ExplainCase{"NumberPastItsLargest", "^0*9223372036854775807^",
                    "'9223372036854775807' is past 2147483647, the largest NUMBER", true},
        ExplainCase{"DecimalPastItsLargest", "^0*2147483648.5^",
                    "'2147483648.5' is past 2147483647, the largest NUMBER", true},
        ExplainCase{"NoName", "^:03^", "a field needs a name, such as 0", true},
        // Drawn values: what they draw from, with no preview of values the next Go! redraws.
        ExplainCase{"Random", "^?0^", "a random value of range 0 (3 to 8), drawn anew each pass",
                    false},
        ExplainCase{"Shuffled", "^~1:03^",
                    "range 1 (10 to 12) in a random order, each value once every 3 passes", false},
        ExplainCase{"RandomComputed", "^-?1*0.25:0w^",
                    "minus a random value of range 1 (10 to 12) times 0.25, drawn anew each "
                    "pass, to the widest, 5 characters",
                    false},
        ExplainCase{"RandomDay", "^?0:@2024-01-01^",
                    "a random value of range 0 (3 to 8), drawn anew each pass, as days from "
                    "2024-01-01",
                    false},
        ExplainCase{"RandomOfNoRange", "^?4^", "there is no range 4: the list has ranges 0 and 1",
                    true},
        ExplainCase{"RandomOfNothing", "^?^",
                    "? draws a random value: it stands once, before a range's number alone, as "
                    "in ?0",
                    true},
        ExplainCase{"ShuffleOfNothing", "^~^",
                    "~ shuffles a range: it stands once, before a range's number alone, as in ~0",
                    true},
        ExplainCase{"RandomStart", "^S?0^",
                    "? draws a random value: it stands once, before a range's number alone, as "
                    "in ?0",
                    true},
        ExplainCase{"RandomOfAnEnd", "^?M0^",
                    "? draws a random value: it stands once, before a range's number alone, as "
                    "in ?0",
                    true},
        ExplainCase{"RandomTwice", "^??0^",
                    "? draws a random value: it stands once, before a range's number alone, as "
                    "in ?0",
                    true},
        ExplainCase{"ShuffleInTheSteps", "^0+~1^",
                    "~ shuffles a range: it stands once, before a range's number alone, as in ~0",
                    true},
        ExplainCase{"NotAFormat", "^0:3z^", "'3z' is not a format", true},
        ExplainCase{"NoSuchDate", "^0:@2023-02-29^", "there is no date 2023-02-29", true},
        ExplainCase{"DivisionByZero", "^0/0^", "it divides by 0", true},
        ExplainCase{"RemainderOfZero", "^0+1%0:x^", "it divides by 0", true},
        ExplainCase{"LoneCaret", "^0",
                    "this ^ has no closing ^: the run shows "
                    "<UNBOUNDED FIELD ERROR> here",
                    true}),
    [](const auto& info) { return info.param.name; });

// A tip quotes at most 60 characters of any text, the field's own or a value it shows, cut at a
// whole character, so that a field of thousands of characters still gets a tip and not a page.
TEST(Explain, QuotesNoMoreThanSixtyCharacters) {
    // Counts copies, not bytes or characters: 61 copies of U+4E00 are 61 characters but 183 bytes
    // in UTF-8. That difference shows whether a quote is cut by characters.
    const auto repeated = [](std::string_view text, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) {
            out += text;
        }
        return out;
    };
    // The mark comes on top of the 60 characters. The same sign also ends a preview, so the
    // expected texts use it in both roles.
    const std::string cut = "\u2026";
    // Owns its strings, unlike ExplainCase, because these lines are put together at run time and a
    // view of a temporary would dangle.
    struct Case {
        std::string line;
        std::string expected;
    };
    // Each step takes 7 characters, so 60 of them hold eight whole steps and « plu» of the ninth.
    // The words «range 0 (3 to 8)» before the steps don't count towards the 60.
    const std::string steps = repeated(" plus 1", 5000);
    // The limit is met from both sides: 60 characters stay whole and 61 are cut. In «0**555...»
    // the three characters of «0**» count, which leaves room for 57 fives. With «>9999» the item
    // stands after 9998 blanks, so the first 60 characters of each value are all blanks, and each
    // value is cut by itself.
    const Case cases[] = {
        {"^0:" + repeated("z", 10000) + "^", "'" + repeated("z", 60) + cut + "' is not a format"},
        {"^0:" + repeated("\u4e00", 61) + "^",
         "'" + repeated("\u4e00", 60) + cut + "' is not a format"},
        {"^0:" + repeated("\u4e00", 60) + "^", "'" + repeated("\u4e00", 60) + "' is not a format"},
        {"^0**" + repeated("5", 100) + "^",
         "'0**" + repeated("5", 57) + cut + "' is neither a name nor arithmetic on one"},
        {"^0" + repeated("+1", 5000) + "^",
         "range 0 (3 to 8)" + steps.substr(0, 60) + cut + ": 5003, 5004, 5005, " + cut},
        {"^0:>9999[a,b]^", "range 0 (3 to 8), picking from 2 items: " + repeated(" ", 60) + cut +
                               ", " + repeated(" ", 60) + cut + ", " + repeated(" ", 60) + cut +
                               ", " + cut},
    };
    // One explainer answers for all these lines in turn, so an answer for one line must not be
    // given for the next.
    FieldExplainer explainer({"3-8", "10-12"});
    for (const Case& each : cases) {
        // The message takes the first 40 bytes of the line, enough to tell the cases apart without
        // printing thousands of characters.
        EXPECT_EQ(explainer.explainAt(each.line, 0), each.expected) << each.line.substr(0, 40);
    }
    // A hundred sevens are far past any integer type, so the start can only be quoted as it is
    // spelled. The entry is cut once in the brackets and once as a value, and this preview holds
    // one value, where «^s1^» in the table repeats its value three times.
    FieldExplainer longEntry({repeated("7", 100) + "-9"});
    EXPECT_EQ(longEntry.explainAt("^s0^", 0), "the start of range 0 (" + repeated("7", 60) + cut +
                                                  "): " + repeated("7", 60) + cut + ", " + cut);
}

// The wording depends on how many ranges there are: none, one, or a first and last number. The
// form for two, «ranges 0 and 1», is covered by NoSuchRange in the table.
TEST(Explain, ListsTheRangesThereAre) {
    // The three equal entries still count as three ranges, numbered by their place in the list.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "there is no range 0: the list has no ranges"},
        {{"1-2"}, "there is no range 1: the list has range 0"},
        {{"1-2", "1-2", "1-2"}, "there is no range 3: the list has ranges 0 to 2"},
    };
    for (const auto& [ranges, expected] : cases) {
        // Ranges are numbered from 0, so the size of the list is the first number without a range:
        // three ranges give «^3^».
        const std::string field = std::string("^").append(std::to_string(ranges.size())) + "^";
        // Offset 1 is the number after the caret, so this also checks that a place inside the
        // field finds it.
        EXPECT_EQ(FieldExplainer(ranges).explainAt(field, 1), expected);
    }
}

// Places count bytes, carets included; "^^" is a caret, not a field; text outside a field has
// no explanation.
TEST(Explain, PlacesEachFieldInItsLine) {
    FieldExplainer explainer({"1-3"});
    // In bytes: é takes 0 and 1, the doubled caret 2 and 3, «^0^» 4 to 6, «^7^» 8 to 10, «^0:q^»
    // 12 to 16, and the lone caret 20. Counting é as one character would move every place after it
    // by one.
    const std::string_view line = "é^^^0^ ^7^ ^0:q^ x ^0";
    // Copied into pairs, which compare with == and print their numbers when the check fails.
    std::vector<std::pair<std::size_t, std::size_t>> places;
    for (const auto& place : explainer.emptyFields(line)) {
        places.emplace_back(place.begin, place.end);
    }
    // The end is one past the closing caret, so «^7^» is 8 to 11. A caret with no closing one
    // covers itself alone, 20 to 21, without the 0 after it. The field at 4 shows values and so is
    // not listed.
    const std::vector<std::pair<std::size_t, std::size_t>> expected{{8, 11}, {12, 17}, {20, 21}};
    EXPECT_EQ(places, expected);
    EXPECT_EQ(explainer.explainAt(line, 4), "range 0 (1 to 3): 1, 2, 3, \u2026");
    // Byte 7 is the blank just after the closing caret at 6, and 19 the blank just before the lone
    // caret, so both edges of a field are checked.
    EXPECT_EQ(explainer.explainAt(line, 7), std::nullopt);
    EXPECT_EQ(explainer.explainAt(line, 19), std::nullopt);
    EXPECT_EQ(explainer.emptyFields(line).size(), 3U);  // the same again, from what it knows
}

}  // namespace
}  // namespace tally
