// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "ChunkedOutput.h"
#include "PaddedText.h"
#include "PassTemplate.h"
#include "RunCounters.h"

namespace tally {

// Passes made a block at a time, as seq's fast path counts. Where no field is formatted and
// every counter that a field shows steps by the same amount, the passes in which those counters
// go through their last few digits once, all from the same last digits, differ from the next
// such passes only in the digits above those: at offsets that stay put while the counters keep
// their number of digits. The first block of each kind is made by the plain pass writer; each
// later one is that block with the counters' higher digits written over, then copied whole.
// What it saves: bench/EngineBench.cpp, InPlaceSaving/Blocks, BlocksStepped and BlocksDown.
class BlockRun {
public:
    // The most bytes the blocks of a run keep.
    static constexpr std::size_t kBlockBytes = std::size_t{64} << 10u;

    // Blocks for the passes of `pass` over `counters`, bound to the counters' values; none where
    // its fields can never go in blocks. Both must outlive the blocks.
    static std::optional<BlockRun> of(RunCounters& counters, const PassTemplate& pass);

    // How many passes to make one at a time before a block may start: 0 where one starts now
    // and has at most `left` passes. At most `left`.
    std::int32_t passesBefore(std::int32_t left);

    // Writes the block that passesBefore() found, takes the counters past it and returns its
    // passes. `makePasses(out, passes)` makes a block the first time: it writes that many passes
    // at `out`, stepping the counters after each, as the plain path does, and returns the end.
    template <class MakePasses>
    std::int32_t write(ChunkedOutput& output, MakePasses makePasses) {
        Block* block = known(lead_);
        if (block == nullptr) {
            block = &blocks_.emplace_back(Block{lead_, highDigits(), PaddedText(blockBytes())});
            [[maybe_unused]] const char* end = makePasses(block->bytes.data(), passes_);
            assert(end == block->bytes.data() + blockBytes());
        } else {
            rewriteHighDigits(*block);
            assert(showsCounters(*block));
            counters_->advanceBy(passes_);
        }
        char* out = output.room(blockBytes());
        std::memcpy(out, block->bytes.data(), blockBytes());
        output.commit(out + blockBytes());
        return passes_;
    }

private:
    // A counter that fields show, and where: each field's offset in a pass.
    struct Shown {
        const RunCounters::Counter* counter;
        std::vector<std::size_t> offsets;
        std::size_t size = 0;  // of its text while the offsets hold
    };

    // The passes of one block, made from the counters' last digits `lead` (or, counting down,
    // their distance below the last digits' highest), and the higher digits that each shown
    // counter had when they were last written.
    struct Block {
        std::int64_t lead;
        std::vector<std::string> highs;
        PaddedText bytes;
    };

    BlockRun(RunCounters& counters, const PassTemplate& pass, std::vector<Shown> shown);

    bool offsetsHold() const;
    void placeFields();
    std::int64_t leadOf(std::int64_t number) const;
    bool startsHere(std::int64_t lead, std::int32_t passes) const;
    Block* known(std::int64_t lead);
    std::vector<std::string> highDigits() const;
    void rewriteHighDigits(Block& block) const;
    bool showsCounters(const Block& block) const;
    std::size_t blockBytes() const { return static_cast<std::size_t>(passes_) * passBytes_; }

    RunCounters* counters_;
    const PassTemplate* pass_;
    std::vector<Shown> shown_;
    std::int32_t step_;
    // While the shown counters keep their sizes: a pass's bytes, and the last digits a block
    // goes through, with 10 to their number (1 where no block fits).
    std::size_t passBytes_ = 0;
    std::size_t lowDigits_ = 0;
    std::int64_t span_ = 1;
    std::vector<Block> blocks_;
    // The block that passesBefore() found.
    std::int64_t lead_ = 0;
    std::int32_t passes_ = 0;
};

}  // namespace tally
