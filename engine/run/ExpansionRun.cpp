// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExpansionRun.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

#include "ConversionError.h"
#include "CounterTable.h"

namespace tally {
namespace {

std::uint64_t saturatingProduct(std::uint64_t perPass, std::int32_t iterations) {
    if (iterations <= 0) {
        return 0;
    }
    const auto passes = static_cast<std::uint64_t>(iterations);
    if (perPass > std::numeric_limits<std::uint64_t>::max() / passes) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return perPass * passes;
}

}  // namespace

ExpansionRun::ExpansionRun(CounterTable& table, RunRequest request)
    : counters_(table, std::move(request.ranges), request.seed),
      // A range no step can read ends the run after its first pass and step.
      passes_(counters_.unreadable() ? std::min(request.iterations, 1) : request.iterations),
      formatted_(request.input),
      pass_(request.input, table, counters_.valueRanges(), request.lineBreak, formatted_,
            [this](std::size_t position, draws::Draw draw, bool asText) {
                return counters_.drawnAt(position, draw, asText);
            }),
      passBound_(pass_.sizeBound(counters_.values())),
      inPlace_(request.inPlace) {}

std::uint64_t ExpansionRun::outputBound() const { return saturatingProduct(passBound_, passes_); }

std::uint64_t ExpansionRun::lineCount() const {
    return saturatingProduct(pass_.lineCount(), passes_);
}

void ExpansionRun::writeTo(const OutputSink& sink) {
    ChunkedOutput output(sink, passBound_ > ChunkedOutput::kChunkBytes
                                   ? pass_.largestPiece(counters_.values())
                                   : passBound_);
    bindTemplate();
    try {
        if (inPlace_) {
            writeInPlace(output);
        } else {
            // The plain path, apart, so that the fast one is compiled as if it were alone.
            eachPass<false>(passes_, [&] { pass_.expandInto(output); });
        }
        if (passes_ > 0 && counters_.unreadable()) {
            throw ConversionError(*counters_.unreadable());
        }
        output.flush();
    } catch (...) {
        output.flushAfterError();
        counters_.storeInTable();
        throw;
    }
    counters_.storeInTable();
}

std::uint64_t ExpansionRun::measure() {
    bindTemplate();
    std::uint64_t bytes = 0;
    std::exception_ptr failure;
    try {
        const auto passSize = [&] { bytes += pass_.passSize(); };
        inPlace_ ? eachPass<true>(passes_, passSize) : eachPass<false>(passes_, passSize);
    } catch (...) {
        failure = std::current_exception();  // memory ran out: the run goes back all the same
    }
    counters_.restart();
    formatted_.restart();  // the run then writes every field anew, as a run not measured does
    if (failure) {
        std::rethrow_exception(failure);
    }
    return bytes;
}

template <bool InPlace, class MakePass>
void ExpansionRun::eachPass(std::int32_t passes, MakePass makePass) {
    const auto loop = [&]<bool Draws>() {
        for (std::int32_t pass = 0; pass < passes; ++pass) {
            formatted_.update<InPlace>(counters_.values());
            makePass();
            counters_.advance<InPlace, Draws>();
        }
    };
    counters_.draws() ? loop.template operator()<true>() : loop.template operator()<false>();
}

void ExpansionRun::bindTemplate() {
    pass_.bind(counters_.values());
    blocks_.reset();
    if (inPlace_ && formatted_.empty()) {
        blocks_ = BlockRun::of(counters_, pass_);
    }
}

void ExpansionRun::writeInPlace(ChunkedOutput& output) {
    for (std::int32_t pass = 0; pass < passes_;) {
        std::int32_t passes = passes_ - pass;
        if (blocks_) {
            passes = blocks_->passesBefore(passes);
            if (passes == 0) {
                pass += blocks_->write(output, [&](char* out, std::int32_t made) {
                    eachPass<true>(made, [&] { out = pass_.expand(out); });
                    return out;
                });
                continue;
            }
        }
        passes = std::min(passesThatFit(output), passes);
        writePasses(output, passes);
        pass += passes;
    }
}

// As many passes as the chunk has room for at their bound; a chunk too full for one goes out
// first. Passes mostly take less than their bound, so the chunk fills over several batches and
// goes out full, and room is asked for once a batch instead of once a pass (bench/figures.md).
std::int32_t ExpansionRun::passesThatFit(ChunkedOutput& output) const {
    if (passBound_ == 0 || passBound_ > ChunkedOutput::kChunkBytes) {
        return 1;
    }
    if (output.spare() < passBound_) {
        output.flush();
    }
    return static_cast<std::int32_t>(std::min<std::size_t>(
        output.spare() / passBound_, std::numeric_limits<std::int32_t>::max()));
}

void ExpansionRun::writePasses(ChunkedOutput& output, std::int32_t passes) {
    if (passBound_ > ChunkedOutput::kChunkBytes) {
        // A pass larger than a chunk goes a piece at a time; passes is at most 1 here.
        eachPass<true>(passes, [&] { pass_.expandInto(output); });
        return;
    }
    // The common case: room for all the passes is asked for once.
    char* out = output.room(static_cast<std::size_t>(passes) * passBound_);
    eachPass<true>(passes, [&] { out = pass_.expand(out); });
    output.commit(out);
}

}  // namespace tally
