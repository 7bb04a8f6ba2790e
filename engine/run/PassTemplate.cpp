// SPDX-License-Identifier: GPL-3.0-or-later
#include "PassTemplate.h"

#include <algorithm>
#include <cstring>

#include "CounterTable.h"
#include "FieldScanner.h"
#include "IndexTable.h"
#include "ParsedField.h"
#include "TextLines.h"

namespace tally {
namespace {

// How many distinct texts of formatted or computed fields `input` holds: FormattedValues reserves
// a record for each.
std::size_t derivedFieldTexts(std::string_view input) {
    std::vector<std::string_view> texts;  // each once
    IndexTable seen;
    const auto textOf = [&](std::uint32_t index) { return texts[index]; };
    const auto derived = [&](std::string_view field) {
        // A field with none of these characters is passed over, since such a field takes a plain
        // slot and needs no record. The test goes by the text alone, without parsing, because the
        // count serves just to reserve room.
        if (field.find_first_of(":+-*/%") == std::string_view::npos) {
            return;
        }
        // Room is made first, so that the place found next is not moved before it is filled. A
        // place holds the text's index plus one, and 0 marks a new text.
        seen.makeRoom(static_cast<std::uint32_t>(texts.size()), textOf);
        std::uint32_t& place = seen.placeFor(field, textOf);
        if (place == 0) {
            texts.push_back(field);
            place = static_cast<std::uint32_t>(texts.size());
        }
    };
    // Line by line where carets are: a field ends with its line.
    for (std::size_t caret = input.find('^'); caret != std::string_view::npos;
         caret = input.find('^', caret)) {
        // The scan goes back to the line's start, then the caret moves to the line's end, so a
        // line with several carets is scanned once. In "ab\n^0:3^ x\n" the caret at 3 gives a
        // start of 3 and an end of 10.
        const std::size_t start = input.find_last_of("\r\n", caret) + 1;  // npos + 1 is 0
        caret = std::min(input.find_first_of("\r\n", caret), input.size());
        scanFields(
            input.substr(start, caret - start), [](std::string_view) {}, derived,
            [](std::string_view) {});
    }
    return texts.size();
}

}  // namespace

PassTemplate::PassTemplate(std::string_view input, const CounterTable& table,
                           const std::vector<ValueRange>& ranges, std::string_view lineBreak,
                           FormattedValues& formatted, const DrawnAt& drawnAt)
    : formatted_(formatted) {
    const Sources sources{table, ranges, drawnAt};
    // Reserved to the most they can take, so that growing never holds two copies at once: a
    // field takes two carets, and a byte gives at most a line break. What is reserved and never
    // written takes no memory.
    std::size_t carets = 0;
    for (auto at = input.find('^'); at != std::string_view::npos; at = input.find('^', at + 1)) {
        ++carets;
    }
    // A byte of input ends up as one literal byte or as a line break, and the last line may gain a
    // break of its own. For "a\nb" with the break "\r\n" the bound is 4 * 2 = 8, and 6 bytes are
    // used.
    const std::size_t literalsBound = (input.size() + 1) * lineBreak.size();
    literals_.reserve(literalsBound);
    pieces_.reserve(carets / 2 + literalsBound / kLongestLiteral + 2);
    formatted_.reserve(derivedFieldTexts(input));
    // Plain lines can be copied with their breaks only if those are already the ones asked for. A
    // '\r' in the input, or another requested break, sends the template line by line instead.
    if (lineBreak == "\n" && input.find('\r') == std::string_view::npos) {
        addPlainLines(input, sources);
    } else {
        forEachLine(input, [&](std::string_view line) { addLine(line, sources, lineBreak); });
    }
    literalBytes_ = literals_.size();
    // This must come after the last line: addField() looks earlier fields up by their text, and
    // doneAdding() drops that lookup and lays the rooms out by the bounds gathered so far.
    formatted_.doneAdding();
}

void PassTemplate::addLine(std::string_view line, const Sources& sources,
                           std::string_view lineBreak) {
    scanFields(
        line, [&](std::string_view text) { addLiteral(text); },
        [&](std::string_view field) { addField(field, sources); },
        // A slot of its own rather than literal text: a template of lone carets would otherwise
        // take 23 bytes of literal text for each of them.
        [&](std::string_view) {
            addSlotPiece(unboundedSlot_, {kFixedText, kUnboundedFieldError.size()});
        });
    addLiteral(lineBreak);
    ++lineCount_;
}

// Takes "a\nb\nc^0^\nd" as the literal "a\nb\n" (2 lines), then "c^0^" through addLine(), then
// "d", which gains its missing break: 4 lines in all. An input that ends in '\n' gains no empty
// line after it.
void PassTemplate::addPlainLines(std::string_view input, const Sources& sources) {
    // The lines between two lines with a caret are literal text as they stand, line breaks
    // included: they are taken whole instead of a line at a time (bench/figures.md).
    std::size_t pos = 0;
    while (pos < input.size()) {
        const std::size_t caret = input.find('^', pos);
        // rfind gives npos for the first line, and npos + 1 is 0.
        const std::size_t lineStart = caret == std::string_view::npos
                                          ? input.size()
                                          : std::max(pos, input.rfind('\n', caret) + 1);
        const std::string_view plain = input.substr(pos, lineStart - pos);
        addLiteral(plain);
        lineCount_ += static_cast<std::uint64_t>(std::count(plain.begin(), plain.end(), '\n'));
        if (caret == std::string_view::npos) {
            if (!plain.empty() && plain.back() != '\n') {
                addLiteral("\n");
                ++lineCount_;
            }
            return;
        }
        const std::size_t lineEnd = std::min(input.find('\n', caret), input.size());
        addLine(input.substr(lineStart, lineEnd - lineStart), sources, "\n");
        pos = lineEnd + 1;
    }
}

// The bytes go to literals_ in output order, and their count goes to the last piece, whose literal
// follows its field. Literals added in a row therefore merge. If the last piece has room for 3
// more bytes and 5 come, it takes 3 and a new piece without a field takes 2.
void PassTemplate::addLiteral(std::string_view text) {
    literals_.append(text);
    while (!text.empty()) {
        if (pieces_.empty() || (pieces_.back().literal & kLongestLiteral) == kLongestLiteral) {
            pieces_.push_back({kNoField, 0});
        }
        Piece& last = pieces_.back();
        const std::size_t size = last.literal & kLongestLiteral;
        const std::size_t taken = std::min(text.size(), kLongestLiteral - size);
        last.literal = static_cast<std::uint16_t>(last.literal + taken);  // the flag stays
        longestLiteral_ = std::max(longestLiteral_, size + taken);
        text.remove_prefix(taken);
    }
}

// A formatted or computed field seen before is found by its whole text and just counted once more.
// A field that is invalid or names no counter adds no piece, so the output shows nothing in its
// place.
void PassTemplate::addField(std::string_view field, const Sources& sources) {
    if (const auto known = formatted_.reuse(field)) {
        addPiece(*known, true);
        return;
    }
    const auto valuesOf = [&](std::string_view name) {
        const auto index = sources.table.indexOf(name);
        return index ? sources.ranges[*index] : ValueRange{};
    };
    const ParsedField parsed =
        parseField(field, formatted_.kinds(), valuesOf, &formatted_.sharedKinds());
    const auto index = parsed.valid() ? sources.table.indexOf(parsed.valueName()) : std::nullopt;
    // A drawn value stands at the position drawnAt() gives, not at the one the field names. Its
    // text is asked for only where the field is not derived, as a derived one is made from the
    // number.
    const auto shown = !index || parsed.draw() == draws::Draw::None
                           ? index
                           : sources.drawnAt(*index, parsed.draw(), !parsed.derived());
    if (!shown) {
        return;
    }
    const auto position = static_cast<std::uint32_t>(*shown);
    // The bounds come from the range the field names, by *index, even where a drawn value is shown
    // from another position.
    const ValueRange& numbers = sources.ranges[*index];
    if (!parsed.derived()) {
        // plainSlots_ is indexed by position and holds a slot's index plus one, 0 for none yet. A
        // first field at position 5 grows it to 6 entries.
        if (position >= plainSlots_.size()) {
            plainSlots_.resize(position + 1, 0);
        }
        addSlotPiece(plainSlots_[position], {position, decimalKind().sizeBound(numbers)});
        return;
    }
    const std::size_t bound = parsed.sizeBound(numbers);
    addPiece(formatted_.add(position, parsed, field, bound), true);
}

void PassTemplate::addPiece(std::uint32_t field, bool formatted) {
    // An index too large for the piece's 16 bits goes to wideFields_, and the piece holds
    // kWideField as a mark. These entries lie in piece order, so a walk over the pieces must start
    // both from the beginning.
    if (field >= kWideField) {
        wideFields_.push_back(field);
    }
    pieces_.push_back({static_cast<std::uint16_t>(std::min<std::uint32_t>(field, kWideField)),
                       formatted ? kFormatted : std::uint16_t{0}});
}

// `made` is the caller's record of the slot, its index plus one, set on first use; later calls
// ignore `slot` and add to its count of fields. That count lets the sizes be summed per slot
// rather than per piece.
void PassTemplate::addSlotPiece(std::uint32_t& made, const Slot& slot) {
    if (made == 0) {
        slots_.push_back(slot);
        made = static_cast<std::uint32_t>(slots_.size());
    }
    ++slots_[made - 1].fields;
    addPiece(made - 1, false);
}

// Keeps pointers to the values' text views, not copies, so a stepped counter shows its new text
// without another bind(). The values must stay where they are, and this must run before a pass is
// written or measured. The error text is static because its view needs a lasting address too.
void PassTemplate::bind(const std::vector<const FieldValue*>& values) {
    static const PaddedText unbounded(kUnboundedFieldError);
    static const std::string_view unboundedText = unbounded.view();
    shown_.clear();
    shown_.reserve(slots_.size());
    for (const Slot& slot : slots_) {
        shown_.push_back(slot.position == kFixedText ? &unboundedText
                                                     : &values[slot.position]->text);
    }
}

// Asks for room for one text or literal at a time, so a pass may be larger than a chunk; the room
// asked for at once stays within largestPiece(). The literal bytes are read straight through, as
// the pieces hold their lengths alone.
void PassTemplate::expandInto(ChunkedOutput& output) const {
    const char* literal = literals_.data();
    const std::uint32_t* wide = wideFields_.data();
    const std::string_view* const formatted = formatted_.texts();
    for (const Piece piece : pieces_) {
        if (piece.field != kNoField) {
            const std::uint32_t field = fieldOf(piece, wide);
            const std::string_view text =
                (piece.literal & kFormatted) != 0 ? formatted[field] : *shown_[field];
            output.commit(copyPadded(output.room(text.size()), text.data(), text.size()));
        }
        const std::size_t size = piece.literal & kLongestLiteral;
        output.commit(copyPadded(output.room(size), literal, size));
        literal += size;
    }
}

// Exact for the values as they stand, so it needs bind() and the pass's update() first. With 10
// literal bytes and one slot that 3 fields show as "42", the size is 10 + 3 * 2 = 16.
std::uint64_t PassTemplate::passSize() const {
    std::uint64_t size = literalBytes_ + formatted_.passBytes();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        size += slots_[i].fields * shown_[i]->size();
    }
    return size;
}

