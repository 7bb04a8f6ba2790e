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
    // Past the input, the choices go on from a stream seeded by the whole input (splitmix64),
    // so that a short input still makes a template of every part and a change anywhere in it
    // makes another.
    std::uint64_t stream = 0x9E3779B97F4A7C15u;
    for (std::size_t i = 0; i < size; ++i) {
        stream = (stream ^ bytes[i]) * 0x100000001B3u;
    }
    const auto next = [&] {
        std::uint64_t z = (stream += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    };
    // Each choice takes two bytes of the input, so that a list of 27 edges is reached whole.
    tally::FieldGrammar grammar([&](std::size_t n) {
        if (at + 2 > size) {
            return static_cast<std::size_t>(next() % n);
        }
        const std::size_t choice = std::size_t{bytes[at]} << 8 | bytes[at + 1];
        at += 2;
        return choice % n;
    });
    const std::vector<tally::CounterRange> ranges{grammar.range(), grammar.range()};
    const std::string input = grammar.line();
    // At times long enough for blocks of a hundred passes and more.
    const auto passes = static_cast<std::int32_t>(next() % 8 == 0 ? next() % 2500 : next() % 48);
    if (tally::inPlaceFault(input, ranges, passes)) {
        std::abort();
    }
    return 0;
}
