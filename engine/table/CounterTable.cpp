// SPDX-License-Identifier: GPL-3.0-or-later
#include "CounterTable.h"

#include <algorithm>
#include <cstdint>

namespace tally {
namespace {

// Keeps name=value texts in the order they were added and finds them by name through a hash index
// that holds positions, not names. Hashing and matching fold ASCII letters alike, so a search
// agrees with the index whatever the case. The index reads names back out of the entries, so an
// entry must be in the list before it is indexed. Removing one means rebuilding the index, while
// replacing a value leaves it valid.
char foldedLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string makeEntry(std::string_view name, std::string_view text) {
    std::string entry;
    entry.reserve(name.size() + 1 + text.size());
    entry.append(name).append(1, '=').append(text);
    return entry;
}

}  // namespace

std::size_t CounterTable::FoldedNames::operator()(std::string_view name) const {
    std::size_t hash = 0xCBF29CE484222325u;  // FNV-1a
    for (const char c : name) {
        // The cast keeps a negative char from sign-extending over the upper bits of the hash.
        hash = (hash ^ static_cast<unsigned char>(foldedLetter(c))) * 0x100000001B3u;
    }
    return hash;
}

bool CounterTable::FoldedNames::operator()(std::string_view a, std::string_view b) const {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return foldedLetter(x) == foldedLetter(y);
           });
}

std::string_view CounterTable::nameAt(std::size_t index) const {
    const std::string_view entry = entries_[index];
    return entry.substr(0, entry.find('='));
}

std::optional<std::size_t> CounterTable::indexOf(std::string_view name) const {
    // An entry's name ends at its first "=", so a name with one in it matches nothing.
    if (name.find('=') != std::string_view::npos) {
        return std::nullopt;
    }
    const auto found = positions_.find(name, [&](std::size_t index) { return nameAt(index); });
    return found ? std::optional<std::size_t>(*found) : std::nullopt;
}

void CounterTable::indexEntry(std::size_t index) {
    const auto nameOf = [&](std::size_t at) { return nameAt(at); };
    // Room comes first: growing replaces the places, which would leave the reference from
    // placeFor() dangling. `index` is also the count of entries already placed.
    positions_.makeRoom(static_cast<std::uint32_t>(index), nameOf);
    std::uint32_t& place = positions_.placeFor(nameAt(index), nameOf);
    if (place == 0) {  // the first entry of a name is the one found
        // Stored plus one because 0 marks a free place: entry 0 is kept as 1.
        place = static_cast<std::uint32_t>(index + 1);
    }
}

void CounterTable::indexAll() {
    positions_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        indexEntry(i);
    }
}

std::string_view CounterTable::valueAt(std::size_t index) const {
    const std::string_view entry = entries_[index];
    // Only the first "=" separates, so a value may hold more of them: "a=b=c" gives "b=c".
    return entry.substr(entry.find('=') + 1);
}

std::string_view CounterTable::lookup(std::string_view name) const {
    const auto index = indexOf(name);
    // The view points into the stored entry, so it must not be kept across a change to the table.
    return index ? valueAt(*index) : std::string_view{};
}

void CounterTable::assign(std::string_view name, std::string_view text) {
    const auto index = indexOf(name);
    if (text.empty()) {
        if (index) {
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(*index));
            indexAll();  // rare: every later position moves
        }
    } else if (index) {
        // The new name differs from the old in letter case at most, so its place in the index
        // still holds.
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
    positions_.clear();
}

}  // namespace tally
