// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "FieldValue.h"
#include "PaddedText.h"
#include "ParsedField.h"

namespace tally {

// The formatted and computed fields of a run, each distinct one (table position, arithmetic and
// format) once: a pass formats each of them once, however many lines show it, and the lines copy
// the result.
class FormattedValues {
public:
    // The value that the fields like `wanted` on table position `entry` read; `field` is the
    // field's text, which `wanted` was parsed from, and `bound` the most bytes it shows. The
    // texts of the fields added are read again by later calls, until doneAdding().
    const FieldValue* add(std::uint32_t entry, const ParsedField& wanted, std::string_view field,
                          std::size_t bound);

    // Forgets the fields' texts: the template they were in may go.
    void doneAdding() { byText_ = {}; }

    // Formats every field from the pass's values, by table position. The values, and so the
    // results, are followed by kCopyPadding bytes that may be read. Most templates have no
    // formatted field, and this runs once a pass.
    void update(const std::vector<const FieldValue*>& values) {
        if (!fields_.empty()) {
            formatAll(values);
        }
    }

    bool empty() const { return fields_.empty(); }

private:
    void formatAll(const std::vector<const FieldValue*>& values);

    struct Field {
        std::uint32_t entry = 0;
        ParsedField wanted;  // its format and arithmetic; the name is the entry's
        PaddedText buffer;
        FieldValue value{};
        std::int64_t shown = 0;  // the number `value` shows, where showsNumber
        bool showsNumber = false;
        bool keepsTexts = false;  // the kind's, which `value` then views

        char* end() { return buffer.data() + buffer.size(); }
        void showText(std::string_view text);
        void showNumber(std::int64_t number);
    };

    // A deque: the lines hold pointers to the values, so they must never move.
    std::deque<Field> fields_;
    // While the template is resolved, the fields by a hash of their entry and their text
    // around the name (a leading "-", then the arithmetic and the format), which is what makes
    // two fields of an entry alike: a template of many distinct fields is set up in time linear
    // in its size, and its texts are not copied.
    struct Alike {
        Field* field;
        std::string_view before;  // the name
        std::string_view after;
    };
    std::unordered_multimap<std::size_t, Alike> byText_;
};

}  // namespace tally
