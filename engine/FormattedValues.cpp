// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormattedValues.h"

#include <algorithm>
#include <functional>

namespace tally {

std::uint32_t FormattedValues::add(std::uint32_t entry, const ParsedField& wanted,
                                   std::string_view field, std::size_t bound) {
    if (2 * (fields_.size() + 1) > byHash_.size()) {
        growTable();
    }
    std::uint32_t* const place = placeFor(field);
    if (*place != 0) {
        return *place - 1;
    }
    Field& added = fields_.emplace_back();
    added.text = field;
    added.entry = entry;
    added.kind = sharedKind(wanted, field);
    added.computed = wanted.arithmetic.has_value();
    if (added.computed) {
        added.program = wanted.arithmetic->storeIn(steps_);
    }
    bufferBytes_ += bound;
    bufferEnds_.push_back(bufferBytes_);
    *place = static_cast<std::uint32_t>(fields_.size());
    return *place - 1;
}

void FormattedValues::doneAdding() {
    buffers_ = PaddedText(bufferBytes_);
    for (std::size_t index = 0; index < fields_.size(); ++index) {
        fields_[index].end = buffers_.data() + bufferEnds_[index];
    }
    restart();
    bufferEnds_ = {};
    byHash_ = {};
    kindsByFormat_ = {};
}

const FieldKind* FormattedValues::sharedKind(const ParsedField& wanted, std::string_view field) {
    const auto colon = field.find(':');
    if (colon == std::string_view::npos) {
        return wanted.kind.get();  // plain decimal, which outlives every run
    }
    const auto [found, added] =
        kindsByFormat_.try_emplace(field.substr(colon + 1), wanted.kind.get());
    if (added) {
        kinds_.push_back(wanted.kind);
    }
    return found->second;
}

std::uint32_t* FormattedValues::placeFor(std::string_view field) {
    const std::size_t mask = byHash_.size() - 1;
    for (std::size_t at = std::hash<std::string_view>()(field) & mask;; at = (at + 1) & mask) {
        std::uint32_t& place = byHash_[at];
        if (place == 0 || fields_[place - 1].text == field) {
            return &place;
        }
    }
}

void FormattedValues::growTable() {
    // At most half full, so that a search ends soon.
    byHash_.assign(std::max<std::size_t>(64, byHash_.size() * 2), 0);
    for (std::uint32_t index = 0; index < fields_.size(); ++index) {
        *placeFor(fields_[index].text) = index + 1;
    }
}

void FormattedValues::restart() {
    for (Field& field : fields_) {
        field.showText({});
    }
}

void FormattedValues::formatAll(const std::vector<const FieldValue*>& values) {
    const FieldArithmetic::Step* const steps = steps_.data();
    [[maybe_unused]] const char* room = buffers_.data();  // where the field's room starts
    for (Field& field : fields_) {
        const ParsedField::Shown shown = ParsedField::shown(
            *values[field.entry], field.computed,
            [&](std::int32_t number) { return field.program.apply(number, steps); });
        if (!shown.number) {
            field.showText(shown.text);
        } else if (!field.showsNumber) {
            field.showNumber(*shown.number);
        } else if (*shown.number != field.shown) {
            // A value shown the pass before is left as it is: ^0/2^ takes 236 M instructions
            // for 1,000,000 passes where updating it each pass took 263 M (callgrind). Only a
            // text written in the field's room can change there: an empty one leaves the room
            // holding an older text, which an update would take for the one shown.
            if (field.writtenInRoom() &&
                field.kind->update(field.end, field.shown, *shown.number)) {
                field.shown = *shown.number;
            } else {
                field.showNumber(*shown.number);
            }
        }
        checkWithin(field.text, room, field.end);
        room = field.end;
    }
}

void FormattedValues::Field::showText(std::string_view shownText) {
    // The empty text is kept at the buffer's end, followed by the buffers after it and the
    // padding.
    text = shownText.empty() ? std::string_view(end, 0) : shownText;
    showsNumber = false;
}

void FormattedValues::Field::showNumber(std::int64_t number) {
    text = kind->write(end, number);
    shown = number;
    showsNumber = true;
}

}  // namespace tally
