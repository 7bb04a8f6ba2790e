// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tally {

class FieldKind;

// The kinds made for a run's fields, by what makes them: a kind never changes once its width fits
// its run, so the fields of one format, places and width may share one. 70,000 fields of
// ^0+N:<w@2024-01-01 %A^ then take one date kind instead of 70,000 of 248 bytes. A table of the
// latest by their hash, of a fixed size: a template of many formats keeps some of its kinds apart,
// which costs memory and never a text.
class SharedKinds {
public:
    // The kind of `format` with `places` decimal places and a width of `width` characters made
    // before, if one is still here; `format` must live as long as this table.
    const FieldKind* find(std::string_view format, std::size_t places, std::size_t width) const;
    void add(std::string_view format, std::size_t places, std::size_t width, const FieldKind* kind);

private:
    struct Entry {
        std::string_view format;
        std::size_t places = 0;
        std::size_t width = 0;
        const FieldKind* kind = nullptr;
    };
    static std::size_t slotOf(std::string_view format, std::size_t places, std::size_t width);

    std::array<Entry, 256> entries_{};
};

}  // namespace tally
