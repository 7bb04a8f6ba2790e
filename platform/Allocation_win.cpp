// SPDX-License-Identifier: GPL-3.0-or-later
// Windows gives large pages only to a process holding a privilege that desktop users lack, so
// blocks are the allocator's plain ones.
#include <malloc.h>

#include <cstdlib>

#include "Allocation.h"

namespace tally {

HugePageScope::HugePageScope(std::size_t /*smallest*/) noexcept : outer_(0) {}

HugePageScope::~HugePageScope() = default;

void* allocateBlock(std::size_t bytes) noexcept {
    return belowCeiling(bytes) ? std::malloc(bytes == 0 ? 1 : bytes) : nullptr;
}

void returnFreedMemory() noexcept { _heapmin(); }

void adviseHugePages(void* /*begin*/, std::size_t /*bytes*/) noexcept {}

}  // namespace tally
