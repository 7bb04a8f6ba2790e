// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ValueRange.h"

namespace tally {

// The arithmetic of a computed field, «^-0+10^» or «^0*5+100:05^»: the text before the format is
//     [-] NAME { OP NUMBER }
// with NAME an optional S or M (either case), ? or ~, and decimal digits, OP one of + - * / %,
// and NUMBER decimal digits with no sign and no leading zero, at most 2147483647. * / % bind
// before + -, each level left to right; / rounds down and % takes the divisor's sign. Exact in
// 64 bits.
// A NUMBER may have a fraction, "." and 1 to 9 digits, in a field of * + - alone: such a field
// is worked out in whole numbers of places(), the most of any term.
class FieldArithmetic {
public:
    struct Parsed;

    // The name and arithmetic of `text`; nothing where it is no computed field: a plain name
    // (no leading minus, no operation), or text outside the grammar.
    static std::optional<Parsed> parse(std::string_view text);

    // Why `text`, which parse() refuses, is no arithmetic, where it has a name and the fault is
    // in its numbers: "a decimal step takes no / or %", "'3000000000' is past 2147483647, the
    // largest NUMBER"; empty otherwise.
    static std::string numberFault(std::string_view text);

    // Whether `text`, which parse() took, divides by 0 (or takes a remainder of 0) in one of
    // its steps: such a field never shows a number.
    static bool dividesByZero(std::string_view text);

    struct Step {
        char operation;
        std::int64_t number;
    };

    // The arithmetic as a run keeps it for each of many fields: the steps before the last sum,
    // in a store that the fields share from `firstStep` on, then that sum, addend(), which
    // withSum() adds. A field then takes 40 bytes and an allocation less, for a little more
    // time (bench/figures.md).
    struct Program {
        std::int32_t smallestValue;
        std::int32_t largestValue;
        std::uint64_t multiplier;
        std::uint32_t firstStep;
        std::uint32_t stepCount;

        // apply() before the last sum, with `steps` the shared store.
        std::optional<std::int64_t> apply(std::int32_t value, const Step* steps) const {
            if (value < smallestValue || value > largestValue) {
                return std::nullopt;
            }
            // In range, the product fits, so multiplying modulo 2^64 gives it exactly.
            auto result = static_cast<std::int64_t>(static_cast<std::uint64_t>(value) * multiplier);
            const Step* const first = steps + firstStep;
            for (const Step* step = first; step != first + stepCount; ++step) {
                if (!combine(result, step->operation, step->number)) {
                    return std::nullopt;
                }
            }
            return result;
        }
    };

    // `result` with the last sum added; nothing past 64 bits.
    static std::optional<std::int64_t> withSum(std::optional<std::int64_t> result,
                                               std::int64_t addend) {
        if (result && __builtin_add_overflow(*result, addend, &*result)) {
            return std::nullopt;
        }
        return result;
    }

    // What the field shows for NAME's value `value`; nothing where a step leaves 64 bits or
    // divides by 0.
    std::optional<std::int64_t> apply(std::int32_t value) const {
        return withSum(program_.apply(value, steps_.data()), addend_);
    }

    // The program of this arithmetic with its steps appended to `store`.
    Program storeIn(std::vector<Step>& store) const {
        Program stored = program_;
        stored.firstStep = static_cast<std::uint32_t>(store.size());
        store.insert(store.end(), steps_.begin(), steps_.end());
        return stored;
    }

    // The most places a decimal field shows: 18, as 10^19 leaves 64 bits.
    static constexpr std::size_t kMostPlaces = 18;

    // The decimal places of what apply() gives: it gives the number times 10^places(). 0 where
    // every NUMBER is whole.
    std::size_t places() const { return places_; }

    // What the value is multiplied by before any other step: the amount a decimal field moves
    // for each 1 its value moves, in its places.
    std::int64_t factor() const { return static_cast<std::int64_t>(program_.multiplier); }

    // How far the result moves for each 1 the value moves, where it is the same for every
    // value: a product and sums alone; nothing otherwise.
    std::optional<std::int64_t> stride() const {
        if (program_.stepCount != 0 || program_.smallestValue >= program_.largestValue) {
            return std::nullopt;
        }
        return factor();
    }

    // The last sum, 0 where the arithmetic ends with none.
    std::int64_t addend() const { return addend_; }

    // Whether the arithmetic is its last sum alone, ^0+5^ or ^0-1^: its program leaves the value
    // as it is, and a run keeps none (70,000 distinct ^0+N^ peak 3.0 MB lower).
    bool sumOnly() const {
        return program_.smallestValue == INT32_MIN && program_.largestValue == INT32_MAX &&
               program_.multiplier == 1 && program_.stepCount == 0;
    }

    // The numbers apply() gives for the values in `values`, or a range around them.
    ValueRange rangeOf(const ValueRange& values) const;

private:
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

    class Folding;

    // The value, negated or not, times the multiplications that come first, folded at parse
    // into the multiplier: each partial product fits 64 bits exactly when the value lies in
    // [smallestValue, largestValue]. Then the rest of the first term's steps, and the constant
    // terms (each worked out at parse), a run of them added as one sum, the last apart.
    Program program_{INT32_MIN, INT32_MAX, 1, 0, 0};
    std::vector<Step> steps_;
    std::int64_t addend_ = 0;
    std::uint8_t places_ = 0;
};

// The size of the counter name that starts `text`: an optional S or M (either case), ? or ~,
// then decimal digits; 0 where none does.
std::size_t counterNameSize(std::string_view text);

struct FieldArithmetic::Parsed {
    std::string_view name;
    FieldArithmetic arithmetic;
};

}  // namespace tally
