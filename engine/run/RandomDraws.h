// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "Draw.h"

namespace tally {

// The random values of a run as a function of its seed, a range's number and a pass alone, so
// that a draw needs no draw before it and keeps no state per value: SplitMix64's output function
// over counters, Lemire's multiply with rejection for a number below a count, and a keyed
// Feistel network with cycle walking for a shuffle. tallyloom-cli(1) spells each step out, and a
// change to any of them changes every seeded run's bytes: RandomDrawsTest pins them.
namespace draws {

inline constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15u;

// SplitMix64's output function.
constexpr std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30u)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27u)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31u);
}

// Word `n` (from 0) of the stream of `key`: the (n+1)th output of SplitMix64 seeded with `key`.
constexpr std::uint64_t word(std::uint64_t key, std::uint64_t n) {
    return mix(key + (n + 1) * kGolden);
}

// The key of range `range`'s draws of `draw` in a run of `seed`.
constexpr std::uint64_t rangeKey(std::uint64_t seed, std::uint64_t range, Draw draw) {
    return word(seed, 2 * range + (draw == Draw::Shuffled ? 1 : 0));
}

__extension__ typedef unsigned __int128 Wide;

// How far apart a pass's words stand in the stream of its range: passes are fewer.
inline constexpr std::uint64_t kWordsApart = std::uint64_t{1} << 32u;

// below() past the first word, whose product with count was `product`.
std::uint64_t belowAfter(std::uint64_t count, std::uint64_t key, std::uint64_t first, Wide product);

// A number below `count` (1 to 2^32), each as likely, from words `first`, first + kWordsApart,
// first + 2·kWordsApart … of `key`: the high half of word × count, from the first word whose
// low half shows it is not one of the (2^64 mod count) that would favour some numbers. One word
// a draw, not a stream of its own, keeps a draw's chain of multiplications short.
inline std::uint64_t below(std::uint64_t count, std::uint64_t key, std::uint64_t first) {
    const Wide product = Wide{word(key, first)} * count;
    // Only a low half below count can be one refused: the division is that rare.
    if (static_cast<std::uint64_t>(product) < count) {
        return belowAfter(count, key, first, product);
    }
    return static_cast<std::uint64_t>(product >> 64u);
}

// A permutation of 0 … count−1 (count 1 to 2^32) made from `key`: four Feistel rounds over the
// smallest even number of bits that holds count−1 (2 at least), walked again from a result until
// it is below count.
class Shuffle {
public:
    Shuffle(std::uint64_t count, std::uint64_t key);

    // The number at place `place`, below count.
    std::uint64_t at(std::uint64_t place) const {
        std::uint64_t x = encrypt(place);
        while (x >= count_) {
            x = encrypt(x);
        }
        return x;
    }

    // at() of the `N` places from `first`, each below count, in rounds over all the places at
    // once: the processor runs the rounds of many places together, where each place's chain of
    // rounds waited on the one before; and the places that walk on are listed without a branch,
    // where a walk taken a place in four was a branch foreseen wrongly (bench/figures.md). The
    // network is a copy of its own, which the numbers written cannot be taken to change.
    template <std::size_t N>
    void atEach(std::uint64_t first, std::array<std::uint64_t, N>& numbers) const {
        static_assert(N <= 256, "places are listed in a byte");
        const Shuffle network = *this;
        std::array<std::uint8_t, N> walking{};
        std::size_t walks = 0;
        for (std::size_t n = 0; n < N; ++n) {
            numbers[n] = network.encrypt(first + n);
            walking[walks] = static_cast<std::uint8_t>(n);
            walks += numbers[n] >= network.count_ ? 1 : 0;
        }
        while (walks != 0) {
            std::size_t still = 0;
            for (std::size_t i = 0; i < walks; ++i) {
                const std::uint8_t n = walking[i];
                numbers[n] = network.encrypt(numbers[n]);
                walking[still] = n;
                still += numbers[n] >= network.count_ ? 1 : 0;
            }
            walks = still;
        }
    }

private:
    // Round function: the high `half_` bits of (key ^ right) × kGolden. The four rounds are
    // spelled out and the shift worked out once, where a loop over the keys took half the
    // rounds' instructions again (bench/figures.md).
    std::uint64_t encrypt(std::uint64_t x) const {
        std::uint64_t left = x >> half_;
        std::uint64_t right = x & mask_;
        const auto round = [&](std::uint64_t key) {
            const std::uint64_t next = left ^ (((key ^ right) * kGolden) >> highHalf_);
            left = right;
            right = next;
        };
        static_assert(std::tuple_size_v<decltype(keys_)> == 4);
        round(keys_[0]);
        round(keys_[1]);
        round(keys_[2]);
        round(keys_[3]);
        return (left << half_) | right;
    }

    std::uint64_t count_;
    unsigned half_;
    unsigned highHalf_;  // 64 − half_
    std::uint64_t mask_;
    std::array<std::uint64_t, 4> keys_;
};

}  // namespace draws
}  // namespace tally
