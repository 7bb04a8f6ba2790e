// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "FieldArithmetic.h"
#include "FieldValue.h"
#include "IndexTable.h"
#include "KindArena.h"
#include "ParsedField.h"
#include "SharedKinds.h"

namespace tally {

// The formatted and computed fields of a run, each distinct field text once: a pass formats each
// of them once, however many fields show it, and the fields copy the result. A template may hold
// tens of thousands of distinct fields, so each is kept small: a record of 40 bytes and a view of
// its text, each end to end with the others; its kind in the arena, its format left in the
// template; the steps of its arithmetic in one shared store (none for a sum alone); and the bytes
// it writes in one shared block of rooms. 70,000 distinct ^0+N^ take 6.0 MB more than a tiny run,
// where a record of 72 bytes, a slot of 24 and a pointer of 16 beside it for the template, and a
// step of 16 for each sum took 11.9 MB.
class FormattedValues {
public:
    // `lender` is the template, which outlives the values: the kinds keep their formats there.
    explicit FormattedValues(std::string_view lender) : kinds_(lender) {}

    // Room for the records of `fields` fields at once: growing doubled and copied them, and
    // blocks of records cost time on every pass (bench/figures.md).
    void reserve(std::size_t fields) {
        fields_.reserve(fields);
        texts_.reserve(fields);
        uses_.reserve(fields);
        fieldsByText_.reserve(fields);
    }

    // Where the kinds of the fields added are made, and those the fields may share.
    KindArena& kinds() { return kinds_; }
    SharedKinds& sharedKinds() { return sharedKinds_; }

    // The index of the value of an earlier field of text `field`, which one field more now
    // shows; nothing where no field had that text.
    std::optional<std::uint32_t> reuse(std::string_view field);

    // The index of the value of a new field of text `field`: `wanted` is parsed from it, its
    // kind made in kinds(), `entry` the table position it names and `bound` the most bytes it
    // shows. The texts of the fields added are read again by later calls, until doneAdding().
    std::uint32_t add(std::uint32_t entry, const ParsedField& wanted, std::string_view field,
                      std::size_t bound);

    // Lays out the fields' rooms, and forgets the fields' texts. From here on each value's text
    // stays where texts() gives it.
    void doneAdding();

    // What the values show by index, each followed by kCopyPadding bytes that may be read.
    const std::string_view* texts() const { return texts_.data(); }

    // Formats every field from the pass's values, by table position. The values must be
    // followed by kCopyPadding bytes that may be read, as texts() promises of its results: a
    // value that is no number is shown as it stands. Most templates have no formatted field,
    // and this runs once a pass.
    // Without `InPlace`, every text is written whole by its kind.
    template <bool InPlace = true>
    void update(const std::vector<const FieldValue*>& values) {
        if (!fields_.empty()) {
            formatAll<InPlace>(values);
        }
    }

    // Forgets what the fields showed, so that the next update() writes every text anew, as the
    // first of a run does.
    void restart();

    bool empty() const { return fields_.empty(); }

    // The bytes the fields of a pass show, as the values stand.
    std::uint64_t passBytes() const;

    // The most bytes the fields of a pass can show, and the most one of them can, while every
    // value is a whole number in its range or, as text, no longer than in `values`.
    std::size_t passBound(const std::vector<const FieldValue*>& values) const;
    std::size_t widestText(const std::vector<const FieldValue*>& values) const;

private:
    static constexpr std::uint32_t kNotComputed = UINT32_MAX;
    static constexpr std::uint32_t kSumOnly = UINT32_MAX - 1;  // no program before the sum

    // A field but its text, which lies apart in texts_ at the same index, where a pass finds it
    // by a shift (bench/figures.md).
    struct Field {
        std::int64_t shown = 0;   // the number its text shows, where showsNumber
        std::int64_t addend = 0;  // the arithmetic's last sum
        const FieldKind* kind = nullptr;
        std::uint32_t entry = 0;
        std::uint32_t program = kNotComputed;  // in programs_, or kSumOnly
        std::uint32_t bound = 0;               // the bytes of its room
        bool showsNumber = false;              // in its text, which may change in place
        // Whether its value is drawn, which jumps anywhere each pass: its text is written anew
        // each pass, as a change in place would seldom do, and so it never counts as showing
        // its number.
        bool drawn = false;
        bool inPlace = false;  // whether its kind is an InPlaceKind

        // The field shows `shown` as it stands, or `number`, with `text` its text and `end`
        // the end of its room.
        void showText(std::string_view& text, std::string_view shown, char* end);
        void showNumber(std::string_view& text, std::int64_t number, char* end);
    };

    template <bool InPlace>
    void formatAll(const std::vector<const FieldValue*>& values);
    // The most bytes `field` shows, as passBound() asks.
    std::size_t widest(const Field& field, const std::vector<const FieldValue*>& values) const;

    KindArena kinds_;
    SharedKinds sharedKinds_;
    std::vector<Field> fields_;
    // Until doneAdding(), each field's own text in the template.
    std::vector<std::string_view> texts_;
    std::vector<std::uint32_t> uses_;  // by index: how many fields of a pass show it
    std::vector<FieldArithmetic::Program> programs_;
    std::vector<FieldArithmetic::Step> steps_;
    // Each room's bytes are taken on first write: a room no pass writes in, as a list's that
    // hands out its items, takes no memory (70,000 one-item lists peak 0.5 MB lower than with
    // the rooms filled at once).
    std::unique_ptr<char[]> rooms_;
    std::size_t roomBytes_ = 0;

    // While the template is resolved: the fields by their text.
    IndexTable fieldsByText_;
};

}  // namespace tally
