// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunCounters.h"

#include <algorithm>
#include <cstring>

#include "CounterTable.h"
#include "Counters.h"
#include "Digits.h"
#include "IntegerText.h"

namespace tally {

// Sets up and moves a run's counters, which fields read through the pointers in slots_. The
// constructor fills the table, copies its values into one padded block, finds how many ranges can
// step, then calls restart(), which makes the counters and points slots_ at them. drawnAt() adds
// drawn values behind the table's, and storeInTable() writes the counters' texts back. A Counter
// keeps plain decimal text right-aligned in digits_, and its current_ views either that or the
// start's own text.
RunCounters::RunCounters(CounterTable& table, std::vector<CounterRange> ranges, std::uint64_t seed)
    : table_(table), ranges_(std::move(ranges)), seed_(seed) {
    table_.clear();
    counterPlaces_ = buildCounters(table_, ranges_);
    // The values in one block, one allocation (bench/figures.md).
    std::string block;
    for (std::size_t i = 0; i < table_.size(); ++i) {
        block.append(table_.valueAt(i));
    }
    texts_ = PaddedText(std::move(block));
    // Views are cut only after texts_ holds the finished block, since appending to it could move
    // the characters. Lengths 1 and 2 give offsets 0 and 1.
    values_.resize(table_.size());
    for (std::size_t i = 0, at = 0; i < table_.size(); ++i) {
        const std::string_view text = texts_.view().substr(at, table_.valueAt(i).size());
        values_[i] = {text, readInteger(text)};
        at += text.size();
    }
    // If range 2 is the first unreadable one, steppingRanges_ stays 2 and restart() makes counters
    // for ranges 0 and 1 at most.
    for (; steppingRanges_ < ranges_.size(); ++steppingRanges_) {
        if (const auto text = ranges_[steppingRanges_].unreadable()) {
            unreadable_ = std::string(*text);
            break;
        }
    }
    restart();
}

void RunCounters::restart() {
    counters_.clear();
    for (std::size_t n = 0; n < steppingRanges_; ++n) {
        if (const auto slot = counterPlaces_[n]) {
            counters_.emplace_back(
                n, *slot, values_[*slot].text,
                SteppedRange{*values_[*slot].number, toInteger(ranges_[n].to), ranges_[n].step});
        }
    }
    slots_.resize(values_.size() + drawn_.size());
    for (std::size_t i = 0; i < values_.size(); ++i) {
        slots_[i] = &values_[i];
    }
    // Clearing counters_ left the old pointers dangling, so counter positions are pointed at the
    // new counters, over the start values set above.
    for (const Counter& counter : counters_) {
        slots_[counter.slot()] = &counter.value();
    }
    for (std::size_t i = 0; i < drawn_.size(); ++i) {
        slots_[values_.size() + i] = &drawn_[i]->value();
    }
    drawFor<false>(0);
}

std::optional<std::size_t> RunCounters::drawnAt(std::size_t position, draws::Draw draw,
                                                bool asText) {
    // The counters stand in the order of their table positions.
    const auto counter =
        std::lower_bound(counters_.begin(), counters_.end(), position,
                         [](const Counter& c, std::size_t slot) { return c.slot() < slot; });
    if (counter == counters_.end() || counter->slot() != position) {
        return std::nullopt;
    }
    drawnIndex_.resize(2 * values_.size(), 0);
    // Two entries a position: position 3 uses 6, or 7 when shuffled. The reference must be written
    // back below, so that a second ask finds the same value.
    std::size_t& index = drawnIndex_[2 * position + (draw == draws::Draw::Shuffled ? 1 : 0)];
    if (index == 0) {
        drawn_.push_back(
            std::make_unique<DrawnValue>(draw, seed_, counter->range(), counter->steps()));
        slots_.push_back(&drawn_.back()->value());
        index = drawn_.size();
    }
    DrawnValue& drawn = *drawn_[index - 1];
    if (asText) {
        // The value may already exist from an ask without text, so it is drawn again for the
        // current pass once its text is wanted.
        drawn.showText();
        drawn.drawFor<false>(pass_);
    }
    return values_.size() + index - 1;
}

std::vector<ValueRange> RunCounters::valueRanges() const {
    std::vector<ValueRange> ranges(values_.size());
    for (std::size_t i = 0; i < values_.size(); ++i) {
        if (values_[i].number) {
            ranges[i] = ValueRange::of(*values_[i].number);
        }
    }
    for (const Counter& counter : counters_) {
        ranges[counter.slot()] = ranges[counter.slot()].hull(counter.reach());
    }
    return ranges;
}

void RunCounters::storeInTable() {
    for (const Counter& counter : counters_) {
        table_.assign(std::to_string(counter.range()), counter.value().text);
    }
}

RunCounters::Counter::Counter(std::size_t range, std::size_t slot, std::string_view start,
                              SteppedRange steps)
    : rangeNumber_(range),
      slot_(slot),
      value_(steps.from),
      range_(steps),
      startText_(start),
      startCanonical_(integerText(range_.from) == start),
      current_{{}, value_} {
    setText(start, startCanonical_);
}

// Plain decimal text is copied into digits_, where steps can change it in place. Other text, such
// as «007», is viewed where it stands, leaving digits_ and size_ stale until writeDigits() runs.
void RunCounters::Counter::setText(std::string_view text, bool canonical) {
    canonical_ = canonical;
    if (canonical) {
        std::copy_backward(text.begin(), text.end(), digits_ + kDigits);
        size_ = text.size();
        current_.text = std::string_view(digits_ + kDigits - size_, size_);
    } else {
        current_.text = startText_;
    }
}

void RunCounters::Counter::skip(std::int64_t steps) {
    // The values from the start to the last form a cycle, which a wrap begins again.
    const std::int64_t cycle = (std::int64_t{range_.last()} - range_.from) / range_.step + 1;
    const std::int64_t place = (std::int64_t{value_} - range_.from) / range_.step;
    // With values 1, 4, 7, 10 the cycle is 4: from 7, place 2, five steps give (2 + 1) % 4 = 3, so
    // 10. Place 0 goes through wrap() to show the start's own text.
    const std::int64_t next = (place + steps % cycle) % cycle;
    if (next == 0) {
        wrap();
    } else {
        value_ = static_cast<std::int32_t>(range_.from + next * range_.step);
        writeDigits();
    }
    current_.number = value_;
}

// The result is not negative, so a borrow ends inside the number.
void RunCounters::Counter::carryDigits(std::int64_t amount) {
    char* digit = digits_ + kDigits;
    for (std::int64_t carry = amount; carry != 0;) {
        --digit;
        if (digit < digits_ + kDigits - size_) {
            *digit = '0';  // the number grows by a digit
            ++size_;
        }
        const std::int64_t sum = (*digit - '0') + carry;
        std::int64_t rest = sum % 10;
        carry = sum / 10;
        // C++ remainders take the dividend's sign, so a borrow is normalised here: 102 − 5 starts
        // with −3, which becomes digit 7 and carry −1, and ends as 097.
        if (rest < 0) {
            rest += 10;
            --carry;
        }
        *digit = static_cast<char>('0' + rest);
    }
    // Drops the leading zeros a borrow leaves, 097 becoming 97, but keeps one digit so that zero
    // still shows as 0.
    while (amount < 0 && size_ > 1 && digits_[kDigits - size_] == '0') {
        --size_;  // the number shrinks by a digit
    }
    current_.text = std::string_view(digits_ + kDigits - size_, size_);
}

void RunCounters::Counter::writeDigits() {
    // The text ends at kDigits.
    const char* const first = decimalBefore(digits_ + kDigits, value_);
    size_ = static_cast<std::size_t>(digits_ + kDigits - first);
    canonical_ = true;
    current_.text = std::string_view(first, size_);
}

}  // namespace tally
