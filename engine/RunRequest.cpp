// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunRequest.h"

#include "IntegerText.h"

namespace tally {

// Turns the entries of a range list into counter ranges, one for each and in the same order, and
// spells a run request out as the words of a command line.
std::vector<CounterRange> entryRanges(const std::vector<std::string>& entries) {
    std::vector<CounterRange> ranges;
    ranges.reserve(entries.size());
    for (const std::string& entry : entries) {
        ranges.push_back(CounterRange::ofEntry(entry));
    }
    return ranges;
}

std::vector<std::string> commandLineOf(const RunRequest& request, std::string_view templateFile,
                                       std::string_view outputFile, bool withSeed) {
    // An option and its value share one element, so the elements are pieces of text and not single
    // arguments.
    std::vector<std::string> words{"tallyloom-cli"};
    for (const CounterRange& range : request.ranges) {
        words.push_back("-r " + range.text());
    }
    words.push_back("-n " + integerText(request.iterations));
    // Only CR LF gets a word; another line break adds nothing here.
    if (request.lineBreak == "\r\n") {
        words.emplace_back("--crlf");
    }
    if (withSeed) {
        words.push_back("--seed " + std::to_string(request.seed));
    }
    words.push_back("-o " + std::string(outputFile));
    words.emplace_back(templateFile);
    return words;
}

}  // namespace tally
