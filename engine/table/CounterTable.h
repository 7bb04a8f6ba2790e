// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "IndexTable.h"

namespace tally {

// Ordered «name=value» texts. Names are matched ignoring ASCII letter case; the first match wins.
class CounterTable {
public:
    // The value of the first entry named `name`, or the empty text.
    std::string_view lookup(std::string_view name) const;

    // Replaces the named entry in place or appends one; an empty text removes the entry.
    void assign(std::string_view name, std::string_view text);

    // Appends an entry whose name the table does not hold yet, and `text` is not empty: assign()
    // without its search.
    void append(std::string_view name, std::string_view text);

    void clear();

    // Room for `entries` entries, for a table built at once: growing held the smaller beside the
    // larger.
    void reserve(std::size_t entries) {
        entries_.reserve(entries);
        positions_.reserve(entries);
    }

    // Position of the first entry named `name`. Positions hold until an entry is added or removed.
    std::optional<std::size_t> indexOf(std::string_view name) const;
    std::string_view valueAt(std::size_t index) const;

    std::size_t size() const { return entries_.size(); }
    const std::vector<std::string>& entries() const { return entries_; }

private:
    // Names hashed and matched ignoring ASCII letter case.
    struct FoldedNames {
        std::size_t operator()(std::string_view name) const;
        bool operator()(std::string_view a, std::string_view b) const;
    };

    std::string_view nameAt(std::size_t index) const;
    void indexEntry(std::size_t index);
    void indexAll();

    std::vector<std::string> entries_;
    // The position of the entry of each name, so that a table of many ranges is built and read
    // in linear time: 4 to 11 bytes an entry, where a map from each folded name took about 72.
    BasicIndexTable<FoldedNames> positions_;
};

}  // namespace tally
