// SPDX-License-Identifier: GPL-3.0-or-later
#include "RangeEntry.h"

#include <array>
#include <charconv>
#include <cstdlib>

#include "IntegerText.h"

namespace tally {

// Turns ranges into text and text into ranges, with two degrees of strictness. Splitting an entry
// at its hyphen accepts whatever stands on either side, and unreadable() can later tell which text
// is no number. The command line's reader uses the same split but holds each part to plain digits,
// and returns the first problem's message in place of a range.
std::string composeRangeEntry(std::int32_t from, std::int32_t to) {
    return integerText(from) + "-" + integerText(to);
}

RangeEntry parseRangeEntry(std::string_view entry) {
    const auto hyphen = entry.find('-');
    if (hyphen == std::string_view::npos) {
        return {{}, entry};
    }
    // Later hyphens stay in the second text: "1-2-3" gives "1" and "2-3".
    return {entry.substr(0, hyphen), entry.substr(hyphen + 1)};
}

CounterRange CounterRange::ofEntry(std::string_view entry) {
    const RangeEntry range = parseRangeEntry(entry);
    return {std::string(range.from), std::string(range.to), 1};
}

std::optional<std::string_view> CounterRange::unreadable() const {
    // Read in the order a step reads them: the value, then the end.
    if (from.empty()) {
        return std::nullopt;
    }
    if (!readInteger(from)) {
        return from;
    }
    if (!readInteger(to)) {
        return to;
    }
    return std::nullopt;
}

std::string CounterRange::text() const {
    std::string text = from + "-" + to;
    // The sign is left out, as the order of the two ends shows it: 10 to 0 by -5 is "10-0/5".
    if (step != 1 && step != -1) {
        text.append("/").append(integerText(std::abs(step)));
    }
    return text;
}

std::optional<std::string> numberProblem(std::string_view text, std::int32_t& value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return "write FROM-TO or FROM-TO/STEP in digits, such as 1-12 or 0-100/5";
    }
    // The size test lets "0" itself through.
    if (text.size() > 1 && text.front() == '0') {
        return "numbers are written without leading zeros (a format such as ^0:03^ pads)";
    }
    // Only digits are left by now, so the one way to fail is a number too large.
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc()) {
        return "numbers go up to 2147483647";
    }
    return std::nullopt;
}

std::variant<CounterRange, std::string> readRangeArgument(std::string_view text) {
    const RangeEntry range = parseRangeEntry(text);
    const auto slash = range.to.find('/');
    // Without a slash the length is npos, which takes the whole rest.
    const std::string_view to = range.to.substr(0, slash);
    const std::string_view step =
        slash == std::string_view::npos ? std::string_view("1") : range.to.substr(slash + 1);
    std::array<std::int32_t, 3> values{};
    const std::array<std::string_view, 3> parts{range.from, to, step};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (auto problem = numberProblem(parts[i], values[i])) {
            return *problem;
        }
    }
    if (values[2] == 0) {
        return std::string("the step is at least 1");
    }
    // "10-0/5" gives 10, 0 and 5, and as 10 is above 0 the step becomes -5. Equal ends count up.
    return CounterRange{std::string(range.from), std::string(to),
                        values[0] <= values[1] ? values[2] : -values[2]};
}

}  // namespace tally
