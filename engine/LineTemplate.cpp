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

LineTemplate::LineTemplate(std::string_view line, const CounterTable& table,
                           std::string_view lineBreak) {
    scanFields(
        line, [&](std::string_view text) { addLiteral(text); },
        [&](std::string_view field) { addField(field, table); });
    addLiteral(lineBreak);
}

void LineTemplate::addLiteral(std::string_view text) {
    const auto offset = static_cast<std::uint32_t>(literals_.size());
    literals_.append(text);
    if (!pieces_.empty() && pieces_.back().entry == kLiteral) {
        pieces_.back().length += static_cast<std::uint32_t>(text.size());
    } else {
        pieces_.push_back({kLiteral, offset, static_cast<std::uint32_t>(text.size())});
    }
}

void LineTemplate::addField(std::string_view field, const CounterTable& table) {
    const FieldSpec spec = parseFieldSpec(field);
    const auto index = spec.valid ? table.indexOf(spec.name) : std::nullopt;
    if (!index) {
        return;
    }
    std::uint32_t format = kPlain;
    if (spec.format) {
        format = static_cast<std::uint32_t>(formats_.size());
        formats_.push_back(*spec.format);
    }
    pieces_.push_back({static_cast<std::uint32_t>(*index), format, 0});
}

std::size_t LineTemplate::sizeBound(const std::vector<const FieldValue*>& values) const {
    std::size_t size = literals_.size();
    for (const Piece& piece : pieces_) {
        if (piece.entry != kLiteral) {
            const FieldFormat* format = formatOf(piece);
            const std::size_t widest = format ? format->sizeBound() : kWidestInteger;
            size += std::max(values[piece.entry]->text.size(), widest);
        }
    }
    return size;
}

}  // namespace tally
