// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ChunkedOutput.h"
#include "FieldValue.h"
#include "FormattedValues.h"
#include "ShortCopy.h"

namespace tally {

class CounterTable;

// The template lines of one pass resolved once against a counter table into literal pieces and
// references to values: a table position, or for a formatted field the run's formatted value of
// it. Each pass is then a few copies. Literal text runs on across line ends (each line ends with
// the line break), so the template costs about its own size whatever its number of lines. Valid
// while no entry is added to or removed from the table; a run only replaces entries in place.
class PassTemplate {
public:
    PassTemplate(std::string_view input, const CounterTable& table, std::string_view lineBreak,
                 FormattedValues& formatted);

    std::uint64_t lineCount() const { return lineCount_; }

    // Points the pieces at what they show: their own literal text, or the table's values by
    // position in `values`. Every value must be followed by kCopyPadding bytes that may be read.
    // `counting` marks the positions whose values count up by one a pass, for expandCounting().
    // Needed before writing, and again when the template has moved or `values` points elsewhere.
    void bind(const std::vector<const FieldValue*>& values, const std::vector<bool>& counting = {});

    // Writes one pass at `out`, which has room for sizeBound() bytes and kCopyPadding more that
    // may be overwritten.
    char* expandTo(char* out) const {
        // A copy of its own for each kind of piece, not one through shown(): a fifth faster on
        // a stepped count (bench/cli-vs-peers.sh).
        for (const Piece& piece : pieces_) {
            if (piece.source == kLiteral) {
                out = copyPadded(out, static_cast<const char*>(piece.bound), piece.length);
            } else {
                const auto* value = static_cast<const FieldValue*>(piece.bound);
                out = copyPadded(out, value->text.data(), value->text.size());
            }
        }
        return out;
    }

    // Writes `passes` passes as expandTo() does, where pass i shows each counting value with its
    // last digit raised by i: the passes of as many steps, while every counting value is decimal
    // and none of those steps carries. Room as for expandTo(), `passes` times over.
    char* expandCounting(char* out, std::int32_t passes) const;

    // Writes one pass a piece at a time, for a pass that does not fit a chunk.
    void expandInto(ChunkedOutput& output) const;

    // Adds the bytes every pass writes whatever the values, and the value each field shows as
    // bound.
    void addPieces(std::uint64_t& literalBytes, std::vector<const FieldValue*>& shown) const;

    // The most bytes one pass can take while every value is a whole number or, as text, no
    // longer than in `values`.
    std::size_t sizeBound(const std::vector<const FieldValue*>& values) const;

    // The most bytes expandInto() asks room for at once, under the same condition.
    std::size_t largestPiece(const std::vector<const FieldValue*>& values) const;

private:
    static constexpr std::uint32_t kLiteral = UINT32_MAX;
    static constexpr std::uint32_t kFormatted = std::uint32_t{1} << 31u;
    static constexpr std::uint32_t kCounting = std::uint32_t{1} << 30u;
    static constexpr std::uint32_t kPosition = kCounting - 1;
    // Longer literal text is cut into pieces of this size, so that no write asks a chunk for
    // more.
    static constexpr std::uint32_t kLongestLiteral = std::uint32_t{64} << 10u;

    struct Piece {
        // A literal's text, a field's value, or a formatted field's own formatted value.
        const void* bound;
        // A literal's length, or a formatted field's widest text.
        std::uint32_t length;
        // kLiteral, or the field's table position, with kFormatted set for a formatted field
        // and kCounting for a counting one.
        std::uint32_t source;
    };

    // What a bound piece writes: its literal text, or the value it shows.
    static std::string_view shown(const Piece& piece) {
        if (piece.source == kLiteral) {
            return {static_cast<const char*>(piece.bound), piece.length};
        }
        return static_cast<const FieldValue*>(piece.bound)->text;
    }

    void addLine(std::string_view line, const CounterTable& table, std::string_view lineBreak,
                 FormattedValues& formatted);
    void addPlainLines(std::string_view input, const CounterTable& table,
                       FormattedValues& formatted);
    void addLiteral(std::string_view text);
    void addField(std::string_view field, const CounterTable& table, FormattedValues& formatted);
    std::size_t pieceBound(const Piece& piece, const std::vector<const FieldValue*>& values) const;

    // Followed by kCopyPadding bytes that no piece shows, so that a literal may be copied with
    // a fixed-size move.
    std::string literals_;
    std::vector<Piece> pieces_;
    std::uint64_t lineCount_ = 0;
};

}  // namespace tally
