// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExpansionRun.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "ConversionError.h"
#include "CounterTable.h"
#include "Counters.h"
#include "TextLines.h"

namespace tally {
namespace {

// Prepares the counters and line templates once, then writes the passes through a chunked buffer.
// Clearing comes first because buildCounters() needs an empty table, and returning the table lets
// this happen before counters_ is made from it. Lines are compiled against that same table, and
// their size bounds decide how buffer room is requested.
CounterTable& rebuilt(CounterTable& table, const std::vector<std::string>& ranges) {
    table.clear();
    buildCounters(table, ranges);
    return table;
}

// Dividing the maximum by the passes tests for overflow before multiplying. Zero or negative
// iterations give 0, matching the loop in writeTo(), which then makes no pass.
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

ExpansionRun::ExpansionRun(CounterTable& table, const std::vector<std::string>& ranges,
                           std::string_view input, std::string_view lineBreak)
    : counters_(rebuilt(table, ranges), ranges.size()) {
    const auto lines = splitLines(input);
    lines_.reserve(lines.size());
    lineBounds_.reserve(lines.size());
    for (std::string_view line : lines) {
        lines_.emplace_back(line, table, lineBreak, formatted_);
        lineBounds_.push_back(lines_.back().sizeBound(counters_.values()));
    }
    passBound_ = std::accumulate(lineBounds_.begin(), lineBounds_.end(), std::uint64_t{0});
}

std::uint64_t ExpansionRun::outputBound(std::int32_t iterations) const {
    return saturatingProduct(passBound_, iterations);
}

std::uint64_t ExpansionRun::lineCount(std::int32_t iterations) const {
    return saturatingProduct(lines_.size(), iterations);
}

// The buffer is told the largest line bound, since writePass() may ask for room one line at a
// time. The counters also advance after the last pass, so the table ends one step beyond the
// values last written.
void ExpansionRun::writeTo(const OutputSink& sink, std::int32_t iterations) {
    ChunkedOutput output(
        sink, lineBounds_.empty() ? 0 : *std::max_element(lineBounds_.begin(), lineBounds_.end()));
    try {
        for (std::int32_t pass = 0; pass < iterations; ++pass) {
            writePass(output);
            counters_.advance();
        }
        // Inside the try, so a sink that fails on this last flush still has the counters stored
        // before the error goes on.
        output.flush();
    } catch (...) {
        output.flushAfterError();
        counters_.storeInTable();
        throw;
    }
    counters_.storeInTable();
}

void ExpansionRun::writePass(ChunkedOutput& output) {
    const std::vector<const FieldValue*>& values = counters_.values();
    // The formatted values must be brought up to date before any line is expanded, as the lines
    // share them.
    formatted_.update(values);
    if (passBound_ <= ChunkedOutput::kChunkBytes) {
        // The common case: the whole pass fits one chunk, so room is asked for once.
        char* out = output.room(passBound_);
        for (const LineTemplate& line : lines_) {
            out = line.expandTo(out, values);
        }
        output.commit(out);
        return;
    }
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        // A pass too large for one chunk asks for room line by line. The bound only reserves;
        // commit() takes the end actually reached.
        output.commit(lines_[i].expandTo(output.room(lineBounds_[i]), values));
    }
}

// Makes the whole run with a sink that only adds up chunk sizes, so it takes time in proportion to
// the output. Its own table keeps the caller's counters untouched.
std::uint64_t measureOutput(const std::vector<std::string>& ranges, std::string_view input,
                            std::string_view lineBreak, std::int32_t iterations) {
    CounterTable table;
    ExpansionRun run(table, ranges, input, lineBreak);
    std::uint64_t bytes = 0;
    try {
        run.writeTo([&](std::string_view chunk) { bytes += chunk.size(); }, iterations);
    } catch (const ConversionError&) {
        // The real run stops at the same place.
    }
    return bytes;
}

}  // namespace tally
