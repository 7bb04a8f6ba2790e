// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BlockRun.h"
#include "ChunkedOutput.h"
#include "PassTemplate.h"
#include "RunCounters.h"
#include "RunRequest.h"

namespace tally {

class CounterTable;

// One press of "Go!": the template lines written once per iteration, every counter stepping
// by its range's step after each pass, each line followed by the request's line break.
// Construction clears and rebuilds the counter table; nothing is written until writeTo, so a
// caller can first look at the size and decline the run. The request's input must outlive it.
class ExpansionRun {
public:
    ExpansionRun(CounterTable& table, RunRequest request);
    // The template refers to the run's formatted values, and the values to its counters: a run
    // stays where it was made.
    ExpansionRun(const ExpansionRun&) = delete;
    ExpansionRun& operator=(const ExpansionRun&) = delete;

    // At least as many bytes as writeTo produces; saturates.
    std::uint64_t outputBound() const;

    // Exactly the number of lines writeTo produces.
    std::uint64_t lineCount() const;

    // Whether a field draws values from a range (^?0^, ^~0^): the seed then makes the output.
    bool draws() const { return counters_.draws(); }

    // Hands the output to `sink` in chunks. A range that no step can read ends the run with the
    // conversion error after its first pass and step. When an error ends the run, the lines of
    // the passes finished before it reach the sink first, unless the sink itself failed; the
    // counter table keeps the state the run reached.
    void writeTo(const OutputSink& sink);

    // Exactly how many bytes writeTo hands over, also when an error ends it early, counted
    // without writing them: a pass is its literal bytes and the lengths of the values its fields
    // show. Called before writeTo, it leaves the run at its start, so that the size is known
    // before the output is made, from the same run.
    std::uint64_t measure();

private:
    // The one place where the template learns where the values are, and where the run decides
    // whether passes may go in blocks.
    void bindTemplate();
    // Makes `passes` passes by `makePass`, each from the values as they are, the counters
    // stepped (and values drawn) after it: the one loop over passes. Without `InPlace`, every
    // text is written whole.
    template <bool InPlace, class MakePass>
    void eachPass(std::int32_t passes, MakePass makePass);
    // The passes with every in-place path: in blocks where they start, else a chunk at a time.
    void writeInPlace(ChunkedOutput& output);
    // Writes `passes` passes, stepping the counters after each.
    void writePasses(ChunkedOutput& output, std::int32_t passes);
    std::int32_t passesThatFit(ChunkedOutput& output) const;

    RunCounters counters_;
    std::int32_t passes_;  // the passes written: fewer where a step fails
    FormattedValues formatted_;
    PassTemplate pass_;
    std::uint64_t passBound_ = 0;
    std::optional<BlockRun> blocks_;
    bool inPlace_;
};

}  // namespace tally
