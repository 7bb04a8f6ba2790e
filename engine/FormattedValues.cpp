// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormattedValues.h"

#include <algorithm>
#include <charconv>

namespace tally {

const FieldValue* FormattedValues::add(std::uint32_t entry, const FieldSpec& wanted) {
    const auto same = std::find_if(fields_.begin(), fields_.end(), [&](const Field& field) {
        return field.entry == entry && field.format == wanted.format &&
               field.arithmetic == wanted.arithmetic;
    });
    if (same != fields_.end()) {
        return &same->value;
    }
    return &fields_
                .emplace_back(Field{entry, wanted.format, wanted.arithmetic,
                                    PaddedText(wanted.sizeBound()), {}, std::nullopt})
                .value;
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
        field.value = field.arithmetic ? nothing : source;
        field.shown.reset();
        return;
    }
    const auto value = field.arithmetic ? field.arithmetic->apply(*source.number)
                                        : std::optional<std::int64_t>(*source.number);
    if (!value) {
        field.value = nothing;
    } else if (value != field.shown) {
        // A value seen the pass before is shown as it was: ^0/2^ changes every second pass.
        const char* const end =
            field.format ? field.format->write(begin, *value)
                         : std::to_chars(begin, begin + field.buffer.size(), *value).ptr;
        field.value = {std::string_view(begin, static_cast<std::size_t>(end - begin)),
                       source.number};
    }
    field.shown = value;
}

}  // namespace tally
