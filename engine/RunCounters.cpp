// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunCounters.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "CounterTable.h"
#include "Counters.h"
#include "IntegerText.h"

namespace tally {

RunCounters::RunCounters(CounterTable& table, std::size_t rangeCount)
    : table_(table), rangeCount_(rangeCount) {
    values_.resize(table_.size());
    readValues();
}

void RunCounters::advance() {
    if (checked_) {
        for (Counter& counter : counters_) {
            counter.step();
            values_[counter.slot()] = counter.value();
        }
        return;
    }
    advanceCounters(table_, rangeCount_);
    loadFromTable();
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
                               toInteger(table_.lookup("M" + name)), table_.lookup("S" + name));
    }
    readValues();
    for (Counter& counter : counters_) {
        values_[counter.slot()] = counter.value();
    }
}

void RunCounters::storeInTable() {
    for (const Counter& counter : counters_) {
        table_.assign(counter.name(), std::string(counter.value().text));
    }
    counters_.clear();
    checked_ = false;
    readValues();
}

void RunCounters::readValues() {
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const std::string_view text = table_.valueAt(i);
        values_[i] = {text, readInteger(text)};
    }
}

RunCounters::Counter::Counter(std::string name, std::size_t slot, std::string_view current,
                              std::int32_t end, std::string_view start)
    : name_(std::move(name)),
      slot_(slot),
      value_(toInteger(current)),
      end_(end),
      start_(toInteger(start)),
      startText_(start),
      startCanonical_(integerText(start_) == start),
      digits_{},
      size_(0),
      canonical_(false) {
    setText(current, integerText(value_) == current);
}

FieldValue RunCounters::Counter::value() const {
    if (!canonical_) {
        return {startText_, value_};
    }
    return {std::string_view(std::end(digits_) - size_, size_), value_};
}

void RunCounters::Counter::setText(std::string_view text, bool canonical) {
    canonical_ = canonical;
    if (canonical) {
        std::copy_backward(text.begin(), text.end(), std::end(digits_));
        size_ = text.size();
    }
}

void RunCounters::Counter::step() {
    if (value_ >= end_) {
        value_ = start_;
        setText(startText_, startCanonical_);
        return;
    }
    ++value_;
    if (canonical_ && value_ > 0) {
        incrementDigits();
        return;
    }
    char text[12];
    const auto written = std::to_chars(std::begin(text), std::end(text), value_).ptr;
    setText(std::string_view(text, static_cast<std::size_t>(written - text)), true);
}

void RunCounters::Counter::incrementDigits() {
    // Decimal increment in place: the common step, with no formatting at all.
    char* const first = std::end(digits_) - size_;
    for (char* digit = std::end(digits_) - 1;; --digit) {
        if (*digit != '9') {
            ++*digit;
            return;
        }
        *digit = '0';
        if (digit == first) {
            *(first - 1) = '1';
            ++size_;
            return;
        }
    }
}

}  // namespace tally
