// SPDX-License-Identifier: GPL-3.0-or-later
#include "IntegerText.h"

#include "ConversionError.h"

namespace tally {
namespace {

// Converts between text and 32-bit whole numbers. readInteger() peels off blanks, a sign and a
// base prefix, in that order, then builds the magnitude digit by digit; toInteger() relies on it
// and turns a missing value into an exception.
int digitValue(char c, int base) {
    // 99 is above either base, so a character that is no digit ends as -1, just as "a" does in
    // base 10.
    int value = 99;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    return value < base ? value : -1;
}

// Strips "$", "0x" or "0X" and tells which base the digits are in.
int takeBase(std::string_view& digits) {
    if (!digits.empty() && digits.front() == '$') {
        digits.remove_prefix(1);
        return 16;
    }
    if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
        return 16;
    }
    return 10;
}

}  // namespace

std::optional<std::int32_t> readInteger(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const int base = takeBase(text);
    // A sign or prefix alone, such as "-" or "$", has no digits.
    if (text.empty()) {
        return std::nullopt;
    }
    // The magnitude may reach 2147483648 for the negative end of the range.
    const std::int64_t limit = negative ? std::int64_t{INT32_MAX} + 1 : INT32_MAX;
    std::int64_t magnitude = 0;
    for (char c : text) {
        const int digit = digitValue(c, base);
        if (digit < 0) {
            return std::nullopt;
        }
        magnitude = magnitude * base + digit;
        // Tested after each digit, so the magnitude stays far below 64 bits however long the text
        // is.
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    // Negated while still 64 bits wide, so 2147483648 becomes the lowest 32-bit value without
    // overflow.
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::int32_t toInteger(std::string_view text) {
    if (const auto value = readInteger(text)) {
        return *value;
    }
    throw ConversionError(text);
}

std::string integerText(std::int32_t value) { return std::to_string(value); }

}  // namespace tally
