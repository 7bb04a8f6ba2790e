// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineTemplate.h"

#include <algorithm>

#include "CounterTable.h"
#include "FieldScanner.h"

namespace tally {
namespace {

// "-2147483648"
constexpr std::size_t kWidestInteger = 11;

}  // namespace

// Resolves a line into pieces in the order they are shown: scanFields hands literal text to
// addLiteral and fields to addField, which look up names once. The pieces hold no usable pointers
// until bind() has run.
LineTemplate::LineTemplate(std::string_view line, const CounterTable& table,
                           std::string_view lineBreak, FormattedValues& formatted) {
    scanFields(
        line, [&](std::string_view text) { addLiteral(text); },
        [&](std::string_view field) { addField(field, table, formatted); });
    addLiteral(lineBreak);
    // Appended after the last literal, so the padding belongs to no piece; addPieces and sizeBound
    // subtract it again.
    literals_.append(kCopyPadding, '\0');
}

void LineTemplate::addLiteral(std::string_view text) {
    // An offset, not a pointer: a later append may move the storage of literals_.
    const auto offset = static_cast<std::uint32_t>(literals_.size());
    literals_.append(text);
    // Texts added in a row lie side by side in literals_, so lengthening the last piece covers
    // both. This also joins the texts around a field that added no piece.
    if (!pieces_.empty() && pieces_.back().entry == kLiteral) {
        pieces_.back().length += static_cast<std::uint32_t>(text.size());
    } else {
        pieces_.push_back({nullptr, nullptr, static_cast<std::uint32_t>(text.size()), kLiteral,
                           offset, nullptr, 0});
    }
}

void LineTemplate::addField(std::string_view field, const CounterTable& table,
                            FormattedValues& formatted) {
    const FieldSpec parsed = parseFieldSpec(field);
    const auto index = parsed.valid ? table.indexOf(parsed.name) : std::nullopt;
    // An invalid format or a name not in the table adds no piece, so the field shows nothing.
    if (!index) {
        return;
    }
    const auto entry = static_cast<std::uint32_t>(*index);
    if (parsed.format) {
        pieces_.push_back({nullptr, nullptr, 0, entry, 0, formatted.add(entry, *parsed.format),
                           parsed.format->sizeBound()});
    } else {
        pieces_.push_back({nullptr, nullptr, 0, entry, 0, nullptr, kWidestInteger});
    }
}

void LineTemplate::bind(const std::vector<const FieldValue*>& values) {
    for (Piece& piece : pieces_) {
        // A literal's value stays null, which is how expandTo tells the two sorts of piece apart.
        if (piece.entry == kLiteral) {
            piece.literal = literals_.data() + piece.offset;
        } else {
            piece.value = piece.formatted != nullptr ? piece.formatted : values[piece.entry];
        }
    }
}

void LineTemplate::addPieces(std::uint64_t& literalBytes,
                             std::vector<const FieldValue*>& shown) const {
    literalBytes += literals_.size() - kCopyPadding;
    for (const Piece& piece : pieces_) {
        if (piece.entry != kLiteral) {
            shown.push_back(piece.value);
        }
    }
}

std::size_t LineTemplate::sizeBound(const std::vector<const FieldValue*>& values) const {
    std::size_t size = literals_.size() - kCopyPadding;
    for (const Piece& piece : pieces_) {
        if (piece.entry != kLiteral) {
            // The larger of the two, as a value may grow or be long text: "7" counts as 11 bytes
            // in a plain field, a text of 20 bytes as 20.
            size += std::max(values[piece.entry]->text.size(), piece.formatBound);
        }
    }
    return size;
}

}  // namespace tally
