// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormattedValues.h"

#include <algorithm>

namespace tally {

const FieldValue* FormattedValues::add(std::uint32_t entry, const FieldFormat& format) {
    const auto same = std::find_if(fields_.begin(), fields_.end(), [&](const Field& field) {
        return field.entry == entry && field.format == format;
    });
    if (same != fields_.end()) {
        return &same->value;
    }
    return &fields_
                .emplace_back(
                    Field{entry, format, PaddedText(format.sizeBound()), {}})
                .value;
}

void FormattedValues::formatAll(const std::vector<const FieldValue*>& values) {
    for (Field& field : fields_) {
        const FieldValue& source = *values[field.entry];
        if (!source.number) {
            field.value = source;
            continue;
        }
        char* const begin = field.buffer.data();
        const char* end = field.format.write(begin, *source.number);
        field.value = {std::string_view(begin, static_cast<std::size_t>(end - begin)),
                       source.number};
    }
}

}  // namespace tally
