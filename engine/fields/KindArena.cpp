// SPDX-License-Identifier: GPL-3.0-or-later
#include "KindArena.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>

#include "PaddedText.h"

namespace tally {
namespace {

// Blocks grow from a few kinds, the few an explanation makes, to this, where a run of many
// fields wastes little at each block's end.
constexpr std::size_t kLargestBlock = std::size_t{64} << 10u;

}  // namespace

char* KindArena::allocate(std::size_t size, std::size_t align) {
    const auto skipped = [&](const char* at) {
        return (align - reinterpret_cast<std::uintptr_t>(at) % align) % align;
    };
    if (next_ == nullptr || skipped(next_) + size > static_cast<std::size_t>(end_ - next_)) {
        // Bytes never written stay untouched, and so take no memory.
        const std::size_t blockSize = std::max(size + align, nextBlock_);
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(blockSize + kCopyPadding));
        next_ = blocks_.back().get();
        end_ = next_ + blockSize;
        nextBlock_ = std::min(nextBlock_ * 2, kLargestBlock);
    }
    char* const at = next_ + skipped(next_);
    next_ = at + size;
    return at;
}

bool KindArena::lends(std::string_view text) const {
    const std::less_equal<const char*> notAfter;
    return notAfter(lender_.data(), text.data()) &&
           notAfter(text.data() + text.size() + kCopyPadding, lender_.data() + lender_.size());
}

std::string_view KindArena::keep(std::string_view text) {
    if (lends(text)) {
        return text;
    }
    char* const copy = allocate(text.size());
    if (!text.empty()) {
        std::memcpy(copy, text.data(), text.size());
    }
    return {copy, text.size()};
}

}  // namespace tally