std::size_t PassTemplate::slotBound(const Slot& slot,
                                    const std::vector<const FieldValue*>& values) const {
    if (slot.position == kFixedText) {
        return slot.bound;
    }
    // A counter shows its start's own text («007»), its text before the run.
    return std::max(values[slot.position]->text.size(), slot.bound);
}

std::size_t PassTemplate::sizeBound(const std::vector<const FieldValue*>& values) const {
    std::size_t size = literalBytes_ + formatted_.passBound(values);
    for (const Slot& slot : slots_) {
        size += slot.fields * slotBound(slot, values);
    }
    return size;
}

// The largest single copy rather than a sum, since expandInto() asks for room for a field's text
// and for the literal after it apart.
std::size_t PassTemplate::largestPiece(const std::vector<const FieldValue*>& values) const {
    std::size_t largest = std::max(longestLiteral_, formatted_.widestText(values));
    for (const Slot& slot : slots_) {
        largest = std::max(largest, slotBound(slot, values));
    }
    return largest;
}

// Gives where the text of each plain field begins in the pass, with its position; formatted fields
// and the fixed error text just move the offset on. For "a^0^bc^1^" showing 10 and 7, the offsets
// are 1 and 1 + 2 + 2 = 5. They hold only while the texts before them keep their lengths.
std::vector<PassTemplate::FieldPlace> PassTemplate::fieldPlaces() const {
    std::vector<FieldPlace> places;
    std::size_t offset = 0;
    const std::uint32_t* wide = wideFields_.data();
    const std::string_view* const formatted = formatted_.texts();
    for (const Piece piece : pieces_) {
        if (piece.field != kNoField) {
            const std::uint32_t field = fieldOf(piece, wide);
            const bool plain = (piece.literal & kFormatted) == 0;
            if (plain && slots_[field].position != kFixedText) {
                places.push_back({offset, slots_[field].position});
            }
            offset += plain ? shown_[field]->size() : formatted[field].size();
        }
        offset += piece.literal & kLongestLiteral;
    }
    return places;
}

}  // namespace tally
