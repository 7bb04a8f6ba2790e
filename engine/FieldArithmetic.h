// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tally {

// The arithmetic of a computed field, «^-0+10^» or «^0*5+100:05^»: the text before the format is
//     [-] NAME { OP NUMBER }
// with NAME an optional S or M (either case) and decimal digits, OP one of + - * / %, and NUMBER
// decimal digits with no sign and no leading zero, at most 2147483647. * / % bind before + -,
// each level left to right; / rounds down and % takes the divisor's sign. Exact in 64 bits.
class FieldArithmetic {
public:
    struct Parsed;

    // The name and arithmetic of `text`; nothing where it is no computed field: a plain name
    // (no leading minus, no operation), or text outside the grammar.
    static std::optional<Parsed> parse(std::string_view text);

    // What the field shows for NAME's value `value`; nothing where a step leaves 64 bits or
    // divides by 0.
    std::optional<std::int64_t> apply(std::int32_t value) const {
        std::int64_t first = negate_ ? -std::int64_t{value} : value;
        for (const Step& step : factors_) {
            if (!combine(first, step.operation, step.number)) {
                return std::nullopt;
            }
        }
        if (first < lowest_ || first > highest_) {
            return std::nullopt;
        }
        // In range, the sum fits, so adding modulo 2^64 gives it exactly.
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(first) + constant_);
    }

    bool operator==(const FieldArithmetic&) const = default;

private:
    struct Step {
        char operation;
        std::int64_t number;
        bool operator==(const Step&) const = default;
    };

    // Takes `right` into `left` by `operation` (+ - * / %), as Python's integers do; false past
    // 64 bits or for a division by 0. `right` is never negative, so rounding down differs from
    // C++'s only for a negative left side with a remainder, and a remainder takes the sign of
    // `right` by adding it.
    static bool combine(std::int64_t& left, char operation, std::int64_t right) {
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

    void addTerms(const std::vector<Step>& steps);

    // The field is a sum of terms. Only the first depends on NAME: its value, negated or not,
    // then its * / % steps. The others are constants, summed once at parse. Each partial sum
    // must fit 64 bits, which holds exactly when the first term lies in [lowest_, highest_]
    // (an empty range when a constant term itself does not fit).
    bool negate_ = false;
    std::vector<Step> factors_;
    std::uint64_t constant_ = 0;  // the constants' sum modulo 2^64
    std::int64_t lowest_ = INT64_MIN;
    std::int64_t highest_ = INT64_MAX;
};

struct FieldArithmetic::Parsed {
    std::string_view name;
    FieldArithmetic arithmetic;
};

}  // namespace tally
