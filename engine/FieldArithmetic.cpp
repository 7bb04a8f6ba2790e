// SPDX-License-Identifier: GPL-3.0-or-later
#include "FieldArithmetic.h"

#include <algorithm>
#include <charconv>

namespace tally {
namespace {

// Parses a computed field into a name, the factors applied to its value, and one constant that
// stands for the remaining terms. parse() reads the operations from left to right, and addTerms()
// then folds them, so that apply() needs just the factors, a range check and one addition. For
// "-S0*2+3" the name is "S0", the factor is *2 and the constant is 3, with the value negated
// first.
constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kOperations = "+-*/%";

// The decimal digits at the start of `text`, taken off it.
std::string_view takeDigits(std::string_view& text) {
    // Where the text is digits to its end, the search gives npos, which min() turns into the full
    // size.
    const std::size_t size = std::min(text.find_first_not_of(kDigits), text.size());
    const std::string_view digits = text.substr(0, size);
    text.remove_prefix(size);
    return digits;
}

// Reading into 32 bits makes 2147483648 fail as out of range. "0" passes but "05" does not.
std::optional<std::int64_t> numberOf(std::string_view digits) {
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        (digits.size() > 1 && digits.front() == '0') || number < 0) {
        return std::nullopt;
    }
    return number;
}

}  // namespace

std::optional<FieldArithmetic::Parsed> FieldArithmetic::parse(std::string_view text) {
    Parsed parsed;
    FieldArithmetic& arithmetic = parsed.arithmetic;
    if (!text.empty() && text.front() == '-') {
        arithmetic.negate_ = true;
        text.remove_prefix(1);
    }
    const std::size_t prefix = !text.empty() && std::string_view("sSmM").find(text.front()) !=
                                                    std::string_view::npos;
    std::string_view rest = text.substr(prefix);
    if (takeDigits(rest).empty()) {
        return std::nullopt;
    }
    // The name keeps its S or M but not the minus, and views the caller's text, which must outlive
    // it.
    parsed.name = text.substr(0, text.size() - rest.size());
    std::vector<Step> steps;
    while (!rest.empty()) {
        const char operation = rest.front();
        rest.remove_prefix(1);
        const auto number = numberOf(takeDigits(rest));
        if (kOperations.find(operation) == std::string_view::npos || !number) {
            return std::nullopt;
        }
        steps.push_back({operation, *number});
    }
    // "0" alone is a plain name, left to the caller; "-0" is computed even without steps.
    if (!arithmetic.negate_ && steps.empty()) {
        return std::nullopt;
    }
    arithmetic.addTerms(steps);
    return parsed;
}

// Narrows the range of first terms for which no partial sum leaves 64 bits. For "0*5+100-2*3" the
// constant is 94, yet the upper limit is the maximum less 100, because the sum after +100 must fit
// too. 128 bits hold these sums and limits without overflow.
void FieldArithmetic::addTerms(const std::vector<Step>& steps) {
    __extension__ using Wide = __int128;
    constexpr Wide kMin = INT64_MIN;
    constexpr Wide kMax = INT64_MAX;
    auto step = steps.begin();
    for (; step != steps.end() && step->operation != '+' && step->operation != '-'; ++step) {
        factors_.push_back(*step);
    }
    Wide sum = 0;
    Wide lowest = kMin;
    Wide highest = kMax;
    while (step != steps.end()) {
        const char sign = step->operation;
        std::int64_t term = step->number;
        for (++step; step != steps.end() && step->operation != '+' && step->operation != '-';
             ++step) {
            if (!combine(term, step->operation, step->number)) {
                // Later terms can only raise the lower limit and reduce the upper one, so the
                // range stays empty.
                lowest = kMax;  // never fits
                highest = kMin;
            }
        }
        sum += sign == '+' ? Wide{term} : -Wide{term};
        lowest = std::max(lowest, kMin - sum);
        highest = std::min(highest, kMax - sum);
    }
    constant_ = static_cast<std::uint64_t>(sum);
    // An empty range may have limits outside 64 bits; resetting them keeps the casts below exact
    // and the range empty.
    if (lowest > highest) {
        lowest = kMax;
        highest = kMin;
    }
    lowest_ = static_cast<std::int64_t>(lowest);
    highest_ = static_cast<std::int64_t>(highest);
}

}  // namespace tally
