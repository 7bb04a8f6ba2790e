// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "CounterTable.h"
#include "LineTemplate.h"

namespace tally {

// A line expanded the way a run does it: resolved once against the table, then copied out.
inline std::string expandByTemplate(std::string_view line, const CounterTable& table) {
    std::vector<std::string_view> values;
    for (std::size_t i = 0; i < table.size(); ++i) {
        values.push_back(table.valueAt(i));
    }
    const LineTemplate resolved(line, table);
    std::string out(resolved.expandedSize(values), '\0');
    if (resolved.expandTo(out.data(), values) != out.data() + out.size()) {
        std::abort();  // the size and the copy disagree
    }
    return out;
}

}  // namespace tally
