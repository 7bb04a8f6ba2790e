// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tally {

class CounterTable;

// A template line resolved once against a counter table into literal pieces and references to
// table positions, so that each expansion is a few copies. Valid while no entry is added to or
// removed from the table; a run only replaces entries in place.
class LineTemplate {
public:
    LineTemplate(std::string_view line, const CounterTable& table);

    // `values` holds the table's values by position.
    std::size_t expandedSize(const std::vector<std::string_view>& values) const;
    char* expandTo(char* out, const std::vector<std::string_view>& values) const;

    // The most bytes one expansion can take while counters hold decimal whole numbers.
    std::uint64_t sizeBound(const std::vector<std::string_view>& values) const;

private:
    static constexpr std::uint32_t kLiteral = UINT32_MAX;

    struct Piece {
        std::uint32_t entry;  // table position, or kLiteral
        std::uint32_t offset;
        std::uint32_t length;
    };

    void addLiteral(std::string_view text);

    std::string literals_;
    std::vector<Piece> pieces_;
};

}  // namespace tally
