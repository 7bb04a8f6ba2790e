// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormattedValues.h"

#include <algorithm>

namespace tally {

const FieldValue* FormattedValues::add(std::uint32_t entry, const FieldSpec& wanted) {
    const auto same = std::find_if(fields_.begin(), fields_.end(), [&](const Field& field) {
        return field.entry == entry && field.wanted.format == wanted.format &&
               field.wanted.arithmetic == wanted.arithmetic;
    });
    if (same != fields_.end()) {
        return &same->value;
    }
    Field& field = fields_.emplace_back();
    field.entry = entry;
    field.wanted = wanted;
    field.wanted.name = {};  // the entry's, and the template's text need not outlive it
    field.buffer = PaddedText(wanted.sizeBound());
    field.showText({});
    return &field.value;
}

void FormattedValues::formatAll(const std::vector<const FieldValue*>& values) {
    for (Field& field : fields_) {
        const FieldValue& source = *values[field.entry];
        // A formatted field shows a value that is no number as it stands; a computed one shows
        // nothing for it, nor for a result past 64 bits.
        if (!source.number) {
            field.showText(field.wanted.arithmetic ? std::string_view() : source.text);
            continue;
        }
        const auto value = field.wanted.valueOf(*source.number);
        if (!value) {
            field.showText({});
        } else if (!field.showsNumber) {
            field.showNumber(*value);
        } else if (*value != field.shown) {
            // Most passes change the last digits alone; ^0/2^ changes every second pass.
            if (field.wanted.rewriteLastPlace(field.end(), field.shown, *value)) {
                field.shown = *value;
            } else {
                field.showNumber(*value);
            }
        }
    }
}

void FormattedValues::Field::showText(std::string_view text) {
    // The empty text is kept at the buffer's end, followed by its padding.
    value.text = text.empty() ? std::string_view(end(), 0) : text;
    showsNumber = false;
}

void FormattedValues::Field::showNumber(std::int64_t number) {
    const char* const start = wanted.writeBefore(end(), number);
    value.text = std::string_view(start, static_cast<std::size_t>(end() - start));
    shown = number;
    showsNumber = true;
}

}  // namespace tally
