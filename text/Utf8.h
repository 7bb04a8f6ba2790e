// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tally {

// Bytes of the UTF-8 character that starts `text`; 1 for a byte that starts none.
inline std::size_t characterSize(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text.front());
    const std::size_t size = lead < 0xC0   ? 1
                             : lead < 0xE0 ? 2
                             : lead < 0xF0 ? 3
                             : lead < 0xF8 ? 4
                                           : 1;
    if (size > text.size()) {
        return 1;
    }
    for (std::size_t i = 1; i < size; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return size;
}

// The characters of UTF-8 `text`: a byte that starts no character counts as one.
inline std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (; !text.empty(); ++count) {
        text.remove_prefix(characterSize(text));
    }
    return count;
}

// The bytes of `text` to keep, at most `most`, so that a cut there leaves no character in part.
inline std::size_t wholeCharacters(std::string_view text, std::size_t most) {
    if (most >= text.size()) {
        return text.size();
    }
    while (most > 0 && (static_cast<unsigned char>(text[most]) & 0xC0) == 0x80) {
        --most;  // inside a character
    }
    return most;
}

// The characters of valid UTF-8 `text`, as characterCount() counts them, eight bytes at a
// time: a screen reader's offsets in a text of 32 MB are counted so. In other text, a byte
// that continues no character counts as none.
inline std::size_t characterStarts(std::string_view text) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    std::size_t continuing = 0;
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + at, 8);
        // A byte 10xxxxxx continues a character: its high bit set, the next one clear.
        continuing += static_cast<std::size_t>(std::popcount(word & ~(word << 1u) & kHighBits));
    }
    for (; at < text.size(); ++at) {
        continuing += (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80 ? 1 : 0;
    }
    return text.size() - continuing;
}

// `text` as a message quotes it: its first 60 characters, and "…" where more follow, so that a
// tip over a field of thousands of characters stays a tip.
inline std::string quotation(std::string_view text) {
    constexpr std::size_t kCharacters = 60;
    std::size_t bytes = 0;
    for (std::size_t count = 0; count < kCharacters && bytes < text.size(); ++count) {
        bytes += characterSize(text.substr(bytes));
    }
    return bytes < text.size() ? std::string(text.substr(0, bytes)) + "\u2026" : std::string(text);
}

}  // namespace tally
