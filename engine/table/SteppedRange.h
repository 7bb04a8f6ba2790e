// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>

namespace tally {

// The plain rule of a counter with a step of its own (the command line's FROM-TO/STEP, STEP
// negative where FROM is above TO), and the reference its fast path in a run is held to: from
// FROM towards TO by STEP, never past TO, then FROM again. Computed in 64 bits, so no step
// overflows. The window's ranges step by one through the counter table instead.
struct SteppedRange {
    std::int32_t from;
    std::int32_t to;
    std::int32_t step;

    // Whether a step from `value` would pass TO, so that the counter starts again at FROM.
    bool endsAt(std::int32_t value) const {
        const std::int64_t next = std::int64_t{value} + step;
        return step > 0 ? next > to : next < to;
    }

    std::int32_t after(std::int32_t value) const { return endsAt(value) ? from : value + step; }

    // The last value before FROM again: TO, or the last step short of it (0-20/7 ends at 14).
    std::int32_t last() const {
        const std::int64_t steps = (std::int64_t{to} - from) / step;
        return static_cast<std::int32_t>(from + std::max<std::int64_t>(steps, 0) * step);
    }

    // How many values it goes through before FROM again: 1 to 2^32.
    std::uint64_t count() const {
        return static_cast<std::uint64_t>((std::int64_t{last()} - from) / step) + 1;
    }
};

}  // namespace tally
