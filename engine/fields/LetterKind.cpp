// SPDX-License-Identifier: GPL-3.0-or-later
// Letters, counted as spreadsheet columns from 0 (a … z, aa … zz, aaa …): FormatHead without "#"
// or the "0" flag, then type a or A. A negative number is "-" and the letters of its size.
#include "Digits.h"
#include "FieldKind.h"
#include "FormatHead.h"

namespace tally {
namespace {

class LetterKind : public FieldKind {
public:
    LetterKind(const FormatHead& head, char first) : head_(head), first_(first) {}

    std::size_t sizeBound(const ValueRange& values) const override {
        const auto letters = [](std::uint64_t magnitude) {
            std::size_t count = 0;
            for (std::uint64_t rest = magnitude + 1; rest != 0; rest = (rest - 1) / 26) {
                ++count;
            }
            return count;
        };
        return head_.numberBound(values, letters, 0);
    }

    char* writeBefore(char* end, std::int64_t value) const override {
        char* body = end;
        // Letters count from 0 where digits would from 1: each step takes one off first.
        for (std::uint64_t rest = magnitudeOf(value) + 1; rest != 0; rest = (rest - 1) / 26) {
            *--body = static_cast<char>(first_ + (rest - 1) % 26);
        }
        return head_.finishNumber(body, end, value < 0, {});
    }

    // The last letter moves while it stays within a to z. Not where a fill may follow it. Of one
    // sign, the magnitudes differ by less than 2^63: wrapping gives the amount.
    bool update(char* end, std::int64_t before, std::int64_t value) const override {
        return !(head_.align == FormatHead::Align::Left && head_.width != 0) &&
               (before < 0) == (value < 0) &&
               moveLastSymbol(end, first_, 26,
                              static_cast<std::int64_t>(magnitudeOf(value) - magnitudeOf(before)));
    }

private:
    FormatHead head_;
    char first_;
};

}  // namespace

std::shared_ptr<const FieldKind> parseLetterKind(std::string_view format) {
    const auto head = FormatHead::parse(format);
    if (!head || head->alternate || head->zero || format.size() != 1 ||
        (format.front() != 'a' && format.front() != 'A')) {
        return nullptr;
    }
    return std::make_shared<LetterKind>(*head, format.front());
}

}  // namespace tally
