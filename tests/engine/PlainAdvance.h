// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

#include "CounterTable.h"
#include "IntegerText.h"

namespace tally {

// The plain rule a run's counters are held to, written on the table itself: for each range in
// order, a value that is no number raises the conversion error, one that has reached its end
// goes back to its start, and any other goes up by one.
inline void advanceTable(CounterTable& table, std::size_t rangeCount) {
    for (std::size_t n = 0; n < rangeCount; ++n) {
        const std::string name = std::to_string(n);
        const std::string_view current = table.lookup(name);
        if (current.empty()) {
            continue;
        }
        const std::int32_t value = toInteger(current);
        const std::int32_t end = toInteger(table.lookup("M" + name));
        table.assign(name, value >= end ? std::string(table.lookup("S" + name))
                                        : integerText(value + 1));
    }
}

}  // namespace tally
