// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>
#include <vector>

namespace tally {

// Hands each line of `text` to `line`, split at CR LF, LF or CR. An empty line after the last
// break is not counted, so the empty text has no lines and «a» with a break after it has one.
// The views point into `text`.
template <class Line>
void forEachLine(std::string_view text, Line&& line) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            line(text.substr(pos));
            return;
        }
        line(text.substr(pos, end - pos));
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        pos = end + (crlf ? 2 : 1);
    }
}

// The lines of `text`, as forEachLine hands them over.
std::vector<std::string_view> splitLines(std::string_view text);

}  // namespace tally
