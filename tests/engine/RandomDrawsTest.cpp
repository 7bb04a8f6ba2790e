// SPDX-License-Identifier: GPL-3.0-or-later
// Values drawn from a range (^?N^) and ranges in a random order (^~N^): the bytes each seed
// gives, which no later version may change; draws that favour no value and no pair; orders that
// are permutations, cycle after cycle; and draws that depend on the seed, the range and the pass
// alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CounterTable.h"
#include "ExpansionRun.h"
#include "PlainDraws.h"
#include "RandomDraws.h"
#include "TextLines.h"

namespace tally {
namespace {

// Expands templates to text in memory and judges that text against literal bytes, by chi-square on
// how often values and pairs come, and by sorting each cycle of an order; one test instead calls
// the draw functions directly and compares them with the step-by-step rules in `plain`. The runs
// go through one helper that makes a new counter table for each call, so no counter carries over
// from one run to the next. Where numbers are needed they are parsed back out of the text, so the
// writing is tested along with the drawing.
std::string runOf(const std::vector<CounterRange>& ranges, std::string_view input,
                  std::int32_t passes, std::uint64_t seed) {
    CounterTable table;
    // `true` picks the in-place way of writing, so the draws are judged as they come through that
    // path.
    ExpansionRun run(table, {ranges, input, passes, "\n", true, seed});
    std::string output;
    run.writeTo([&](std::string_view chunk) { output.append(chunk); });
    return output;
}

// Fits templates that show one number a line and nothing else: stoll stops at the first character
// that is no digit, so "3 1" would give 3 without complaint, and it throws on a line that starts
// with no number. Empty lines are skipped because each pass ends in a newline, which may leave an
// empty piece after the last one.
std::vector<std::int64_t> numbersOf(const std::string& output) {
    std::vector<std::int64_t> numbers;
    for (const std::string_view line : splitLines(output)) {
        if (!line.empty()) {
            numbers.push_back(std::stoll(std::string(line)));
        }
    }
    return numbers;
}

struct GoldenCase {
    // Becomes part of the test's name, so it must be unique in its suite and made of letters and
    // digits.
    const char* name;
    std::uint64_t seed;
    std::vector<CounterRange> ranges;
    std::string_view input;
    std::int32_t passes;
    std::string output;
};

class Golden : public testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, SeedGivesTheseBytes) {
    const GoldenCase& golden = GetParam();
    EXPECT_EQ(runOf(golden.ranges, golden.input, golden.passes, golden.seed), golden.output);
}

// Some rows show a rule by their values. "Stepped" gives 0, 7 and 14 but never 20, which no step
// of 7 from 0 reaches. "TwoCyclesOfAShuffle" shows each of 1 to 10 once in its first ten lines and
// once more, in another order, in the next ten. In "Formats" two fields draw from range 1 in the
// same pass and agree: scissors, the third text, stands beside II, and paper beside I.
INSTANTIATE_TEST_SUITE_P(
    Rows, Golden,
    testing::Values(
        GoldenCase{"Die", 0, {{"1", "6", 1}}, "^?0^", 10, "4\n5\n3\n4\n5\n1\n5\n2\n3\n4\n"},
        GoldenCase{"TwoDice",
                   42,
                   {{"1", "6", 1}, {"1", "6", 1}},
                   "^?0^ ^?1^",
                   5,
                   "3 1\n6 5\n3 2\n1 1\n5 4\n"},
        GoldenCase{"Stepped",
                   18446744073709551615u,
                   {{"0", "20", 7}},
                   "^?0^",
                   8,
                   "7\n14\n7\n14\n7\n0\n14\n14\n"},
        GoldenCase{"TwoCyclesOfAShuffle",
                   7,
                   {{"1", "10", 1}},
                   "^~0^",
                   20,
                   "3\n10\n9\n4\n7\n1\n5\n2\n8\n6\n4\n2\n6\n3\n9\n10\n7\n8\n1\n5\n"},
        GoldenCase{
            "ShuffleDown", 2027, {{"10", "1", -1}}, "^~0^", 10, "4\n7\n8\n2\n1\n9\n10\n3\n5\n6\n"},
        GoldenCase{"LargestRange",
                   1,
                   {{"0", "2147483647", 1}},
                   "^?0^ ^~0^",
                   3,
                   "790680964 1866218456\n2026288756 43855664\n97188662 1404433276\n"},
        GoldenCase{"Formats",
                   99,
                   {{"0", "365", 1}, {"0", "2", 1}},
                   "^?0:@2024-01-01^ ^?1:[rock,paper,scissors]^ ^~0*0.25:0w^ ^?1:R^",
                   3,
                   "2024-07-04 scissors 00.50 II\n2024-11-18 scissors 33.50 II\n"
                   "2024-07-31 paper 34.00 I\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The engine's draws are the plain rule's, the one the manual page gives: over counts that fill
// their bits, just miss them, and the largest.
TEST(Draws, AreThePlainRules) {
    // By the plain rule a shuffle works on a power of four and walks on from places outside the
    // count. 65536 fills its 2^16 places exactly and never walks; 65537 needs 17 bits, rounded up
    // to 18, so about three places in four lie outside.
    const std::uint64_t counts[] = {1,
                                    2,
                                    3,
                                    4,
                                    5,
                                    6,
                                    7,
                                    16,
                                    17,
                                    1000,
                                    65536,
                                    65537,
                                    (std::uint64_t{1} << 32) - 5,
                                    std::uint64_t{1} << 32};
    for (const std::uint64_t count : counts) {
        const std::uint64_t key = draws::word(count, 3);
        const draws::Shuffle order(count, key);
        for (std::uint64_t n = 0; n < 40; ++n) {
            ASSERT_EQ(draws::below(count, key, n), plain::below(count, key, n))
                << count << ", word " << n;
            // A word refused (a product of low half 0, where any is refused) takes the one 2^32
            // words on.
            if ((0 - count) % count != 0) {
                // A word is refused with a chance below 2^-32, so the check above hardly ever
                // reaches a second word; passing a low half of 0 forces it. `0 - count` wraps to
                // 2^64 − count, which leaves the same remainder as 2^64: 1 for a count of 3, but 0
                // for powers of two, which refuse nothing.
                ASSERT_EQ(draws::belowAfter(count, key, n, 0),
                          plain::below(count, key, n + (std::uint64_t{1} << 32u)))
                    << count << ", word " << n << " refused";
            }
            // Multiplying scatters the places over a large count instead of testing just its first
            // 40. The remainder keeps each below count, which the plain walk needs: its cycle then
            // comes back to a place below count, so it ends.
            const std::uint64_t place = (n * 0x9E3779B97F4A7C15u) % count;
            ASSERT_EQ(order.at(place), plain::shuffled(count, key, place))
                << count << ", place " << place;
        }
    }
}

// Pearson's statistic of `counts` against as many of each: below the 0.1% point of chi-square
// with that many cells less one, for a seed fixed once, so that the test never flakes.
double chiSquare(const std::map<std::int64_t, std::uint64_t>& counts, std::uint64_t cells,
                 std::uint64_t draws) {
    const double expected = static_cast<double>(draws) / static_cast<double>(cells);
    // An unseen cell has no entry in the map, yet it is off by the whole expected number and so
    // adds expected² / expected, which is expected.
    double sum = static_cast<double>(cells - counts.size()) * expected;  // cells never seen
    for (const auto& [value, count] : counts) {
        const double off = static_cast<double>(count) - expected;
        // With 100000 expected, a value seen 100300 times adds 300² / 100000 = 0.9.
        sum += off * off / expected;
    }
    return sum;
}

struct UniformCase {
    const char* name;
    CounterRange range;
    // How many values the steps reach, not the width of the range: 100 down to 1 by 9 gives 99 / 9
    // + 1 = 12, hence 11 degrees of freedom.
    std::uint64_t values;
    double limit;  // chi-square's 0.1% point for values − 1 degrees of freedom
};

class Uniform : public testing::TestWithParam<UniformCase> {};

TEST_P(Uniform, DrawsFavourNoValue) {
    const std::vector<std::int64_t> numbers =
        numbersOf(runOf({GetParam().range}, "^?0^", 600000, 20270104));
    std::map<std::int64_t, std::uint64_t> counts;
    for (const std::int64_t number : numbers) {
        ++counts[number];
    }
    EXPECT_EQ(counts.size(), GetParam().values);
    EXPECT_LT(chiSquare(counts, GetParam().values, numbers.size()), GetParam().limit);
}

INSTANTIATE_TEST_SUITE_P(Ranges, Uniform,
                         testing::Values(UniformCase{"Die", {"1", "6", 1}, 6, 20.52},
                                         UniformCase{"Stepped", {"0", "20", 7}, 3, 13.82},
                                         UniformCase{"Down", {"100", "1", -9}, 12, 31.26}),
                         [](const auto& info) { return std::string(info.param.name); });

// A draw gives no hint of the next, nor of another range's draw of the same pass.
TEST(Draws, FavourNoPair) {
    const std::string output = runOf({{"1", "6", 1}, {"1", "6", 1}}, "^?0^ ^?1^", 360000, 5);
    std::map<std::int64_t, std::uint64_t> successive;
    std::map<std::int64_t, std::uint64_t> ranges;
    int previous = 0;
    for (const std::string_view line : splitLines(output)) {
        // Two one-digit numbers and a space; an empty last line is passed over.
        if (line.size() == 3) {
            const int first = line[0] - '0';
            // The pair becomes a two-digit key, "3 1" giving 31, so the 36 pairs never share a
            // cell.
            ranges[first * 10 + (line[2] - '0')]++;
            // 0 stands for no line before this one, as a die never shows it. The first line
            // therefore starts no pair, and 360000 lines give 359999 successive ones.
            if (previous != 0) {
                successive[previous * 10 + first]++;
            }
            previous = first;
        }
    }
    constexpr double kLimit = 66.62;  // 35 degrees of freedom
    EXPECT_LT(chiSquare(successive, 36, 359999), kLimit);
    EXPECT_LT(chiSquare(ranges, 36, 360000), kLimit);
}

struct OrderCase {
    const char* name;
    CounterRange range;
    std::uint64_t values;
};

class Orders : public testing::TestWithParam<OrderCase> {};

TEST_P(Orders, EachCycleIsAPermutationOfItsOwn) {
    const auto cycles = 5;
    const std::vector<std::int64_t> numbers = numbersOf(runOf(
        {GetParam().range}, "^~0^", static_cast<std::int32_t>(cycles * GetParam().values), 3));
    std::vector<std::int64_t> expected;
    const SteppedRange steps{std::stoi(GetParam().range.from), std::stoi(GetParam().range.to),
                             GetParam().range.step};
    // Ends on meeting last() rather than the range's end, which a step may miss: 3 to 1000 by 7
    // stops at 997. Testing for equality after the push serves steps of either sign and gives a
    // range of one value its single entry.
    for (std::int64_t value = steps.from;; value += steps.step) {
        expected.push_back(value);
        if (value == steps.last()) {
            break;
        }
    }
    std::set<std::vector<std::int64_t>> orders;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        std::vector<std::int64_t> order(numbers.begin() + cycle * GetParam().values,
                                        numbers.begin() + (cycle + 1) * GetParam().values);
        // Must come before the sort, after which all correct cycles would look alike and the set
        // would hold one order.
        orders.insert(order);
        std::sort(order.begin(), order.end());
        // A range that goes down is listed from its highest value, so it needs sorting too before
        // the two can match.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(order, expected) << "cycle " << cycle;
    }
    // Few values have few orders: two values have 2, so five cycles must repeat one, and three
    // have 6, so a repeat is likely.
    if (GetParam().values > 3) {
        EXPECT_EQ(orders.size(), cycles) << "a cycle's order comes again";
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, Orders,
                         testing::Values(OrderCase{"One", {"5", "5", 1}, 1},
                                         OrderCase{"Two", {"0", "1", 1}, 2},
                                         OrderCase{"Stepped", {"3", "1000", 7}, 143},
                                         OrderCase{"Down", {"5000", "-5000", -1}, 10001},
                                         OrderCase{"PowerOfFour", {"1", "4096", 1}, 4096}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same seed draws the same values whatever else the template shows, however many ranges
// the run has and however many passes it makes.
TEST(Draws, DependOnTheSeedTheRangeAndThePassAlone) {
    const std::string alone = runOf({{"1", "100", 1}, {"0", "9", 1}}, "^?1^ ^~1^", 50, 11);
    const std::string among = runOf({{"1", "100", 1}, {"0", "9", 1}, {"5", "7", 1}},
                                    "^0^ ^?1^ x^?2^ ^~1^ ^?1:03^", 80, 11);
    const std::vector<std::string_view> lines = splitLines(among);
    std::string columns;
    // `among` makes 80 passes, but `alone` has just 50 lines to compare with.
    for (std::size_t pass = 0; pass < 50; ++pass) {
        const std::string line(lines[pass]);
        // For a line starting "7 4 x6 2 ", the first column is the 4 after the first space, and
        // the second is the 2 after the space that follows the x. The x is there as a mark to
        // search from, since the other fields show numbers.
        const std::size_t first = line.find(' ') + 1;
        const std::size_t second = line.find(' ', line.find('x')) + 1;
        columns.append(line.substr(first, line.find(' ', first) - first))
            .append(" ")
            .append(line.substr(second, line.find(' ', second) - second))
            .append("\n");
    }
    EXPECT_EQ(columns, alone);
    // Guards against a seed that is ignored, which the comparison above, made with one seed, would
    // not notice.
    EXPECT_NE(runOf({{"1", "100", 1}}, "^?0^", 50, 12), runOf({{"1", "100", 1}}, "^?0^", 50, 11));
}

}  // namespace
}  // namespace tally
