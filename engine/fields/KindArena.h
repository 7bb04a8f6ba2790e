// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace tally {

// Where kinds live: made one after another in blocks and let go together, with no allocation,
// header or shared count of their own. A run keeps a kind for each of tens of thousands of
// distinct fields: made alone behind a shared pointer, a list of one item took 104 bytes in two
// allocations, where it takes 48 here. Nothing here is destroyed one by one, so a kind keeps its
// texts and tables here too, never in a member that owns memory.
class KindArena {
public:
    KindArena() = default;
    // An arena that borrows: a text within `lender`, which outlives the arena, is kept where it
    // stands rather than copied. A run lends its template, where the formats are: 70,000
    // one-item lists peak 0.6 MB lower than with their items copied.
    explicit KindArena(std::string_view lender) : lender_(lender) {}
    KindArena(const KindArena&) = delete;
    KindArena& operator=(const KindArena&) = delete;

    template <class Kind, class... Args>
    Kind* make(Args&&... args) {
        return makeWithRoom<Kind>(0, std::forward<Args>(args)...);
    }

    // A kind followed by `room` bytes of its own, which it finds just past itself: a table it
    // would otherwise point to.
    template <class Kind, class... Args>
    Kind* makeWithRoom(std::size_t room, Args&&... args) {
        static_assert(std::is_trivially_destructible_v<Kind>,
                      "an arena never destroys what it holds");
        return new (allocate(sizeof(Kind) + room, alignof(Kind))) Kind(std::forward<Args>(args)...);
    }

    // Room for `size` bytes aligned to `align`, for as long as the arena, followed by
    // kCopyPadding bytes that may be read.
    char* allocate(std::size_t size, std::size_t align = 1);

    // `text` for as long as the arena, followed by kCopyPadding bytes that may be read.
    std::string_view keep(std::string_view text);

    // Where the next kind will be made; rewind() lets go of all made after it, where they lie in
    // one block, as a kind made and then found to have a twin does.
    struct Mark {
        std::size_t blocks;
        char* next;
    };
    Mark mark() const { return {blocks_.size(), next_}; }
    void rewind(Mark mark) {
        if (mark.blocks == blocks_.size()) {
            next_ = mark.next;
        }
    }

private:
    bool lends(std::string_view text) const;

    std::string_view lender_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr;
    char* end_ = nullptr;  // of the block in use, before its padding
    std::size_t nextBlock_ = 256;
};

}  // namespace tally
