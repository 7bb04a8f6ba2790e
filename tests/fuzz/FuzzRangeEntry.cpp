// SPDX-License-Identifier: GPL-3.0-or-later
// Range entries: parsing splits at the first hyphen and loses nothing; composing and parsing
// give back the numbers; a range the command line reads is spelt back as it was read; and a run
// of any entry gives, pass by pass, what the plain rule on the table gives, failing where it fails.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <variant>

#include "ConversionError.h"
#include "CounterTable.h"
#include "Counters.h"
#include "ExpandLine.h"
#include "ExpansionRun.h"
#include "IntegerText.h"
#include "PlainAdvance.h"
#include "RangeEntry.h"

namespace {

using namespace tally;

constexpr std::string_view kLine = "^0^|^S0^|^M0^";
constexpr std::int32_t kPasses = 3;

void checkRun(const std::string& entry) {
    CounterTable plain;
    buildCounters(plain, {CounterRange::ofEntry(entry)});
    std::string expected;
    bool plainFailed = false;
    try {
        for (std::int32_t pass = 0; pass < kPasses; ++pass) {
            expected += ExpandLine(kLine, plain) + "\n";
            advanceTable(plain, 1);
        }
    } catch (const ConversionError&) {
        plainFailed = true;
    }
    CounterTable table;
    ExpansionRun run(table, {{CounterRange::ofEntry(entry)}, kLine, kPasses});
    std::string output;
    bool failed = false;
    try {
        run.writeTo([&](std::string_view chunk) { output.append(chunk); });
    } catch (const ConversionError&) {
        failed = true;
    }
    if (output != expected || failed != plainFailed || table.entries() != plain.entries()) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string entry(reinterpret_cast<const char*>(bytes), size);
    const RangeEntry range = parseRangeEntry(entry);
    const bool hyphen = entry.find('-') != std::string::npos;
    if (range.from.find('-') != std::string_view::npos ||
        (hyphen ? std::string(range.from) + "-" + std::string(range.to) != entry
                : range.to != entry)) {
        std::abort();
    }

    if (size >= 8) {
        std::int32_t from = 0;
        std::int32_t to = 0;
        std::memcpy(&from, bytes, 4);
        std::memcpy(&to, bytes + 4, 4);
        from = from < 0 ? -(from + 1) : from;  // the dialog writes no negative bound
        const std::string composed = composeRangeEntry(from, to);
        const RangeEntry back = parseRangeEntry(composed);
        if (back.from != integerText(from) || back.to != integerText(to)) {
            std::abort();
        }
    }

    const auto argument = readRangeArgument(entry);
    if (const auto* read = std::get_if<CounterRange>(&argument);
        read != nullptr && readRangeArgument(read->text()) != argument) {
        std::abort();
    }

    checkRun(entry);
    return 0;
}
