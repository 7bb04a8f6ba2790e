// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormattedValues.h"

#include <functional>

namespace tally {

const FieldValue* FormattedValues::add(std::uint32_t entry, const ParsedField& wanted,
                                       std::string_view text, std::size_t bound) {
    const auto nameStart = static_cast<std::size_t>(wanted.name.data() - text.data());
    const std::string_view before = text.substr(0, nameStart);
    const std::string_view after = text.substr(nameStart + wanted.name.size());
    const std::hash<std::string_view> hashOf;
    const std::size_t hash =
        hashOf(before) ^ (hashOf(after) * 31) ^ (entry * 0x9E3779B97F4A7C15ull);
    const auto [first, last] = byText_.equal_range(hash);
    for (auto same = first; same != last; ++same) {
        const Alike& alike = same->second;
        if (alike.field->entry == entry && alike.before == before && alike.after == after) {
            return &alike.field->value;
        }
    }
    Field& field = fields_.emplace_back();
    field.entry = entry;
    field.wanted = wanted;
    field.wanted.name = {};  // the entry's, and the template's text need not outlive it
    field.keepsTexts = wanted.kind->keepsTexts();
    field.buffer = PaddedText(field.keepsTexts ? 0 : bound);
    field.showText({});
    byText_.emplace(hash, Alike{&field, before, after});
    return &field.value;
}

void FormattedValues::formatAll(const std::vector<const FieldValue*>& values) {
    for (Field& field : fields_) {
        const ParsedField::Shown shown = field.wanted.shownFor(*values[field.entry]);
        if (!shown.number) {
            field.showText(shown.text);
        } else if (!field.showsNumber) {
            field.showNumber(*shown.number);
        } else if (*shown.number != field.shown) {
            // A value shown the pass before is left as it is: ^0/2^ takes 236 M instructions
            // for 1,000,000 passes where updating it each pass took 263 M (callgrind).
            if (field.wanted.kind->update(field.end(), field.shown, *shown.number)) {
                field.shown = *shown.number;
            } else {
                field.showNumber(*shown.number);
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
    if (keepsTexts) {
        value.text = wanted.kind->keptText(number);
    } else {
        const char* const start = wanted.kind->writeBefore(end(), number);
        value.text = std::string_view(start, static_cast<std::size_t>(end() - start));
    }
    shown = number;
    showsNumber = true;
}

}  // namespace tally
