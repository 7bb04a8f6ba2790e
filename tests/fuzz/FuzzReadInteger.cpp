// SPDX-License-Identifier: GPL-3.0-or-later
// The number field's reading of text, against a plain reference of its grammar: blanks in front,
// one sign, decimal digits or hex digits after "$" or "0x", nothing behind, 32 bits.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "IntegerText.h"

namespace {

// Holds readInteger to a second reading of the same grammar: the fuzz entry point gives both the
// raw input and aborts where they differ, in the value or in refusing it. The reference moves one
// index past blanks, sign and base prefix, then takes all that remains as digits. A value that was
// read must also survive integerText and a second reading.
std::optional<std::int32_t> reference(std::string text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) {
        return std::nullopt;
    }
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    // After a lone sign, i equals the size, which compare and substr accept as an empty piece.
    if (text.compare(i, 1, "$") == 0) {
        base = 16;
        i += 1;
    } else if (text.compare(i, 2, "0x") == 0 || text.compare(i, 2, "0X") == 0) {
        base = 16;
        i += 2;
    }
    const std::string digits = text.substr(i);
    if (digits.empty()) {
        return std::nullopt;
    }
    for (char c : digits) {
        if (base == 10 ? !std::isdigit(static_cast<unsigned char>(c))
                       : !std::isxdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
    }
    const std::size_t significant = digits.find_first_not_of('0');
    // Eleven significant digits exceed 32 bits in either base, and refusing them here keeps stoll
    // from throwing; leading zeros don't count.
    if (significant != std::string::npos && digits.size() - significant > 10) {
        return std::nullopt;
    }
    const long long magnitude = significant == std::string::npos
                                    ? 0
                                    : std::stoll(digits.substr(significant), nullptr, base);
    // Negated in 64 bits, so that 2147483648 can become INT32_MIN.
    const long long value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    const auto value = tally::readInteger(text);
    if (value != reference(text)) {
        std::abort();
    }
    if (value && tally::readInteger(tally::integerText(*value)) != value) {
        std::abort();
    }
    return 0;
}
