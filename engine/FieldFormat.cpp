// SPDX-License-Identifier: GPL-3.0-or-later
#include "FieldFormat.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>
#include <utility>

namespace tally {
namespace {

constexpr std::size_t kMaxWidthDigits = 4;
// "-0b" and 32 or 64 binary digits.
constexpr std::size_t kWidestBody = 35;
constexpr std::size_t kWidestBody64 = 67;
// "-9223372036854775808"
constexpr std::size_t kWidestDecimal64 = 20;

// Bytes of the UTF-8 character that starts `text`; 1 for a byte that starts none.
std::size_t characterSize(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text.front());
    const std::size_t size = lead < 0xC0   ? 1
                             : lead < 0xE0 ? 2
                             : lead < 0xF0 ? 3
                             : lead < 0xF8 ? 4
                                           : 1;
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

int baseOf(char type) {
    switch (type) {
        case 'x':
        case 'X':
            return 16;
        case 'o':
            return 8;
        case 'b':
            return 2;
        default:
            return 10;
    }
}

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

// Spreadsheet columns from 0: a … z, aa … zz, aaa …; returns the end.
char* writeLetters(char* out, std::uint64_t value, char first) {
    char letters[16];
    char* start = std::end(letters);
    for (std::uint64_t rest = value + 1; rest != 0;) {  // 0 … 2^63 - 1 + 1 fits
        --rest;
        *--start = static_cast<char>(first + rest % 26);
        rest /= 26;
    }
    return std::copy(start, std::end(letters), out);
}

}  // namespace

std::optional<FieldFormat> FieldFormat::parse(std::string_view text) {
    FieldFormat format;
    bool fillGiven = false;
    bool alignGiven = false;
    if (!text.empty()) {
        const std::size_t fill = characterSize(text);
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
    if (!text.empty() || (isLetters(format.type_) && (format.alternate_ || zeroFlag))) {
        return std::nullopt;
    }
    return format;
}

char* FieldFormat::write(char* out, std::int64_t value) const {
    char body[kWidestBody64];
    char* end = body;
    if (value < 0) {
        *end++ = '-';
    } else if (sign_ != '-') {
        *end++ = sign_;
    }
    if (alternate_) {
        const std::string_view prefix = prefixOf(type_);
        end = std::copy(prefix.begin(), prefix.end(), end);
    }
    char* const digits = end;
    const std::uint64_t magnitude =
        value < 0 ? 0u - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    if (isLetters(type_)) {
        end = writeLetters(digits, magnitude, type_ == 'A' ? 'A' : 'a');
    } else {
        end = std::to_chars(digits, body + sizeof body, magnitude, baseOf(type_)).ptr;
    }
    if (type_ == 'X') {
        std::transform(digits, end, digits,
                       [](char c) { return c >= 'a' ? char(c - 'a' + 'A') : c; });
    }

    const auto bodySize = static_cast<std::size_t>(end - body);
    const std::size_t padding = width_ > bodySize ? width_ - bodySize : 0;
    const auto pad = [&](char* at) {
        for (std::size_t i = 0; i < padding; ++i) {
            at = std::copy_n(fill_, fillSize_, at);
        }
        return at;
    };
    switch (align_) {
        case Align::Left:
            return pad(std::copy(body, end, out));
        case Align::Right:
            return std::copy(body, end, pad(out));
        case Align::AfterSign:
            break;
    }
    return std::copy(digits, end, pad(std::copy(body, digits, out)));
}

std::size_t FieldFormat::sizeBound(bool wide) const {
    return (wide ? kWidestBody64 : kWidestBody) + std::size_t{width_} * fillSize_;
}

FieldSpec parseFieldSpec(std::string_view field) {
    const auto colon = field.find(':');
    FieldSpec spec{field.substr(0, colon), std::nullopt, true, std::nullopt};
    if (colon != std::string_view::npos) {
        spec.format = FieldFormat::parse(field.substr(colon + 1));
        spec.valid = spec.format.has_value();
    }
    if (auto computed = FieldArithmetic::parse(spec.name)) {
        spec.name = computed->name;
        spec.arithmetic = std::move(computed->arithmetic);
    }
    return spec;
}

std::size_t FieldSpec::sizeBound() const {
    if (format) {
        return format->sizeBound(arithmetic.has_value());
    }
    return arithmetic ? kWidestDecimal64 : 0;
}

}  // namespace tally
