// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrawnValue.h"

#include "Digits.h"

namespace tally {

// Picks a place among the range's values for a pass, then turns it into a number and its decimal
// text. Construction already draws pass 0, so value() is usable before the first drawFor().
DrawnValue::DrawnValue(draws::Draw draw, std::uint64_t seed, std::size_t range,
                       const SteppedRange& steps)
    : draw_(draw),
      range_(range),
      steps_(steps),
      count_(steps.count()),
      key_(draws::rangeKey(seed, range, draw)) {
    drawFor(0);
}

std::uint64_t DrawnValue::placeFor(std::uint64_t pass) {
    if (draw_ == draws::Draw::Random) {
        return draws::below(count_, draws::word(key_, pass));
    }
    // With 5 values, pass 7 is place 2 of cycle 1; the order is rebuilt only when the cycle
    // changes.
    const std::uint64_t cycle = pass / count_;
    if (!order_ || cycle != cycle_) {
        order_.emplace(count_, draws::word(key_, cycle));
        cycle_ = cycle;
    }
    return order_->at(pass % count_);
}

void DrawnValue::drawFor(std::uint64_t pass) {
    // Widened before multiplying, so the product is not cut to 32 bits.
    const auto number = static_cast<std::int32_t>(
        steps_.from + static_cast<std::int64_t>(placeFor(pass)) * steps_.step);
    const char* const first = decimalBefore(digits_ + kDigits, number);
    current_ = {{first, static_cast<std::size_t>(digits_ + kDigits - first)}, number};
}

}  // namespace tally
