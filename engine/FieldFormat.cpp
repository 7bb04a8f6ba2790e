// SPDX-License-Identifier: GPL-3.0-or-later
#include "FieldFormat.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>

#include "Digits.h"

namespace tally {
namespace {

// Parses the format part of a field and writes integers with it into a buffer from right to left.
// parseFieldSpec() cuts a field at its colon, has FieldFormat::parse() read the right side and
// FieldArithmetic::parse() the left, and returns both in a FieldSpec. Its writeBefore() then puts
// a number's last digit just before `end` and works towards the front, so the text's start is
// known only once it is written. The caller must first provide the room that sizeBound() gives,
// since no write checks it.
constexpr std::size_t kMaxWidthDigits = 4;
// "-0b" and 32 or 64 binary digits.
constexpr std::size_t kWidestBody = 35;
constexpr std::size_t kWidestBody64 = 67;
// "-9223372036854775808"
constexpr std::size_t kWidestDecimal64 = 20;

// Bytes of the UTF-8 character that starts `text`; 1 for a byte that starts none.
std::size_t characterSize(std::string_view text) {
    // Where char is signed, bytes from 0x80 up are negative and would all pass for single bytes
    // without this cast.
    const auto lead = static_cast<unsigned char>(text.front());
    const std::size_t size = lead < 0xC0   ? 1
                             : lead < 0xE0 ? 2
                             : lead < 0xF0 ? 3
                             : lead < 0xF8 ? 4
                                           : 1;
    // A character cut off by the end of the text counts as one byte, so the bytes taken as fill
    // stay inside the text.
    if (size > text.size()) {
        return 1;
    }
    for (std::size_t i = 1; i < size; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return size;
}

bool isAlign(char c) { return c == '<' || c == '>'; }

std::string_view prefixOf(char type) {
    switch (type) {
        case 'x':
            return "0x";
        case 'X':
            return "0X";
        case 'o':
            return "0o";
        case 'b':
            return "0b";
        default:
            return {};
    }
}

bool isLetters(char type) { return type == 'a' || type == 'A'; }

// The digits of `magnitude` in the type's base, or its letters (spreadsheet columns from 0: a
// … z, aa … zz, aaa …), leftwards from `end`; returns where they start.
char* bodyBefore(char* end, std::uint64_t magnitude, char type) {
    switch (type) {
        case 'x':
            return digitsBefore<16>(end, magnitude);
        case 'X':
            return digitsBefore<16>(end, magnitude, "0123456789ABCDEF");
        case 'o':
            return digitsBefore<8>(end, magnitude);
        case 'b':
            return digitsBefore<2>(end, magnitude);
        // For 27 the loop starts at 28 and writes b, goes on with 27 / 26 = 1 and writes a, then
        // stops at 0: "ab". Starting one higher also makes 0 write a letter.
        case 'a':
        case 'A':
            // Letters count from 0 where digits would from 1: each step takes one off first.
            for (std::uint64_t rest = magnitude + 1; rest != 0; rest = (rest - 1) / 26) {
                *--end = static_cast<char>(type + (rest - 1) % 26);
            }
            return end;
        default:
            return digitsBefore<10>(end, magnitude);
    }
}

}  // namespace

std::optional<FieldFormat> FieldFormat::parse(std::string_view text) {
    FieldFormat format;
    bool fillGiven = false;
    bool alignGiven = false;
    if (!text.empty()) {
        const std::size_t fill = characterSize(text);
        // The fill is tried before a bare alignment, so an alignment character can itself be the
        // fill: "<>5" pads with "<" on the left, while "<5" has no fill.
        if (text.size() > fill && isAlign(text[fill])) {
            std::memcpy(format.fill_, text.data(), fill);
            format.fillSize_ = static_cast<std::uint8_t>(fill);
            format.align_ = static_cast<Align>(text[fill]);
            fillGiven = alignGiven = true;
            text.remove_prefix(fill + 1);
        } else if (isAlign(text.front())) {
            format.align_ = static_cast<Align>(text.front());
            alignGiven = true;
            text.remove_prefix(1);
        }
    }
    if (!text.empty() && (text.front() == '+' || text.front() == '-' || text.front() == ' ')) {
        format.sign_ = text.front();
        text.remove_prefix(1);
    }
    if (!text.empty() && text.front() == '#') {
        format.alternate_ = true;
        text.remove_prefix(1);
    }
    // Zero padding fills with "0" unless a fill was given, and goes after the sign unless an
    // alignment was given, as Python does.
    const bool zeroFlag = !text.empty() && text.front() == '0';
    if (zeroFlag) {
        if (!fillGiven) {
            format.fill_[0] = '0';
        }
        if (!alignGiven) {
            format.align_ = Align::AfterSign;
        }
        text.remove_prefix(1);
    }
    const std::size_t digits = std::min(text.find_first_not_of("0123456789"), text.size());
    // Four digits give at most 9999, which fits the 16 bits of the width, so the conversion below
    // cannot overflow.
    if (digits > kMaxWidthDigits) {
        return std::nullopt;
    }
    if (digits > 0) {
        std::from_chars(text.data(), text.data() + digits, format.width_);
        text.remove_prefix(digits);
    }
    if (text.size() == 1 &&
        std::string_view("dxXobaA").find(text.front()) != std::string_view::npos) {
        format.type_ = text.front();
        text.remove_prefix(1);
    }
    // Whatever no step above took makes the whole format invalid, including a type letter with
    // more text after it.
    if (!text.empty() || (isLetters(format.type_) && (format.alternate_ || zeroFlag))) {
        return std::nullopt;
    }
    return format;
}

char* FieldFormat::writeBefore(char* end, std::int64_t value) const {
    char* const digits = bodyBefore(end, magnitudeOf(value), type_);
    const std::string_view prefix = alternate_ ? prefixOf(type_) : std::string_view();
    const char sign = value < 0 ? '-' : sign_ == '-' ? '\0' : sign_;
    const std::size_t size =
        static_cast<std::size_t>(end - digits) + prefix.size() + (sign != '\0' ? 1 : 0);
    // Width counts characters, and the body is plain ASCII, so its bytes can be compared with it;
    // a fill of several bytes counts as one.
    const std::size_t padding = width_ > size ? width_ - size : 0;

    // With "#06x", 255 has the body "0xff" of 4, so 2 zeros go before the digits and the prefix
    // then lands in front of them: "0x00ff".
    char* start = align_ == Align::AfterSign ? fillBefore(digits, padding) : digits;
    start = std::copy_backward(prefix.begin(), prefix.end(), start);
    if (sign != '\0') {
        *--start = sign;
    }
    if (align_ == Align::Right) {
        return fillBefore(start, padding);
    }
    if (align_ == Align::Left && padding != 0) {
        // The fill goes after the text: move the text left over the room it takes.
        char* const moved = start - padding * fillSize_;
        // The old and new places can overlap, which memmove allows. The fill must come afterwards,
        // as it overwrites the place the text left.
        std::memmove(moved, start, size);
        fillBefore(end, padding);
        return moved;
    }
    return start;
}

// Left alignment without a width adds no fill, so the last digit or letter still ends the text.
char FieldFormat::lastPlace() const {
    if (align_ == Align::Left && width_ != 0) {
        return '\0';
    }
    return type_ == 'd' ? '0' : isLetters(type_) ? type_ : '\0';
}

char* FieldFormat::fillBefore(char* end, std::size_t count) const {
    if (fillSize_ == 1) {
        end -= count;
        std::memset(end, fill_[0], count);
        return end;
    }
    // A fill of several bytes is copied whole each time, which keeps its bytes in order although
    // the copies run leftwards.
    for (std::size_t i = 0; i < count; ++i) {
        end = std::copy_backward(fill_, fill_ + fillSize_, end);
    }
    return end;
}

// Adding the full width to the widest body overstates the need, but covers padding of up to four
// bytes a character.
std::size_t FieldFormat::sizeBound(bool wide) const {
    return (wide ? kWidestBody64 : kWidestBody) + std::size_t{width_} * fillSize_;
}

FieldSpec parseFieldSpec(std::string_view field) {
    // Only the first colon splits, so a later one can be the fill: "n::>5" has the format ":>5".
    const auto colon = field.find(':');
    // A plain name is a view into `field`, whose text must therefore outlive the result.
    FieldSpec parsed{field.substr(0, colon), std::nullopt, true, std::nullopt};
    if (colon != std::string_view::npos) {
        parsed.format = FieldFormat::parse(field.substr(colon + 1));
        parsed.valid = parsed.format.has_value();
        parsed.lastPlace = parsed.valid ? parsed.format->lastPlace() : '\0';
    }
    if (auto computed = FieldArithmetic::parse(parsed.name)) {
        parsed.name = computed->name;
        parsed.arithmetic = std::move(computed->arithmetic);
    }
    return parsed;
}

// An invalid field has no format either and would come out in plain decimal, so `valid` has to be
// checked before.
char* FieldSpec::writeBefore(char* end, std::int64_t value) const {
    return format ? format->writeBefore(end, value) : decimalBefore(end, value);
}

std::size_t FieldSpec::sizeBound() const {
    if (format) {
        // Arithmetic can take a 32-bit value up to 64 bits, which needs the wider body.
        return format->sizeBound(arithmetic.has_value());
    }
    return arithmetic ? kWidestDecimal64 : 0;
}

}  // namespace tally
