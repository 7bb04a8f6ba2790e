// SPDX-License-Identifier: GPL-3.0-or-later
#include "PassTemplate.h"

#include <algorithm>
#include <cstring>

#include "CounterTable.h"
#include "FieldScanner.h"
#include "ParsedField.h"
#include "TextLines.h"

namespace tally {

PassTemplate::PassTemplate(std::string_view input, const CounterTable& table,
                           const std::vector<ValueRange>& ranges, std::string_view lineBreak,
                           FormattedValues& formatted)
    : formatted_(formatted) {
    const Sources sources{table, ranges};
    // Reserved to the most they can take, so that growing never holds two copies at once: a
    // field takes two carets, and a byte gives at most a line break. What is reserved and never
    // written takes no memory.
    std::size_t carets = 0;
    for (auto at = input.find('^'); at != std::string_view::npos; at = input.find('^', at + 1)) {
        ++carets;
    }
    const std::size_t literalsBound = (input.size() + 1) * lineBreak.size();
    literals_.reserve(literalsBound);
    pieces_.reserve(carets / 2 + literalsBound / kLongestLiteral + 2);
    if (lineBreak == "\n" && input.find('\r') == std::string_view::npos) {
        addPlainLines(input, sources);
    } else {
        forEachLine(input, [&](std::string_view line) { addLine(line, sources, lineBreak); });
    }
    literalBytes_ = literals_.size();
    formatted_.doneAdding();
}

void PassTemplate::addLine(std::string_view line, const Sources& sources,
                           std::string_view lineBreak) {
    scanFields(
        line, [&](std::string_view text) { addLiteral(text); },
        [&](std::string_view field) { addField(field, sources); },
        [&](std::string_view) { addPiece(unboundedSlot()); });
    addLiteral(lineBreak);
    ++lineCount_;
}

void PassTemplate::addPlainLines(std::string_view input, const Sources& sources) {
    // The lines between two lines with a caret are literal text as they stand, line breaks
    // included: they are taken whole instead of a line at a time. The 10 MB template of
    // 5,000,000 short lines of bench/cli-vs-peers.sh takes 96 M instructions for its one pass,
    // set-up included, where a line at a time took 1,803 M (callgrind).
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

void PassTemplate::addLiteral(std::string_view text) {
    literals_.append(text);
    while (!text.empty()) {
        if (pieces_.empty() || pieces_.back().literal == kLongestLiteral) {
            pieces_.push_back({kNoField, 0});
        }
        Piece& last = pieces_.back();
        const std::size_t taken = std::min(text.size(), kLongestLiteral - last.literal);
        last.literal = static_cast<std::uint16_t>(last.literal + taken);
        longestLiteral_ = std::max<std::size_t>(longestLiteral_, last.literal);
        text.remove_prefix(taken);
    }
}

void PassTemplate::addField(std::string_view field, const Sources& sources) {
    const ParsedField parsed = parseField(field);
    const auto index = parsed.valid ? sources.table.indexOf(parsed.name) : std::nullopt;
    if (!index) {
        return;
    }
    const auto position = static_cast<std::uint32_t>(*index);
    const ValueRange& numbers = sources.ranges[position];
    if (!parsed.derived()) {
        addPiece(slotFor(position, kPlainValue, decimalKind()->sizeBound(numbers)));
        return;
    }
    const std::size_t bound = parsed.sizeBound(numbers);
    addPiece(slotFor(position, formatted_.add(position, parsed, field, bound), bound));
}

void PassTemplate::addPiece(std::uint32_t slot) {
    ++slots_[slot].fields;
    if (slot >= kWideSlot) {
        wideSlots_.push_back(slot);
    }
    pieces_.push_back({static_cast<std::uint16_t>(std::min<std::uint32_t>(slot, kWideSlot)), 0});
}

std::uint32_t PassTemplate::unboundedSlot() {
    // A slot of its own rather than literal text: a template of lone carets would otherwise take
    // 23 bytes of literal text for each of them.
    return slotOnce(unboundedSlot_, {kFixedText, kPlainValue, kUnboundedFieldError.size()});
}

std::uint32_t PassTemplate::slotFor(std::uint32_t position, std::uint32_t formatted,
                                    std::size_t bound) {
    std::vector<std::uint32_t>& made = formatted == kPlainValue ? plainSlots_ : formattedSlots_;
    const std::uint32_t at = formatted == kPlainValue ? position : formatted;
    if (at >= made.size()) {
        made.resize(at + 1, 0);
    }
    return slotOnce(made[at], {position, formatted, bound});
}

std::uint32_t PassTemplate::slotOnce(std::uint32_t& made, const Slot& slot) {
    if (made == 0) {
        slots_.push_back(slot);
        made = static_cast<std::uint32_t>(slots_.size());
    }
    return made - 1;
}

void PassTemplate::bind(const std::vector<const FieldValue*>& values,
                        const std::vector<bool>& counting) {
    static const PaddedText unbounded(kUnboundedFieldError);
    static const std::string_view unboundedText = unbounded.view();
    shown_.clear();
    shown_.reserve(slots_.size());
    for (const Slot& slot : slots_) {
        if (slot.position == kFixedText) {
            shown_.push_back({&unboundedText, false});
        } else if (slot.formatted != kPlainValue) {
            shown_.push_back({&formatted_.text(slot.formatted), false});
        } else {
            shown_.push_back({&values[slot.position]->text,
                              slot.position < counting.size() && counting[slot.position]});
        }
    }
}

void PassTemplate::expandInto(ChunkedOutput& output) const {
    const char* literal = literals_.data();
    const std::uint32_t* wide = wideSlots_.data();
    for (const Piece piece : pieces_) {
        if (piece.slot != kNoField) {
            const std::string_view text = *shown_[slotOf(piece, wide)].text;
            output.commit(copyPadded(output.room(text.size()), text.data(), text.size()));
        }
        output.commit(copyPadded(output.room(piece.literal), literal, piece.literal));
        literal += piece.literal;
    }
}

std::uint64_t PassTemplate::passSize() const {
    std::uint64_t size = literalBytes_;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        size += slots_[i].fields * shown_[i].text->size();
    }
    return size;
}

std::size_t PassTemplate::slotBound(const Slot& slot,
                                    const std::vector<const FieldValue*>& values) const {
    if (slot.position == kFixedText) {
        return slot.bound;
    }
    // A counter shows its start's own text («007»), its text before the run; a formatted field
    // shows it only where it is no number, and then no other.
    const FieldValue& value = *values[slot.position];
    return slot.formatted != kPlainValue && value.number ? slot.bound
                                                         : std::max(value.text.size(), slot.bound);
}

std::size_t PassTemplate::sizeBound(const std::vector<const FieldValue*>& values) const {
    std::size_t size = literalBytes_;
    for (const Slot& slot : slots_) {
        size += slot.fields * slotBound(slot, values);
    }
    return size;
}

std::size_t PassTemplate::largestPiece(const std::vector<const FieldValue*>& values) const {
    std::size_t largest = longestLiteral_;
    for (const Slot& slot : slots_) {
        largest = std::max(largest, slotBound(slot, values));
    }
    return largest;
}

}  // namespace tally
