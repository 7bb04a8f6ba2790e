// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace tally::draws {

// How a field's name asks for its range's value: as the counter stands, or drawn from the
// range, anew each pass (^?N^) or in a random order (^~N^).
enum class Draw : std::uint8_t { None, Random, Shuffled };

}  // namespace tally::draws
