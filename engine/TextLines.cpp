// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextLines.h"

namespace tally {

// Cuts the text at its breaks in one pass, copying nothing. The loop ends where a break closes the
// text, while "a\r\n\r\nb" still gives "a", an empty line and "b".
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        pos = end + (crlf ? 2 : 1);
    }
    return lines;
}

}  // namespace tally
