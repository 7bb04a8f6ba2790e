// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "Digits.h"
#include "FieldArithmetic.h"

namespace tally {

// The FORMAT of a field «^NAME:FORMAT^»: the integer part of Python's format mini-language,
//     [[fill] align] [sign] ["#"] ["0"] [width] [type]
// with align "<" or ">", sign "+", "-" or " ", width of 1 to 4 digits, type d, x, X, o or b;
// or letters, type a or A, counted as spreadsheet columns from 0 (a … z, aa …), which take no
// "#", no "0" and no width that starts with 0.
class FieldFormat {
public:
    // Nothing when `text` is outside the grammar.
    static std::optional<FieldFormat> parse(std::string_view text);

    // Writes `value` formatted so that it ends just before `end`, which has room for
    // sizeBound() bytes before it, and returns where it starts.
    char* writeBefore(char* end, std::int64_t value) const;

    // The symbol the last place of the text counts from where a number that moves by a little
    // changes there alone: '0' for decimal digits, 'a' or 'A' for letters; '\0' where the place
    // moves (left aligned, the fill may come after it) or is in another base.
    char lastPlace() const;

    // The most bytes writeBefore() can give for a value of 32 bits, or of 64 where `wide`.
    std::size_t sizeBound(bool wide = false) const;

    bool operator==(const FieldFormat&) const = default;

private:
    // Writes `count` fills ending just before `end`; returns where they start.
    char* fillBefore(char* end, std::size_t count) const;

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
// is outside the grammar is invalid and gives the empty text. Before the colon, a computed
// field's arithmetic and name, or a plain name as it stands.
struct FieldSpec {
    std::string_view name;
    std::optional<FieldFormat> format;
    bool valid = true;
    std::optional<FieldArithmetic> arithmetic;
    char lastPlace = '0';  // as FieldFormat::lastPlace()

    // The most bytes a formatted or computed field can show for a value that is a number.
    std::size_t sizeBound() const;

    // The number the field shows for a table value that reads as `number`: the number itself,
    // or what the arithmetic makes of it; nothing past 64 bits or for a division by 0.
    std::optional<std::int64_t> valueOf(std::int32_t number) const {
        return arithmetic ? arithmetic->apply(number) : std::optional<std::int64_t>(number);
    }

    // Writes `value` as the field shows it, formatted or in plain decimal, ending just before
    // `end`, which has room for sizeBound() bytes before it; returns where it starts.
    char* writeBefore(char* end, std::int64_t value) const;

    // Where the text writeBefore(end, before) wrote is in place, makes it show `value` when only
    // its last place changes: the last two or four decimal digits, or the last letter. False, and
    // nothing written, when more would.
    bool rewriteLastPlace(char* end, std::int64_t before, std::int64_t value) const;
};

FieldSpec parseFieldSpec(std::string_view field);

inline bool FieldSpec::rewriteLastPlace(char* end, std::int64_t before, std::int64_t value) const {
    if ((before < 0) != (value < 0)) {
        return false;
    }
    switch (lastPlace) {
        case '0':
            return replaceLastDigits(end, magnitudeOf(before), magnitudeOf(value));
        case '\0':
            return false;
        default:
            // Letters have no table of pairs: the last one moves while it stays within a to z.
            // Of one sign, the magnitudes differ by less than 2^63: wrapping gives the amount.
            return moveLastSymbol(
                end, lastPlace, 26,
                static_cast<std::int64_t>(magnitudeOf(value) - magnitudeOf(before)));
    }
}

}  // namespace tally
