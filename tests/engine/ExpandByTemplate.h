// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "CounterTable.h"
#include "FieldValue.h"
#include "IntegerText.h"
#include "LineTemplate.h"

namespace tally {

// A line expanded the way a run does it: resolved once against the table, then written into a
// buffer of the template's own size bound (a sanitizer build catches a bound that is too small).
inline std::string expandByTemplate(std::string_view line, const CounterTable& table) {
    std::vector<FieldValue> values;
    for (std::size_t i = 0; i < table.size(); ++i) {
        values.push_back({table.valueAt(i), readInteger(table.valueAt(i))});
    }
    std::vector<const FieldValue*> slots;
    for (const FieldValue& value : values) {
        slots.push_back(&value);
    }
    FormattedValues formatted;
    const LineTemplate resolved(line, table, "", formatted);
    formatted.update(slots);
    std::string out(resolved.sizeBound(slots), '\0');
    out.resize(static_cast<std::size_t>(resolved.expandTo(out.data(), slots) - out.data()));
    return out;
}

}  // namespace tally
