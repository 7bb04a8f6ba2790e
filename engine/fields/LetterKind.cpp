// SPDX-License-Identifier: GPL-3.0-or-later
// Letters, counted as spreadsheet columns from 0 (a … z, aa … zz, aaa …): FormatHead without "#"
// or the "0" flag, then type a or A. A negative number is "-" and the letters of its size.
#include "NumberKind.h"

namespace tally {
namespace {

class LetterKind : public NumberKind<LetterKind> {
public:
    LetterKind(const FormatHead& head, char first) : NumberKind(head), first_(first) {}

    // The last letter moves while it stays within a to z (bench/EngineBench.cpp,
    // InPlaceSaving/Letter). Of one sign, the magnitudes differ by less than 2^63: wrapping gives
    // the amount.
    bool update(char* end, std::int64_t before, std::int64_t value) const override {
        return lastPlaceStays(before, value) &&
               moveLastSymbol(end, first_, 26,
                              static_cast<std::int64_t>(magnitudeOf(value) - magnitudeOf(before)));
    }

    KindWords describe(std::optional<std::int64_t> /*stride*/) const override {
        return {first_ == 'a' ? "in letters" : "in capital letters", {}};
    }

    static std::string_view prefix() { return {}; }

    char* bodyBefore(char* end, std::uint64_t magnitude) const {
        // Letters count from 0 where digits would from 1: each step takes one off first.
        for (std::uint64_t rest = magnitude + 1; rest != 0; rest = (rest - 1) / 26) {
            *--end = static_cast<char>(first_ + (rest - 1) % 26);
        }
        return end;
    }

private:
    char first_;
};

KindParse parseLetterKind(const FormatRequest& request, KindArena& arena) {
    std::string_view format = request.format;
    const auto head = FormatHead::parse(format, request.fitted);
    if (!head || head->alternate || head->zero || format.size() != 1 ||
        (format.front() != 'a' && format.front() != 'A')) {
        return {};
    }
    return {arena.make<LetterKind>(*head, format.front()), {}};
}

}  // namespace

extern const KindRow kLetterKind{parseLetterKind, "^0:A^",
                                 "letters, A ... Z, AA ... from 0; ^0:a^ in lower case"};

}  // namespace tally
