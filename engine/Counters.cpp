// SPDX-License-Identifier: GPL-3.0-or-later
#include "Counters.h"

#include <string_view>

#include "CounterTable.h"
#include "IntegerText.h"
#include "RangeEntry.h"

namespace tally {

void buildCounters(CounterTable& table, const std::vector<std::string>& ranges) {
    for (std::size_t n = 0; n < ranges.size(); ++n) {
        const RangeEntry range = parseRangeEntry(ranges[n]);
        const std::string name = std::to_string(n);
        table.assign(name, range.from);
        // Copied: the look-up's view points into the table that the next assign changes.
        table.assign("S" + name, std::string(table.lookup(name)));
        table.assign("M" + name, range.to);
    }
}

std::vector<ValueRange> valueRanges(const CounterTable& table, std::size_t rangeCount) {
    const auto numberIn = [&](std::string_view text) {
        const auto number = readInteger(text);
        return number ? ValueRange::of(*number) : ValueRange{};
    };
    std::vector<ValueRange> ranges;
    ranges.reserve(table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        ranges.push_back(numberIn(table.valueAt(i)));
    }
    for (std::size_t n = 0; n < rangeCount; ++n) {
        const std::string name = std::to_string(n);
        if (const auto counter = table.indexOf(name)) {
            ranges[*counter] = ranges[*counter]
                                   .hull(numberIn(table.lookup("S" + name)))
                                   .hull(numberIn(table.lookup("M" + name)));
        }
    }
    return ranges;
}

void advanceCounters(CounterTable& table, std::size_t rangeCount) {
    for (std::size_t n = 0; n < rangeCount; ++n) {
        const std::string name = std::to_string(n);
        const std::string_view current = table.lookup(name);
        if (current.empty()) {
            continue;
        }
        const std::int32_t value = toInteger(current);
        const std::int32_t end = toInteger(table.lookup("M" + name));
        // value < end, so value + 1 cannot overflow.
        const std::string next =
            value >= end ? std::string(table.lookup("S" + name)) : integerText(value + 1);
        table.assign(name, next);
    }
}

}  // namespace tally
