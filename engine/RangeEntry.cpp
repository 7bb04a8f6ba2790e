// SPDX-License-Identifier: GPL-3.0-or-later
#include "RangeEntry.h"

#include "IntegerText.h"

namespace tally {

// Turns two integers into hyphenated text and back into its two parts: 3 and 12 give "3-12", which
// splits into "3" and "12".
std::string composeRangeEntry(std::int32_t from, std::int32_t to) {
    return integerText(from) + "-" + integerText(to);
}

RangeEntry parseRangeEntry(std::string_view entry) {
    const auto hyphen = entry.find('-');
    if (hyphen == std::string_view::npos) {
        return {{}, entry};
    }
    // Both views point into the caller's text, which must outlive them.
    return {entry.substr(0, hyphen), entry.substr(hyphen + 1)};
}

}  // namespace tally
