// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>

#include "RangeEntry.h"

namespace tally {

// Templates made from the fields' grammar rather than taken from a list: every part of a head
// (fill, alignment, sign, "#", "0", a width or "w") crossed with every kind, every code of a
// date's pattern, every unit and arithmetic, over ranges whose values cross where texts change
// width (a digit more, a sign, a name, AM and PM, a domain's ends). Each choice is `pick(n)`,
// a number below n: the tests draw them at random, the fuzzer reads them from its input.
class FieldGrammar {
public:
    using Pick = std::function<std::size_t(std::size_t)>;

    explicit FieldGrammar(Pick pick) : pick_(std::move(pick)) {}

    // A line of one to four fields between literal text; at times of plain names alone, whose
    // passes a run may make in blocks.
    std::string line() {
        static constexpr std::string_view kPlainNames[] = {"0", "1", "S0", "M1", "?0", "~1"};
        const bool plain = pick_(5) == 0;
        std::string text = "[";
        for (std::size_t fields = 1 + pick_(4); fields > 0; --fields) {
            text.append("^").append(plain ? std::string(oneOf(kPlainNames)) : field());
            text.append("^").append(fields > 1 ? "|" : "]");
        }
        return text;
    }

    // A range from one value near a change of width to another, either side of 0, by a step
    // that walks across the change or jumps from one side to the other.
    CounterRange range() {
        const std::int32_t from = nearAnEdge();
        const std::int32_t to = nearAnEdge();
        const std::int64_t span = to >= from ? std::int64_t{to} - from : std::int64_t{from} - to;
        const std::int64_t sizes[] = {1, 1, 1, 2, 3, 7, span / 2 + 1, span + 1};
        const auto size = static_cast<std::int32_t>(
            std::min<std::int64_t>(sizes[pick_(std::size(sizes))], INT32_MAX));
        // The window's range list may hold a start of its own spelling, «007», shown as it
        // stands at first and after every wrap, and longer than a number's text can be.
        const std::string start = std::to_string(from);
        static constexpr std::string_view kZeros[] = {"", "", "", "", "00", "0000000000000000000"};
        return {from >= 0 ? std::string(oneOf(kZeros)) + start : start, std::to_string(to),
                from <= to ? size : -size};
    }

private:
    template <std::size_t N>
    std::string_view oneOf(const std::string_view (&options)[N]) {
        return options[pick_(N)];
    }

