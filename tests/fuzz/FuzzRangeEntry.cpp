// SPDX-License-Identifier: GPL-3.0-or-later
// Range entries: parsing splits at the first hyphen and loses nothing; composing and parsing
// give back the numbers; building and stepping counters from any entry either works or raises
// the conversion error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "ConversionError.h"
#include "CounterTable.h"
#include "Counters.h"
#include "IntegerText.h"
#include "RangeEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace tally;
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

    CounterTable table;
    buildCounters(table, {entry});
    try {
        for (int pass = 0; pass < 3; ++pass) {
            advanceCounters(table, 1);
        }
    } catch (const ConversionError&) {
    }
    return 0;
}
