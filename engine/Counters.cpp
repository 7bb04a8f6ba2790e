// SPDX-License-Identifier: GPL-3.0-or-later
#include "Counters.h"

#include <string>

#include "CounterTable.h"
#include "IntegerText.h"

namespace tally {

// Turns the ranges' texts into named counter entries and reads the entries back as numbers.
// Positions noted while appending stay aligned with the slots valueRanges() returns, because both
// follow the table's order. Appending without a search is sound only since the table starts empty
// and the names differ: from "1" to "5" as range 0 gives «0», «S0», «M0» at positions 0, 1, 2.
std::vector<CounterPlaces> buildCounters(CounterTable& table,
                                         const std::vector<CounterRange>& ranges) {
    std::vector<CounterPlaces> places;
    places.reserve(ranges.size());
    // The names are new to the table, so each text that is not empty is appended.
    const auto add = [&](std::string name, std::string_view text) -> std::optional<std::size_t> {
        if (text.empty()) {
            return std::nullopt;
        }
        table.append(name, text);
        return table.size() - 1;
    };
    for (std::size_t n = 0; n < ranges.size(); ++n) {
        const std::string name = std::to_string(n);
        CounterPlaces& range = places.emplace_back();
        range.value = add(name, ranges[n].from);
        range.start = add("S" + name, ranges[n].from);
        range.end = add("M" + name, ranges[n].to);
    }
    return places;
}

std::vector<ValueRange> valueRanges(const CounterTable& table) {
    std::vector<ValueRange> ranges(table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        // A text that is no number leaves its slot default-made, so the later positions do not
        // shift.
        if (const auto number = readInteger(table.valueAt(i))) {
            ranges[i] = ValueRange::of(*number);
        }
    }
    return ranges;
}

}  // namespace tally
