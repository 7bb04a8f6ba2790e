// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "FieldArithmetic.h"
#include "FieldValue.h"
#include "IndexTable.h"
#include "PaddedText.h"
#include "ParsedField.h"

namespace tally {

// The formatted and computed fields of a run, each distinct field text once: a pass formats each
// of them once, however many lines show it, and the lines copy the result. A template may hold tens
// of thousands of distinct fields, so each is kept small: its arithmetic's steps in one shared
// store, its text in one shared block of buffers, its kind shared with every field of the same
// format.
class FormattedValues {
public:
    // The index of the value that the fields of text `field` read: `wanted` is parsed from it,
    // `entry` the table position it names and `bound` the most bytes it shows. The texts of the
    // fields added are read again by later calls, until doneAdding().
    std::uint32_t add(std::uint32_t entry, const ParsedField& wanted, std::string_view field,
                      std::size_t bound);

    // Lays out the fields' buffers, and forgets the fields' texts: the template they were in
    // may go. From here on each value's text stays where text() gives it.
    void doneAdding();

    // The text the value at `index` shows, followed by kCopyPadding bytes that may be read.
    const std::string_view& text(std::uint32_t index) const { return fields_[index].text; }

    // Formats every field from the pass's values, by table position. The values must be
    // followed by kCopyPadding bytes that may be read, as text() promises of its results: a
    // value that is no number is shown as it stands. Most templates have no formatted field,
    // and this runs once a pass.
    void update(const std::vector<const FieldValue*>& values) {
        if (!fields_.empty()) {
            formatAll(values);
        }
    }

    // Forgets what the fields showed, so that the next update() writes every text anew, as the
    // first of a run does.
    void restart();

    bool empty() const { return fields_.empty(); }

private:
    void formatAll(const std::vector<const FieldValue*>& values);

    struct Field {
        std::string_view text;   // until doneAdding(), the field's own text in the template
        std::int64_t shown = 0;  // the number `text` shows, where showsNumber
        const FieldKind* kind = nullptr;
        FieldArithmetic::Program program{};  // where computed
        char* end = nullptr;                 // of its buffer
        std::uint32_t entry = 0;
        bool computed = false;
        bool showsNumber = false;

        bool writtenInRoom() const { return !text.empty() && text.data() + text.size() == end; }
        void showText(std::string_view shownText);
        void showNumber(std::int64_t number);
    };

    const FieldKind* sharedKind(const ParsedField& wanted, std::string_view field);

    // A deque: text() hands out references that must never move, and a template of many
    // fields grows it without holding two copies at once.
    std::deque<Field> fields_;
    std::vector<FieldArithmetic::Step> steps_;
    PaddedText buffers_;
    std::size_t bufferBytes_ = 0;
    std::vector<std::shared_ptr<const FieldKind>> kinds_;

    // While the template is resolved: where each field's buffer will end, the fields by their
    // text (the same text names the same position) and the kinds by their format, each kind
    // known by the first field that took it.
    std::deque<std::size_t> bufferEnds_;
    IndexTable fieldsByText_;
    IndexTable kindsByFormat_;
    std::vector<std::uint32_t> kindFields_;
};

}  // namespace tally
