// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tally {

class CounterTable;

// For range n (0-based) sets «n» to its from text, «Sn» to the same, and «Mn» to its to text.
void buildCounters(CounterTable& table, const std::vector<std::string>& ranges);

// Steps every counter by one, wrapping to its start after its end. Raises ConversionError when a
// counter or end text is not a whole number.
void advanceCounters(CounterTable& table, std::size_t rangeCount);

}  // namespace tally
