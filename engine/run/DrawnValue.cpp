// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrawnValue.h"

#include "Digits.h"

namespace tally {

DrawnValue::DrawnValue(draws::Draw draw, std::uint64_t seed, std::size_t range,
                       const SteppedRange& steps)
    : draw_(draw),
      steps_(steps),
      count_(steps.count()),
      key_(draws::rangeKey(seed, range, draw)),
      current_{{digits_ + kDigits, 0}, std::nullopt} {
    drawFor<false>(0);
}

// Fills ahead_ with the numbers of kAhead passes from `pass` on. Each depends on the key, the
// count and the pass alone, not on what was drawn before.
void DrawnValue::drawAhead(std::uint64_t pass) {
    aheadFrom_ = pass;
    aheadCount_ = kAhead;
    if (draw_ == draws::Draw::Random) {
        for (std::size_t n = 0; n < kAhead; ++n) {
            ahead_[n] = numberOf(draws::below(count_, key_, pass + n));
        }
        return;
    }
    // A shuffle's place in its cycle counted on, not divided out for each pass.
    std::uint64_t cycle = pass / count_;
    // With a count_ of 10, pass 23 is place 3 of cycle 2.
    std::uint64_t place = pass % count_;
    if (count_ - place >= kAhead) {  // all in one cycle
        std::array<std::uint64_t, kAhead> places{};
        orderOf(cycle).atEach(place, places);
        for (std::size_t n = 0; n < kAhead; ++n) {
            ahead_[n] = numberOf(places[n]);
        }
        return;
    }
    // The passes run over a cycle's end, perhaps several where count_ is small, so the place wraps
    // to 0 before it is used and each cycle takes its own order.
    for (std::size_t n = 0; n < kAhead; ++n, ++place) {
        if (place == count_) {
            place = 0;
            ++cycle;
        }
        ahead_[n] = numberOf(orderOf(cycle).at(place));
    }
}

// Keeps one cycle's order at a time; the reference holds only until a call for another cycle
// replaces it.
const draws::Shuffle& DrawnValue::orderOf(std::uint64_t cycle) {
    if (!order_ || cycle != cycle_) {
        order_.emplace(count_, draws::word(key_, cycle));
        cycle_ = cycle;
    }
    return *order_;
}

// The digits end at a fixed place and current_.text views them in digits_, so the next number
// written there changes what an earlier view shows.
void DrawnValue::writeText(std::int32_t number) {
    const char* const first = decimalBefore(digits_ + kDigits, number);
    current_.text = {first, static_cast<std::size_t>(digits_ + kDigits - first)};
}

}  // namespace tally
