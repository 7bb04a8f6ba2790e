// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormattedValues.h"

#include <functional>

namespace tally {

namespace {

// A field's text less its name: a leading "-", then the arithmetic and the format.
std::string textAround(std::string_view name, std::string_view field) {
    const auto nameStart = static_cast<std::size_t>(name.data() - field.data());
    return std::string(field.substr(0, nameStart)).append(field.substr(nameStart + name.size()));
}

}  // namespace

const FieldValue* FormattedValues::add(std::uint32_t entry, const FieldSpec& wanted,
                                       std::string_view text, std::size_t bound) {
    std::string alike = textAround(wanted.name, text);
    const std::size_t hash = std::hash<std::string>()(alike) ^ (entry * 0x9E3779B97F4A7C15ull);
    const auto [first, last] = byText_.equal_range(hash);
    for (auto same = first; same != last; ++same) {
        if (same->second->entry == entry && same->second->alike == alike) {
            return &same->second->value;
        }
    }
    Field& field = fields_.emplace_back();
    field.entry = entry;
    field.wanted = wanted;
    field.wanted.name = {};  // the entry's, and the template's text need not outlive it
    field.alike = std::move(alike);
    field.buffer = PaddedText(bound);
    field.showText({});
    byText_.emplace(hash, &field);
    return &field.value;
}

void FormattedValues::formatAll(const std::vector<const FieldValue*>& values) {
    for (Field& field : fields_) {
        const FieldSpec::Shown shown = field.wanted.shownFor(*values[field.entry]);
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
    const char* const start = wanted.kind->writeBefore(end(), number);
    value.text = std::string_view(start, static_cast<std::size_t>(end() - start));
    shown = number;
    showsNumber = true;
}

}  // namespace tally
