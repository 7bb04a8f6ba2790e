// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "FieldFormat.h"
#include "ShortCopy.h"

namespace tally {

// A counter table value as a field sees it: its text, and its number where the text reads as one.
struct FieldValue {
    std::string_view text;
    std::optional<std::int32_t> number;
};

// Writes the value at `out`, formatted where the field has a format and the value is a number,
// and returns the end.
inline char* writeField(char* out, const FieldValue& value, const FieldFormat* format) {
    if (format != nullptr && value.number) {
        return format->write(out, *value.number);
    }
    return copyBytes(out, value.text.data(), value.text.size());
}

}  // namespace tally
