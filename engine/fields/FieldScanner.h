// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <string_view>

namespace tally {

inline constexpr std::string_view kUnboundedFieldError = "<UNBOUNDED FIELD ERROR>";

// Walks a template line once, left to right, handing literal text to `literal`, each field name
// (the text between two carets) to `field`, and each caret with no closing caret after it to
// `unbounded`, which stands for kUnboundedFieldError. "^^" is a literal caret. Each text handed
// on is a view of `line`, so its place there is known. Both expansion paths and the
// explanations share this walk.
template <class Literal, class Field, class Unbounded>
void scanFields(std::string_view line, Literal&& literal, Field&& field, Unbounded&& unbounded) {
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t caret = std::min(line.find('^', pos), line.size());
        if (caret > pos) {
            literal(line.substr(pos, caret - pos));
        }
        if (caret == line.size()) {
            return;
        }
        const std::size_t next = caret + 1;
        if (next < line.size() && line[next] == '^') {
            literal(line.substr(caret, 1));
            pos = next + 1;
            continue;
        }
        const std::size_t close =
            next < line.size() ? line.find('^', next) : std::string_view::npos;
        if (close == std::string_view::npos) {
            unbounded(line.substr(caret, 1));
            pos = next;
            continue;
        }
        field(line.substr(next, close - next));
        pos = close + 1;
    }
}

}  // namespace tally
