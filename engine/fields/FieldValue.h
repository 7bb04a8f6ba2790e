// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tally {

// A counter table value as a field sees it: its text, and its number where the text reads as one.
struct FieldValue {
    std::string_view text;
    std::optional<std::int32_t> number;
};

}  // namespace tally
