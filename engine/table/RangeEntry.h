// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tally {

// The text of one range in the range list: «from-to», both in plain decimal.
struct RangeEntry {
    std::string_view from;
    std::string_view to;
};

std::string composeRangeEntry(std::int32_t from, std::int32_t to);

// Splits at the first "-". Without one, the whole entry is the "to" text and "from" is empty.
RangeEntry parseRangeEntry(std::string_view entry);

// One range of a run, read once: the texts the counter table holds for it, and its step.
struct CounterRange {
    std::string from;  // the counter's first text; empty where the range has no counter
    std::string to;
    std::int32_t step = 1;  // negative counts down

    // The window's reading of a range list entry: its texts as they stand, counting up by one.
    static CounterRange ofEntry(std::string_view entry);

    // The text that stops a run at its first step, as it is no whole number; nothing where the
    // counter steps, or where there is none.
    std::optional<std::string_view> unreadable() const;

    // «FROM-TO», with «/STEP» where the step is not 1 either way.
    std::string text() const;

    bool operator==(const CounterRange&) const = default;
};

// The command line's reading: «FROM-TO» or «FROM-TO/STEP» in digits, no leading zeros, counting
// from FROM towards TO, down where FROM is above TO; or, where the text is none, why not.
std::variant<CounterRange, std::string> readRangeArgument(std::string_view text);

// Why `text` is no number of the command line's: digits, no sign, no blank, no leading zero, at
// most 2147483647. Nothing where it is one, which goes to `value`.
std::optional<std::string> numberProblem(std::string_view text, std::int32_t& value);

}  // namespace tally
