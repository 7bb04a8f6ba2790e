// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "LineTemplate.h"

namespace tally {

class CounterTable;

// One press of "Go!": the template lines written once per iteration, every counter stepping
// after each pass. Construction clears and rebuilds the counter table; nothing is written until
// writeTo, so a caller can first check the size bound and decline the run.
class ExpansionRun {
public:
    ExpansionRun(CounterTable& table, const std::vector<std::string>& ranges,
                 std::string_view input);

    // At least as many bytes as writeTo would produce for `iterations`; saturates.
    std::uint64_t outputBound(std::int32_t iterations, std::string_view lineBreak) const;

    // Replaces `output` with the expanded lines, each followed by `lineBreak`. When an error ends
    // the run, the lines of the passes finished before it stay in `output`.
    void writeTo(std::string& output, std::int32_t iterations, std::string_view lineBreak);

private:
    void writePass(std::string& output, std::string_view lineBreak);
    void readValues();

    CounterTable& table_;
    std::size_t rangeCount_;
    std::vector<LineTemplate> lines_;
    std::vector<std::string_view> values_;
};

}  // namespace tally
