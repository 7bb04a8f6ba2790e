// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace tally {

// While one lives, the blocks of `smallest` bytes or more that this thread allocates through
// allocateBlock() are asked for in huge pages, where the system has them. A pane's new document
// is made inside one: the editor zero-fills its whole text block at once and grows its line
// index a sixth at a time, and faulting that much fresh memory in 4 KiB at a time was most of
// the time a large run took.
class HugePageScope {
public:
    // Below this, clearing a whole huge page for a block costs more than the faults it saves.
    static constexpr std::size_t kSmallestBlock = std::size_t{256} << 10u;

    explicit HugePageScope(std::size_t smallest = kSmallestBlock) noexcept;
    ~HugePageScope();
    HugePageScope(const HugePageScope&) = delete;
    HugePageScope& operator=(const HugePageScope&) = delete;

private:
    std::size_t outer_;
};

// The program's operator new allocates through this, where the system has one of ours. Returns
// nullptr when memory is short; blocks are freed with std::free.
void* allocateBlock(std::size_t bytes) noexcept;

// Gives the system back the pages that freed blocks leave empty in the C heap, which keeps them
// otherwise: after a text of 30 MB was pasted and deleted, the window held 73 MB more than
// before it, for good.
void returnFreedMemory() noexcept;

// Offers the whole huge pages inside [begin, begin + bytes) to the system. Only a hint.
void adviseHugePages(void* begin, std::size_t bytes) noexcept;

// While one lives, every allocateBlock() of more than `bytes` fails: how the tests run a
// program out of memory at a chosen place. It stays in the program because the program's
// operator new must obey it; any thread may allocate meanwhile, so it is atomic.
class AllocationCeiling {
public:
    explicit AllocationCeiling(std::size_t bytes) noexcept;
    ~AllocationCeiling();
    AllocationCeiling(const AllocationCeiling&) = delete;
    AllocationCeiling& operator=(const AllocationCeiling&) = delete;
};

// Whether a block of `bytes` may be allocated under the living AllocationCeiling, if any.
bool belowCeiling(std::size_t bytes) noexcept;

// How the program ends where memory is so short that not even the exception that says so can
// be made: a process started at the edge of its address-space limit has no heap at all, and the
// runtime would abort. The program's operator new calls it then; it must neither allocate nor
// return.
using OutOfMemoryEnd = void (*)() noexcept;
void setOutOfMemoryEnd(OutOfMemoryEnd end) noexcept;
OutOfMemoryEnd outOfMemoryEnd() noexcept;

}  // namespace tally
