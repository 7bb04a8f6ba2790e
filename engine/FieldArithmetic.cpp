// SPDX-License-Identifier: GPL-3.0-or-later
#include "FieldArithmetic.h"

#include <algorithm>
#include <charconv>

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

// Takes `right` into `left` by `operation`, as Python's integers do; false past 64 bits or for
// a division by 0. `right` is never negative, so rounding down differs from C++'s only for a
// negative left side with a remainder, and a remainder takes the sign of `right` by adding it.
inline bool combine(std::int64_t& left, char operation, std::int64_t right) {
    switch (operation) {
        case '+':
            return !__builtin_add_overflow(left, right, &left);
        case '-':
            return !__builtin_sub_overflow(left, right, &left);
        case '*':
            return !__builtin_mul_overflow(left, right, &left);
        default:
            break;
    }
    if (right == 0) {
        return false;
    }
    const std::int64_t remainder = left % right;
    if (operation == '/') {
        left = left / right - (remainder < 0 ? 1 : 0);
    } else {
        left = remainder < 0 ? remainder + right : remainder;
    }
    return true;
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
    parsed.name = text.substr(0, text.size() - rest.size());
    while (!rest.empty()) {
        const char operation = rest.front();
        rest.remove_prefix(1);
        const auto number = numberOf(takeDigits(rest));
        if (kOperations.find(operation) == std::string_view::npos || !number) {
            return std::nullopt;
        }
        arithmetic.steps_.push_back({operation, *number});
    }
    if (!arithmetic.negate_ && arithmetic.steps_.empty()) {
        return std::nullopt;
    }
    return parsed;
}

std::optional<std::int64_t> FieldArithmetic::apply(std::int64_t value) const {
    // A sum of terms: the first is NAME's value, the others start at a NUMBER after + or -.
    std::int64_t total = 0;
    char sign = '+';
    std::int64_t term = negate_ ? -value : value;
    for (const Step& step : steps_) {
        const bool startsTerm = step.operation == '+' || step.operation == '-';
        const bool fits = startsTerm ? combine(total, sign, term)
                                     : combine(term, step.operation, step.number);
        if (!fits) {
            return std::nullopt;
        }
        if (startsTerm) {
            sign = step.operation;
            term = step.number;
        }
    }
    if (!combine(total, sign, term)) {
        return std::nullopt;
    }
    return total;
}

}  // namespace tally
