// SPDX-License-Identifier: GPL-3.0-or-later
#include "PassTemplate.h"

#include <algorithm>
#include <cstring>

#include "CounterTable.h"
#include "FieldScanner.h"
#include "TextLines.h"

namespace tally {
namespace {

// "-2147483648"
constexpr std::size_t kWidestInteger = 11;

}  // namespace

PassTemplate::PassTemplate(std::string_view input, const CounterTable& table,
                           std::string_view lineBreak, FormattedValues& formatted) {
    literals_.reserve(input.size() + kCopyPadding);
    if (lineBreak == "\n" && input.find('\r') == std::string_view::npos) {
        addPlainLines(input, table, formatted);
    } else {
        forEachLine(input,
                    [&](std::string_view line) { addLine(line, table, lineBreak, formatted); });
    }
    literals_.append(kCopyPadding, '\0');
    literals_.shrink_to_fit();
    pieces_.shrink_to_fit();
}

void PassTemplate::addLine(std::string_view line, const CounterTable& table,
                           std::string_view lineBreak, FormattedValues& formatted) {
    scanFields(
        line, [&](std::string_view text) { addLiteral(text); },
        [&](std::string_view field) { addField(field, table, formatted); });
    addLiteral(lineBreak);
    ++lineCount_;
}

void PassTemplate::addPlainLines(std::string_view input, const CounterTable& table,
                                 FormattedValues& formatted) {
    // The lines between two lines with a caret are literal text as they stand, line breaks
    // included: they are taken whole instead of a line at a time.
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
        addLine(input.substr(lineStart, lineEnd - lineStart), table, "\n", formatted);
        pos = lineEnd + 1;
    }
}

void PassTemplate::addLiteral(std::string_view text) {
    literals_.append(text);
    while (!text.empty()) {
        if (pieces_.empty() || pieces_.back().source != kLiteral ||
            pieces_.back().length == kLongestLiteral) {
            pieces_.push_back({nullptr, 0, kLiteral});
        }
        Piece& last = pieces_.back();
        const auto taken = static_cast<std::uint32_t>(
            std::min<std::size_t>(text.size(), kLongestLiteral - last.length));
        last.length += taken;
        text.remove_prefix(taken);
    }
}

void PassTemplate::addField(std::string_view field, const CounterTable& table,
                            FormattedValues& formatted) {
    const FieldSpec parsed = parseFieldSpec(field);
    const auto index = parsed.valid ? table.indexOf(parsed.name) : std::nullopt;
    if (!index) {
        return;
    }
    const auto entry = static_cast<std::uint32_t>(*index);
    if (parsed.format) {
        pieces_.push_back({formatted.add(entry, *parsed.format),
                           static_cast<std::uint32_t>(parsed.format->sizeBound()),
                           entry | kFormatted});
    } else {
        pieces_.push_back({nullptr, 0, entry});
    }
}

void PassTemplate::bind(const std::vector<const FieldValue*>& values,
                        const std::vector<bool>& counting) {
    // The literals are stored in the order of their pieces.
    const char* literal = literals_.data();
    for (Piece& piece : pieces_) {
        if (piece.source == kLiteral) {
            piece.bound = literal;
            literal += piece.length;
        } else if ((piece.source & kFormatted) == 0) {
            const std::uint32_t position = piece.source & kPosition;
            piece.bound = values[position];
            const bool counts = position < counting.size() && counting[position];
            piece.source = position | (counts ? kCounting : 0);
        }
    }
}

char* PassTemplate::expandCounting(char* out, std::int32_t passes) const {
    const Piece* const begin = pieces_.data();
    const Piece* const end = begin + pieces_.size();
    for (std::int32_t raise = 0; raise < passes; ++raise) {
        for (const Piece* piece = begin; piece != end; ++piece) {
            const std::string_view text = shown(*piece);
            if (piece->source == kLiteral || (piece->source & kCounting) == 0) {
                out = copyPadded(out, text.data(), text.size());
                continue;
            }
            // A counter's decimal text is shorter than the padding.
            std::memcpy(out, text.data(), kCopyPadding);
            out += text.size();
            out[-1] = static_cast<char>(text.back() + raise);
        }
    }
    return out;
}

void PassTemplate::expandInto(ChunkedOutput& output) const {
    for (const Piece& piece : pieces_) {
        const std::string_view text = shown(piece);
        output.commit(copyPadded(output.room(text.size()), text.data(), text.size()));
    }
}

void PassTemplate::addPieces(std::uint64_t& literalBytes,
                             std::vector<const FieldValue*>& shown) const {
    literalBytes += literals_.size() - kCopyPadding;
    for (const Piece& piece : pieces_) {
        if (piece.source != kLiteral) {
            shown.push_back(static_cast<const FieldValue*>(piece.bound));
        }
    }
}

std::size_t PassTemplate::pieceBound(const Piece& piece,
                                     const std::vector<const FieldValue*>& values) const {
    if (piece.source == kLiteral) {
        return piece.length;
    }
    // A formatted field shows a value that is not a number as it stands.
    const std::size_t text = values[piece.source & kPosition]->text.size();
    return std::max(text, (piece.source & kFormatted) != 0 ? piece.length : kWidestInteger);
}

std::size_t PassTemplate::sizeBound(const std::vector<const FieldValue*>& values) const {
    std::size_t size = 0;
    for (const Piece& piece : pieces_) {
        size += pieceBound(piece, values);
    }
    return size;
}

std::size_t PassTemplate::largestPiece(const std::vector<const FieldValue*>& values) const {
    std::size_t largest = 0;
    for (const Piece& piece : pieces_) {
        largest = std::max(largest, pieceBound(piece, values));
    }
    return largest;
}

}  // namespace tally
