// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

// While one lives, the blocks of 256 KiB or more that this thread allocates through
// allocateBlock() are asked for in huge pages. A pane's new document is made inside one: the
// editor zero-fills its whole text block at once and grows its line index a sixth at a time, and
// faulting that much fresh memory in 4 KiB at a time was most of the time a large run took.
class HugePageScope {
public:
    HugePageScope() noexcept;
    ~HugePageScope();
    HugePageScope(const HugePageScope&) = delete;
    HugePageScope& operator=(const HugePageScope&) = delete;

private:
    bool outer_;
};

// The program's operator new allocates through this. Returns nullptr when memory is short;
// blocks are freed with std::free.
void* allocateBlock(std::size_t bytes) noexcept;
