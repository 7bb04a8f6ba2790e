// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormattedValues.h"

#include <algorithm>
#include <functional>

namespace tally {

std::uint32_t FormattedValues::add(std::uint32_t entry, const ParsedField& wanted,
                                   std::string_view field, std::size_t bound) {
    const auto fieldText = [&](std::uint32_t index) { return fields_[index].text; };
    fieldsByText_.makeRoom(static_cast<std::uint32_t>(fields_.size()), fieldText);
    std::uint32_t& place = fieldsByText_.placeFor(field, fieldText);
    if (place != 0) {
        return place - 1;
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
    place = static_cast<std::uint32_t>(fields_.size());
    return place - 1;
}

void FormattedValues::doneAdding() {
    buffers_ = PaddedText(bufferBytes_);
    for (std::size_t index = 0; index < fields_.size(); ++index) {
        fields_[index].end = buffers_.data() + bufferEnds_[index];
    }
    restart();
    bufferEnds_ = {};
    fieldsByText_.clear();
    kindsByFormat_.clear();
    kindFields_ = {};
}

const FieldKind* FormattedValues::sharedKind(const ParsedField& wanted, std::string_view field) {
    const auto colon = field.find(':');
    if (colon == std::string_view::npos) {
        return wanted.kind.get();  // plain decimal, which outlives every run
    }
    // A kind is known by the format of the first field that took it.
    const auto formatOf = [&](std::uint32_t kind) {
        const std::string_view text = fields_[kindFields_[kind]].text;
        return text.substr(text.find(':') + 1);
    };
    kindsByFormat_.makeRoom(static_cast<std::uint32_t>(kinds_.size()), formatOf);
    std::uint32_t& place = kindsByFormat_.placeFor(field.substr(colon + 1), formatOf);
    if (place == 0) {
        kinds_.push_back(wanted.kind);
        kindFields_.push_back(static_cast<std::uint32_t>(fields_.size() - 1));  // the one added
        place = static_cast<std::uint32_t>(kinds_.size());
    }
    return kinds_[place - 1].get();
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
