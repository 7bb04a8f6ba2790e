// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExpandLine.h"

#include "CounterTable.h"
#include "FieldFormat.h"
#include "FieldScanner.h"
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
            const auto number = parsed.format ? readInteger(text) : std::nullopt;
            if (!number) {
                result.append(text);
                return;
            }
            std::string formatted(parsed.format->sizeBound(), '\0');
            formatted.resize(static_cast<std::size_t>(
                parsed.format->write(formatted.data(), *number) - formatted.data()));
            result.append(formatted);
        });
    return result;
}

}  // namespace tally
