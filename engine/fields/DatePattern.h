// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "Calendar.h"
#include "Digits.h"

namespace tally {

// How a date field writes a date: any text with %Y %y %m %d %j %u %a %A %b %B %H %M %S %I %p
// and %%, its names English, so a template gives the same bytes everywhere. The pattern is kept
// as it was written and walked each time: a piece kept on its own would cost many times its two
// bytes (a 400 KB pattern of %d took 8 MB with a vector of its pieces; walked, the whole run
// peaks at 6.3 MB).
class DatePattern {
public:
    // `pattern` is one that forEachPiece() walks to its end, kept where it stands for as long as
    // this.
    explicit DatePattern(std::string_view pattern);

    // Calls `piece(conversion, text)` for each piece of `pattern`, left to right: a conversion's
    // letter, or '\0' with a run of literal text. False, at the first, where a "%" starts no
    // conversion.
    template <class Piece>
    static bool forEachPiece(std::string_view pattern, Piece piece) {
        while (!pattern.empty()) {
            const std::size_t percent = std::min(pattern.find('%'), pattern.size());
            if (percent > 0) {
                piece('\0', pattern.substr(0, percent));
                pattern.remove_prefix(percent);
            } else if (pattern.size() < 2 ||
                       kConversions.find(pattern[1]) == std::string_view::npos) {
                return false;
            } else {
                piece(pattern[1], std::string_view());
                pattern.remove_prefix(2);
            }
        }
        return true;
    }

    // Writes the text of `date`, `days` after 1970-01-01, at `second` of the day, so that it
    // ends just before `end`, with room for mostBytes() before it; returns where it starts.
    char* write(char* end, const Date& date, std::int64_t days, std::int64_t second) const;

    // The most bytes of a text, and the fewest characters.
    std::size_t mostBytes() const { return mostBytes_; }
    std::size_t fewestChars() const { return fewestChars_; }

    // The characters of a text of `bytes` bytes that write() gave.
    std::size_t charsOf(std::size_t bytes) const { return bytes - literalExtra_; }

    // The characters of the text of `date`, `days` after 1970-01-01, at any second.
    std::size_t charsOn(const Date& date, std::int64_t days) const;

    // How many conversions of the pattern `counted` counts.
    template <class Counted>
    std::size_t countOf(Counted counted) const {
        std::size_t count = 0;
        forEachPiece(pattern_, [&](char conversion, std::string_view) {
            count += counted(conversion) ? 1 : 0;
        });
        return count;
    }

    // Calls `visit(conversion, fixedPlace, rest)` for each piece of the pattern: whether it
    // stands at a fixed place from the end, after the last piece of varying width, and if so the
    // width after it. Two walks of the pattern and nothing kept of its pieces, so that a long
    // pattern costs no more than its text.
    template <class Visit>
    void forEachPlace(Visit visit) const {
        std::size_t count = 0;
        std::size_t lastVarying = kVaries;  // its index; none where every piece is of one width
        std::size_t fixedTail = 0;          // the width of the pieces after it
        forEachPiece(pattern_, [&](char conversion, std::string_view text) {
            const std::size_t width = fixedWidthOf(conversion, text);
            lastVarying = width == kVaries ? count : lastVarying;
            fixedTail = width == kVaries ? 0 : fixedTail + width;
            ++count;
        });
        std::size_t index = 0;
        std::size_t rest = fixedTail;  // the width after the piece at hand
        forEachPiece(pattern_, [&](char conversion, std::string_view text) {
            const bool fixedPlace = lastVarying == kVaries || index > lastVarying;
            rest -= fixedPlace ? fixedWidthOf(conversion, text) : 0;
            ++index;
            visit(conversion, fixedPlace, rest);
        });
    }

    // The conversions a text shows in place, each ending just before `end`; returns where it
    // starts. %u, %a or %A of the day `days` after 1970-01-01:
    static char* weekdayBefore(char* end, char conversion, std::int64_t days);

    // %H %M %S %I or %p of `second` of a day:
    static char* timeBefore(char* end, char conversion, std::int64_t second) {
        const std::int64_t hour = second / 3600;
        switch (conversion) {
            case 'H':
                return pairBefore(end, hour);
            case 'M':
                return pairBefore(end, second / 60 % 60);
            case 'S':
                return pairBefore(end, second % 60);
            case 'I':
                return pairBefore(end, (hour + 11) % 12 + 1);
            default:
                std::memcpy(end - 2, hour < 12 ? "AM" : "PM", 2);
                return end - 2;
        }
    }

    // A number of two digits, 00 to 99.
    static char* pairBefore(char* end, std::int64_t number) {
        std::memcpy(end - 2, &kDigitPairs[2 * static_cast<std::size_t>(number)], 2);
        return end - 2;
    }

private:
    // The letters that may follow "%".
    static constexpr std::string_view kConversions = "YymdjuaAbBHMSIp%";
    static constexpr std::size_t kVaries = SIZE_MAX;  // the width of a piece of varying width

    // The narrowest and widest a conversion writes, in bytes (each a character).
    static std::pair<std::size_t, std::size_t> widthsOf(char conversion);

    // The width of a piece, kVaries where it varies.
    static std::size_t fixedWidthOf(char conversion, std::string_view text) {
        const auto [narrowest, widest] =
            conversion == '\0' ? std::pair{text.size(), text.size()} : widthsOf(conversion);
        return narrowest == widest ? widest : kVaries;
    }

    std::string_view pattern_;
    std::size_t fewestChars_ = 0;
    std::size_t mostBytes_ = 0;
    std::size_t literalExtra_ = 0;    // bytes of the literal text past its characters
    std::uint32_t weekdayNames_ = 0;  // %A
    std::uint32_t monthNames_ = 0;    // %B
};

}  // namespace tally
