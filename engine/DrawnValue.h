// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "FieldValue.h"
#include "PaddedText.h"
#include "RandomDraws.h"
#include "SteppedRange.h"

namespace tally {

// The value that ^?N^ or ^~N^ shows: one of range N's values, drawn for each pass from the
// run's seed, the range's number and the pass alone, shown in plain decimal. ^?N^ draws anew
// each pass; ^~N^ shows place (pass mod n) of a new random order of the n values for each cycle
// of n passes.
class DrawnValue {
public:
    DrawnValue(draws::Draw draw, std::uint64_t seed, std::size_t range, const SteppedRange& steps);
    // The current value points into the object itself, so it stays where it was made.
    DrawnValue(const DrawnValue&) = delete;
    DrawnValue& operator=(const DrawnValue&) = delete;

    draws::Draw draw() const { return draw_; }
    std::size_t range() const { return range_; }
    const FieldValue& value() const { return current_; }

    // Shows the value of pass `pass` (from 0).
    void drawFor(std::uint64_t pass);

private:
    std::uint64_t placeFor(std::uint64_t pass);

    draws::Draw draw_;
    std::size_t range_;
    SteppedRange steps_;
    std::uint64_t count_;  // of the range's values
    std::uint64_t key_;
    // The order of the cycle of passes drawn last, a shuffle's.
    std::uint64_t cycle_ = 0;
    std::optional<draws::Shuffle> order_;
    static constexpr std::size_t kDigits = 16;
    char digits_[kDigits + kCopyPadding] = {};
    FieldValue current_;
};

}  // namespace tally
