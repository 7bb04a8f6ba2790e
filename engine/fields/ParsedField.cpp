// SPDX-License-Identifier: GPL-3.0-or-later
#include "ParsedField.h"

#include <utility>

namespace tally {

// Splits a field at its first colon into a name, with any arithmetic on it, and a format, then
// finds the kind that shows its values. A fitted width takes two parses, since the values reached
// decide it. Where `shared` already holds an equal kind, that one is used and the new one let go.
ParsedField parseField(std::string_view field, KindArena& arena, const ValuesOf& valuesOf,
                       SharedKinds* shared) {
    const auto colon = field.find(':');
    ParsedField parsed{field.substr(0, colon), std::nullopt, nullptr, {}};
    if (auto computed = FieldArithmetic::parse(parsed.name)) {
        parsed.name = computed->name;
        parsed.arithmetic = std::move(computed->arithmetic);
    }
    FormatRequest request{
        colon == std::string_view::npos ? std::string_view() : field.substr(colon + 1),
        parsed.arithmetic ? parsed.arithmetic->places() : 0, 0};
    // A colon with nothing after it does not stop here: its empty format still goes to
    // parseFormat().
    if (colon == std::string_view::npos && request.places == 0) {
        parsed.kind = parsed.arithmetic ? &decimalKind() : nullptr;  // none for a plain name
        return parsed;
    }
    const KindArena::Mark mark = arena.mark();
    KindParse answer = parseFormat(request, arena);
    if (answer.kind && answer.kind->head().widest) {
        // Measured by the kind made with no width, then made again with the one it found.
        request.fitted = answer.kind->widestChars(parsed.reachOf(valuesOf(parsed.valueName())));
        arena.rewind(mark);
        answer = parseFormat(request, arena);
    }
    parsed.kind = answer.kind;
    parsed.fault = std::move(answer.fault);
    if (answer.kind && shared) {
        // The width is part of the key because one format with "w" can be fitted differently in
        // two fields.
        const std::size_t width = answer.kind->head().width;
        if (const FieldKind* twin = shared->find(request.format, request.places, width)) {
            arena.rewind(mark);
            parsed.kind = twin;
        } else {
            shared->add(request.format, request.places, width, answer.kind);
        }
    }
    return parsed;
}

}  // namespace tally
