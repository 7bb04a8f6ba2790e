// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace tally {

// "00", "01", … "99": decimal digits go two at a time.
inline constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t n = 0; n < 100; ++n) {
        pairs[2 * n] = static_cast<char>('0' + n / 10);
        pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
    }
    return pairs;
}();

// Writes `value` in `Base` leftwards from `end`, the last digit just before it, and returns
// where the digits start: the caller need not know their number first. The divisor is a
// constant, so each digit costs a multiplication instead of a division, and decimal goes two
// digits at a time (bench/figures.md).
template <unsigned Base>
char* digitsBefore(char* end, std::uint64_t value, const char* symbols = "0123456789abcdef") {
    if constexpr (Base == 10) {
        for (; value >= 100; value /= 100) {
            end -= 2;
            std::memcpy(end, &kDigitPairs[2 * (value % 100)], 2);
        }
        if (value >= 10) {
            end -= 2;
            std::memcpy(end, &kDigitPairs[2 * value], 2);
            return end;
        }
    }
    do {
        *--end = symbols[value % Base];
        value /= Base;
    } while (value != 0);
    return end;
}

// Where the last symbol of a text, at end[-1], stands for a number's last place in `base` as
// `zero` plus that place, moves it by `amount` when the number changes in that place alone: most
// steps end there, and it needs no division. False, and nothing written, otherwise.
inline bool moveLastSymbol(char* end, char zero, std::int64_t base, std::int64_t amount) {
    const std::int64_t moved = (end[-1] - zero) + amount;
    if (moved < 0 || moved >= base) {
        return false;
    }
    end[-1] = static_cast<char>(zero + moved);
    return true;
}

// replaceLastDigits() for the last two digits alone: where a point stands before the last four.
inline bool replaceLastPair(char* end, std::uint64_t before, std::uint64_t value) {
    if (value < 100) {
        return false;
    }
    const std::uint64_t lastPair = value % 100;
    if (before - (value - lastPair) >= 100) {  // another hundred; wraps below it
        return false;
    }
    std::memcpy(end - 2, &kDigitPairs[2 * lastPair], 2);
    return true;
}

// Where the decimal digits of `before` end at `end`, makes them show `value` when the two have
// as many digits and differ only in the last two, or the last four, and have more than those: a
// number that moves by a little changes there alone. False, and nothing written, otherwise.
// What it saves: bench/EngineBench.cpp, InPlaceSaving/IntegerLastPair and IntegerLastFour.
inline bool replaceLastDigits(char* end, std::uint64_t before, std::uint64_t value) {
    if (replaceLastPair(end, before, value)) {
        return true;
    }
    if (value >= 10000 && value / 10000 == before / 10000) {
        const std::uint64_t last = value % 10000;
        std::memcpy(end - 2, &kDigitPairs[2 * (last % 100)], 2);
        std::memcpy(end - 4, &kDigitPairs[2 * (last / 100)], 2);
        return true;
    }
    return false;
}

inline std::uint64_t magnitudeOf(std::int64_t value) {
    return value < 0 ? 0u - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// Writes `value` in decimal, with a minus sign if negative, leftwards from `end`; returns where
// it starts.
inline char* decimalBefore(char* end, std::int64_t value) {
    char* start = digitsBefore<10>(end, magnitudeOf(value));
    if (value < 0) {
        *--start = '-';
    }
    return start;
}

}  // namespace tally
