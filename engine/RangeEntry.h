// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tally {

// The text of one range in the range list: «from-to», both in plain decimal.
struct RangeEntry {
    std::string_view from;
    std::string_view to;
};

std::string composeRangeEntry(std::int32_t from, std::int32_t to);

// Splits at the first "-". Without one, the whole entry is the "to" text and "from" is empty.
RangeEntry parseRangeEntry(std::string_view entry);

}  // namespace tally
