// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextLines.h"

namespace tally {

// Gathers forEachLine()'s views into a list, which is usable only while `text`'s characters live.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    forEachLine(text, [&](std::string_view line) { lines.push_back(line); });
    return lines;
}

}  // namespace tally
