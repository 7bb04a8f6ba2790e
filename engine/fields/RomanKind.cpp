// SPDX-License-Identifier: GPL-3.0-or-later
// Roman numerals, «R» or «r» (lower case) after FormatHead::parseText: 4 is IV, 1994 MCMXCIV,
// 3999 MMMCMXCIX. A value outside 1 to 3999 shows the empty text.
#include <algorithm>
#include <array>

#include "FieldKind.h"
#include "FormatHead.h"

namespace tally {
namespace {

constexpr std::int64_t kLargest = 3999;
constexpr std::size_t kMostNumerals = 16;  // room for any value's: MMMDCCCLXXXVIII is 15

// The numerals of each decimal place, ones first.
constexpr std::array<std::array<std::string_view, 10>, 4> kPlaces{{
    {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"},
    {"", "X", "XX", "XXX", "XL", "L", "LX", "LXX", "LXXX", "XC"},
    {"", "C", "CC", "CCC", "CD", "D", "DC", "DCC", "DCCC", "CM"},
    {"", "M", "MM", "MMM", "", "", "", "", "", ""},
}};

class RomanKind : public FieldKind {
    bool lower_;

public:
    RomanKind(const FormatHead& head, bool lower) : FieldKind(head), lower_(lower) {}

    // The longest numerals up to `high` are those of 8, 88, 888 or 3888 (VIII, LXXX, DCCC in
    // each place), as numeralsBefore() writes them; where a wide fill pads the shortest text
    // longer, that of 1.
    std::size_t sizeBound(const ValueRange& values) const override {
        const std::int64_t low = std::max<std::int64_t>(values.low, 1);
        const std::int64_t high = std::min(values.high, kLargest);
        if (low > high) {
            return 0;
        }
        const std::int64_t longest = high < 10 ? 8 : high < 100 ? 88 : high < 1000 ? 888 : 3888;
        return std::max(paddedNumeralsSize(1), paddedNumeralsSize(longest));
    }

    std::string describe() const override { return "in Roman numerals"; }
    std::string domain() const override { return "Roman numerals run from 1 to 3999"; }

    std::string_view write(char* end, std::int64_t value) const override {
        if (value < 1 || value > kLargest) {
            return {end, 0};
        }
        char* const start = numeralsBefore(end, value);
        const char* const padded = head_.pad(start, end, static_cast<std::size_t>(end - start));
        return {padded, static_cast<std::size_t>(end - padded)};
    }

private:
    // At most 3999 values to try: the widest numerals need not be at an end (VIII, not X).
    std::size_t widestChars(const ValueRange& reach) const override {
        std::size_t widest = 0;
        for (std::int64_t value = std::max<std::int64_t>(reach.low, 1);
             value <= std::min(reach.high, kLargest); ++value) {
            char numerals[kMostNumerals];
            char* const end = numerals + kMostNumerals;
            widest = std::max(widest, static_cast<std::size_t>(end - numeralsBefore(end, value)));
        }
        return widest;
    }

    // The numerals of `value`, from 1 to kLargest, unpadded, ending just before `end`.
    char* numeralsBefore(char* end, std::int64_t value) const {
        char* start = end;
        for (const auto& place : kPlaces) {
            const std::string_view numerals = place[static_cast<std::size_t>(value % 10)];
            start = std::copy_backward(numerals.begin(), numerals.end(), start);
            value /= 10;
        }
        if (lower_) {
            std::transform(start, end, start,
                           [](char c) { return static_cast<char>(c + 'a' - 'A'); });
        }
        return start;
    }

    std::size_t paddedNumeralsSize(std::int64_t value) const {
        char numerals[kMostNumerals];
        char* const end = numerals + kMostNumerals;
        const auto size = static_cast<std::size_t>(end - numeralsBefore(end, value));
        return head_.paddedSize(size, size);
    }
};

KindParse parseRomanKind(std::string_view format, KindArena& arena) {
    const auto head = FormatHead::parseText(format);
    if (!head || (format != "R" && format != "r")) {
        return {};
    }
    return {arena.make<RomanKind>(*head, format == "r"), {}};
}

}  // namespace

extern const KindRow kRomanKind{parseRomanKind, "^0+1:R^",
                                "Roman numerals, 1 to 3999; ^0+1:r^ in lower case"};

}  // namespace tally
