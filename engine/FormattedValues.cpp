// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormattedValues.h"

#include <functional>

namespace tally {

namespace {

// What makes two fields of one entry alike: their text around the name (a leading "-", then the
// arithmetic and the format), mixed with the entry.
std::size_t hashOf(std::uint32_t entry, std::string_view name, std::string_view field) {
    const auto nameStart = static_cast<std::size_t>(name.data() - field.data());
    const std::hash<std::string_view> hash;
    std::size_t mixed = hash(field.substr(0, nameStart)) ^ (entry * 0x9E3779B97F4A7C15ull);
    return mixed ^ (hash(field.substr(nameStart + name.size())) + 0x9E3779B9 + (mixed << 6) +
                    (mixed >> 2));
}

}  // namespace

const FieldValue* FormattedValues::add(std::uint32_t entry, const FieldSpec& wanted,
                                       std::string_view text) {
    const std::size_t hash = hashOf(entry, wanted.name, text);
    const auto [first, last] = byText_.equal_range(hash);
    for (auto same = first; same != last; ++same) {
        const Field& field = *same->second;
        if (field.entry == entry && field.wanted.format == wanted.format &&
            field.wanted.arithmetic == wanted.arithmetic) {
            return &field.value;
        }
    }
    Field& field = fields_.emplace_back();
    field.entry = entry;
    field.wanted = wanted;
    field.wanted.name = {};  // the entry's, and the template's text need not outlive it
    field.buffer = PaddedText(wanted.sizeBound());
    field.showText({});
    byText_.emplace(hash, &field);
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
