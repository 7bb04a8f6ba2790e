// SPDX-License-Identifier: GPL-3.0-or-later
#include "CounterTable.h"

namespace tally {
namespace {

// Keeps the entries in order as single strings, with a hash index from upper-cased name to
// position beside them. Lookups go through the index and then cut the value out of the entry, so
// each change to the entries must leave the index matching them. Folding touches ASCII letters
// only, so other bytes must match exactly.
std::string folded(std::string_view name) {
    std::string key(name);
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return key;
}

std::string makeEntry(std::string_view name, std::string_view text) {
    std::string entry;
    entry.reserve(name.size() + 1 + text.size());
    entry.append(name).append(1, '=').append(text);
    return entry;
}

}  // namespace

std::optional<std::size_t> CounterTable::indexOf(std::string_view name) const {
    // An entry's name ends at its first "=", so a name with one in it matches nothing.
    if (name.find('=') != std::string_view::npos) {
        return std::nullopt;
    }
    const auto found = first_.find(folded(name));
    return found == first_.end() ? std::nullopt : std::optional(found->second);
}

void CounterTable::indexEntry(std::size_t index) {
    const std::string_view entry = entries_[index];
    // emplace() leaves an existing key alone, so of two entries with the same folded name the
    // earlier one stays indexed.
    first_.emplace(folded(entry.substr(0, entry.find('='))), index);
}

std::string_view CounterTable::valueAt(std::size_t index) const {
    const std::string_view entry = entries_[index];
    // Cuts at the first "=" only: "a=b=c" has the value "b=c".
    return entry.substr(entry.find('=') + 1);
}

std::string_view CounterTable::lookup(std::string_view name) const {
    const auto index = indexOf(name);
    return index ? valueAt(*index) : std::string_view{};
}

void CounterTable::assign(std::string_view name, std::string_view text) {
    const auto index = indexOf(name);
    if (text.empty()) {
        if (index) {
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(*index));
            // Rare: every later position moves.
            first_.clear();
            // Going upwards keeps the first of equal names the one indexed.
            for (std::size_t i = 0; i < entries_.size(); ++i) {
                indexEntry(i);
            }
        }
    } else if (index) {
        // The entry takes the new spelling of the name, but its folded key and position are
        // unchanged, so the index needs no update.
        entries_[*index] = makeEntry(name, text);
    } else {
        append(name, text);
    }
}

void CounterTable::append(std::string_view name, std::string_view text) {
    entries_.push_back(makeEntry(name, text));
    indexEntry(entries_.size() - 1);
}

void CounterTable::clear() {
    entries_.clear();
    first_.clear();
}

}  // namespace tally
