// SPDX-License-Identifier: GPL-3.0-or-later
#include "SharedKinds.h"

#include <functional>

namespace tally {

// Unsigned products wrap, so any places and width give a slot from 0 to 255.
std::size_t SharedKinds::slotOf(std::string_view format, std::size_t places, std::size_t width) {
    const std::size_t hash = std::hash<std::string_view>{}(format) ^
                             (places * 0x9E3779B97F4A7C15u) ^ (width * 0xC2B2AE3D27D4EB4Fu);
    return hash % std::tuple_size_v<decltype(entries_)>;
}

const FieldKind* SharedKinds::find(std::string_view format, std::size_t places,
                                   std::size_t width) const {
    const Entry& entry = entries_[slotOf(format, places, width)];
    // Different fields can land in one slot, so all three parts are compared; the null check keeps
    // an unused entry from matching an empty format with 0 places and 0 width.
    const bool same = entry.kind != nullptr && entry.format == format && entry.places == places &&
                      entry.width == width;
    return same ? entry.kind : nullptr;
}

void SharedKinds::add(std::string_view format, std::size_t places, std::size_t width,
                      const FieldKind* kind) {
    // Replaces whatever held the slot; the table owns no kind, so the replaced one is merely no
    // longer found.
    entries_[slotOf(format, places, width)] = {format, places, width, kind};
}

}  // namespace tally
