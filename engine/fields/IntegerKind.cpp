// SPDX-License-Identifier: GPL-3.0-or-later
// Whole numbers in a base: the integer part of Python's format mini-language, FormatHead then
// an optional type d, x, X, o or b; "#" adds the prefix 0x, 0X, 0o or 0b.
#include "Digits.h"
#include "FieldKind.h"
#include "FormatHead.h"

namespace tally {
namespace {

class IntegerKind : public FieldKind {
public:
    IntegerKind(const FormatHead& head, char type) : head_(head), type_(type) {}

    std::size_t sizeBound(const ValueRange& values) const override {
        const auto digits = [&](std::uint64_t magnitude) {
            std::size_t count = 1;
            for (; magnitude >= base(); magnitude /= base()) {
                ++count;
            }
            return count;
        };
        return head_.numberBound(values, digits, prefix().size());
    }

    char* writeBefore(char* end, std::int64_t value) const override {
        return head_.finishNumber(bodyBefore(end, magnitudeOf(value)), end, value < 0, prefix());
    }

    // Most passes change the last decimal digits alone. Not where a fill may follow them.
    bool update(char* end, std::int64_t before, std::int64_t value) const override {
        return type_ == 'd' && !(head_.align == FormatHead::Align::Left && head_.width != 0) &&
               (before < 0) == (value < 0) &&
               replaceLastDigits(end, magnitudeOf(before), magnitudeOf(value));
    }

private:
    unsigned base() const {
        return type_ == 'x' || type_ == 'X' ? 16 : type_ == 'o' ? 8 : type_ == 'b' ? 2 : 10;
    }

    std::string_view prefix() const {
        if (!head_.alternate) {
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

    FormatHead head_;
    char type_;
};

}  // namespace

std::shared_ptr<const FieldKind> parseIntegerKind(std::string_view format) {
    const auto head = FormatHead::parse(format);
    if (!head || format.size() > 1 ||
        (format.size() == 1 && std::string_view("dxXob").find(format.front()) == std::string_view::npos)) {
        return nullptr;
    }
    return std::make_shared<IntegerKind>(*head, format.empty() ? 'd' : format.front());
}

}  // namespace tally
