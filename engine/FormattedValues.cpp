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
    return &field.value;
}

void FormattedValues::formatAll(const std::vector<const FieldValue*>& values) {
    for (Field& field : fields_) {
        show(field, *values[field.entry]);
    }
}

void FormattedValues::show(Field& field, const FieldValue& source) {
    char* const begin = field.buffer.data();
    const FieldValue nothing{std::string_view(begin, 0), std::nullopt};
    // A formatted field shows a value that is no number as it stands; a computed one shows
    // nothing for it, nor for a result past 64 bits.
    if (!source.number) {
        field.value = field.wanted.arithmetic ? nothing : source;
        field.shown.reset();
        return;
    }
    const auto value = field.wanted.valueOf(*source.number);
    if (!value) {
        field.value = nothing;
    } else if (value != field.shown) {
        // A value seen the pass before is shown as it was: ^0/2^ changes every second pass.
        const char* const end = field.wanted.write(begin, *value);
        field.value = {std::string_view(begin, static_cast<std::size_t>(end - begin)),
                       source.number};
    }
    field.shown = value;
}

}  // namespace tally
