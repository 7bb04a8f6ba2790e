// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ChunkedOutput.h"
#include "Draw.h"
#include "FieldValue.h"
#include "FormattedValues.h"
#include "PaddedText.h"
#include "ValueRange.h"

namespace tally {

class CounterTable;

// The template lines of one pass resolved once against a counter table: literal text, and the
// fields, each showing a slot (a table position's value as it stands, or a fixed text) or a
// formatted value of FormattedValues. Each pass is then a few copies. Literal text runs on across
// line ends (each line ends with the line break), and a piece of the template takes 4 bytes, so the
// template costs at most about twice its own size whatever its number of lines or fields. Valid
// while no entry is added to or removed from the table; a run only replaces entries in place.
class PassTemplate {
public:
    // Where the values drawn from a table position are (RunCounters::drawnAt()).
    using DrawnAt = std::function<std::optional<std::size_t>(std::size_t, draws::Draw, bool)>;

    // `ranges` holds the numbers each table position may hold (RunCounters::valueRanges()),
    // which size what the fields show, the fields that draw from it included.
    PassTemplate(std::string_view input, const CounterTable& table,
                 const std::vector<ValueRange>& ranges, std::string_view lineBreak,
                 FormattedValues& formatted, const DrawnAt& drawnAt);

    std::uint64_t lineCount() const { return lineCount_; }

    // Points the slots at what they show: the table's values by position in `values`, or
    // their formatted values. Every value must be followed by kCopyPadding bytes that may be
    // read. Needed before writing, and again when `values` points elsewhere.
    void bind(const std::vector<const FieldValue*>& values);

    // Writes one pass at `out`, which has room for sizeBound() bytes and kCopyPadding more that
    // may be overwritten.
    char* expand(char* out) const {
        const std::string_view* const* const shown = shown_.data();
        const std::string_view* const formatted = formatted_.texts();
        const char* literal = literals_.data();
        const std::uint32_t* wide = wideFields_.data();
        for (const Piece& piece : pieces_) {
            if (piece.field != kNoField) {
                const std::uint32_t field = fieldOf(piece, wide);
                const std::string_view text =
                    (piece.literal & kFormatted) != 0 ? formatted[field] : *shown[field];
                out = copyPadded(out, text.data(), text.size());
            }
            const std::size_t size = piece.literal & kLongestLiteral;
            out = copyPadded(out, literal, size);
            literal += size;
        }
        return out;
    }

    // Writes one pass a piece at a time, for a pass that does not fit a chunk.
    void expandInto(ChunkedOutput& output) const;

    // Exactly the bytes a pass writes with the values as bound.
    std::uint64_t passSize() const;

    // The most bytes one pass can take while every value is a whole number in its range or, as
    // text, no longer than in `values`.
    std::size_t sizeBound(const std::vector<const FieldValue*>& values) const;

    // The most bytes expandInto() asks room for at once, under the same condition.
    std::size_t largestPiece(const std::vector<const FieldValue*>& values) const;

    // Where a pass shows a table position's value as it stands, with the values as bound.
    struct FieldPlace {
        std::size_t offset;  // from the pass's start
        std::uint32_t position;
    };
    // Each such field of a pass, in order.
    std::vector<FieldPlace> fieldPlaces() const;

private:
    // A field (or kNoField), then literal text. The field is a slot's index, or a formatted
    // value's where kFormatted is set in `literal`, so that either has all 16 bits of its own
    // (70,000 one-item lists take 4,466 wide fields, where a mark among those bits took 37,233);
    // one past kWideField is written as kWideField and kept in wideFields_, in the order of the
    // pieces.
    struct Piece {
        std::uint16_t field;
        std::uint16_t literal;
    };
    static constexpr std::uint16_t kNoField = UINT16_MAX;
    static constexpr std::uint16_t kWideField = UINT16_MAX - 1;
    static constexpr std::uint16_t kFormatted = 0x8000;
    static constexpr std::size_t kLongestLiteral = kFormatted - 1;

    std::uint32_t fieldOf(const Piece piece, const std::uint32_t*& wide) const {
        return piece.field == kWideField ? *wide++ : piece.field;
    }

    // The position of a slot that shows a fixed text, the unbounded-field text.
    static constexpr std::uint32_t kFixedText = UINT32_MAX;

    // What a slot shows: a table position's value as it stands, or a fixed text.
    struct Slot {
        std::uint32_t position;
        std::size_t bound;         // its widest for a number in the position's range
        std::uint64_t fields = 0;  // how many fields of a pass show it
    };

    // What the template is resolved against while it is made.
    struct Sources {
        const CounterTable& table;
        const std::vector<ValueRange>& ranges;
        const DrawnAt& drawnAt;
    };

    void addLine(std::string_view line, const Sources& sources, std::string_view lineBreak);
    void addPlainLines(std::string_view input, const Sources& sources);
    void addLiteral(std::string_view text);
    void addField(std::string_view field, const Sources& sources);
    void addPiece(std::uint32_t field, bool formatted);
    void addSlotPiece(std::uint32_t& made, const Slot& slot);
    std::size_t slotBound(const Slot& slot, const std::vector<const FieldValue*>& values) const;

    PaddedText literals_;
    std::vector<Piece> pieces_;
    std::vector<std::uint32_t> wideFields_;
    std::vector<Slot> slots_;
    FormattedValues& formatted_;  // which the template's derived fields are added to
    // The slots made so far, plus one (0 for none yet): by table position, and the fixed text's.
    std::vector<std::uint32_t> plainSlots_;
    std::uint32_t unboundedSlot_ = 0;
    std::vector<const std::string_view*> shown_;  // as bound: what each slot shows
    std::uint64_t literalBytes_ = 0;
    std::size_t longestLiteral_ = 0;
    std::uint64_t lineCount_ = 0;
};

}  // namespace tally
