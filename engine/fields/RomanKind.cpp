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

    // Only 1 to 3999 show numerals, and the widest need not be at an end (VIII, not X), nor the
    // narrowest, which a fill of several bytes pads widest: each value between is measured.
    std::size_t sizeBound(const ValueRange& values) const override {
        std::size_t most = 0;
        forEachCount(values, [&](std::size_t chars) {
            most = std::max(most, head_.paddedSize(chars, chars));
        });
        return most;
    }

    std::size_t widestChars(const ValueRange& reach) const override {
        std::size_t widest = 0;
        forEachCount(reach, [&](std::size_t chars) { widest = std::max(widest, chars); });
        return widest;
    }

    KindWords describe(std::optional<std::int64_t> /*stride*/) const override {
        return {"in Roman numerals", "Roman numerals run from 1 to 3999"};
    }

    std::string_view write(char* end, std::int64_t value) const override {
        if (value < 1 || value > kLargest) {
            return {end, 0};
        }
        char* const start = numeralsBefore(end, value, lower_);
        const char* const padded = head_.pad(start, end, static_cast<std::size_t>(end - start));
        return {padded, static_cast<std::size_t>(end - padded)};
    }

private:
    // Calls `visit(chars)` with the characters of the numerals of each value of `values` that
    // has them, unpadded: a table of at most 3999, made once by the writer.
    template <class Visit>
    static void forEachCount(const ValueRange& values, Visit visit) {
        static const auto counts = [] {
            std::array<std::uint8_t, kLargest + 1> table{};
            for (std::int64_t value = 1; value <= kLargest; ++value) {
                char numerals[kMostNumerals];
                char* const end = numerals + kMostNumerals;
                table[static_cast<std::size_t>(value)] =
                    static_cast<std::uint8_t>(end - numeralsBefore(end, value, false));
            }
            return table;
        }();
        for (std::int64_t value = std::max<std::int64_t>(values.low, 1);
             value <= std::min(values.high, kLargest); ++value) {
            visit(std::size_t{counts[static_cast<std::size_t>(value)]});
        }
    }

    // The numerals of `value`, from 1 to kLargest, unpadded, ending just before `end`.
    static char* numeralsBefore(char* end, std::int64_t value, bool lower) {
        char* start = end;
        for (const auto& place : kPlaces) {
            const std::string_view numerals = place[static_cast<std::size_t>(value % 10)];
            start = std::copy_backward(numerals.begin(), numerals.end(), start);
            value /= 10;
        }
        if (lower) {
            std::transform(start, end, start,
                           [](char c) { return static_cast<char>(c + 'a' - 'A'); });
        }
        return start;
    }
};

KindParse parseRomanKind(const FormatRequest& request, KindArena& arena) {
    std::string_view format = request.format;
    const auto head = FormatHead::parseText(format, request.fitted);
    if (!head || (format != "R" && format != "r")) {
        return {};
    }
    return {arena.make<RomanKind>(*head, format == "r"), {}};
}

}  // namespace

extern const KindRow kRomanKind{parseRomanKind, "^0+1:R^",
                                "Roman numerals, 1 to 3999; ^0+1:r^ in lower case"};

}  // namespace tally
