// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FieldFormat.h"
#include "FieldValue.h"
#include "ShortCopy.h"

namespace tally {

class CounterTable;

// A template line resolved once against a counter table into literal pieces and references to
// table positions, each with its format parsed, so that each expansion is a few copies. The line
// break is its last literal. Valid while no entry is added to or removed from the table; a run
// only replaces entries in place.
class LineTemplate {
public:
    LineTemplate(std::string_view line, const CounterTable& table, std::string_view lineBreak);

    // `values` holds the table's values by position; `out` has room for sizeBound() bytes.
    char* expandTo(char* out, const std::vector<const FieldValue*>& values) const {
        for (const Piece& piece : pieces_) {
            if (piece.entry == kLiteral) {
                out = copyBytes(out, literals_.data() + piece.offset, piece.length);
            } else {
                out = writeField(out, *values[piece.entry], formatOf(piece));
            }
        }
        return out;
    }

    // The most bytes one expansion can take while every value is a whole number or, as text, no
    // longer than in `values`.
    std::size_t sizeBound(const std::vector<const FieldValue*>& values) const;

private:
    static constexpr std::uint32_t kLiteral = UINT32_MAX;
    static constexpr std::uint32_t kPlain = UINT32_MAX;

    struct Piece {
        std::uint32_t entry;  // table position, or kLiteral
        std::uint32_t offset;  // literal: into literals_; field: into formats_, or kPlain
        std::uint32_t length;  // literal only
    };

    void addLiteral(std::string_view text);
    void addField(std::string_view field, const CounterTable& table);
    const FieldFormat* formatOf(const Piece& piece) const {
        return piece.offset == kPlain ? nullptr : &formats_[piece.offset];
    }

    std::string literals_;
    std::vector<FieldFormat> formats_;
    std::vector<Piece> pieces_;
};

}  // namespace tally
