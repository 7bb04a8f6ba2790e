// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ChunkedOutput.h"
#include "PassTemplate.h"
#include "RunCounters.h"

namespace tally {

class CounterTable;

// One press of "Go!": the template lines written once per iteration, every counter stepping
// after each pass, each line followed by `lineBreak`. Construction clears and rebuilds the
// counter table; nothing is written until writeTo, so a caller can first look at the size and
// decline the run.
//
// `steps` is empty, so that every counter steps up by one through the table as the window's do,
// or holds each range's step: negative counts down (see RunCounters).
class ExpansionRun {
public:
    ExpansionRun(CounterTable& table, const std::vector<std::string>& ranges,
                 std::string_view input, std::string_view lineBreak,
                 std::vector<std::int32_t> steps = {});
    // The template refers to the run's formatted values, and the values to its counters: a run
    // stays where it was made.
    ExpansionRun(const ExpansionRun&) = delete;
    ExpansionRun& operator=(const ExpansionRun&) = delete;

    // At least as many bytes as writeTo would produce for `iterations`; saturates.
    std::uint64_t outputBound(std::int32_t iterations) const;

    // Exactly the number of lines writeTo would produce for `iterations`.
    std::uint64_t lineCount(std::int32_t iterations) const;

    // Hands the output to `sink` in chunks. When an error ends the run, the lines of the passes
    // finished before it reach the sink first, unless the sink itself failed; the counter table
    // keeps the state the run reached.
    void writeTo(const OutputSink& sink, std::int32_t iterations);

    // Exactly how many bytes writeTo(iterations) hands over, also when an error ends it early,
    // counted without writing them: a pass is its literal bytes and the lengths of the values
    // its fields show. The run is then back at its start, so that the size is known before the
    // output is made, from the same run.
    std::uint64_t measure(std::int32_t iterations);

private:
    // The one place where the template learns where the values are, and where the run decides
    // whether passes go a decade at a time.
    void bindTemplate();
    // Makes `passes` passes by `makePass`, each from the values as they are, the counters
    // stepped after it: the one loop of every way to make passes but decades.
    template <class MakePass>
    void eachPass(std::int32_t passes, MakePass makePass);
    // Steps the counters once; after the checked first step the template is bound anew.
    void step();
    // Writes `passes` passes, stepping the counters after each.
    void writePasses(ChunkedOutput& output, std::int32_t passes);
    std::int32_t passesThatFit(ChunkedOutput& output) const;
    // The passes between two carries differ in the counters' last digits only, so the
    // counters' texts are read as they stand and stepped once for them all.
    char* writeDecades(char* out, std::int32_t passes);

    std::vector<std::string> ranges_;
    RunCounters counters_;
    FormattedValues formatted_;
    PassTemplate pass_;
    std::uint64_t passBound_ = 0;
    bool decades_ = false;
};

}  // namespace tally
