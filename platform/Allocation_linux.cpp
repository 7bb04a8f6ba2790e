// SPDX-License-Identifier: GPL-3.0-or-later
#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

#include "Allocation.h"

namespace tally {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20u;

// The smallest block asked for in huge pages; none outside a HugePageScope.
thread_local std::size_t smallestHugeBlock = SIZE_MAX;

void* allocateInHugePages(std::size_t bytes) noexcept {
    if (bytes > SIZE_MAX - kHugePage) {
        return nullptr;
    }
    // Whole huge pages, so that the last one lies inside the block too.
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* block = std::aligned_alloc(kHugePage, rounded);
    if (block != nullptr) {
        // Only advice: a kernel without huge pages leaves the block in small ones.
        madvise(block, rounded, MADV_HUGEPAGE);
    }
    return block;
}

}  // namespace

HugePageScope::HugePageScope(std::size_t smallest) noexcept : outer_(smallestHugeBlock) {
    smallestHugeBlock = smallest;
}

HugePageScope::~HugePageScope() { smallestHugeBlock = outer_; }

void* allocateBlock(std::size_t bytes) noexcept {
    if (!belowCeiling(bytes)) {
        return nullptr;
    }
    if (bytes >= smallestHugeBlock) {
        if (void* block = allocateInHugePages(bytes)) {
            return block;
        }
    }
    return std::malloc(bytes == 0 ? 1 : bytes);
}

void returnFreedMemory() noexcept { malloc_trim(0); }

void adviseHugePages(void* begin, std::size_t bytes) noexcept {
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (start + bytes) & ~(kHugePage - 1);
    if (last > first) {
        madvise(reinterpret_cast<void*>(first),  // NOLINT(performance-no-int-to-ptr)
                last - first, MADV_HUGEPAGE);
    }
}

}  // namespace tally
