// SPDX-License-Identifier: GPL-3.0-or-later
#include "Counters.h"

#include <string>

#include "CounterTable.h"

namespace tally {

std::vector<std::optional<std::size_t>> buildCounters(CounterTable& table,
                                                      const std::vector<CounterRange>& ranges) {
    std::vector<std::optional<std::size_t>> counters;
    counters.reserve(ranges.size());
    table.reserve(3 * ranges.size());
    // The names are new to the table, so each text that is not empty is appended without the
    // search assign() makes (bench/figures.md).
    const auto add = [&](std::string name, std::string_view text) -> std::optional<std::size_t> {
        if (text.empty()) {
            return std::nullopt;
        }
        table.append(name, text);
        return table.size() - 1;
    };
    for (std::size_t n = 0; n < ranges.size(); ++n) {
        const std::string name = std::to_string(n);
        counters.push_back(add(name, ranges[n].from));
        add("S" + name, ranges[n].from);
        add("M" + name, ranges[n].to);
    }
    return counters;
}

}  // namespace tally
