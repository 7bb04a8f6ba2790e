// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Draw.h"
#include "FieldArithmetic.h"
#include "FieldKind.h"
#include "FieldValue.h"
#include "SharedKinds.h"
#include "ValueRange.h"

namespace tally {

// Whether the field name `name` draws from its range: ?N or ~N with N digits alone; none for any
// other name ("?" names an entry "?").
inline draws::Draw drawOf(std::string_view name) {
    const bool drawn = name.size() > 1 && counterNameSize(name) == name.size();
    return !drawn                ? draws::Draw::None
           : name.front() == '?' ? draws::Draw::Random
           : name.front() == '~' ? draws::Draw::Shuffled
                                 : draws::Draw::None;
}

// A field's text split at its first ":": before it, a computed field's arithmetic and name, or a
// plain name as it stands, either of which may draw from a range (?N, ~N); after it, a format of
// one of the kinds. A field whose format belongs to no kind is invalid and gives the empty
// text.
struct ParsedField {
    std::string_view name;
    std::optional<FieldArithmetic> arithmetic;
    // How a formatted or computed field shows its number; none for a plain field, which shows its
    // value's text as it stands.
    const FieldKind* kind = nullptr;
    // Why its format belongs to no kind, as the kind that refused it or the kinds say; empty for
    // a valid field.
    std::string fault;

    bool valid() const { return fault.empty(); }
    bool derived() const { return kind != nullptr; }

    // Whether the name draws from its range (drawOf()), and the name of the value it draws
    // from, N; any other name is its own value's.
    draws::Draw draw() const { return drawOf(name); }
    std::string_view valueName() const {
        return draw() == draws::Draw::None ? name : name.substr(1);
    }

    // What a derived field shows for a table value: a number for its kind to write, or a text.
    struct Shown {
        std::optional<std::int64_t> number;
        std::string_view text;  // where there is no number
    };

    // The one place of the rule: a value that is no number shows as it stands in a formatted
    // field and as the empty text in a computed one, as does a result past 64 bits or of a
    // division by 0. `apply(number)` is a computed field's arithmetic.
    template <class Apply>
    static Shown shown(const FieldValue& value, bool computed, Apply apply) {
        if (!value.number) {
            return {std::nullopt, computed ? std::string_view() : value.text};
        }
        if (!computed) {
            return {*value.number, {}};
        }
        return {apply(*value.number), {}};
    }

    Shown shownFor(const FieldValue& value) const {
        return shown(value, arithmetic.has_value(),
                     [&](std::int32_t number) { return arithmetic->apply(number); });
    }

    // The numbers the field shows for a table value whose numbers lie in `values`, or a range
    // around them.
    ValueRange reachOf(const ValueRange& values) const {
        return arithmetic ? arithmetic->rangeOf(values) : values;
    }

    // The most bytes a derived field shows for a table value whose numbers lie in `values`.
    std::size_t sizeBound(const ValueRange& values) const {
        return kind->sizeBound(reachOf(values));
    }
};

// The numbers the value named `name` takes in a run, or a range around them.
using ValuesOf = std::function<ValueRange(std::string_view name)>;

// The kind is made in `arena`, or taken from `shared` where a field made one just as it. A width
// "w" stands for the characters of the widest text over the reach of `valuesOf(name)`.
ParsedField parseField(std::string_view field, KindArena& arena, const ValuesOf& valuesOf,
                       SharedKinds* shared = nullptr);

}  // namespace tally
