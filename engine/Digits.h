// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace tally {

// Writes `value` in `Base` leftwards from `end`, the last digit just before it, and returns
// where the digits start: the caller need not know their number first. The divisor is a
// constant, so each digit costs a multiplication instead of a division.
template <unsigned Base>
char* digitsBefore(char* end, std::uint64_t value, const char* symbols = "0123456789abcdef") {
    do {
        *--end = symbols[value % Base];
        value /= Base;
    } while (value != 0);
    return end;
}

}  // namespace tally
