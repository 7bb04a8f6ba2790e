// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "CounterTable.h"
#include "FieldValue.h"
#include "IntegerText.h"
#include "PassTemplate.h"
#include "ValueRange.h"

namespace tally {

// A line expanded the way a run does it: resolved once against the table, then written into a
// buffer of the template's own size bound and the copy padding (a sanitizer build catches a
// bound that is too small).
inline std::string expandByTemplate(std::string_view line, const CounterTable& table) {
    std::vector<PaddedText> texts(table.size());
    std::vector<FieldValue> values;
    std::vector<ValueRange> ranges(table.size());  // each value's own number
    for (std::size_t i = 0; i < table.size(); ++i) {
        texts[i].assign(table.valueAt(i));
        values.push_back({texts[i].view(), readInteger(texts[i].view())});
        if (values.back().number) {
            ranges[i] = ValueRange::of(*values.back().number);
        }
    }
    std::vector<const FieldValue*> slots;
    slots.reserve(values.size());
    for (const FieldValue& value : values) {
        slots.push_back(&value);
    }
    FormattedValues formatted(line);
    // A line alone has no run and no pass to draw values for.
    const auto noDraws = [](std::size_t, draws::Draw, bool) {
        return std::optional<std::size_t>();
    };
    PassTemplate resolved(line, table, ranges, "", formatted, noDraws);
    resolved.bind(slots);
    formatted.update(slots);
    const std::size_t bound = resolved.sizeBound(slots);
    std::string out(bound + kCopyPadding, '\0');
    out.resize(static_cast<std::size_t>(resolved.expand(out.data()) - out.data()));
    if (out.size() > bound) {
        std::abort();  // the bound is too small
    }
    return out;
}

}  // namespace tally
