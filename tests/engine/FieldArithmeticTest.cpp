// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "FieldArithmetic.h"

namespace tally {
namespace {

__extension__ using Wide = __int128;

struct Expression {
    bool negate = false;
    std::vector<std::pair<char, std::int64_t>> steps;

    std::string text() const {
        std::string text = negate ? "-0" : "0";
        for (const auto& [operation, number] : steps) {
            text += operation + std::to_string(number);
        }
        return text;
    }
};

bool fits(Wide value) { return value >= INT64_MIN && value <= INT64_MAX; }

// Python's rules worked one step at a time in 128 bits, each intermediate checked against 64.
std::optional<std::int64_t> stepByStep(const Expression& expression, std::int32_t value) {
    Wide total = 0;
    char sign = '+';
    Wide term = expression.negate ? -Wide{value} : Wide{value};
    const auto addTerm = [&] {
        total = sign == '+' ? total + term : total - term;
        return fits(total);
    };
    for (const auto& [operation, number] : expression.steps) {
        if (operation == '+' || operation == '-') {
            if (!addTerm()) {
                return std::nullopt;
            }
            sign = operation;
            term = number;
            continue;
        }
        if (operation == '*') {
            term *= number;
        } else {
            if (number == 0) {
                return std::nullopt;
            }
            Wide quotient = term / number;
            Wide remainder = term % number;
            if (remainder < 0) {  // the divisor is never negative
                quotient -= 1;
                remainder += number;
            }
            term = operation == '/' ? quotient : remainder;
        }
        if (!fits(term)) {
            return std::nullopt;
        }
    }
    if (!addTerm()) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(total);
}

// The arithmetic folds its constant terms at parse, a run of them into one sum whose partial
// sums are checked by bounds on the result before it; this holds it to the plain rule, with
// numbers chosen to reach 64 bits in a few steps and to come back from past them, and runs of
// terms long enough to be cut where their sum would leave 64 bits.
TEST(FieldArithmetic, MatchesThePlainRuleStepByStep) {
    std::mt19937 random(20261216);
    const std::vector<std::int64_t> numbers = {0,     1,     2,          3,          7,         10,
                                               46341, 65536, 1073741824, 2147483646, 2147483647};
    const std::vector<std::int32_t> values = {0, 1, -1, 3, -7, INT32_MAX, INT32_MIN, 46340};
    const auto pick = [&](const auto& from) { return from[random() % from.size()]; };
    for (int round = 0; round < 200000; ++round) {
        Expression expression;
        expression.negate = random() % 2 == 0;
        const std::size_t steps = random() % (round % 2 == 0 ? 7 : 16);
        for (std::size_t i = 0; i < steps; ++i) {
            const std::int64_t number = random() % 4 == 0 ? random() % 2147483648u : pick(numbers);
            expression.steps.emplace_back("+-*/%"[random() % 5], number);
        }
        if (!expression.negate && expression.steps.empty()) {
            continue;  // a plain name
        }
        const auto parsed = FieldArithmetic::parse(expression.text());
        ASSERT_TRUE(parsed.has_value()) << expression.text();
        for (const std::int32_t value : {pick(values), static_cast<std::int32_t>(random())}) {
            ASSERT_EQ(parsed->arithmetic.apply(value), stepByStep(expression, value))
                << expression.text() << " at " << value;
        }
    }
}

// A run of constant terms is added as one sum: where a partial sum passes 64 bits and the whole
// comes back, the field still shows nothing, as step by step; where the run's own sum passes 64
// bits but each result stays within them, it shows the number.
TEST(FieldArithmetic, PartialSumsPastSixtyFourBitsAsStepByStep) {
    constexpr std::int64_t kMax = 2147483647;
    const Expression nearTheTop{false, {{'*', kMax}, {'*', kMax}, {'*', 2}}};
    const Expression nearTheBottom{true, {{'*', kMax}, {'*', kMax}, {'*', 2}}};
    const auto with = [](Expression expression, std::vector<std::pair<char, std::int64_t>> more) {
        expression.steps.insert(expression.steps.end(), more.begin(), more.end());
        return expression;
    };
    const Expression expressions[] = {
        // At 1 these reach 2^63 - 1 and -2^63 exactly, or pass them by one.
        with(nearTheTop, {{'+', kMax}, {'*', 4}, {'+', 1}, {'-', kMax}, {'*', 4}}),
        with(nearTheTop, {{'+', kMax}, {'*', 4}, {'+', 2}, {'-', kMax}, {'*', 4}}),
        with(nearTheBottom, {{'-', kMax}, {'*', 4}, {'-', 2}, {'+', kMax}, {'*', 4}}),
        with(nearTheBottom, {{'-', kMax}, {'*', 4}, {'-', 3}, {'+', kMax}, {'*', 4}}),
        with(nearTheBottom, {{'+', kMax}, {'*', kMax}, {'+', kMax}, {'*', kMax},
                             {'+', kMax}, {'*', kMax}, {'-', kMax}, {'*', kMax}}),
        with(nearTheTop, {{'-', kMax}, {'*', kMax}, {'-', kMax}, {'*', kMax},
                          {'-', kMax}, {'*', kMax}, {'+', 5}})};
    for (const Expression& expression : expressions) {
        const auto parsed = FieldArithmetic::parse(expression.text());
        ASSERT_TRUE(parsed.has_value()) << expression.text();
        for (const std::int32_t value : {0, 1, -1, 2, INT32_MAX, INT32_MIN}) {
            EXPECT_EQ(parsed->arithmetic.apply(value), stepByStep(expression, value))
                << expression.text() << " at " << value;
        }
    }
}

struct DecimalCase {
    const char* name;
    std::string_view text;
    std::int32_t value;
    std::optional<std::int64_t> scaled;  // the result times 10^places
    std::size_t places;
};

class Decimal : public testing::TestWithParam<DecimalCase> {};

TEST_P(Decimal, IsExactInItsPlaces) {
    const auto parsed = FieldArithmetic::parse(GetParam().text);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->arithmetic.apply(GetParam().value), GetParam().scaled);
    EXPECT_EQ(parsed->arithmetic.places(), GetParam().places);
}

constexpr std::int64_t kSixtyFourBits = INT64_MAX;

INSTANTIATE_TEST_SUITE_P(
    Numbers, Decimal,
    testing::Values(
        DecimalCase{"Half", "0*0.5", 3, 15, 1}, DecimalCase{"Quarters", "0*0.25+1", 1, 125, 2},
        // A term's places are the sum of its factors'.
        DecimalCase{"PlacesMultiply", "0*0.5*0.5", 2, 50, 2},
        DecimalCase{"WholeTermsScaled", "0+0.5", 3, 35, 1},
        DecimalCase{"ConstantTermScaled", "0*2+0.25*3-1", 3, 575, 2},
        DecimalCase{"NegatedDown", "-0*1.5+100", 2, 970, 1},
        DecimalCase{"ZeroIsZero", "-0*0.5", 0, 0, 1},
        DecimalCase{"NinePlaces", "0*0.123456789", 2, 246913578, 9},
        DecimalCase{"Eighteen", "0*0.000000001*0.000000001", 7, 7, 18},
        DecimalCase{"LargestNumber", "0*2147483647.999999999", 4, 8589934591999999996, 9},
        DecimalCase{"PastSixtyFourBits", "0*2147483647.999999999", 5, std::nullopt, 9},
        DecimalCase{"BelowSixtyFourBits", "-0*2147483647.999999999-2147483647.999999999*3", 3,
                    std::nullopt, 9},
        // 2^63 - 1 tenths, and one tenth past.
        DecimalCase{"AtTheTop", "0*0.1+2147483647*429496729+1717986917.7", 0, kSixtyFourBits, 1},
        DecimalCase{"PastTheTop", "0*0.1+2147483647*429496729+1717986917.7", 1, std::nullopt, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Outside the grammar, the field is no computed field at all.
TEST(Decimal, RefusesWhatIsNoDecimalNumber) {
    for (const std::string_view text :
         {"0*0.", "0*.5", "0*00.5", "0*0.1234567890", "0*0.5/2", "0%7+0.5", "0*0.5%2", "0*-0.5",
          "0*0.5.5", "0*0.000000001*0.000000001*0.1", "0*2147483648.5"}) {
        EXPECT_FALSE(FieldArithmetic::parse(text).has_value()) << text;
    }
}

}  // namespace
}  // namespace tally
