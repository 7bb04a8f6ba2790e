// SPDX-License-Identifier: GPL-3.0-or-later
// Whole numbers in a base: the integer part of Python's format mini-language, FormatHead then
// an optional type d, x, X, o or b; "#" adds the prefix 0x, 0X, 0o or 0b.
#include "NumberKind.h"

namespace tally {
namespace {

class IntegerKind : public NumberKind<IntegerKind> {
public:
    IntegerKind(const FormatHead& head, char type)
        : NumberKind(head), type_(type), alternate_(head.alternate), fixedBelow_(fixedBelow()) {}

    // Most passes change the last decimal digits alone (bench/EngineBench.cpp,
    // InPlaceSaving/IntegerLastPair, IntegerLastFour and Sql).
    bool update(char* end, std::int64_t before, std::int64_t value) const override {
        return type_ == 'd' && lastPlaceStays(before, value) &&
               replaceLastDigits(end, magnitudeOf(before), magnitudeOf(value));
    }

    // A decimal value zero padded to a width it fits, as ^0:07^ shows it, is that many digits
    // (bench/figures.md, kinds.fixedDigits).
    std::string_view write(char* end, std::int64_t value) const override {
        const std::size_t digits = head_.width;
        if (static_cast<std::uint64_t>(value) < fixedBelow_ && digits <= 8) {
            return {fewDigitsBefore(end, static_cast<std::uint32_t>(value), digits), digits};
        }
        return writeApart(end, value);
    }

    KindWords describe(std::optional<std::int64_t> /*stride*/) const override {
        switch (type_) {
            case 'x':
            case 'X':
                return {"in hexadecimal", {}};
            case 'o':
                return {"in octal", {}};
            case 'b':
                return {"in binary", {}};
            default:
                return {};
        }
    }

    std::string_view prefix() const {
        if (!alternate_) {
            return {};
        }
        switch (type_) {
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

    char* bodyBefore(char* end, std::uint64_t magnitude) const {
        switch (type_) {
            case 'x':
                return digitsBefore<16>(end, magnitude);
            case 'X':
                return digitsBefore<16>(end, magnitude, "0123456789ABCDEF");
            case 'o':
                return digitsBefore<8>(end, magnitude);
            case 'b':
                return digitsBefore<2>(end, magnitude);
            default:
                return digitsBefore<10>(end, magnitude);
        }
    }

private:
    // Apart, so that eight digits or fewer need none of the registers these save.
    [[gnu::noinline]] std::string_view writeApart(char* end, std::int64_t value) const {
        if (static_cast<std::uint64_t>(value) < fixedBelow_) {
            return {fixedDigitsBefore(end, static_cast<std::uint64_t>(value), head_.width),
                    head_.width};
        }
        return NumberKind::write(end, value);
    }

    // The values that write() shows as digits alone, the width's number of them: those below
    // this, and none where the head does more than pad with zeros.
    std::uint64_t fixedBelow() const {
        const std::size_t digits = head_.width;
        return type_ == 'd' && head_.padsWithZerosAlone() && digits != 0 &&
                       digits < kPowersOfTen.size()
                   ? kPowersOfTen[digits]
                   : 0;
    }

    char type_;
    bool alternate_;
    std::uint64_t fixedBelow_;
};

// Plain decimal is the empty format, told with the arithmetic; any other head without a type
// is the integers' too.
KindParse parseIntegerKind(const FormatRequest& request, KindArena& arena) {
    std::string_view format = request.format;
    const auto head = FormatHead::parse(format, request.fitted);
    const char type = format.empty() ? 'd' : format.front();
    const bool typed =
        format.size() <= 1 && std::string_view("dxXob").find(type) != std::string_view::npos;
    const bool owned = !request.format.empty() && head && typed;
    return {owned ? arena.make<IntegerKind>(*head, type) : nullptr, {}};
}

KindParse parseDecimalKind(const FormatRequest& request, KindArena& arena) {
    return {request.format.empty() ? arena.make<IntegerKind>(FormatHead{}, 'd') : nullptr, {}};
}

}  // namespace

extern const KindRow kIntegerKind{
    parseIntegerKind, "^0:03^",
    "zero padded; also ^0:>5^, ^0:*<5^, ^0:+^, ^0:#x^, ^0:X^, ^0:o^, ^0:b^"};
extern const KindRow kDecimalKind{parseDecimalKind, "^0*5^", {}};

}  // namespace tally
