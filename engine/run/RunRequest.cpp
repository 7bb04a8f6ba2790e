// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunRequest.h"

#include "IntegerText.h"

namespace tally {

// Converts the entries one for one and in order, so entry n becomes range n; an empty list gives
// no ranges.
std::vector<CounterRange> entryRanges(const std::vector<std::string>& entries) {
    std::vector<CounterRange> ranges;
    ranges.reserve(entries.size());
    for (const std::string& entry : entries) {
        ranges.push_back(CounterRange::ofEntry(entry));
    }
    return ranges;
}

}  // namespace tally
