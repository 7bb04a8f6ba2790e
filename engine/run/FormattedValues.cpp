// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormattedValues.h"

#include <algorithm>
#include <cassert>
#include <new>

#include "PaddedText.h"

namespace tally {
namespace {

// A count of fields or a room past 32 bits comes of more than 4 GB of template or of room for one
// value: more than memory here holds.
std::uint32_t narrowed(std::size_t number) {
    if (number > UINT32_MAX) {
        throw std::bad_alloc();
    }
    return static_cast<std::uint32_t>(number);
}

}  // namespace

std::optional<std::uint32_t> FormattedValues::reuse(std::string_view field) {
    const auto fieldText = [&](std::uint32_t index) { return texts_[index]; };
    const std::optional<std::uint32_t> index = fieldsByText_.find(field, fieldText);
    if (index) {
        uses_[*index] = narrowed(std::size_t{uses_[*index]} + 1);
    }
    return index;
}

std::uint32_t FormattedValues::add(std::uint32_t entry, const ParsedField& wanted,
                                   std::string_view field, std::size_t bound) {
    const auto fieldText = [&](std::uint32_t index) { return texts_[index]; };
    const auto index = narrowed(fields_.size());
    fieldsByText_.makeRoom(index, fieldText);
    Field& added = fields_.emplace_back();
    texts_.push_back(field);
    added.entry = entry;
    added.kind = wanted.kind;
    added.bound = narrowed(bound);
    added.drawn = wanted.draw() != draws::Draw::None;
    added.inPlace = dynamic_cast<const InPlaceKind*>(wanted.kind) != nullptr;
    if (const auto& arithmetic = wanted.arithmetic) {
        added.addend = arithmetic->addend();
        added.program = arithmetic->sumOnly() ? kSumOnly : narrowed(programs_.size());
        if (!arithmetic->sumOnly()) {
            if (programs_.empty()) {
                // Room for a program a field at most, once a field has one: growing, the
                // programs of 70,000 ^0*0.N^ peaked 2 MB higher, and reserved with the fields,
                // a template of no program took 1 MB more.
                programs_.reserve(fields_.capacity());
            }
            programs_.push_back(arithmetic->storeIn(steps_));
        }
    }
    uses_.push_back(1);
    roomBytes_ += bound;
    fieldsByText_.placeFor(field, fieldText) = index + 1;
    return index;
}

void FormattedValues::doneAdding() {
    fieldsByText_.clear();  // first, so that the rooms do not add to its peak
    rooms_ = std::make_unique_for_overwrite<char[]>(roomBytes_ + kCopyPadding);
    restart();
}

void FormattedValues::restart() {
    char* end = rooms_.get();
    for (std::size_t index = 0; index < fields_.size(); ++index) {
        end += fields_[index].bound;
        fields_[index].showText(texts_[index], {}, end);
    }
}

template <bool InPlace>
void FormattedValues::formatAll(const std::vector<const FieldValue*>& values) {
    const FieldArithmetic::Program* const programs = programs_.data();
    const FieldArithmetic::Step* const steps = steps_.data();
    std::string_view* text = texts_.data();
    char* end = rooms_.get();
    for (Field& field : fields_) {
        [[maybe_unused]] const char* const room = end;
        end += field.bound;
        const auto computed = [&](std::int32_t number) {
            return FieldArithmetic::withSum(
                field.program == kSumOnly ? number : programs[field.program].apply(number, steps),
                field.addend);
        };
        const ParsedField::Shown shown =
            ParsedField::shown(*values[field.entry], field.program != kNotComputed, computed);
        if (!shown.number) {
            field.showText(*text, shown.text, end);
        } else if (!field.showsNumber || !InPlace) {
            field.showNumber(*text, *shown.number, end);
        } else if (*shown.number != field.shown) {
            // A value shown the pass before is left as it is (bench/EngineBench.cpp,
            // InPlaceSaving/ValueShownBefore). Only a text written in the field's room can change
            // there: an empty one leaves the room holding an older text, which an update would take
            // for the one shown.
            const bool writtenInRoom = !text->empty() && text->data() + text->size() == end;
            if (writtenInRoom && field.inPlace &&
                static_cast<const InPlaceKind*>(field.kind)
                    ->update(end, field.shown, *shown.number)) {
                field.shown = *shown.number;
                assert(*text == field.kind->text(field.shown));
            } else {
                field.showNumber(*text, *shown.number, end);
            }
        }
        checkWithin(*text, room, end);
        ++text;
    }
}

template void FormattedValues::formatAll<true>(const std::vector<const FieldValue*>&);
template void FormattedValues::formatAll<false>(const std::vector<const FieldValue*>&);

void FormattedValues::Field::showText(std::string_view& text, std::string_view shown, char* end) {
    // The empty text is kept at the room's end, followed by the rooms after it and the padding.
    text = shown.empty() ? std::string_view(end, 0) : shown;
    showsNumber = false;
}

void FormattedValues::Field::showNumber(std::string_view& text, std::int64_t number, char* end) {
    text = kind->write(end, number);
    shown = number;
    showsNumber = !drawn;  // a drawn value's text is never changed in place
}

std::uint64_t FormattedValues::passBytes() const {
    std::uint64_t bytes = 0;
    for (std::size_t index = 0; index < fields_.size(); ++index) {
        bytes += std::uint64_t{uses_[index]} * texts_[index].size();
    }
    return bytes;
}

std::size_t FormattedValues::widest(const Field& field,
                                    const std::vector<const FieldValue*>& values) const {
    // A field shows a value's own text only where it is no number, and then no other.
    const FieldValue& value = *values[field.entry];
    return value.number ? field.bound : std::max<std::size_t>(value.text.size(), field.bound);
}

std::size_t FormattedValues::passBound(const std::vector<const FieldValue*>& values) const {
    std::size_t bytes = 0;
    for (std::size_t index = 0; index < fields_.size(); ++index) {
        bytes += uses_[index] * widest(fields_[index], values);
    }
    return bytes;
}

std::size_t FormattedValues::widestText(const std::vector<const FieldValue*>& values) const {
    std::size_t widestField = 0;
    for (const Field& field : fields_) {
        widestField = std::max(widestField, widest(field, values));
    }
    return widestField;
}

}  // namespace tally
