// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "RangeEntry.h"

namespace tally {

class CounterTable;

// Fills `table`, which must be empty: for range n, «n» is its from text, «Sn» the same, and «Mn»
// its to text. Returns where each range's counter («n») stands; none where its from text is
// empty, which makes no entry.
std::vector<std::optional<std::size_t>> buildCounters(CounterTable& table,
                                                      const std::vector<CounterRange>& ranges);

}  // namespace tally
