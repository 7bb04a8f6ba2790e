// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <bit>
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

// 10^0 to 10^19, every power of ten a 64-bit number holds.
inline constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& each : powers) {
        each = power;
        power *= 10;
    }
    return powers;
}();

// The eight decimal digits of `value`, below 10^8, zeros before it, as a word whose bytes in
// memory on a little-endian machine are the digits in order, each its number 0 to 9: the two
// halves of four digits, each split into pairs and each pair into digits, all at once, by
// multiplications that stand for divisions by 100 and by 10 where the numbers are that small.
inline std::uint64_t eightDigits(std::uint32_t value) {
    const std::uint64_t halves = value / 10000 | std::uint64_t{value % 10000} << 32u;
    const std::uint64_t hundreds = ((halves * 10486) >> 20u) & 0x0000007F0000007Fu;
    const std::uint64_t pairs = (halves - 100 * hundreds) << 16u | hundreds;
    const std::uint64_t tens = ((pairs * 103) >> 10u) & 0x000F000F000F000Fu;
    return tens | (pairs - 10 * tens) << 8u;
}

// Writes `value`, below 10^`count`, as exactly `count` decimal digits leftwards from `end`,
// with zeros before it, and returns where they start; `count` is 1 to 8. Four digits or more
// are a word's, as two stores of four that may overlap.
inline char* fewDigitsBefore(char* end, std::uint32_t value, std::size_t count) {
    if constexpr (std::endian::native == std::endian::little) {
        if (count >= 4) {
            const std::uint64_t word = eightDigits(value) + 0x3030303030303030u;  // + '0's
            const auto first = static_cast<std::uint32_t>(word >> (8 * (8 - count)));
            const auto last = static_cast<std::uint32_t>(word >> 32u);
            std::memcpy(end - count, &first, 4);
            std::memcpy(end - 4, &last, 4);
            return end - count;
        }
    }
    for (; count >= 2; count -= 2) {
        end -= 2;
        std::memcpy(end, &kDigitPairs[2 * (value % 100)], 2);
        value /= 100;
    }
    if (count == 1) {
        *--end = static_cast<char>('0' + value);
    }
    return end;
}

// Writes `value`, below 10^`count`, as exactly `count` decimal digits leftwards from `end`,
// with zeros before it, and returns where they start: eight digits at a time, of a known
// length, where digitsBefore()'s loop ends where the digits do, which a value drawn anew each
// pass keeps the processor from foreseeing (bench/figures.md, kinds.fixedDigits).
inline char* fixedDigitsBefore(char* end, std::uint64_t value, std::size_t count) {
    for (; count > 8; count -= 8) {
        end = fewDigitsBefore(end, static_cast<std::uint32_t>(value % 100000000), 8);
        value /= 100000000;
    }
    return fewDigitsBefore(end, static_cast<std::uint32_t>(value), count);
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
