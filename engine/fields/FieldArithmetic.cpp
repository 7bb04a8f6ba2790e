// SPDX-License-Identifier: GPL-3.0-or-later
#include "FieldArithmetic.h"

#include <algorithm>
#include <charconv>

#include "Utf8.h"

namespace tally {
namespace {

constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kOperations = "+-*/%";

// The decimal digits at the start of `text`, taken off it.
std::string_view takeDigits(std::string_view& text) {
    const std::size_t size = std::min(text.find_first_not_of(kDigits), text.size());
    const std::string_view digits = text.substr(0, size);
    text.remove_prefix(size);
    return digits;
}

std::optional<std::int64_t> numberOf(std::string_view digits) {
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        (digits.size() > 1 && digits.front() == '0') || number < 0) {
        return std::nullopt;
    }
    return number;
}

// A NUMBER: its digits as one whole number, and how many of them follow the point.
struct Number {
    std::int64_t digits;
    std::size_t places;
};

constexpr std::size_t kMostFractionDigits = 9;

// A NUMBER taken off the front of `text`: a whole number as numberOf() reads it, then maybe "."
// and 1 to 9 digits.
std::optional<Number> takeNumber(std::string_view& text) {
    const auto whole = numberOf(takeDigits(text));
    if (!whole || text.empty() || text.front() != '.') {
        return whole ? std::optional<Number>({*whole, 0}) : std::nullopt;
    }
    text.remove_prefix(1);
    const std::string_view fraction = takeDigits(text);
    if (fraction.empty() || fraction.size() > kMostFractionDigits) {
        return std::nullopt;
    }
    std::int64_t digits = *whole;
    for (const char digit : fraction) {
        digits = digits * 10 + (digit - '0');
    }
    return Number{digits, fraction.size()};
}

// Calls `take(operation, number)` for each step of `steps`, the text after the name; returns
// the rest from the first step outside the grammar on, empty where there is none.
template <class Take>
std::string_view forEachStep(std::string_view steps, Take take) {
    while (!steps.empty()) {
        const std::string_view step = steps;
        const char operation = steps.front();
        steps.remove_prefix(1);
        const auto number = takeNumber(steps);
        if (kOperations.find(operation) == std::string_view::npos || !number) {
            return step;
        }
        take(operation, *number);
    }
    return {};
}

bool isSum(char operation);

// What a first walk of a field's steps finds, before they are folded.
struct StepsShape {
    std::string_view outside;  // the rest from the first step outside the grammar on
    std::size_t places = 0;    // the most of any term, a term's being the sum of its factors'
    bool divides = false;
};

StepsShape shapeOf(std::string_view steps) {
    StepsShape shape;
    std::size_t termPlaces = 0;
    shape.outside = forEachStep(steps, [&](char operation, const Number& number) {
        termPlaces = (isSum(operation) ? 0 : termPlaces) + number.places;
        shape.places = std::max(shape.places, termPlaces);
        shape.divides = shape.divides || !(isSum(operation) || operation == '*');
    });
    return shape;
}

// Why steps of `shape` are outside the grammar, where they are: a number that is none, a
// decimal field that divides or has too many places; empty words where a step starts with no
// operation.
std::optional<std::string> refusalOf(const StepsShape& shape) {
    if (!shape.outside.empty()) {
        if (kOperations.find(shape.outside.front()) == std::string_view::npos) {
            return std::string();
        }
        const std::string_view number =
            shape.outside.substr(1, shape.outside.find_first_of(kOperations, 1) - 1);
        const std::string_view whole = number.substr(0, number.find('.'));
        if (!whole.empty() && whole.find_first_not_of(kDigits) == std::string_view::npos &&
            whole.front() != '0' && !numberOf(whole)) {
            return std::string("'")
                .append(quotation(number))
                .append("' is past 2147483647, the largest NUMBER");
        }
        if (whole.size() == number.size()) {  // no point: no fraction to explain
            return std::string();
        }
        return std::string("'")
            .append(quotation(number))
            .append("' is not a number: a fraction is a point and 1 to 9 digits, as in 0.25");
    }
    if (shape.places > 0 && shape.divides) {
        return "a decimal step takes no / or %";
    }
    if (shape.places > FieldArithmetic::kMostPlaces) {
        return "a decimal field shows at most 18 places";
    }
    return std::nullopt;
}

std::int64_t powerOfTen(std::size_t exponent) {
    std::int64_t power = 1;
    for (std::size_t i = 0; i < exponent; ++i) {
        power *= 10;
    }
    return power;
}

__extension__ using Wide = __int128;

Wide floorDivide(Wide left, Wide right) {
    const Wide quotient = left / right;
    return quotient - ((left % right != 0 && (left < 0) != (right < 0)) ? 1 : 0);
}

Wide ceilDivide(Wide left, Wide right) { return -floorDivide(-left, right); }

// Whole numbers from `low` to `high`; empty where low > high.
struct Interval {
    Wide low;
    Wide high;

