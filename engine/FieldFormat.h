// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tally {

// The FORMAT of a field «^NAME:FORMAT^»: the integer part of Python's format mini-language,
//     [[fill] align] [sign] ["#"] ["0"] [width] [type]
// with align "<" or ">", sign "+", "-" or " ", width of 1 to 4 digits, type d, x, X, o or b.
class FieldFormat {
public:
    // Nothing when `text` is outside the grammar.
    static std::optional<FieldFormat> parse(std::string_view text);

    // Writes `value` formatted at `out` and returns the end.
    char* write(char* out, std::int32_t value) const;

    // The most bytes write() can give.
    std::size_t sizeBound() const;

    bool operator==(const FieldFormat&) const = default;

private:
    // "=" puts the fill between the sign and prefix and the digits, as zero padding does.
    enum class Align : char { Left = '<', Right = '>', AfterSign = '=' };

    char fill_[4] = {' '};
    std::uint8_t fillSize_ = 1;
    Align align_ = Align::Right;
    char sign_ = '-';
    bool alternate_ = false;
    std::uint16_t width_ = 0;
    char type_ = 'd';
};

// A field's text split at its first ":". A field without a colon has no format; one whose format
// is outside the grammar is invalid and gives the empty text.
struct FieldSpec {
    std::string_view name;
    std::optional<FieldFormat> format;
    bool valid = true;
};

FieldSpec parseFieldSpec(std::string_view field);

}  // namespace tally
