// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>

namespace tally {

// The whole numbers from `low` to `high` that a field may receive in a run, to size its text by;
// empty where low > high.
struct ValueRange {
    std::int64_t low = 1;
    std::int64_t high = 0;

    static ValueRange of(std::int64_t value) { return {value, value}; }

    bool empty() const { return low > high; }

    ValueRange hull(const ValueRange& other) const {
        if (empty()) {
            return other;
        }
        return other.empty() ? *this
                             : ValueRange{std::min(low, other.low), std::max(high, other.high)};
    }
};

}  // namespace tally
