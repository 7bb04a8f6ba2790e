// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "SteppedRange.h"

namespace tally {

// The values of ^?N^ and ^~N^ made step by step as tallyloom-cli(1) tells a reader to make them,
// with none of the engine's code: the reference that a run's draws are held to.
namespace plain {

__extension__ typedef unsigned __int128 Wide;

// SplitMix64 seeded with `key`: its state after n + 1 steps of the golden gamma, mixed.
inline std::uint64_t splitMixOutput(std::uint64_t key, std::uint64_t n) {
    std::uint64_t z = key + (n + 1) * 0x9E3779B97F4A7C15u;
    z = (z ^ (z >> 30u)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27u)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31u);
}

// Lemire's method: the first of words `first`, first + 2^32, first + 2·2^32 … of `key` whose
// product with count has a low half of at least 2^64 mod count gives the product's high half.
inline std::uint64_t below(std::uint64_t count, std::uint64_t key, std::uint64_t first) {
    const std::uint64_t refused = (Wide{1} << 64u) % count;
    for (std::uint64_t n = first;; n += std::uint64_t{1} << 32u) {
        const Wide product = Wide{splitMixOutput(key, n)} * count;
        if (static_cast<std::uint64_t>(product) >= refused) {
            return static_cast<std::uint64_t>(product >> 64u);
        }
    }
}

// Place `place` of the order keyed by `key`: four Feistel rounds over 2h bits, h being half of
// the bits of count − 1 rounded up (1 at least), walked again until below count.
inline std::uint64_t shuffled(std::uint64_t count, std::uint64_t key, std::uint64_t place) {
    unsigned bits = 0;
    while (bits < 64 && ((count - 1) >> bits) != 0) {
        ++bits;
    }
    const unsigned half = bits < 2 ? 1 : (bits + 1) / 2;
    const std::uint64_t mask = (std::uint64_t{1} << half) - 1;
    std::vector<std::uint64_t> keys;
    for (std::uint64_t round = 0; round < 4; ++round) {
        keys.push_back(splitMixOutput(key, round));
    }
    std::uint64_t x = place;
    do {
        std::uint64_t left = x >> half;
        std::uint64_t right = x & mask;
        for (const std::uint64_t roundKey : keys) {
            const std::uint64_t f = ((roundKey ^ right) * 0x9E3779B97F4A7C15u) >> (64 - half);
            const std::uint64_t next = left ^ f;
            left = right;
            right = next;
        }
        x = (left << half) | right;
    } while (x >= count);
    return x;
}

// The value of range `range` (its steps as given) that a draw (`shuffle` or not) in a run of
// `seed` shows at pass `pass`.
inline std::int32_t drawn(std::uint64_t seed, std::uint64_t range, bool shuffle,
                          const SteppedRange& steps, std::uint64_t pass) {
    const std::uint64_t count =
        static_cast<std::uint64_t>((std::int64_t{steps.last()} - steps.from) / steps.step) + 1;
    const std::uint64_t key = splitMixOutput(seed, 2 * range + (shuffle ? 1 : 0));
    const std::uint64_t place =
        shuffle ? shuffled(count, splitMixOutput(key, pass / count), pass % count)
                : below(count, key, pass);
    return static_cast<std::int32_t>(steps.from + static_cast<std::int64_t>(place) * steps.step);
}

}  // namespace plain
}  // namespace tally
