// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExpandLine.h"

#include "CounterTable.h"
#include "FieldScanner.h"

namespace tally {

std::string ExpandLine(std::string_view line, const CounterTable& table) {
    std::string result;
    result.reserve(line.size());
    scanFields(
        line, [&](std::string_view text) { result.append(text); },
        [&](std::string_view name) { result.append(table.lookup(name)); });
    return result;
}

}  // namespace tally
