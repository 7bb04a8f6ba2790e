// SPDX-License-Identifier: GPL-3.0-or-later
// Decimal numbers with a point, for a computed field whose NUMBERs have fractions, ^0*0.25+1^:
// its arithmetic gives the number in whole hundredths, or whatever its places are, and the
// field shows that many digits after the point and at least one before it. Its format is
// FormatHead alone, without "#".
#include "NumberKind.h"

namespace tally {
namespace {

class PointKind : public NumberKind<PointKind> {
public:
    PointKind(const FormatHead& head, std::size_t places)
        : NumberKind(head), places_(static_cast<std::uint8_t>(places)) {}

    // The last two digits change in place where nothing above them does, either side of the
    // point where there is one place; the last four where there are four places or more. The
    // text has a digit before the point, so it always holds the last two. What it saves:
    // bench/EngineBench.cpp, InPlaceSaving/PointOnePlace and PointTwoPlaces.
    bool update(char* end, std::int64_t before, std::int64_t value) const override {
        if (!lastPlaceStays(before, value)) {
            return false;
        }
        const std::uint64_t was = magnitudeOf(before);
        const std::uint64_t now = magnitudeOf(value);
        if (now / 100 == was / 100) {
            end[-1] = static_cast<char>('0' + now % 10);
            end[places_ == 1 ? -3 : -2] = static_cast<char>('0' + now / 10 % 10);
            return true;
        }
        return places_ >= 4 && replaceLastDigits(end, was, now);
    }

    // Plain decimal with a point says it all where the value stays.
    KindWords describe(std::optional<std::int64_t> stride) const override {
        if (!stride || *stride == 0) {
            return {};
        }
        const PointKind plain({}, places_);
        return {std::string("in steps of ").append(plain.text(*stride)), {}};
    }

    static std::string_view prefix() { return {}; }

    char* bodyBefore(char* end, std::uint64_t magnitude) const {
        for (std::size_t place = 0; place < places_; ++place) {
            *--end = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        }
        *--end = '.';
        return digitsBefore<10>(end, magnitude);
    }

private:
    std::uint8_t places_;
};

// Every field whose arithmetic has decimal places is this kind's, or refused with why.
KindParse parsePointKind(const FormatRequest& request, KindArena& arena) {
    if (request.places == 0) {
        return {};
    }
    std::string_view format = request.format;
    const auto head = FormatHead::parse(format, request.fitted);
    if (!head || head->alternate || !format.empty()) {
        return {nullptr,
                "a decimal field's format is a fill, an alignment, a sign, 0 and a width alone"};
    }
    return {arena.make<PointKind>(*head, request.places), {}};
}

}  // namespace

extern const KindRow kPointKind{parsePointKind, "^0*0.25+1^", {}};

}  // namespace tally
