// SPDX-License-Identifier: GPL-3.0-or-later
#include "RandomDraws.h"

#include <algorithm>
#include <bit>

namespace tally::draws {

// Holds the out-of-line parts of the seeded draws: the rejection loop that below() enters when a
// low half falls under count, and the setup of a Shuffle's masks and round keys.
std::uint64_t belowAfter(std::uint64_t count, std::uint64_t key, std::uint64_t first,
                         Wide product) {
    const std::uint64_t refused = (0 - count) % count;  // 2^64 mod count
    for (std::uint64_t n = first + kWordsApart; static_cast<std::uint64_t>(product) < refused;
         n += kWordsApart) {
        product = Wide{word(key, n)} * count;
    }
    return static_cast<std::uint64_t>(product >> 64u);
}

// For count 5, count − 1 takes 3 bits, so half_ is 2 and walks cover 0 to 15. The minimum of 1
// keeps highHalf_ at 63, a valid shift, when count is 1.
Shuffle::Shuffle(std::uint64_t count, std::uint64_t key)
    : count_(count),
      // bit_width(count − 1) bits, rounded up to an even number, 2 at least
      half_(std::max(1u, (static_cast<unsigned>(std::bit_width(count - 1)) + 1) / 2)),
      highHalf_(64 - half_),
      mask_((std::uint64_t{1} << half_) - 1),
      keys_{word(key, 0), word(key, 1), word(key, 2), word(key, 3)} {}

}  // namespace tally::draws
