// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunCounters.h"

#include <algorithm>
#include <cstring>

#include "CounterTable.h"
#include "Counters.h"
#include "Digits.h"
#include "IntegerText.h"

namespace tally {

// Mirrors a table's values as text and number, and steps the counters among them in digit buffers
// of their own. Each entry of slots_ points at what a table position shows: a loaded counter's
// value, or else the copy in values_. The checked first step loads the counters; storing or
// restarting drops them and clears checked_.
RunCounters::RunCounters(CounterTable& table, std::size_t rangeCount,
                         std::vector<std::int32_t> steps)
    : table_(table), rangeCount_(rangeCount), steps_(std::move(steps)) {
    texts_.resize(table_.size());
    values_.resize(table_.size());
    readValues();
    pointSlots();
}

void RunCounters::checkedFirstStep() {
    // Without given steps the table advances first and the counters load the result; with them,
    // the counters load the unstepped values and step here.
    if (steps_.empty()) {
        advanceCounters(table_, rangeCount_);
        loadFromTable();
    } else {
        loadFromTable();
        stepEach();
    }
    checked_ = true;
}

void RunCounters::loadFromTable() {
    for (std::size_t n = 0; n < rangeCount_; ++n) {
        const std::string name = std::to_string(n);
        const auto slot = table_.indexOf(name);
        if (!slot) {
            continue;  // a range without a start never steps
        }
        // Range 0 has its current value under "0", its end under "M0" and its start under "S0".
        counters_.emplace_back(name, *slot, table_.valueAt(*slot),
                               toInteger(table_.lookup("M" + name)), table_.lookup("S" + name),
                               steps_.empty() ? 1 : steps_[n]);
    }
    readValues();
    pointSlots();
}

// Must run after each change to counters_, since the pointers lead into its elements and growth
// may move them.
void RunCounters::pointSlots() {
    slots_.resize(values_.size());
    for (std::size_t i = 0; i < values_.size(); ++i) {
        slots_[i] = &values_[i];
    }
    for (const Counter& counter : counters_) {
        slots_[counter.slot()] = &counter.value();
    }
}

std::vector<bool> RunCounters::counting() const {
    std::vector<bool> counting(slots_.size());
    for (const Counter& counter : counters_) {
        counting[counter.slot()] = counter.showsShortTexts();
    }
    return counting;
}

void RunCounters::storeInTable() {
    for (const Counter& counter : counters_) {
        table_.assign(counter.name(), std::string(counter.value().text));
    }
    reload();
}

void RunCounters::restart(const std::vector<std::string>& ranges) {
    table_.clear();
    buildCounters(table_, ranges);
    reload();
}

void RunCounters::reload() {
    counters_.clear();
    checked_ = false;
    readValues();
    pointSlots();
}

void RunCounters::readValues() {
    // The sizes are set once, in the constructor, so a rebuilt table must have as many entries as
    // before.
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const std::string_view text = table_.valueAt(i);
        texts_[i].assign(text);  // in place: no allocation again
        values_[i] = {texts_[i].view(), readInteger(text)};
    }
}

RunCounters::Counter::Counter(std::string name, std::size_t slot, std::string_view current,
                              std::int32_t end, std::string_view start, std::int32_t step)
    : name_(std::move(name)),
      slot_(slot),
      value_(toInteger(current)),
      range_{toInteger(start), end, step},
      startText_(start),
      startCanonical_(integerText(range_.from) == start),
      current_{{}, value_} {
    // A text such as "007" differs from the "7" its number gives, so it is shown from startText_
    // and must be the start's own.
    setText(current, integerText(value_) == current);
}

void RunCounters::Counter::setText(std::string_view text, bool canonical) {
    canonical_ = canonical;
    if (canonical) {
        std::copy_backward(text.begin(), text.end(), digits_ + kDigits);
        size_ = text.size();
        current_.text = std::string_view(digits_ + kDigits - size_, size_);
    } else {
        current_.text = startText_.view();
    }
}

// The result is not negative, so a borrow ends inside the number.
void RunCounters::Counter::carryDigits(std::int64_t amount) {
    // Adds from the last digit leftwards and stops once nothing is carried: "98" plus 5 leaves 3,
    // then 0, then a new leading 1, giving "103".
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
        // Division truncates towards zero, so a negative digit borrows: 3 - 5 is -2, which becomes
        // 8 with a carry of -1.
        if (rest < 0) {
            rest += 10;
            --carry;
        }
        *digit = static_cast<char>('0' + rest);
    }
    // "103" minus 5 leaves "098", cut here to "98"; the size check keeps the single digit of zero.
    while (amount < 0 && size_ > 1 && digits_[kDigits - size_] == '0') {
        --size_;  // the number shrinks by a digit
    }
    current_.text = std::string_view(digits_ + kDigits - size_, size_);
}

void RunCounters::Counter::writeDigits() {
    // The text ends at kDigits.
    const char* const first = decimalBefore(digits_ + kDigits, value_);
    // The whole text is rewritten from value_, so it is canonical whatever was shown before.
    size_ = static_cast<std::size_t>(digits_ + kDigits - first);
    canonical_ = true;
    current_.text = std::string_view(first, size_);
}

}  // namespace tally
