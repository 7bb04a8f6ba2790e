// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CounterTable.h"
#include "ExpansionRun.h"

namespace tally {

// `input` run over `ranges` for `passes` passes the ways the program makes a run (written at
// once; measured, then written from the same run) and again with every pass written whole by
// the kinds' writers, which is the judge: the faster ways must give its bytes, its size and its
// counters' last values. Returns the first way that differs and the first line where it does, or
// nothing.
inline std::optional<std::string> inPlaceFault(std::string_view input,
                                               const std::vector<CounterRange>& ranges,
                                               std::int32_t passes) {
    struct Made {
        std::string output;
        std::vector<std::string> entries;
        std::uint64_t measured;
    };
    const auto made = [&](bool inPlace, bool measured) {
        CounterTable table;
        ExpansionRun run(table, {ranges, input, passes, "\n", inPlace});
        Made result;
        result.measured = measured ? run.measure() : 0;
        run.writeTo([&](std::string_view chunk) { result.output.append(chunk); });
        result.entries = table.entries();
        return result;
    };
    const Made whole = made(false, false);
    const std::pair<const char*, Made> ways[] = {{"in place, written at once", made(true, false)},
                                                 {"in place, measured first", made(true, true)}};
    for (const auto& [way, result] : ways) {
        if (result.output != whole.output) {
            const auto [ours, theirs] = std::mismatch(result.output.begin(), result.output.end(),
                                                      whole.output.begin(), whole.output.end());
            const auto lineAt = [](const std::string& text, std::string::const_iterator at) {
                const auto offset = static_cast<std::size_t>(at - text.begin());
                // npos + 1 is 0: the first line
                const std::size_t start = offset == 0 ? 0 : text.rfind('\n', offset - 1) + 1;
                return text.substr(start, text.find('\n', start) - start);
            };
            return std::string(way) + ": byte " + std::to_string(ours - result.output.begin()) +
                   ", in «" + lineAt(result.output, ours) + "», where written whole «" +
                   lineAt(whole.output, theirs) + "»";
        }
        if (result.entries != whole.entries) {
            return std::string(way) + ": the counters end elsewhere than written whole";
        }
        if (result.measured != 0 && result.measured != whole.output.size()) {
            return std::string(way) + ": measured " + std::to_string(result.measured) +
                   " bytes, where written whole " + std::to_string(whole.output.size());
        }
    }
    return std::nullopt;
}

}  // namespace tally
