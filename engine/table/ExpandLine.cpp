// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExpandLine.h"

#include "CounterTable.h"
#include "FieldScanner.h"
#include "IntegerText.h"

namespace tally {

// Expands a template line by letting the scanner's three callbacks append to one result: plain
// text as it stands, a field's text from fieldText(), or a fixed error text. fieldText() parses
// the field, looks its name up and formats what it finds.
std::string ExpandLine(std::string_view line, const CounterTable& table, const ValuesOf& valuesOf) {
    std::string result;
    result.reserve(line.size());
    scanFields(
        line, [&](std::string_view text) { result.append(text); },
        [&](std::string_view field) { result.append(fieldText(field, table, valuesOf)); },
        [&](std::string_view) { result.append(kUnboundedFieldError); });
    return result;
}

std::string fieldText(std::string_view field, const CounterTable& table, const ValuesOf& valuesOf) {
    KindArena kinds;
    // Stands in when the caller gives no `valuesOf`; a text that is no number yields a default
    // range.
    const auto ownValue = [&](std::string_view name) {
        const auto number = readInteger(table.lookup(name));
        return number ? ValueRange::of(*number) : ValueRange{};
    };
    const ParsedField parsed = parseField(field, kinds, valuesOf ? valuesOf : ownValue);
    if (!parsed.valid()) {
        return {};
    }
    const std::string_view text = table.lookup(parsed.name);
    if (!parsed.derived()) {
        return std::string(text);
    }
    // Text and number go in together, the number absent where the text cannot be read, so the
    // result may be either.
    const ParsedField::Shown shown = parsed.shownFor({text, readInteger(text)});
    return shown.number ? parsed.kind->text(*shown.number) : std::string(shown.text);
}

}  // namespace tally
