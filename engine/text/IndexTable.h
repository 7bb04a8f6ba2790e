// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace tally {

// How an index table hashes and matches texts: as they stand.
struct ExactTexts {
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>()(text);
    }
    bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};

// Entries of a list found again by their text, in time linear in their number: open addressing
// over their indices, at most three quarters full so that a search ends soon, 5 to 11 bytes an
// entry (a node-based map took 56, and at most half full, 8 to 16: 70,000 distinct ^0+N^
// peaked 0.5 MB higher). The texts are the list's own and are not copied: `textOf(index)`
// gives an entry's. `Texts` hashes a text and tells whether two match.
template <class Texts = ExactTexts>
class BasicIndexTable {
public:
    // The place for the entry of text `key`: it holds that entry's index plus one, or 0 where
    // there is none yet, for the caller to fill.
    template <class TextOf>
    std::uint32_t& placeFor(std::string_view key, TextOf textOf) {
        return places_[search(key, textOf)];
    }

    // The index of the entry of text `key`; nothing where there is none.
    template <class TextOf>
    std::optional<std::uint32_t> find(std::string_view key, TextOf textOf) const {
        const std::uint32_t place = places_.empty() ? 0 : places_[search(key, textOf)];
        return place == 0 ? std::nullopt : std::optional<std::uint32_t>(place - 1);
    }

    // Makes room for one entry more than the `count` placed: the table grows and places them
    // again where it would pass three quarters full, the first entry of a text where two match.
    template <class TextOf>
    void makeRoom(std::uint32_t count, TextOf textOf) {
        if (holds(std::size_t{count} + 1, places_.size())) {
            return;
        }
        places_.assign(std::max<std::size_t>(64, places_.size() * 2), 0);
        for (std::uint32_t index = 0; index < count; ++index) {
            std::uint32_t& place = placeFor(textOf(index), textOf);
            if (place == 0) {
                place = index + 1;
            }
        }
    }

    // Room for `count` entries at once, where none is placed yet: growing to them held a smaller
    // table beside each larger one.
    void reserve(std::size_t count) {
        std::size_t size = 64;
        while (!holds(count, size)) {
            size *= 2;
        }
        if (places_.empty()) {
            places_.assign(size, 0);
        }
    }

    // Empty, its memory given back: assigning {} would keep the places' room.
    void clear() { std::vector<std::uint32_t>().swap(places_); }

private:
    // Whether `places` places hold `count` entries, three quarters full at most.
    static bool holds(std::size_t count, std::size_t places) { return 4 * count <= 3 * places; }

    // Where the entry of text `key` is, or the empty place where it would go.
    template <class TextOf>
    std::size_t search(std::string_view key, TextOf textOf) const {
        const Texts texts;
        const std::size_t mask = places_.size() - 1;
        for (std::size_t at = texts(key) & mask;; at = (at + 1) & mask) {
            const std::uint32_t place = places_[at];
            if (place == 0 || texts(textOf(place - 1), key)) {
                return at;
            }
        }
    }

    std::vector<std::uint32_t> places_;
};

using IndexTable = BasicIndexTable<>;

}  // namespace tally
