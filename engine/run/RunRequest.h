// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "RangeEntry.h"

namespace tally {

// What a run is asked to do, as the window and the command line each read it from their user.
struct RunRequest {
    std::vector<CounterRange> ranges;  // range n drives the fields ^n^, ^Sn^ and ^Mn^
    std::string_view input;            // the template lines
    std::int32_t iterations = 1;
    std::string_view lineBreak = "\n";
    // False writes every pass whole, each text by its kind's writer, with no text changed in
    // place and no passes made a block at a time: the plain path that the tests hold every
    // faster one to, byte for byte.
    bool inPlace = true;
    // What the values drawn from the ranges (^?0^, ^~0^) are made from: the same seed, the same
    // values.
    std::uint64_t seed = 0;
};

// The window's ranges: its range list entries as they stand.
std::vector<CounterRange> entryRanges(const std::vector<std::string>& entries);

}  // namespace tally
