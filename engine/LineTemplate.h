// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FieldFormat.h"
#include "FieldValue.h"
#include "FormattedValues.h"
#include "ShortCopy.h"

namespace tally {

class CounterTable;

// A template line resolved once against a counter table into literal pieces and references to
// values: a table position, or for a formatted field the run's formatted value of it. Each
// expansion is then a few copies. The line break is its last literal. Valid while no entry is
// added to or removed from the table; a run only replaces entries in place.
class LineTemplate {
public:
    LineTemplate(std::string_view line, const CounterTable& table, std::string_view lineBreak,
                 FormattedValues& formatted);

    // Points the pieces at what they show: their own literal text, the table's values by
    // position in `values`, or their formatted values. Every value must be followed by
    // kCopyPadding bytes that may be read. Needed before expandTo, and again when
    // the template has moved or `values` points elsewhere.
    void bind(const std::vector<const FieldValue*>& values);

    // Writes one expansion at `out`, which has room for sizeBound() bytes and kCopyPadding more
    // that may be overwritten.
    char* expandTo(char* out) const {
        for (const Piece& piece : pieces_) {
            out = piece.value != nullptr
                      ? copyPadded(out, piece.value->text.data(), piece.value->text.size())
                      : copyPadded(out, piece.literal, piece.length);
        }
        return out;
    }

    // Adds the bytes every expansion writes whatever the values, and the value each field shows
    // as bound.
    void addPieces(std::uint64_t& literalBytes, std::vector<const FieldValue*>& shown) const;

    // The most bytes one expansion can take while every value is a whole number or, as text, no
    // longer than in `values`.
    std::size_t sizeBound(const std::vector<const FieldValue*>& values) const;

private:
    static constexpr std::uint32_t kLiteral = UINT32_MAX;

    struct Piece {
        // Bound: a literal's text, or a field's value (null for a literal).
        const char* literal;
        const FieldValue* value;
        std::uint32_t length;         // literal only
        std::uint32_t entry;          // table position, or kLiteral
        std::uint32_t offset;         // literal only: into literals_
        const FieldValue* formatted;  // a formatted field's value, or null
        std::size_t formatBound;      // a field's widest text
    };

    void addLiteral(std::string_view text);
    void addField(std::string_view field, const CounterTable& table, FormattedValues& formatted);

    // Followed by kCopyPadding bytes that no piece shows, so that a literal may be copied with
    // a fixed-size move.
    std::string literals_;
    std::vector<Piece> pieces_;
};

}  // namespace tally
