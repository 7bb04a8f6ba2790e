// SPDX-License-Identifier: GPL-3.0-or-later
// Windows gives large pages only to a process holding a privilege that desktop users lack, so
// blocks are the allocator's plain ones.
#include <cstdint>
#include <cstdlib>

#include "Allocation.h"

namespace tally {
namespace {

std::size_t ceiling = SIZE_MAX;

}  // namespace

HugePageScope::HugePageScope() noexcept : outer_(false) {}

HugePageScope::~HugePageScope() = default;

void* allocateBlock(std::size_t bytes) noexcept {
    return bytes > ceiling ? nullptr : std::malloc(bytes == 0 ? 1 : bytes);
}

void adviseHugePages(void* /*begin*/, std::size_t /*bytes*/) noexcept {}

AllocationCeiling::AllocationCeiling(std::size_t bytes) noexcept { ceiling = bytes; }

AllocationCeiling::~AllocationCeiling() { ceiling = SIZE_MAX; }

}  // namespace tally
