// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "RangeEntry.h"
#include "ValueRange.h"

namespace tally {

class CounterTable;

// Where a range's entries stand in the counter table; none for an empty text, which makes none.
struct CounterPlaces {
    std::optional<std::size_t> value;
    std::optional<std::size_t> start;
    std::optional<std::size_t> end;
};

// Fills `table`, which must be empty: for range n, «n» is its from text, «Sn» the same, and «Mn»
// its to text.
std::vector<CounterPlaces> buildCounters(CounterTable& table,
                                         const std::vector<CounterRange>& ranges);

// The number each position of `table` holds; none where its value is no number.
std::vector<ValueRange> valueRanges(const CounterTable& table);

}  // namespace tally
