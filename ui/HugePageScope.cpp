// SPDX-License-Identifier: GPL-3.0-or-later
#include "HugePageScope.h"

#include <cstdint>
#include <cstdlib>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20u;
// Below this, clearing a whole huge page for a block costs more than the faults it saves.
constexpr std::size_t kSmallestBlock = std::size_t{256} << 10u;

thread_local bool hugePagesWanted = false;

void* allocateInHugePages(std::size_t bytes) noexcept {
#ifdef __linux__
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
#else
    return nullptr;
#endif
}

}  // namespace

HugePageScope::HugePageScope() noexcept : outer_(hugePagesWanted) { hugePagesWanted = true; }

HugePageScope::~HugePageScope() { hugePagesWanted = outer_; }

void* allocateBlock(std::size_t bytes) noexcept {
    if (hugePagesWanted && bytes >= kSmallestBlock) {
        if (void* block = allocateInHugePages(bytes)) {
            return block;
        }
    }
    return std::malloc(bytes == 0 ? 1 : bytes);
}
