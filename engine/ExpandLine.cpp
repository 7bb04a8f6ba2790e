// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExpandLine.h"

#include <algorithm>

#include "CounterTable.h"
#include "FieldScanner.h"
#include "FieldValue.h"
#include "IntegerText.h"

namespace tally {

std::string ExpandLine(std::string_view line, const CounterTable& table) {
    std::string result;
    result.reserve(line.size());
    scanFields(
        line, [&](std::string_view text) { result.append(text); },
        [&](std::string_view field) {
            const FieldSpec parsed = parseFieldSpec(field);
            if (!parsed.valid) {
                return;
            }
            const std::string_view text = table.lookup(parsed.name);
            const FieldFormat* format = parsed.format ? &*parsed.format : nullptr;
            const FieldValue value{text, format != nullptr ? readInteger(text) : std::nullopt};
            const std::size_t start = result.size();
            result.resize(start + std::max(text.size(), format ? format->sizeBound() : 0));
            result.resize(static_cast<std::size_t>(
                writeField(result.data() + start, value, format) - result.data()));
        });
    return result;
}

}  // namespace tally
