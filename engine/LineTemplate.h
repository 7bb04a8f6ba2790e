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

    // `values` holds the table's values by position; `out` has room for sizeBound() bytes.
    char* expandTo(char* out, const std::vector<const FieldValue*>& values) const {
        for (const Piece& piece : pieces_) {
            if (piece.entry == kLiteral) {
                out = copyBytes(out, literals_.data() + piece.offset, piece.length);
            } else {
                const FieldValue& value = piece.formatted ? *piece.formatted : *values[piece.entry];
                out = copyBytes(out, value.text.data(), value.text.size());
            }
        }
        return out;
    }

    // The most bytes one expansion can take while every value is a whole number or, as text, no
    // longer than in `values`.
    std::size_t sizeBound(const std::vector<const FieldValue*>& values) const;

private:
    static constexpr std::uint32_t kLiteral = UINT32_MAX;

    struct Piece {
        std::uint32_t entry;          // table position, or kLiteral
        std::uint32_t offset;         // literal only: into literals_
        std::uint32_t length;         // literal only
        const FieldValue* formatted;  // a formatted field's value, or null
        std::size_t formatBound;      // a formatted field's widest text
    };

    void addLiteral(std::string_view text);
    void addField(std::string_view field, const CounterTable& table, FormattedValues& formatted);

    std::string literals_;
    std::vector<Piece> pieces_;
};

}  // namespace tally
