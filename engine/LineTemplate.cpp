// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineTemplate.h"

#include <algorithm>
#include <cstring>

#include "CounterTable.h"
#include "FieldScanner.h"

namespace tally {
namespace {

// "-2147483648"
constexpr std::size_t kWidestInteger = 11;

}  // namespace

LineTemplate::LineTemplate(std::string_view line, const CounterTable& table) {
    scanFields(
        line, [&](std::string_view text) { addLiteral(text); },
        [&](std::string_view name) {
            if (const auto index = table.indexOf(name)) {
                pieces_.push_back({static_cast<std::uint32_t>(*index), 0, 0});
            }
        });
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

std::size_t LineTemplate::expandedSize(const std::vector<std::string_view>& values) const {
    std::size_t size = literals_.size();
    for (const Piece& piece : pieces_) {
        if (piece.entry != kLiteral) {
            size += values[piece.entry].size();
        }
    }
    return size;
}

char* LineTemplate::expandTo(char* out, const std::vector<std::string_view>& values) const {
    for (const Piece& piece : pieces_) {
        const std::string_view text =
            piece.entry == kLiteral ? std::string_view(literals_).substr(piece.offset, piece.length)
                                    : values[piece.entry];
        std::memcpy(out, text.data(), text.size());
        out += text.size();
    }
    return out;
}

std::uint64_t LineTemplate::sizeBound(const std::vector<std::string_view>& values) const {
    std::uint64_t size = literals_.size();
    for (const Piece& piece : pieces_) {
        if (piece.entry != kLiteral) {
            size += std::max(values[piece.entry].size(), kWidestInteger);
        }
    }
    return size;
}

}  // namespace tally
