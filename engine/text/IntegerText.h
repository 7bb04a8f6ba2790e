// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tally {

// Reads a 32-bit signed whole number: blanks in front, one optional sign, then decimal digits,
// or hexadecimal digits after "$" or "0x"; nothing may follow. Anything else gives no value.
std::optional<std::int32_t> readInteger(std::string_view text);

// As readInteger, but a text that is no number raises ConversionError.
std::int32_t toInteger(std::string_view text);

// Plain decimal: no leading zeros, "-" only for negatives.
std::string integerText(std::int32_t value);

}  // namespace tally
