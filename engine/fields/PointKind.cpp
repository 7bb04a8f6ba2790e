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
    PointKind(const FormatHead& head, std::size_t places, std::int64_t step)
        : NumberKind(head), places_(static_cast<std::uint8_t>(places)), step_(step) {}

    // The last digits change in place where they all follow the point: ^0*0.25+1^ takes
    // 300 M instructions for 1,000,000 passes where writing every text anew took 384 M, and
    // ^0:07^ takes 223 M (callgrind).
    bool update(char* end, std::int64_t before, std::int64_t value) const override {
        if (places_ < 2 || !lastPlaceStays(before, value)) {
            return false;
        }
        return places_ < 4 ? replaceLastPair(end, magnitudeOf(before), magnitudeOf(value))
                           : replaceLastDigits(end, magnitudeOf(before), magnitudeOf(value));
    }

    // Plain decimal with a point says it all where the value stays.
    std::string describe() const override { return {}; }

    std::string describeMoving(std::int64_t stride) const override {
        if (stride == 0) {
            return describe();
        }
        const PointKind plain({}, places_, 0);
        return std::string("in steps of ").append(plain.text(step_));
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
    std::int64_t step_;
};

}  // namespace

FieldKind* parsePointKind(std::string_view format, std::size_t places, std::int64_t step,
                          KindArena& arena) {
    const auto head = FormatHead::parse(format);
    if (!head || head->alternate || !format.empty()) {
        return nullptr;
    }
    return arena.make<PointKind>(*head, places, step);
}

}  // namespace tally
