// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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

    // Position of the first entry named `name`. Positions hold until an entry is added or removed.
    std::optional<std::size_t> indexOf(std::string_view name) const;
    std::string_view valueAt(std::size_t index) const;

    std::size_t size() const { return entries_.size(); }
    const std::vector<std::string>& entries() const { return entries_; }

private:
    void indexEntry(std::size_t index);

    std::vector<std::string> entries_;
    // Each name, case folded, to the position of the first entry that has it, so that a table
    // of many ranges is built and read in linear time.
    std::unordered_map<std::string, std::size_t> first_;
};

}  // namespace tally
