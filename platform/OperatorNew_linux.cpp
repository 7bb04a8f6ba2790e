// SPDX-License-Identifier: GPL-3.0-or-later
// The program's operator new, every form the program and its libraries call: the standard loop
// over allocateBlock(), so that the blocks of a pane's new document can be given huge pages. The
// aligned forms stay the library's own, which allocate and free apart from these.
#include <cstdlib>
#include <new>

#include "Allocation.h"
#include "Sanitizers.h"

#if !TALLY_SANITIZER_ALLOCATOR
namespace {

// More than the runtime takes for a std::bad_alloc and its header.
constexpr std::size_t kExceptionRoom = 256;

// The runtime makes the exception from the C heap, and aborts where it cannot: with nothing
// left there either, the program ends its own way.
[[noreturn]] void throwOutOfMemory() {
    if (void* room = std::malloc(kExceptionRoom)) {
        std::free(room);
    } else if (const tally::OutOfMemoryEnd end = tally::outOfMemoryEnd()) {
        end();
    }
    throw std::bad_alloc();
}

void* allocate(std::size_t bytes) {
    for (;;) {
        if (void* block = tally::allocateBlock(bytes)) {
            return block;
        }
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throwOutOfMemory();
        }
        handler();
    }
}

void* allocateOrNull(std::size_t bytes) noexcept {
    try {
        return allocate(bytes);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

void* operator new(std::size_t bytes) { return allocate(bytes); }
void* operator new[](std::size_t bytes) { return allocate(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
    return allocateOrNull(bytes);
}
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
    return allocateOrNull(bytes);
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t /*bytes*/) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t /*bytes*/) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
#endif
