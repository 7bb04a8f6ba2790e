// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormatHead.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace tally {
namespace {

// Reads the shared head off the front of a format, one optional part after another, and pads texts
// that are already written. Parsing shortens the view it is given, so a kind finds its own type
// letter or list in what is left. Writing runs backwards from a fixed end, so padding grows
// towards lower addresses, into room the caller must have left there.
constexpr std::size_t kMaxWidthDigits = 4;

bool isAlign(char c) { return c == '<' || c == '>'; }

}  // namespace

std::optional<FormatHead> FormatHead::parse(std::string_view& text, std::size_t fitted) {
    FormatHead head;
    bool fillGiven = false;
    bool alignGiven = false;
    if (!text.empty()) {
        const std::size_t fill = characterSize(text);
        // A fill is looked for before a bare alignment, so "<>5" fills with "<" and aligns right,
        // while "<5" falls to the branch below and keeps the space.
        if (text.size() > fill && isAlign(text[fill])) {
            std::memcpy(head.fill, text.data(), fill);
            head.fillSize = static_cast<std::uint8_t>(fill);
            head.align = static_cast<Align>(text[fill]);
            fillGiven = alignGiven = true;
            text.remove_prefix(fill + 1);
        } else if (isAlign(text.front())) {
            head.align = static_cast<Align>(text.front());
            alignGiven = true;
            text.remove_prefix(1);
        }
    }
    if (!text.empty() && (text.front() == '+' || text.front() == '-' || text.front() == ' ')) {
        head.sign = text.front();
        head.signGiven = true;
        text.remove_prefix(1);
    }
    if (!text.empty() && text.front() == '#') {
        head.alternate = true;
        text.remove_prefix(1);
    }
    // Zero padding fills with "0" unless a fill was given, and goes after the sign unless an
    // alignment was given, as Python does.
    head.zero = !text.empty() && text.front() == '0';
    if (head.zero) {
        if (!fillGiven) {
            head.fill[0] = '0';
        }
        if (!alignGiven) {
            head.align = Align::AfterSign;
        }
        text.remove_prefix(1);
    }
    if (!text.empty() && text.front() == 'w') {
        head.widest = true;
        // Capped before the cast, as a fitted width of 65536 would otherwise wrap to 0 in 16 bits.
        head.width = static_cast<std::uint16_t>(std::min<std::size_t>(fitted, UINT16_MAX));
        text.remove_prefix(1);
        return head;
    }
    const std::size_t digits = std::min(text.find_first_not_of("0123456789"), text.size());
    if (digits > kMaxWidthDigits) {
        return std::nullopt;
    }
    // With no digits this leaves the width at 0, and four digits reach 9999 at most, so the result
    // needs no check.
    std::from_chars(text.data(), text.data() + digits, head.width);
    text.remove_prefix(digits);
    return head;
}

std::optional<FormatHead> FormatHead::parseText(std::string_view& text, std::size_t fitted) {
    auto head = parse(text, fitted);
    // By now parse() has moved `text` on, even where the head is refused.
    if (!head || head->signGiven || head->alternate || head->zero) {
        return std::nullopt;
    }
    return head;
}

char* FormatHead::textBefore(char* end, std::string_view text, std::size_t chars) const {
    char* const start = std::copy_backward(text.begin(), text.end(), end);
    return pad(start, end, chars);
}

char* FormatHead::padAround(char* start, char* end, std::size_t chars) const {
    const std::size_t padding = paddingFor(chars);
    if (align == Align::Right) {
        return fillBefore(start, padding);
    }
    if (align == Align::Left && padding != 0) {
        // The fill goes after the text: move the text left over the room it takes.
        char* const moved = start - padding * fillSize;
        // The two ranges overlap when the text is longer than its padding, which memcpy would not
        // allow.
        std::memmove(moved, start, static_cast<std::size_t>(end - start));
        fillBefore(end, padding);
        return moved;
    }
    return start;
}

}  // namespace tally
