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

RunCounters::RunCounters(CounterTable& table, std::size_t rangeCount)
    : table_(table), rangeCount_(rangeCount) {
    values_.resize(table_.size());
    readValues();
}

void RunCounters::checkedFirstStep() {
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

void RunCounters::Counter::setText(std::string_view text, bool canonical) {
    canonical_ = canonical;
    if (canonical) {
        std::copy_backward(text.begin(), text.end(), std::end(digits_));
        size_ = text.size();
    }
}

void RunCounters::Counter::writeDigits() {
    char text[12];
    const auto written = std::to_chars(std::begin(text), std::end(text), value_).ptr;
    setText(std::string_view(text, static_cast<std::size_t>(written - text)), true);
}

void RunCounters::Counter::incrementDigits() {
    // The last eight digits as one word (the last digit in the top byte): the trailing nines
    // turn to zeros and the digit before them goes up by one, in a single store. Writing the
    // digits a byte at a time would stall the wider loads that copy them out right after.
    if constexpr (std::endian::native != std::endian::little) {
        writeDigits();
        return;
    }
    constexpr std::uint64_t kNines = 0x3939393939393939u;
    constexpr std::uint64_t kEachNine = 0x0909090909090909u;
    char* const last8 = std::end(digits_) - 8;
    std::uint64_t word;
    std::memcpy(&word, last8, 8);
    const auto trailingNines = static_cast<std::size_t>(std::countl_zero(word ^ kNines) / 8);
    if (trailingNines < std::min<std::size_t>(size_, 8)) {
        const std::uint64_t nines = trailingNines == 0 ? 0 : ~std::uint64_t{0} << (64 - 8 * trailingNines);
        word += (std::uint64_t{1} << (56 - 8 * trailingNines)) - (kEachNine & nines);
        std::memcpy(last8, &word, 8);
        return;
    }
    writeDigits();  // every digit in reach is a nine: the text grows or carries far
}

}  // namespace tally
