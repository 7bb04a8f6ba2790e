// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace tally {

// Bytes a padded copy may read past the end of its source and write past the end of its
// destination.
inline constexpr std::size_t kCopyPadding = 16;

// Text stored with kCopyPadding bytes after it that may be read: what copyPadded() asks of its
// source. The padding is part of the storage, so an owner cannot forget it.
class PaddedText {
public:
    PaddedText() : storage_(kCopyPadding, '\0') {}
    explicit PaddedText(std::string_view text) : PaddedText() { assign(text); }
    // Takes `text` over and pads it: no copy where it has room for the padding.
    explicit PaddedText(std::string&& text) : storage_(std::move(text)) {
        storage_.append(kCopyPadding, '\0');
    }
    // `size` blanks, to be written over in place.
    explicit PaddedText(std::size_t size) : storage_(size + kCopyPadding, ' ') {}

    void assign(std::string_view text) { storage_.assign(text).append(kCopyPadding, '\0'); }
    void append(std::string_view text) {
        storage_.resize(size());
        storage_.append(text).append(kCopyPadding, '\0');
    }
    void reserve(std::size_t size) { storage_.reserve(size + kCopyPadding); }

    std::string_view view() const { return {storage_.data(), size()}; }
    const char* data() const { return storage_.data(); }
    char* data() { return storage_.data(); }
    std::size_t size() const { return storage_.size() - kCopyPadding; }

private:
    std::string storage_;
};

// Copies `size` bytes and returns the end, where up to kCopyPadding bytes past the source's and
// the destination's ends may be read and written: a short copy is then one fixed-size move, with
// no branch on its size (bench/figures.md).
inline char* copyPadded(char* out, const char* from, std::size_t size) {
    if (size <= kCopyPadding) {
        std::memcpy(out, from, kCopyPadding);
    } else {
        std::memcpy(out, from, size);
    }
    return out + size;
}

}  // namespace tally
