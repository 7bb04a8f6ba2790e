// SPDX-License-Identifier: GPL-3.0-or-later
#include "ParsedField.h"

#include <utility>

namespace tally {

ParsedField parseField(std::string_view field, KindArena& arena, const ValuesOf& valuesOf,
                       SharedKinds* shared) {
    const auto colon = field.find(':');
    ParsedField parsed{field.substr(0, colon), true, std::nullopt, nullptr};
    if (auto computed = FieldArithmetic::parse(parsed.name)) {
        parsed.name = computed->name;
        parsed.arithmetic = std::move(computed->arithmetic);
    }
    const bool decimal = parsed.arithmetic && parsed.arithmetic->places() > 0;
    if (colon == std::string_view::npos && !decimal) {
        parsed.kind = parsed.arithmetic ? &decimalKind() : nullptr;  // none for a plain name
        return parsed;
    }
    const std::string_view format =
        colon == std::string_view::npos ? std::string_view() : field.substr(colon + 1);
    const std::size_t places = decimal ? parsed.arithmetic->places() : 0;
    const KindArena::Mark mark = arena.mark();
    FieldKind* const kind =
        decimal ? parsePointKind(format, places, arena) : parseFieldKind(format, arena);
    if (kind && kind->fitsItsRun()) {
        kind->fitTo(parsed.reachOf(valuesOf(parsed.valueName())));
    }
    parsed.kind = kind;
    parsed.valid = kind != nullptr;
    if (kind && shared) {
        if (const FieldKind* twin = shared->find(format, places, kind->width())) {
            arena.rewind(mark);
            parsed.kind = twin;
        } else {
            shared->add(format, places, kind->width(), kind);
        }
    }
    return parsed;
}

}  // namespace tally
