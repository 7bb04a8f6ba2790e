// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "Utf8.h"

namespace tally {
namespace {

// Checks that cutting UTF-8 text to a byte limit leaves no character in part. Each row gives a
// text, the most bytes allowed and the byte count wholeCharacters must return for it.
struct CutCase {
    const char* name;
    std::string_view text;
    std::size_t most;
    std::size_t kept;
};

class WholeCharacters : public testing::TestWithParam<CutCase> {};

TEST_P(WholeCharacters, CutsNoCharacterInPart) {
    EXPECT_EQ(wholeCharacters(GetParam().text, GetParam().most), GetParam().kept);
}

// In "InsideFourBytes" the x takes byte 1 and the next character bytes 2 to 5, so a limit of 4
// keeps 1.
INSTANTIATE_TEST_SUITE_P(
    Cuts, WholeCharacters,
    testing::Values(CutCase{"Ascii", "abc", 2, 2}, CutCase{"MoreThanTheText", "abc", 9, 3},
                    CutCase{"Nothing", "abc", 0, 0},
                    CutCase{"InsideTwoBytes", "a\u00E9b", 2, 1},   // é is C3 A9
                    CutCase{"AfterTwoBytes", "a\u00E9b", 3, 3},
                    CutCase{"InsideThreeBytes", "\u20ACx", 2, 0},  // € is E2 82 AC
                    CutCase{"InsideFourBytes", "x\U0001D11E", 4, 1},
                    CutCase{"AfterFourBytes", "x\U0001D11Ey", 5, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// Counted eight bytes at a time, as one at a time: across each place of a word, and at the ends.
TEST(CharacterStarts, CountAsCharacterCount) {
    const std::string_view pieces[] = {"a", "\u00E9", "\u20AC", "\U0001D11E",
                                       std::string_view("\0", 1)};
    std::string text;
    for (std::size_t length = 0; length < 40; ++length) {
        EXPECT_EQ(characterStarts(text), characterCount(text)) << text;
        text += pieces[length % std::size(pieces)];
    }
}

}  // namespace
}  // namespace tally
