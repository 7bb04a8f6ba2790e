// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatePattern.h"

#include <array>

#include "Utf8.h"

namespace tally {
namespace {

// Turns a date and a second of the day into text by a pattern of % conversions. The constructor
// walks the pattern once to total its widths, which write() uses to find where to start and
// charsOn() to count characters without writing. Each conversion is written backwards from a given
// end, so a caller must know that end first. The width table is itself measured by running the
// same conversion code, so the two agree.
constexpr std::array<std::string_view, 7> kDays{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                "Friday", "Saturday", "Sunday"};
constexpr std::array<std::string_view, 12> kMonths{"January",   "February", "March",    "April",
                                                   "May",       "June",     "July",     "August",
                                                   "September", "October",  "November", "December"};

// Room for the widest text of one conversion (September).
constexpr std::size_t kWidestConversion = 16;

// copy_backward returns the start of what it copied, which is the start that callers expect back.
char* nameBefore(char* end, std::string_view name) {
    return std::copy_backward(name.begin(), name.end(), end);
}

// Writes `conversion` of `date`, `days` after 1970-01-01, at `second` of the day, ending just
// before `end`; returns where it starts.
char* conversionBefore(char* end, char conversion, const Date& date, std::int64_t days,
                       std::int64_t second) {
    switch (conversion) {
        case 'H':
        case 'M':
        case 'S':
        case 'I':
        case 'p':
            return DatePattern::timeBefore(end, conversion, second);
        case 'Y':
            // The inner call writes the last two digits and its start is the outer call's end:
            // 2024 gives "24", then "20" before it. The year has to lie in 0 to 9999.
            return DatePattern::pairBefore(DatePattern::pairBefore(end, date.year % 100),
                                           date.year / 100);
        case 'y':
            return DatePattern::pairBefore(end, date.year % 100);
        case 'm':
            return DatePattern::pairBefore(end, date.month);
        case 'd':
            return DatePattern::pairBefore(end, date.day);
        case 'j': {
            const std::int64_t day = days - daysOf({date.year, 1, 1}) + 1;
            // The last two digits go first, then one byte more is taken for the hundreds, so the
            // text is three digits wide on any day: 1 February is day 32, "032".
            char* const start = DatePattern::pairBefore(end, day % 100) - 1;
            *start = static_cast<char>('0' + day / 100);
            return start;
        }
        case 'u':
        case 'a':
        case 'A':
            return DatePattern::weekdayBefore(end, conversion, days);
        case 'b':
            return nameBefore(end, kMonths[static_cast<std::size_t>(date.month - 1)].substr(0, 3));
        case 'B':
            return nameBefore(end, kMonths[static_cast<std::size_t>(date.month - 1)]);
        // Serves %%, the one letter of kConversions without a case above.
        default:
            *--end = '%';
            return end;
    }
}

}  // namespace

DatePattern::DatePattern(std::string_view pattern) : pattern_(pattern) {
    forEachPiece(pattern_, [&](char conversion, std::string_view text) {
        const auto [narrowest, widest] = conversion == '\0'
                                             ? std::pair{characterCount(text), text.size()}
                                             : widthsOf(conversion);
        fewestChars_ += narrowest;
        mostBytes_ += widest;
        // For a conversion `text` is empty, so this adds 0. A literal "é" in UTF-8 is two bytes
        // but one character and adds 1.
        literalExtra_ += text.size() - (conversion == '\0' ? narrowest : 0);
        weekdayNames_ += conversion == 'A' ? 1 : 0;
        monthNames_ += conversion == 'B' ? 1 : 0;
    });
}

char* DatePattern::write(char* end, const Date& date, std::int64_t days,
                         std::int64_t second) const {
    // Written in one walk from where the widest text would start, then moved up to the end
    // where it is narrower (bench/figures.md).
    const auto widthOf = [&](char conversion) {
        // Only the full names vary in width; for the other conversions narrowest and widest are
        // equal, so the first will do.
        return conversion == 'A'   ? kDays[weekdayOf(days)].size()
               : conversion == 'B' ? kMonths[static_cast<std::size_t>(date.month - 1)].size()
                                   : widthsOf(conversion).first;
    };
    char* const widest = end - mostBytes_;
    char* at = widest;
    forEachPiece(pattern_, [&](char conversion, std::string_view text) {
        if (conversion == '\0') {
            at = std::copy(text.begin(), text.end(), at);
        } else {
            // Step past the piece before writing it, since conversionBefore() fills the bytes that
            // end at `at`.
            at += widthOf(conversion);
            conversionBefore(at, conversion, date, days, second);
        }
    });
    const auto size = static_cast<std::size_t>(at - widest);
    if (at != end) {
        // The ranges can overlap, hence memmove. "%B" in June fills 4 of its 9 bytes, which move
        // up by 5.
        std::memmove(end - size, widest, size);
    }
    return end - size;
}

std::size_t DatePattern::charsOn(const Date& date, std::int64_t days) const {
    // The total already counts each name at its narrowest, so only the excess is added: a
    // Wednesday adds 9 - 6 = 3 for each %A. The differences can't fall below zero.
    return fewestChars_ + weekdayNames_ * (kDays[weekdayOf(days)].size() - widthsOf('A').first) +
           monthNames_ *
               (kMonths[static_cast<std::size_t>(date.month - 1)].size() - widthsOf('B').first);
}

char* DatePattern::weekdayBefore(char* end, char conversion, std::int64_t days) {
    const std::size_t weekday = weekdayOf(days);
    if (conversion == 'u') {
        *--end = static_cast<char>('1' + weekday);
        return end;
    }
    return nameBefore(end, conversion == 'a' ? kDays[weekday].substr(0, 3) : kDays[weekday]);
}

// Measured once by writing each conversion for every day of a leap year, which has every month,
// weekday and day of the year.
std::pair<std::size_t, std::size_t> DatePattern::widthsOf(char conversion) {
    static const auto widths = [] {
        std::array<std::pair<std::size_t, std::size_t>, 128> table{};
        const std::int64_t first = daysOf({2024, 1, 1});
        for (const char measured : kConversions) {
            auto& [narrowest, widest] = table[static_cast<std::size_t>(measured)];
            // The narrowest must start high for min() to work, while the widest starts from the
            // table's zero.
            narrowest = SIZE_MAX;
            for (std::int64_t days = first; days < first + 366; ++days) {
                char room[kWidestConversion];
                char* const end = room + kWidestConversion;
                // Second 0 stands for the whole day, as the time conversions are two bytes wide at
                // any second.
                const auto width = static_cast<std::size_t>(
                    end - conversionBefore(end, measured, dateOf(days), days, 0));
                narrowest = std::min(narrowest, width);
                widest = std::max(widest, width);
            }
        }
        return table;
    }();
    return widths[static_cast<std::size_t>(conversion)];
}

}  // namespace tally