    Interval meet(const Interval& other) const {
        return {std::max(low, other.low), std::min(high, other.high)};
    }
};

constexpr Interval kSixtyFourBits{INT64_MIN, INT64_MAX};

// The values v for which v * factor lies in `products`.
Interval factorsInto(Wide factor, const Interval& products) {
    if (factor == 0) {
        return products.low <= 0 && 0 <= products.high ? Interval{INT32_MIN, INT32_MAX}
                                                       : Interval{1, 0};
    }
    if (factor > 0) {
        return {ceilDivide(products.low, factor), floorDivide(products.high, factor)};
    }
    return {ceilDivide(products.high, factor), floorDivide(products.low, factor)};
}

bool isSum(char operation) { return operation == '+' || operation == '-'; }

// `interval`, with its ends kept within 64 bits: a value past them shows nothing.
ValueRange clamped(const Interval& interval) {
    if (interval.low > interval.high) {
        return {};
    }
    return {static_cast<std::int64_t>(
                std::clamp(interval.low, kSixtyFourBits.low, kSixtyFourBits.high)),
            static_cast<std::int64_t>(
                std::clamp(interval.high, kSixtyFourBits.low, kSixtyFourBits.high))};
}

}  // namespace

std::size_t counterNameSize(std::string_view text) {
    const std::size_t prefix =
        !text.empty() && std::string_view("sSmM?~").find(text.front()) != std::string_view::npos;
    std::string_view digits = text.substr(prefix);
    return takeDigits(digits).empty() ? 0 : text.size() - digits.size();
}

bool FieldArithmetic::dividesByZero(std::string_view text) {
    // Numbers have no leading zeros, so "/0" is a division by 0 and nothing else.
    return text.find("/0") != std::string_view::npos || text.find("%0") != std::string_view::npos;
}

// Folds the steps into a FieldArithmetic as they are parsed, so that a field of millions of steps
// never holds them all: the leading multiplications into the multiplier, the first term's other
// steps kept, and the constant terms summed. A sum of several terms is exact where each partial
// sum is: adding first the least partial sum, then up to the greatest, then to the whole checks
// that, each addition's own overflow check being one bound. A run is cut where those additions
// would leave 64 bits. A field of 2,000,000 «+1» folds into one step where it kept 32 MB of them
// three times.
class FieldArithmetic::Folding {
public:
    Folding(FieldArithmetic& folded, bool negate) : folded_(folded), product_(negate ? -1 : 1) {
        widest_ = product_;
    }

    void take(char operation, std::int64_t number) {
        if (multiplying_ && operation == '*') {
            // The leading multiplications, folded into one checked by a range of the value
            // (bench/figures.md). Past 2^64 a product is kept at 2^64: then only 0 fits.
            constexpr Wide kPastAll = Wide{1} << 64;
            product_ = std::clamp(product_ * number, -kPastAll, kPastAll);
            widest_ = product_ != 0 ? product_ : widest_;
            return;
        }
        multiplying_ = false;
        if (isSum(operation)) {
            endTerm();
            term_ = {operation, number};
            inTerm_ = true;
        } else if (!inTerm_) {
            folded_.steps_.push_back({operation, number});
        } else if (!combine(term_.number, operation, number)) {
            neverShown_ = true;
        }
    }

    void finish() {
        endTerm();
        endSum();
        Interval values = factorsInto(widest_, kSixtyFourBits).meet({INT32_MIN, INT32_MAX});
        if (neverShown_ || values.low > values.high) {
            values = {1, 0};
        }
        std::vector<Step>& steps = folded_.steps_;
        if (!steps.empty() && steps.back().operation == '+') {
            folded_.addend_ = steps.back().number;
            steps.pop_back();
        }
        Program& program = folded_.program_;
        program.multiplier = static_cast<std::uint64_t>(product_);
        program.smallestValue = static_cast<std::int32_t>(values.low);
        program.largestValue = static_cast<std::int32_t>(values.high);
        program.stepCount = static_cast<std::uint32_t>(steps.size());
    }

private:
    void endTerm() {
        if (!inTerm_) {
            return;
        }
        inTerm_ = false;
        const Wide added = term_.operation == '+' ? Wide{term_.number} : -Wide{term_.number};
        const Wide sum = sum_ + added;
        if (terms_ > 0 &&
            std::max({greatest_, sum, Wide{0}}) - std::min({least_, sum, Wide{0}}) > INT64_MAX) {
            endSum();
        }
        sum_ += added;
        least_ = terms_ == 0 ? sum_ : std::min(least_, sum_);
        greatest_ = terms_ == 0 ? sum_ : std::max(greatest_, sum_);
        ++terms_;
    }

