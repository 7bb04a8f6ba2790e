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
    std::optional<std::int64_t> apply(std::int64_t value) const;

    bool operator==(const FieldArithmetic&) const = default;

private:
    struct Step {
        char operation;
        std::int64_t number;
        bool operator==(const Step&) const = default;
    };

    bool negate_ = false;
    std::vector<Step> steps_;
};

struct FieldArithmetic::Parsed {
    std::string_view name;
    FieldArithmetic arithmetic;
};

}  // namespace tally
