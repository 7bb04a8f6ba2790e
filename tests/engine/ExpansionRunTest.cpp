// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "ConversionError.h"
#include "CounterTable.h"
#include "ExpansionRun.h"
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
};

std::string run(CounterTable& table, const std::vector<std::string>& ranges, std::string_view input,
                std::int32_t iterations) {
    std::string output = "left over from before\n";
    ExpansionRun expansion(table, ranges, input);
    const std::uint64_t bound = expansion.outputBound(iterations, "\n");
    expansion.writeTo(output, iterations, "\n");
    EXPECT_LE(output.size(), bound);
    return output;
}

class Run : public testing::TestWithParam<RunCase> {};

TEST_P(Run, WritesTheTemplateOncePerIteration) {
    CounterTable table;
    EXPECT_EQ(run(table, GetParam().ranges, GetParam().input, GetParam().iterations),
              GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, Run,
    testing::Values(RunCase{"ItemOfEnd",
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
                    RunCase{"CrLfInput", {"1-2"}, "^0^\r\n^0^\r\n", 2, "1\n1\n2\n2\n"}),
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
    ExpansionRun expansion(table, {"x-5"}, "v=^0^\nend");
    EXPECT_THROW(expansion.writeTo(output, 3, "\n"), ConversionError);
    EXPECT_EQ(output, "v=x\nend\n");
}

TEST(Run, WritesTheGivenLineBreak) {
    CounterTable table;
    std::string output;
    ExpansionRun(table, {"1-2"}, "^0^").writeTo(output, 2, "\r\n");
    EXPECT_EQ(output, "1\r\n2\r\n");
}

TEST(OutputBound, CountsWidestCountersOncePerIteration) {
    CounterTable table;
    const ExpansionRun expansion(table, {"1-3"}, "item ^0^");
    EXPECT_EQ(expansion.outputBound(0, "\n"), 0u);
    EXPECT_EQ(expansion.outputBound(1, "\n"), 5u + 11u + 1u);
    EXPECT_EQ(expansion.outputBound(9999, "\n"), 9999u * 17u);
    EXPECT_EQ(expansion.outputBound(INT32_MAX, "\n"), 17ull * INT32_MAX);
}

}  // namespace
}  // namespace tally
