// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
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

    const FieldValue& value() const { return current_; }

    // Shows the value of pass `pass` (from 0): its number, and its text where a field shows
    // that as it stands. `Ahead` draws the numbers of the next passes together, in one loop
    // whose draws do not wait on each other (bench/EngineBench.cpp, InPlaceSaving/DrawsAhead);
    // without it, each pass's number is drawn alone.
    template <bool Ahead>
    void drawFor(std::uint64_t pass) {
        std::int32_t number = 0;
        if constexpr (Ahead) {
            if (pass - aheadFrom_ >= aheadCount_) {
                drawAhead(pass);
            }
            number = ahead_[pass - aheadFrom_];
        } else {
            number = numberAt(pass);
        }
        current_.number = number;
        if (showsText_) {
            writeText(number);
        }
    }

    // A field shows the text as it stands, not only a format of the number: from the next
    // drawFor() on, the text is written too.
    void showText() { showsText_ = true; }

private:
    std::int32_t numberAt(std::uint64_t pass) {
        return numberOf(draw_ == draws::Draw::Random ? draws::below(count_, key_, pass)
                                                     : orderOf(pass / count_).at(pass % count_));
    }
    // The range's value at `place` from its start.
    std::int32_t numberOf(std::uint64_t place) const {
        return static_cast<std::int32_t>(steps_.from +
                                         static_cast<std::int64_t>(place) * steps_.step);
    }
    // The order of cycle `cycle`, made anew where the last was another's.
    const draws::Shuffle& orderOf(std::uint64_t cycle);
    void drawAhead(std::uint64_t pass);
    void writeText(std::int32_t number);

    draws::Draw draw_;
    SteppedRange steps_;
    std::uint64_t count_;  // of the range's values
    std::uint64_t key_;
    // The order of the cycle of passes drawn last, a shuffle's.
    std::uint64_t cycle_ = 0;
    std::optional<draws::Shuffle> order_;
    bool showsText_ = false;
    // The numbers drawn ahead, of aheadCount_ passes from aheadFrom_.
    static constexpr std::size_t kAhead = 64;
    std::array<std::int32_t, kAhead> ahead_{};
    std::uint64_t aheadFrom_ = 0;
    std::uint64_t aheadCount_ = 0;
    static constexpr std::size_t kDigits = 16;
    char digits_[kDigits + kCopyPadding] = {};
    FieldValue current_;
};

}  // namespace tally
