// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tally::bench {

// The large case: 100 template lines of about 40 bytes with three fields each, two ranges.
// `first` and `second` are the fields of the two counters.
inline std::string largeTemplate(std::string_view first = "^0^", std::string_view second = "^1^") {
    std::string text;
    for (int line = 0; line < 100; ++line) {
        text += "item " + std::string(first) + " of ^M0^, row " + std::string(second) +
                " -- line " + std::to_string(line) + " text\n";
    }
    return text;
}

// The large case with two of its fields formatted.
inline std::string formattedTemplate() { return largeTemplate("^0:05^", "^1:#x^"); }

inline const std::vector<std::string> kLargeRanges{"1-12", "0-99"};
inline constexpr int kLargeIterations = 9999;

}  // namespace tally::bench
