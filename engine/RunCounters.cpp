// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunCounters.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <iterator>

#include "CounterTable.h"
#include "Counters.h"
#include "IntegerText.h"

namespace tally {

RunCounters::RunCounters(CounterTable& table, std::size_t rangeCount,
                         std::vector<std::int32_t> steps)
    : table_(table), rangeCount_(rangeCount), steps_(std::move(steps)) {
    texts_.resize(table_.size());
    values_.resize(table_.size());
    readValues();
    pointSlots();
}

void RunCounters::checkedFirstStep() {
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
        counters_.emplace_back(name, *slot, table_.valueAt(*slot),
                               toInteger(table_.lookup("M" + name)), table_.lookup("S" + name),
                               steps_.empty() ? 1 : steps_[n]);
    }
    readValues();
    pointSlots();
}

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
        counting[counter.slot()] = true;
    }
    return counting;
}

void RunCounters::storeInTable() {
    for (const Counter& counter : counters_) {
        table_.assign(counter.name(), std::string(counter.value().text));
    }
    counters_.clear();
    checked_ = false;
    readValues();
    pointSlots();
}

void RunCounters::readValues() {
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const std::string_view text = table_.valueAt(i);
        texts_[i].assign(text).append(kCopyPadding, '\0');  // in place: no allocation again
        values_[i] = {std::string_view(texts_[i]).substr(0, text.size()), readInteger(text)};
    }
}

RunCounters::Counter::Counter(std::string name, std::size_t slot, std::string_view current,
                              std::int32_t end, std::string_view start, std::int32_t step)
    : name_(std::move(name)),
      slot_(slot),
      value_(toInteger(current)),
      end_(end),
      start_(toInteger(start)),
      step_(step),
      startStorage_(withCopyPadding(start)),
      startText_(std::string_view(startStorage_).substr(0, start.size())),
      startCanonical_(integerText(start_) == start),
      current_{{}, value_} {
    setText(current, integerText(value_) == current);
}

RunCounters::Counter::Counter(Counter&& other) noexcept
    : name_(std::move(other.name_)),
      slot_(other.slot_),
      value_(other.value_),
      end_(other.end_),
      start_(other.start_),
      step_(other.step_),
      startStorage_(std::move(other.startStorage_)),
      startText_(std::string_view(startStorage_).substr(0, other.startText_.size())),
      startCanonical_(other.startCanonical_),
      size_(other.size_),
      current_(other.current_),
      canonical_(other.canonical_) {
    std::memcpy(digits_, other.digits_, sizeof digits_);
    current_.text = canonical_ ? std::string_view(digits_ + kDigits - size_, size_) : startText_;
}

void RunCounters::Counter::stepBy() {
    const std::int64_t next = std::int64_t{value_} + step_;
    if (step_ > 0 ? next > end_ : next < end_) {
        wrap();
        return;
    }
    const bool inPlace = canonical_ && value_ >= 0 && next >= 0;
    value_ = static_cast<std::int32_t>(next);
    if (!inPlace) {
        writeDigits();
    } else if (step_ > 0) {
        addToDigits(static_cast<std::uint32_t>(step_));
    } else {
        takeFromDigits(static_cast<std::uint32_t>(-std::int64_t{step_}));
    }
}

void RunCounters::Counter::addToDigits(std::uint32_t amount) {
    char* digit = digits_ + kDigits;
    std::uint32_t carry = amount;
    while (carry != 0) {
        --digit;
        if (digit < digits_ + kDigits - size_) {
            *digit = '0';  // the number grows by a digit
            ++size_;
        }
        const std::uint32_t sum = static_cast<std::uint32_t>(*digit - '0') + carry;
        *digit = static_cast<char>('0' + sum % 10);
        carry = sum / 10;
    }
    current_.text = std::string_view(digits_ + kDigits - size_, size_);
}

void RunCounters::Counter::takeFromDigits(std::uint32_t amount) {
    // The result is not negative, so the borrow ends inside the number.
    char* digit = digits_ + kDigits;
    std::uint32_t borrow = amount;
    while (borrow != 0) {
        --digit;
        int difference = (*digit - '0') - static_cast<int>(borrow % 10);
        borrow /= 10;
        if (difference < 0) {
            difference += 10;
            ++borrow;
        }
        *digit = static_cast<char>('0' + difference);
    }
    while (size_ > 1 && digits_[kDigits - size_] == '0') {
        --size_;
    }
    current_.text = std::string_view(digits_ + kDigits - size_, size_);
}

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

void RunCounters::Counter::writeDigits() {
    char text[12];
    const auto written = std::to_chars(std::begin(text), std::end(text), value_).ptr;
    setText(std::string_view(text, static_cast<std::size_t>(written - text)), true);
}

}  // namespace tally
