// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>

#include "CounterTable.h"
#include "ExpandByTemplate.h"
#include "ExpandLine.h"

namespace tally {
namespace {

// Range 0 is «2-9» and stands at 4; there is no range 1.
CounterTable rangeTwoToNineAtFour() {
    CounterTable table;
    table.assign("0", "4");
    table.assign("S0", "2");
    table.assign("M0", "9");
    return table;
}

struct LineCase {
    const char* name;
    std::string_view line;
    std::string_view expanded;
};

class Expand : public testing::TestWithParam<LineCase> {};

TEST_P(Expand, ReplacesFieldsLeftToRight) {
    EXPECT_EQ(ExpandLine(GetParam().line, rangeTwoToNineAtFour()), GetParam().expanded);
}

TEST_P(Expand, ResolvedTemplateGivesTheSameText) {
    EXPECT_EQ(expandByTemplate(GetParam().line, rangeTwoToNineAtFour()), GetParam().expanded);
}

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
        LineCase{"FormatAfterEscape", "^^^0:03^", "^004"}),
    [](const auto& info) { return std::string(info.param.name); });

// The resolved template is the fast path of a run; it must agree byte for byte with the plain
// left-to-right expansion on any line and any table, carets, escapes and unknown names included.
TEST(ResolvedTemplate, MatchesExpandLineOnRandomLinesAndTables) {
    std::mt19937 random(20261216);
    const std::string alphabet = "^^^^01SMsm=- x:::#<>*+5bX";
    auto randomText = [&](std::size_t maxLength) {
        std::string text(random() % (maxLength + 1), ' ');
        for (char& c : text) {
            c = alphabet[random() % alphabet.size()];
        }
        return text;
    };
    for (int round = 0; round < 20000; ++round) {
        CounterTable table;
        for (int entries = static_cast<int>(random() % 6); entries > 0; --entries) {
            table.assign(randomText(3), random() % 2
                                            ? std::to_string(static_cast<std::int32_t>(random()))
                                            : randomText(4));
        }
        const std::string line = randomText(24);
        ASSERT_EQ(expandByTemplate(line, table), ExpandLine(line, table))
            << "line «" << line << "»";
    }
}

}  // namespace
}  // namespace tally
