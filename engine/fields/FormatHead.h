// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "Digits.h"
#include "Utf8.h"

namespace tally {

// The head that formats share, as in Python's format mini-language:
//     [[fill] align] [sign] ["#"] ["0"] [width | "w"]
// with fill any one character (UTF-8 included), align "<" or ">", sign "+", "-" or " ", and a
// width of 1 to 4 digits, or "w": that of the widest text the field shows in its run, which
// its kind works out from the values it reaches. Each kind takes the parts it has and refuses
// the others.
struct FormatHead {
    // "=" puts the fill between the sign and prefix and the digits, as zero padding does.
    enum class Align : char { Left = '<', Right = '>', AfterSign = '=' };

    char fill[4] = {' '};
    std::uint8_t fillSize = 1;
    Align align = Align::Right;
    char sign = '-';
    bool signGiven = false;
    bool alternate = false;  // "#"
    bool zero = false;       // the "0" flag: zero padding after the sign
    bool widest = false;     // "w": the width is fitted to the run
    std::uint16_t width = 0;

    // Takes the head off the front of `text`, a width "w" as `fitted` characters (past the widest
    // a width can be, no text is padded wider than itself anyway); nothing where its width has
    // more than 4 digits.
    static std::optional<FormatHead> parse(std::string_view& text, std::size_t fitted);

    // The head of a text rather than a number, [[fill] align] [width], taken off the front of
    // `text` as parse() does: nothing where it has a sign, "#" or the "0" flag (a width starting
    // with 0).
    static std::optional<FormatHead> parseText(std::string_view& text, std::size_t fitted);

    // Whether a text may be followed by fill, so that its end is no fixed place: a width of "w"
    // counts while it is measured.
    bool padsAfter() const { return align == Align::Left && (width != 0 || widest); }

    // Whether a number is only zero padded to the width: no sign but a minus, no prefix.
    bool padsWithZerosAlone() const {
        return fillSize == 1 && fill[0] == '0' && align == Align::AfterSign && sign == '-' &&
               !alternate;
    }

    // How many fills a text of `chars` characters takes to reach the width.
    std::size_t paddingFor(std::size_t chars) const { return width > chars ? width - chars : 0; }

    // The bytes of a text of `chars` characters and `bytes` bytes once padded.
    std::size_t paddedSize(std::size_t chars, std::size_t bytes) const {
        return bytes + paddingFor(chars) * fillSize;
    }

    // Pads the text from `start` to `end`, of `chars` characters, to the width on the side its
    // alignment says, with room before `start`; returns where the padded text starts.
    // Align::AfterSign is the kind's own to do.
    char* pad(char* start, char* end, std::size_t chars) const {
        // Most texts need no padding, and a pass asks for it for every field that writes its
        // text (bench/figures.md).
        return paddingFor(chars) == 0 ? start : padAround(start, end, chars);
    }

    // Writes `count` fills ending just before `end`; returns where they start. Here and
    // finishNumber() in the header, to be inlined into each kind's writer (bench/figures.md).
    char* fillBefore(char* end, std::size_t count) const {
        if (fillSize == 1) {
            end -= count;
            std::memset(end, fill[0], count);
            return end;
        }
        for (std::size_t i = 0; i < count; ++i) {
            end = std::copy_backward(fill, fill + fillSize, end);
        }
        return end;
    }

    // Copies `text`, of `chars` characters, so that it ends just before `end`, and pads it as
    // pad() does; returns where the padded text starts.
    char* textBefore(char* end, std::string_view text, std::size_t chars) const;

    // Around a number's body, written from `body` to `end`: the fill of Align::AfterSign, the
    // `prefix` and the sign, then the padding. Returns where the text starts.
    char* finishNumber(char* body, char* end, bool negative, std::string_view prefix) const {
        const char shownSign = negative ? '-' : sign == '-' ? '\0' : sign;
        const std::size_t chars =
            static_cast<std::size_t>(end - body) + prefix.size() + (shownSign != '\0' ? 1 : 0);
        const bool afterSign = align == Align::AfterSign;
        char* start = afterSign ? fillBefore(body, paddingFor(chars)) : body;
        start = std::copy_backward(prefix.begin(), prefix.end(), start);
        if (shownSign != '\0') {
            *--start = shownSign;
        }
        return afterSign ? start : pad(start, end, chars);
    }

private:
    char* padAround(char* start, char* end, std::size_t chars) const;
};

}  // namespace tally