    void endSum() {
        std::vector<Step>& steps = folded_.steps_;
        if (terms_ > 0) {
            // Where every partial sum lies between 0 and the whole, the whole's own check is
            // enough, as for a single term; otherwise the least and greatest first. The run's
            // span fits 64 bits.
            Wide added = 0;
            const auto addUpTo = [&](Wide partial) {
                steps.push_back({'+', static_cast<std::int64_t>(partial - added)});
                added = partial;
            };
            if (least_ < std::min<Wide>(sum_, 0)) {
                addUpTo(least_);
            }
            if (greatest_ > std::max<Wide>(sum_, 0)) {
                addUpTo(greatest_);
            }
            addUpTo(sum_);
        }
        sum_ = 0;
        terms_ = 0;
    }

    FieldArithmetic& folded_;
    bool multiplying_ = true;
    Wide product_;
    Wide widest_;  // the partial product of most size: the last before a 0
    bool inTerm_ = false;
    Step term_{};
    bool neverShown_ = false;
    // The run of constant terms: its sum, and the least and greatest partial sums.
    Wide sum_ = 0;
    Wide least_ = 0;
    Wide greatest_ = 0;
    std::size_t terms_ = 0;
};

std::optional<FieldArithmetic::Parsed> FieldArithmetic::parse(std::string_view text) {
    Parsed parsed;
    const bool negate = !text.empty() && text.front() == '-';
    text.remove_prefix(negate ? 1 : 0);
    const std::size_t nameSize = counterNameSize(text);
    if (nameSize == 0) {
        return std::nullopt;
    }
    parsed.name = text.substr(0, nameSize);
    std::string_view rest = text.substr(nameSize);
    if (!negate && rest.empty()) {
        return std::nullopt;
    }
    // A decimal field is worked out in whole numbers of its places, each term scaled to them.
    const StepsShape shape = shapeOf(rest);
    if (refusalOf(shape)) {
        return std::nullopt;
    }
    const std::size_t places = shape.places;
    Folding folding(parsed.arithmetic, negate);
    std::size_t termPlaces = 0;
    const auto scaleTerm = [&] {
        if (places > termPlaces) {
            folding.take('*', powerOfTen(places - termPlaces));
        }
    };
    forEachStep(rest, [&](char operation, const Number& number) {
        if (isSum(operation)) {
            scaleTerm();
            termPlaces = 0;
        }
        termPlaces += number.places;
        folding.take(operation, number.digits);
    });
    scaleTerm();
    folding.finish();
    parsed.arithmetic.places_ = static_cast<std::uint8_t>(places);
    return parsed;
}

std::string FieldArithmetic::numberFault(std::string_view text) {
    text.remove_prefix(!text.empty() && text.front() == '-' ? 1 : 0);
    const std::size_t nameSize = counterNameSize(text);
    if (nameSize == 0) {
        return {};
    }
    return refusalOf(shapeOf(text.substr(nameSize))).value_or(std::string());
}

ValueRange FieldArithmetic::rangeOf(const ValueRange& values) const {
    const Interval shown =
        Interval{values.low, values.high}.meet({program_.smallestValue, program_.largestValue});
    if (shown.low > shown.high) {
        return {};
    }
    // In that range the product is exact, and the ends bound it.
    const auto times = [&](Wide value) {
        return Wide{
            static_cast<std::int64_t>(static_cast<std::uint64_t>(value) * program_.multiplier)};
    };
    Interval first{std::min(times(shown.low), times(shown.high)),
                   std::max(times(shown.low), times(shown.high))};
    for (const Step& step : steps_) {
        const Wide number = step.number;
        if (step.operation == '+' || step.operation == '-') {
            const Wide signedNumber = step.operation == '+' ? number : -number;
            first = {first.low + signedNumber, first.high + signedNumber};
        } else if (step.operation == '*') {
            first = {first.low * number, first.high * number};
        } else if (number == 0) {
            return {};
        } else if (step.operation == '/') {
            first = {floorDivide(first.low, number), floorDivide(first.high, number)};
        } else if (floorDivide(first.low, number) == floorDivide(first.high, number)) {
            const Wide base = floorDivide(first.low, number) * number;
            first = {first.low - base, first.high - base};
        } else {
            first = {0, number - 1};
        }
        first = first.meet(kSixtyFourBits);
        if (first.low > first.high) {
            return {};
        }
    }
    const Interval summed{first.low + addend_, first.high + addend_};
    return clamped(summed.meet(kSixtyFourBits));
}

}  // namespace tally
