// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
};

}  // namespace tally
