// SPDX-License-Identifier: GPL-3.0-or-later
// Templates made from the fields' grammar, their choices read from the input, run with the
// in-place paths and again with every pass written whole (InPlaceCheck.h): any byte apart is a
// fault of a path that changes a text where it stands.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FieldGrammar.h"
#include "InPlaceCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::size_t at = 0;
    // Each choice takes two bytes, so that a list of 27 edges is reached whole; past the
    // input, every choice is the first.
    tally::FieldGrammar grammar([&](std::size_t n) {
        std::size_t choice = 0;
        for (int byte = 0; byte < 2 && at < size; ++byte) {
            choice = choice << 8 | bytes[at++];
        }
        return choice % n;
    });
    const std::vector<tally::CounterRange> ranges{grammar.range(), grammar.range()};
    const std::string input = grammar.line();
    const auto passes = static_cast<std::int32_t>(at < size ? bytes[at++] % 48 : 8);
    if (tally::inPlaceFault(input, ranges, passes)) {
        std::abort();
    }
    return 0;
}
