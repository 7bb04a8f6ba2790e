// SPDX-License-Identifier: GPL-3.0-or-later
#include "ParsedField.h"

#include <utility>

namespace tally {

// Splits a field at its first colon into name and format. Arithmetic is moved out of the name
// first, because the format's kind is fitted to the values that the bare name and this arithmetic
// can reach.
ParsedField parseField(std::string_view field, KindArena& arena, const ValuesOf& valuesOf) {
    const auto colon = field.find(':');
    ParsedField parsed{field.substr(0, colon), true, std::nullopt, nullptr};
    if (auto computed = FieldArithmetic::parse(parsed.name)) {
        parsed.name = computed->name;
        parsed.arithmetic = std::move(computed->arithmetic);
    }
    if (colon != std::string_view::npos) {
        FieldKind* const kind = parseFieldKind(field.substr(colon + 1), arena);
        if (kind && kind->fitsItsRun()) {
            kind->fitTo(parsed.reachOf(valuesOf(parsed.name)));
        }
        parsed.kind = kind;
        // A null kind marks a field invalid only after a colon; a plain name keeps a null kind and
        // stays valid.
        parsed.valid = kind != nullptr;
    } else if (parsed.arithmetic) {
        parsed.kind = &decimalKind();
    }
    return parsed;
}

}  // namespace tally
