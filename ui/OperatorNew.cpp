// SPDX-License-Identifier: GPL-3.0-or-later
// The program's operator new: the standard loop, over allocateBlock(), so that the blocks of a
// pane's new document can be given huge pages.
#include <cstdlib>
#include <new>

#include "HugePageScope.h"

// AddressSanitizer brings its own allocator, whose other forms of new would not match.
#if !defined(__SANITIZE_ADDRESS__)
void* operator new(std::size_t bytes) {
    for (;;) {
        if (void* block = allocateBlock(bytes)) {
            return block;
        }
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        handler();
    }
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t /*bytes*/) noexcept { std::free(block); }
#endif