    std::int32_t nearAnEdge() {
        // Widths of digits and letters, a minute's, an hour's, a day's and a year's seconds and
        // minutes, Roman numerals' end, and the largest value.
        constexpr std::int32_t kEdges[] = {0,    1,    9,     10,    25,    26,       59,
                                           60,   99,   100,   701,   702,   999,      1000,
                                           1439, 1440, 1799,  1800,  3599,  3600,     3999,
                                           4000, 8759, 86399, 86400, 10000, INT32_MAX};
        const std::int64_t value = std::int64_t{kEdges[pick_(std::size(kEdges))]} +
                                   static_cast<std::int64_t>(pick_(7)) - 3;
        // The window's ranges may be negative too (the range dialog's From).
        const auto magnitude =
            static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, INT32_MAX));
        return pick_(5) == 0 ? -magnitude : magnitude;
    }

    std::string field() {
        static constexpr std::string_view kNames[] = {"0",  "0", "0",  "-0", "S0",
                                                      "M0", "1", "?0", "~0", "-?1"};
        std::string text(oneOf(kNames));
        if (pick_(5) == 0) {
            static constexpr std::string_view kDecimals[] = {
                "*0.25", "*0.5+1", "*0.05-2", "-0.5", "*1.5", "*0.001*0.1", "+0.999999999"};
            return text.append(oneOf(kDecimals)).append(":").append(head(true));
        }
        text.append(arithmetic());
        switch (pick_(6)) {
            case 0: {
                static constexpr std::string_view kTypes[] = {"", "d", "x", "X", "o", "b"};
                return text.append(":").append(head(true)).append(oneOf(kTypes));
            }
            case 1: {
                static constexpr std::string_view kLetters[] = {"a", "A"};
                return text.append(":").append(head(false)).append(oneOf(kLetters));
            }
            case 2:
                return text.append(":").append(textHead()).append(list());
            case 3: {
                static constexpr std::string_view kRoman[] = {"R", "r"};
                return text.append(":").append(textHead()).append(oneOf(kRoman));
            }
            case 4:
                return text.append(":").append(textHead()).append(date());
            default:
                return text;  // plain decimal, computed or not
        }
    }

    std::string arithmetic() {
        static constexpr std::string_view kSteps[] = {"",    "",      "+1",    "-5",         "*2",
                                                      "*15", "/2",    "%7",    "*60",        "-100",
                                                      "/0",  "*3600", "+3997", "*2147483647"};
        std::string steps;
        for (std::size_t count = pick_(3); count > 0; --count) {
            steps.append(oneOf(kSteps));
        }
        return steps;
    }

    // [[fill] align] [sign] ["#"] ["0"] [width | "w"]: the parts a kind does not take give a
    // format of no kind, which shows nothing whichever way a run writes it.
    std::string head(bool number) {
        static constexpr std::string_view kSigns[] = {"", "", "+", " ", "-"};
        std::string text = textHead(false);
        text.append(oneOf(kSigns));
        if (number && pick_(4) == 0) {
            text.append("#");
        }
        if (number && pick_(4) == 0) {
            text.append("0");
        }
        return text.append(width());
    }

    std::string textHead(bool withWidth = true) {
        static constexpr std::string_view kFills[] = {"", "", "*", "\u4E00", "0"};
        static constexpr std::string_view kAligns[] = {"", "<", "<", ">", "="};
        std::string text;
        const std::string_view align = oneOf(kAligns);
        if (!align.empty()) {
            text.append(oneOf(kFills)).append(align);
        }
        return withWidth ? text.append(width()) : text;
    }

    std::string width() {
        static constexpr std::string_view kWidths[] = {"", "w", "w", "1", "3", "8", "12", "25"};
        return std::string(oneOf(kWidths));
    }

    std::string list() {
        static constexpr std::string_view kItems[] = {"x",   "yy",      "",
                                                      "Mon", "Tuesday", "\u00FC\u4E00"};
        std::string text = "[";
        for (std::size_t items = 1 + pick_(4); items > 0; --items) {
            text.append(oneOf(kItems)).append(items > 1 ? "," : "]");
        }
        return text;
    }

    // A start near a change of month, year, weekday name or half day, or at the calendar's
    // ends; a unit; and a pattern of every code, or none.
    std::string date() {
        static constexpr std::string_view kStarts[] = {"2024-01-31", "2024-02-28", "2023-12-31",
                                                       "2024-01-05", "0001-01-01", "9999-12-30"};
        static constexpr std::string_view kTimes[] = {
            "", "", "T23:30", "T11:59:58", "T00:00:00", "T12:00", "T23:59:59"};
        static constexpr std::string_view kUnits[] = {"", "d", "w", "b", "m", "y", "H", "M", "S"};
        static constexpr std::string_view kCodes[] = {"%Y", "%y", "%m", "%d", "%j", "%u",    "%a",
                                                      "%A", "%b", "%B", "%H", "%M", "%S",    "%I",
                                                      "%p", "%%", "-",  ":",  " ",  "\u65E5"};
        std::string text = "@";
        text.append(oneOf(kStarts)).append(oneOf(kTimes)).append(oneOf(kUnits));
        if (pick_(4) != 0) {
            text.append(" ");
            for (std::size_t pieces = 1 + pick_(5); pieces > 0; --pieces) {
                text.append(oneOf(kCodes));
            }
        }
        return text;
    }

    Pick pick_;
};

}  // namespace tally
