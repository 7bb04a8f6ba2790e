// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace tally::bench {

// The large case: 100 template lines of about 40 bytes with three fields each, two ranges.
inline std::string largeTemplate() {
    std::string text;
    for (int line = 0; line < 100; ++line) {
        text += "item ^0^ of ^M0^, row ^1^ -- line " + std::to_string(line) + " text\n";
    }
    return text;
}

inline const std::vector<std::string> kLargeRanges{"1-12", "0-99"};
inline constexpr int kLargeIterations = 9999;

}  // namespace tally::bench
