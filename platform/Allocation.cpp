// SPDX-License-Identifier: GPL-3.0-or-later
#include "Allocation.h"

#include <atomic>
#include <cstdint>

namespace tally {
namespace {

// Read by every allocation on every thread; relaxed, as it orders nothing else.
std::atomic<std::size_t> ceiling{SIZE_MAX};

std::atomic<OutOfMemoryEnd> lastEnd{nullptr};

}  // namespace

bool belowCeiling(std::size_t bytes) noexcept {
    return bytes <= ceiling.load(std::memory_order_relaxed);
}

AllocationCeiling::AllocationCeiling(std::size_t bytes) noexcept {
    ceiling.store(bytes, std::memory_order_relaxed);
}

AllocationCeiling::~AllocationCeiling() { ceiling.store(SIZE_MAX, std::memory_order_relaxed); }

void setOutOfMemoryEnd(OutOfMemoryEnd end) noexcept { lastEnd.store(end); }

OutOfMemoryEnd outOfMemoryEnd() noexcept { return lastEnd.load(); }

}  // namespace tally
