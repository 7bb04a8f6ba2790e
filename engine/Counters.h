// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ValueRange.h"

namespace tally {

class CounterTable;

// For range n (0-based) sets «n» to its from text, «Sn» to the same, and «Mn» to its to text.
void buildCounters(CounterTable& table, const std::vector<std::string>& ranges);

// The numbers each position of `table`, just built from `rangeCount` ranges, holds in a run: a
// counter's from its start to its end, whichever way it counts, and another value's its own; none
// where a value is no number.
std::vector<ValueRange> valueRanges(const CounterTable& table, std::size_t rangeCount);

// Steps every counter by one, wrapping to its start after its end. Raises ConversionError when a
// counter or end text is not a whole number.
void advanceCounters(CounterTable& table, std::size_t rangeCount);

}  // namespace tally
