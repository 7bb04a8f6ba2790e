// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind and every kind of arithmetic, run over counter values that step, wrap, jump, leave
// the field's domain and come back: Roman numerals' 1 to 3999, the calendar's ends, a month's
// end, 64 bits. A run writes texts in place and changes them there where it can; each pass must
// still show the field's own text of its value.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "SteppedRunCheck.h"

namespace tally {
namespace {

struct EdgeCase {
    const char* name;
    std::string_view line;
    // Counter values next to which the line's fields change their kind of text. A range holds
    // no negative number: the fields reach those through their arithmetic.
    std::vector<std::int32_t> edges;
};

class FieldEdges : public testing::TestWithParam<EdgeCase> {};

TEST_P(FieldEdges, EachPassShowsTheTextOfItsValue) {
    std::mt19937 random(20261218);
    const std::vector<std::int32_t>& edges = GetParam().edges;
    const auto nearEdge = [&] {
        const std::int64_t value = std::int64_t{edges[random() % edges.size()]} +
                                   static_cast<std::int64_t>(random() % 7) - 3;
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, INT32_MAX));
    };
    for (int round = 0; round < 400; ++round) {
        const std::int32_t from = nearEdge();
        const std::int32_t to = nearEdge();
        // Small steps walk across an edge; a step of half the span or more jumps from one edge
        // to another and back.
        const std::int64_t span = to >= from ? std::int64_t{to} - from : std::int64_t{from} - to;
        const std::int64_t sizes[] = {1, 1, 2, 3, span / 2 + 1, std::max<std::int64_t>(span, 1)};
        const auto size = static_cast<std::int32_t>(
            std::min<std::int64_t>(sizes[random() % std::size(sizes)], INT32_MAX));
        const SteppedRange range{from, to, from <= to ? size : -size};
        const auto passes = static_cast<std::int32_t>(random() % 24);
        const auto fault = steppedRunFault(GetParam().line, range, passes);
        ASSERT_FALSE(fault) << from << "-" << to << "/" << range.step << ", " << passes
                            << " passes: " << *fault;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FieldEdges,
    testing::Values(
        EdgeCase{"Decimal", "[^0^|^0:03^|^0:+^|^0:<4^]", {0, 9, 99, 999}},
        EdgeCase{"DecimalPastSixtyFourBits",
                 "[^0*2147483647*2147483647^|^-0*2147483647*2147483647:>22^|^0-5*2147483647*"
                 "2147483647^]",
                 {0, 3, 7}},
        EdgeCase{"CountDownAndDivide", "[^-0+10^|^0/2^|^0%7^|^-0/3:04^|^0*5-1^]", {0, 7, 10}},
        EdgeCase{"Bases", "[^0:#x^|^-0:08b^|^0*3:*>6o^|^0:X^]", {0, 15, 255}},
        EdgeCase{"DivisionByZero", "[^0/0^|^0%0:a^|^0^|^0/(0^]", {0, 1}},
        EdgeCase{"Letters", "[^0:a^|^-0:>4A^|^0*26:a^|^0/2:<5a^]", {0, 25, 26, 701, 702}},
        EdgeCase{"LettersPastSixtyFourBits",
                 "[^0*2147483647*2147483647:a^|^-0*2147483647*2147483647:>3A^]",
                 {0, 3}},
        EdgeCase{"Lists", "[^0:[x,yy,]^|^-0:>3[S,M,XL]^|^0*7:[]^|^0/2:[a,\u00FC]^]", {0, 2, 3}},
        EdgeCase{"Roman", "[^0:R^|^0+3997:R^|^-0:r^|^0*1000:>4R^|^0/2:*<3r^]", {0, 1, 4, 3999}},
        EdgeCase{"RomanPastItsEnd", "[^0+3990:R^|^-0+5:r^]", {0, 5, 9}},
        EdgeCase{"DaysAtTheCalendarsEnd",
                 "[^0:@9999-12-30^|^0:@9999-12-30 %d^|^0:@9999-12-29 %a %d %u^|^-0:@0001-01-03^]",
                 {0, 1, 2, 3}},
        EdgeCase{"WeeksAtTheCalendarsEnds",
                 "[^-0:@0001-01-03w^|^0:@9999-12-17w %d^|^0:*>14@2023-12-25w %Y-%m-%d %u^]",
                 {0, 1, 2}},
        EdgeCase{"MonthsAndYears",
                 "[^0:@9999-11-30m^|^0:@0001-01-01y^|^-0:@0001-03-31m %d %b^|^0:@2024-02-29y %d^]",
                 {0, 1, 2, 9998}},
        EdgeCase{"DaysAcrossMonthEnds",
                 "[^0:@2024-02-27 %a %d.%m.%Y^|^0*9:@2024-02-20 %B %d, %u^|^-0:@0001-01-01 %d%a^|"
                 "^0:@2023-02-27 %d %m^|^0:@2024-01-31 %d %d^]",
                 {0, 2, 3, 30}},
        EdgeCase{"WorkingDays",
                 "[^0:@2024-01-05b %a %d^|^-0:@2024-01-08b %a %d %u^|^0:@9999-12-29b^|"
                 "^-0:@0001-01-03b^|^0:@2023-12-30b %d.%m.%Y^|^0*3:@2024-02-26b %a %d^]",
                 {0, 1, 4, 5, 23}},
        EdgeCase{
            "DecimalPlaces",
            "[^0*0.5^|^-0*0.25+1^|^0*0.25+100^|^0*0.0001-0.0050:+^|^0*0.001*0.1:08^|^0*0.5-2:<w^|"
            "^0*2147483647.999999999^]",
            {0, 4, 5, 9, 50, 99, 100}},
        EdgeCase{"WidestWidths",
                 "[^0:0w^|^-0+5:w^|^0%7:0w^|^0*5-30:*>w^|^0:wa^|^-0:<w[x,yyy,]^|^0+3990:wR^|"
                 "^M0:#0wx^]",
                 {0, 5, 9, 10, 99, 100}},
        EdgeCase{"WidestDates",
                 "[^0:<w@2024-01-30 %B %A^|^0*3:w@9999-12-20b %A %d^|^-0:w@0001-03-01m %B^|"
                 "^0:0w@2024-01-01^]",
                 {0, 1, 2, 30, 300}},
        EdgeCase{"TimesOfDay",
                 "[^0*15:@2024-01-31T23:30M %H:%M %I%p^|^0:@9999-12-31T23:59:58S^|"
                 "^-0*7:@0001-01-01T00:00:10S^|^0*45:@2024-02-28T22:00M %d %H:%M^|"
                 "^0*3599:@2024-03-31T22:59:59S %A %H:%M:%S^|^0:*>16@2024-01-01T11:00H %p %I^|"
                 "^-0:@2024-01-01T00:30:00M %B %p %M %S^|^0:@2024-01-31T12:00m %d %H^]",
                 {0, 1, 2, 3, 4, 5, 96, 1440}},
        EdgeCase{"DateFarOff", "[^0*100000:@5000-01-01^|^-0*2000000:@2000-01-01w %d^]", {0, 2, 30}},
        // Drawn values jump anywhere in the range on every pass, across every change of width.
        EdgeCase{"Drawn",
                 "[^?0^|^~0^|^?0:03^|^-~0:>4^|^?0*3:#x^|^~0/2:a^|^?0:R^|^~0*0.25:0w^|^?0^]",
                 {0, 9, 10, 99, 100, 3999, 4000}},
        EdgeCase{"DrawnDatesAndLists",
                 "[^?0:@2024-01-31 %a %d^|^~0*15:<w@2024-01-31T23:30M %B %H:%M^|"
                 "^-?0:[x,yy,]^|^~0:@9999-12-28^|^?0:*<w[Mon,Tuesday]^]",
                 {0, 1, 2, 3, 30, 96}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tally
