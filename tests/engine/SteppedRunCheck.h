// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CounterTable.h"
#include "ExpandLine.h"
#include "ExpansionRun.h"
#include "IntegerText.h"
#include "PlainDraws.h"
#include "SteppedRange.h"

namespace tally {

// A run of `line` with range 0 stepping as `range` says, made the three ways the program makes
// one: the command line's (written at once), measured first, then written from the same run, as
// the window does, and, for a range that counts up by one, from the window's range list entry;
// and with every pass written whole, the judge of the in-place paths, held to the rule too.
// Each must give, pass by pass, the line as ExpandLine writes it with counter 0 at that pass's
// value, and ?0 and ~0 at that pass's draws by the plain rule (of seed 0, a run's own): every
// field's own text of the value, with none of what an earlier pass left behind.
// An empty `line` is a template of no lines. Returns the first way that differs and what it
// wrote, or nothing where all agree.
inline std::optional<std::string> steppedRunFault(std::string_view line, const SteppedRange& range,
                                                  std::int32_t passes) {
    const std::string entry = integerText(range.from) + "-" + integerText(range.to);
    const CounterRange stepped{integerText(range.from), integerText(range.to), range.step};
    CounterTable plain;
    // A width "w" fits what a name takes in the whole run.
    const auto reachOf = [&](std::string_view name) {
        const bool moves = name == "0" || name == "?0" || name == "~0";
        return moves ? ValueRange::of(range.from).hull(ValueRange::of(range.last()))
                     : ValueRange::of(name == "S0" ? range.from : range.to);
    };
    std::string expected;
    for (std::int32_t pass = 0, value = range.from; pass < passes && !line.empty(); ++pass) {
        plain.assign("0", integerText(value));
        plain.assign("S0", integerText(range.from));
        plain.assign("M0", integerText(range.to));
        const auto pass64 = static_cast<std::uint64_t>(pass);
        plain.assign("?0", integerText(plain::drawn(0, 0, false, range, pass64)));
        plain.assign("~0", integerText(plain::drawn(0, 0, true, range, pass64)));
        expected.append(ExpandLine(line, plain, reachOf)).append("\n");
        value = range.after(value);
    }
    const auto made = [&](bool measured, const CounterRange& counter, bool inPlace = true) {
        CounterTable table;
        ExpansionRun run(table, {{counter}, line, passes, "\n", inPlace});
        if (measured) {
            run.measure();
        }
        std::string output;
        run.writeTo([&](std::string_view chunk) { output.append(chunk); });
        return output;
    };
    const bool byOne = range.step == 1 && range.from <= range.to;
    const std::pair<const char*, std::string> ways[] = {
        {"written at once", made(false, stepped)},
        {"measured, then written", made(true, stepped)},
        {"written whole", made(false, stepped, false)},
        {"read from the window's entry", byOne ? made(true, CounterRange::ofEntry(entry))
                                               : expected}};
    for (const auto& [way, output] : ways) {
        if (output != expected) {
            return std::string(way) + ": «" + output + "», where «" + expected + "»";
        }
    }
    return std::nullopt;
}

}  // namespace tally
