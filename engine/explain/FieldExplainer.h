// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "CounterTable.h"
#include "RangeEntry.h"
#include "ValueRange.h"

namespace tally {

struct FormatHead;

struct ParsedField;
class KindArena;

// What the fields of a template line show with the ranges of a range list, in words for the
// person typing them: which fields can give only the empty text, and what a field is.
class FieldExplainer {
public:
    // `entries` are the window's range list.
    explicit FieldExplainer(const std::vector<std::string>& entries);

    // Where a field, carets included, or a caret with no closing caret stands in its line.
    struct Place {
        std::size_t begin;
        std::size_t end;
    };

    // The fields of `line` that can give only the empty text, and its carets with no closing
    // caret, left to right: those that overlap `within` of it.
    std::vector<Place> emptyFields(std::string_view line, const Place& within = {0, SIZE_MAX});

    // What the field of `line` around byte `at` is, with the first values it shows, or why it
    // gives nothing; nothing where `at` is in no field.
    std::optional<std::string> explainAt(std::string_view line, std::size_t at) const;

    static constexpr std::size_t kValuesShown = 3;

private:
    // Where `text`, a view of `line` that scanFields() gave, stands with the `carets` around it.
    static Place placeIn(std::string_view line, std::string_view text, std::size_t carets);

    // Why `field`, the text between its carets, gives only the empty text; nothing where it
    // shows something.
    std::optional<std::string> faultOf(std::string_view field) const;
    // Why `parsed`, a valid field over a position whose numbers lie in `values`, shows nothing
    // for any of them: its kind shows no text over the whole reach of its arithmetic.
    static std::optional<std::string> reachFault(const ParsedField& parsed,
                                                 const ValueRange& values);
    std::string describe(std::string_view field) const;
    // The numbers the value named `name` takes in a run; none where no range gives it.
    ValueRange valuesOf(std::string_view name) const;
    // `field` parsed, its kind made in `kinds` and fitted to the ranges.
    ParsedField parse(std::string_view field, KindArena& kinds) const;
    // "to the widest, 3 characters" for a width "w"; empty for any other.
    static std::string widthWords(const FormatHead& head);
    std::string nameOf(std::string_view name) const;
    // For a field that draws from its range: what it draws from, and how often it draws.
    std::string drawnName(const ParsedField& parsed) const;
    std::string drawnPace(const ParsedField& parsed) const;
    std::string rangeList() const;

    // What `field` shows in the first passes of a run: a run of that many passes.
    std::vector<std::string> preview(std::string_view field) const;

    std::vector<CounterRange> ranges_;
    CounterTable table_;                 // as a run starts
    std::vector<ValueRange> reaches_;    // the numbers each table position holds in a run
    std::vector<std::uint64_t> counts_;  // how many values a counter there goes through, or 0
    // A template repeats its fields: each text's answer, worked out once, for the latest
    // kMostAnswers texts at most.
    std::unordered_map<std::string, bool> empty_;
};

}  // namespace tally
