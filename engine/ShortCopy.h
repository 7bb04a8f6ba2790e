// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace tally {

// Copies `size` bytes and returns the end. Most pieces of a line are a few bytes long, where a
// call to memcpy costs more than the copy: two overlapping fixed-size moves cover them.
inline char* copyBytes(char* out, const char* from, std::size_t size) {
    if (size >= 8 && size <= 16) {
        std::memcpy(out, from, 8);
        std::memcpy(out + size - 8, from + size - 8, 8);
    } else if (size >= 4 && size < 8) {
        std::memcpy(out, from, 4);
        std::memcpy(out + size - 4, from + size - 4, 4);
    } else if (size > 0 && size < 4) {
        out[0] = from[0];
        out[size / 2] = from[size / 2];
        out[size - 1] = from[size - 1];
    } else if (size > 16) {
        std::memcpy(out, from, size);
    }
    return out + size;
}

// Bytes a copy may write past the end of what it copies, and read past the end of its source.
inline constexpr std::size_t kCopyPadding = 16;

// `text` followed by the kCopyPadding bytes that a padded copy may read past its end.
inline std::string withCopyPadding(std::string_view text) {
    std::string storage;
    storage.reserve(text.size() + kCopyPadding);
    storage.append(text).append(kCopyPadding, '\0');
    return storage;
}

// As copyBytes, where up to kCopyPadding bytes past the source's and the destination's ends may
// be read and written: a short copy is then one fixed-size move, with no branch on its size.
inline char* copyPadded(char* out, const char* from, std::size_t size) {
    if (size <= kCopyPadding) {
        std::memcpy(out, from, kCopyPadding);
    } else {
        std::memcpy(out, from, size);
    }
    return out + size;
}

}  // namespace tally
