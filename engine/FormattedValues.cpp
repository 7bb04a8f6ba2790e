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
    field.value.text = std::string_view(field.buffer.data() + field.buffer.size(), 0);
    return &field.value;
}

void FormattedValues::formatAll(const std::vector<const FieldValue*>& values) {
    for (Field& field : fields_) {
        show(field, *values[field.entry]);
    }
}

void FormattedValues::show(Field& field, const FieldValue& source) {
    char* const end = field.buffer.data() + field.buffer.size();
    const std::string_view nothing(end, 0);  // followed by the buffer's padding
    // A formatted field shows a value that is no number as it stands; a computed one shows
    // nothing for it, nor for a result past 64 bits.
    if (!source.number) {
        field.value.text = field.wanted.arithmetic ? nothing : source.text;
        field.shown.reset();
        return;
    }
    const auto value = field.wanted.valueOf(*source.number);
    if (value == field.shown) {
        return;  // shown as it was: ^0/2^ changes every second pass
    }
    if (!value) {
        field.value.text = nothing;
    } else if (!field.shown || !field.wanted.rewriteLastPlace(end, *field.shown, *value)) {
        const char* const start = field.wanted.writeBefore(end, *value);
        field.value.text = std::string_view(start, static_cast<std::size_t>(end - start));
    }
    if (value) {
        field.shown.emplace(*value);
    } else {
        field.shown.reset();
    }
}

}  // namespace tally
