// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "ConversionError.h"
#include "IntegerText.h"

namespace tally {
namespace {

// Pins how text becomes a 32-bit integer and back. Each table row pairs a text with the value
// readInteger must return, and one parameterised test compares the two, so a new rule of the
// grammar needs only a new row. Two plain tests cover the error toInteger raises for a text
// without a value and the decimal text integerText writes.
struct ReadCase {
    const char* name;
    std::string_view text;
    // std::nullopt marks a text that must be refused, which keeps a refusal apart from a 0 that
    // was read.
    std::optional<std::int32_t> value;
};

class ReadInteger : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadInteger, ReadsTheGrammarAndNothingElse) {
    EXPECT_EQ(readInteger(GetParam().text), GetParam().value);
}

// Hex digits give a magnitude, not a bit pattern: $80000000 is 2147483648 and refused, while
// -0x80000000 just fits.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadInteger,
    testing::Values(
        ReadCase{"Plain", "42", 42}, ReadCase{"Zero", "0", 0}, ReadCase{"LeadingZeros", "007", 7},
        ReadCase{"PlusSign", "+7", 7}, ReadCase{"MinusSign", "-12", -12},
        ReadCase{"BlanksInFront", "  5", 5}, ReadCase{"BlanksBehind", "5 ", std::nullopt},
        ReadCase{"BlankAfterSign", "- 5", std::nullopt}, ReadCase{"Empty", "", std::nullopt},
        ReadCase{"OnlyBlanks", "   ", std::nullopt}, ReadCase{"LoneMinus", "-", std::nullopt},
        ReadCase{"LonePlus", "+", std::nullopt}, ReadCase{"TwoSigns", "+-1", std::nullopt},
        ReadCase{"DecimalSeparator", "1.5", std::nullopt}, ReadCase{"Letters", "x", std::nullopt},
        ReadCase{"DollarHex", "$1F", 31}, ReadCase{"ZeroXHex", "0x1f", 31},
        ReadCase{"UpperZeroXHex", "0XFF", 255}, ReadCase{"NegativeHex", "-$10", -16},
        ReadCase{"HexWithoutDigits", "0x", std::nullopt},
        ReadCase{"DollarAlone", "$", std::nullopt},
        ReadCase{"HexDigitsWithoutPrefix", "1F", std::nullopt},
        ReadCase{"Largest", "2147483647", 2147483647},
        ReadCase{"PastLargest", "2147483648", std::nullopt},
        ReadCase{"Smallest", "-2147483648", INT32_MIN},
        ReadCase{"PastSmallest", "-2147483649", std::nullopt},
        ReadCase{"LargestHex", "$7FFFFFFF", 2147483647},
        ReadCase{"PastLargestHex", "$80000000", std::nullopt},
        ReadCase{"SmallestHex", "-0x80000000", INT32_MIN},
        ReadCase{"HugeDigitRun", "99999999999999999999999", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ToInteger, NamesTheTextInItsError) {
    try {
        toInteger("x");
        // Fails the test when toInteger returns quietly, since the message is compared only in the
        // handler.
        FAIL() << "no error raised";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "'x' is not a valid integer value");
    }
}

TEST(IntegerText, WritesPlainDecimal) {
    EXPECT_EQ(integerText(0), "0");
    EXPECT_EQ(integerText(-45), "-45");
    // The magnitude 2147483648 has no positive int32_t, so negating first would overflow.
    EXPECT_EQ(integerText(INT32_MIN), "-2147483648");
}

}  // namespace
}  // namespace tally
