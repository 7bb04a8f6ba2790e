// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExpansionRun.h"

#include <cstring>
#include <limits>

#include "CounterTable.h"
#include "Counters.h"
#include "TextLines.h"

namespace tally {

ExpansionRun::ExpansionRun(CounterTable& table, const std::vector<std::string>& ranges,
                           std::string_view input)
    : table_(table), rangeCount_(ranges.size()) {
    table_.clear();
    buildCounters(table_, ranges);
    const auto lines = splitLines(input);
    lines_.reserve(lines.size());
    for (std::string_view line : lines) {
        lines_.emplace_back(line, table_);
    }
    readValues();
}

void ExpansionRun::readValues() {
    values_.resize(table_.size());
    for (std::size_t i = 0; i < values_.size(); ++i) {
        values_[i] = table_.valueAt(i);
    }
}

std::uint64_t ExpansionRun::outputBound(std::int32_t iterations, std::string_view lineBreak) const {
    if (iterations <= 0) {
        return 0;
    }
    std::uint64_t perPass = 0;
    for (const LineTemplate& line : lines_) {
        perPass += line.sizeBound(values_) + lineBreak.size();
    }
    const auto passes = static_cast<std::uint64_t>(iterations);
    if (perPass > std::numeric_limits<std::uint64_t>::max() / passes) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return perPass * passes;
}

void ExpansionRun::writeTo(std::string& output, std::int32_t iterations,
                           std::string_view lineBreak) {
    output.clear();
    // One allocation up front: growing by doubling would copy the output several times over.
    output.reserve(static_cast<std::size_t>(outputBound(iterations, lineBreak)));
    for (std::int32_t pass = 0; pass < iterations; ++pass) {
        writePass(output, lineBreak);
        advanceCounters(table_, rangeCount_);
        readValues();
    }
}

void ExpansionRun::writePass(std::string& output, std::string_view lineBreak) {
    std::size_t size = 0;
    for (const LineTemplate& line : lines_) {
        size += line.expandedSize(values_) + lineBreak.size();
    }
    const std::size_t start = output.size();
    output.resize(start + size);
    char* out = output.data() + start;
    for (const LineTemplate& line : lines_) {
        out = line.expandTo(out, values_);
        std::memcpy(out, lineBreak.data(), lineBreak.size());
        out += lineBreak.size();
    }
}

}  // namespace tally
