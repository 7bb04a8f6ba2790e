// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputBuffer.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

void reserveOutput(std::string& buffer, std::size_t bytes) {
    buffer.reserve(bytes);
#ifdef __linux__
    constexpr std::uintptr_t kHugePage = 2u << 20u;
    const auto begin = reinterpret_cast<std::uintptr_t>(buffer.data());
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (begin + buffer.capacity()) & ~(kHugePage - 1);
    if (last > first) {
        // Only a hint: where the kernel declines, the buffer works as before.
        madvise(reinterpret_cast<void*>(first),  // NOLINT(performance-no-int-to-ptr)
                last - first, MADV_HUGEPAGE);
    }
#endif
}
