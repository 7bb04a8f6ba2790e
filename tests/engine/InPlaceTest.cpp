// SPDX-License-Identifier: GPL-3.0-or-later
// The in-place paths (a counter's digits stepped where they stand, a kind's text changed where it
// stands, passes made a decade at a time) judged byte for byte by the run that writes every pass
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
        const auto passes = static_cast<std::int32_t>(random() % 40);
        const auto fault = inPlaceFault(input, ranges, passes);
        ASSERT_FALSE(fault) << input << " over " << ranges[0].text() << " and " << ranges[1].text()
                            << ", " << passes << " passes: " << *fault;
    }
}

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
