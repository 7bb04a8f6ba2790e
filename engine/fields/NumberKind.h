// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Digits.h"
#include "FieldKind.h"
#include "FormatHead.h"

namespace tally {

// A kind that shows a number as a body of symbols with FormatHead's sign, prefix and padding
// around it. `Body` is the kind itself: it writes the body, `bodyBefore(end, magnitude)`, and
// names its `prefix()`.
template <class Body>
class NumberKind : public InPlaceKind {
public:
    explicit NumberKind(const FormatHead& head) : InPlaceKind(head) {}

    std::string_view write(char* end, std::int64_t value) const override {
        const char* const start = head_.finishNumber(body().bodyBefore(end, magnitudeOf(value)),
                                                     end, value < 0, body().prefix());
        return {start, static_cast<std::size_t>(end - start)};
    }

protected:
    // Whether a text written for `before` ends with the last place of `value` where a change
    // there alone could be made in place: of one sign, and no fill after it.
    bool lastPlaceStays(std::int64_t before, std::int64_t value) const {
        return !head_.padsAfter() && (before < 0) == (value < 0);
    }

private:
    const Body& body() const { return static_cast<const Body&>(*this); }
};

}  // namespace tally
