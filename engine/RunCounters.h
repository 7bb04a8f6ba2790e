// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "FieldValue.h"

namespace tally {

class CounterTable;

// The counters of one run, kept between passes as numbers beside their texts so that stepping
// them costs a few nanoseconds instead of a table search, a parse and a new string each. The
// first step goes through the table itself, which is where a malformed value raises its error;
// after it every value is known to be a whole number. storeInTable() gives the table the state
// that stepping it directly would have left.
class RunCounters {
public:
    // `table` was just built from `rangeCount` ranges; it must outlive this object.
    RunCounters(CounterTable& table, std::size_t rangeCount);

    // The table's values by position, as the fields of a pass see them.
    const std::vector<FieldValue>& values() const { return values_; }

    // Steps every counter once, wrapping each to its start after its end.
    void advance() {
        if (!checked_) {
            checkedFirstStep();
            return;
        }
        for (Counter& counter : counters_) {
            counter.step();
            values_[counter.slot()] = counter.value();
        }
    }

    void storeInTable();

private:
    class Counter {
    public:
        // `current` is plain decimal or the start's own text, as the checked first step leaves it.
        Counter(std::string name, std::size_t slot, std::string_view current, std::int32_t end,
                std::string_view start);

        const std::string& name() const { return name_; }
        std::size_t slot() const { return slot_; }
        FieldValue value() const {
            return {canonical_ ? std::string_view(std::end(digits_) - size_, size_)
                               : std::string_view(startText_),
                    value_};
        }

        void step() {
            if (value_ >= end_) {
                value_ = start_;
                setText(startText_, startCanonical_);
            } else if (canonical_ && value_ >= 0) {
                ++value_;
                incrementDigits();
            } else {
                ++value_;
                writeDigits();
            }
        }

    private:
        void setText(std::string_view text, bool canonical);
        void incrementDigits();
        void writeDigits();

        std::string name_;
        std::size_t slot_;
        std::int32_t value_;
        std::int32_t end_;
        std::int32_t start_;
        std::string startText_;
        bool startCanonical_;
        // The current text, right-aligned so that a carry can grow it to the left.
        char digits_[16];
        std::size_t size_;
        // False while the text is the start's own, which need not be plain decimal («007»).
        bool canonical_;
    };

    void checkedFirstStep();
    void loadFromTable();
    void readValues();

    CounterTable& table_;
    std::size_t rangeCount_;
    bool checked_ = false;
    std::vector<FieldValue> values_;
    std::vector<Counter> counters_;
};

}  // namespace tally
