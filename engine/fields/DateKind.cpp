// SPDX-License-Identifier: GPL-3.0-or-later
// Dates, «@2024-01-31m %d %b» after FormatHead::parseText: the date `value` units after the
// start, a real date of the proleptic Gregorian calendar from 0001-01-01 to 9999-12-31. UNIT is
// d (days, the default), w (weeks), m (months) or y (years); months and years keep the start's
// day, or the last of a shorter month. PATTERN, after one blank, is any text with %Y %y %m %d
// %j %u %a %A %b %B and %%; without one the date is %Y-%m-%d. Outside the years 1 to 9999 the
// field shows the empty text. Names are English, so a template gives the same bytes everywhere.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "Digits.h"
#include "FieldKind.h"
#include "FormatHead.h"

namespace tally {
namespace {

constexpr std::array<std::string_view, 7> kDays{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                "Friday", "Saturday", "Sunday"};
constexpr std::array<std::string_view, 12> kMonths{"January",   "February", "March",    "April",
                                                   "May",       "June",     "July",     "August",
                                                   "September", "October",  "November", "December"};

bool isLeap(std::int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

std::int64_t daysIn(std::int64_t year, std::int64_t month) {
    constexpr std::array<std::int64_t, 12> kLengths{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : kLengths[static_cast<std::size_t>(month - 1)];
}

struct Date {
    std::int64_t year;
    std::int64_t month;  // 1 to 12
    std::int64_t day;    // 1 to 31
};

// Days from 1970-01-01 to `date`, and back: the civil calendar in eras of 400 years.
std::int64_t daysOf(const Date& date) {
    const std::int64_t year = date.month <= 2 ? date.year - 1 : date.year;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear =
        (153 * (date.month > 2 ? date.month - 3 : date.month + 9) + 2) / 5 + date.day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

Date dateOf(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shifted = (5 * dayOfYear + 2) / 153;
    const std::int64_t month = shifted < 10 ? shifted + 3 : shifted - 9;
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month,
            dayOfYear - (153 * shifted + 2) / 5 + 1};
}

// The letters that may follow "%", and room for the widest text of one (September).
constexpr std::string_view kConversions = "YymdjuaAbB%";
constexpr std::size_t kWidestConversion = 16;

// The first and the last day a field may show.
const std::int64_t kFirstDay = daysOf({1, 1, 1});
const std::int64_t kLastDay = daysOf({9999, 12, 31});

// "YYYY-MM-DD".
std::string dateText(const Date& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", static_cast<long long>(date.year),
                  static_cast<long long>(date.month), static_cast<long long>(date.day));
    return text;
}

// Calls `piece(conversion, text)` for each piece of a pattern, left to right: a conversion's
// letter, or '\0' with a run of literal text. False, at the first, where a "%" starts no
// conversion. The pattern is kept as it was written and walked each time: a piece kept on its
// own would cost many times its two bytes (a 400 KB pattern of %d took 8 MB with a vector of its
// pieces; walked, the whole run peaks at 6.3 MB).
template <class Piece>
bool forEachPiece(std::string_view pattern, Piece piece) {
    while (!pattern.empty()) {
        const std::size_t percent = std::min(pattern.find('%'), pattern.size());
        if (percent > 0) {
            piece('\0', pattern.substr(0, percent));
            pattern.remove_prefix(percent);
        } else if (pattern.size() < 2 || kConversions.find(pattern[1]) == std::string_view::npos) {
            return false;
        } else {
            piece(pattern[1], std::string_view());
            pattern.remove_prefix(2);
        }
    }
    return true;
}

char* pairBefore(char* end, std::int64_t number) {
    std::memcpy(end - 2, &kDigitPairs[2 * static_cast<std::size_t>(number)], 2);
    return end - 2;
}

char* nameBefore(char* end, std::string_view name) {
    return std::copy_backward(name.begin(), name.end(), end);
}

// ISO weekday, 0 for Monday: 1970-01-01 was a Thursday.
std::size_t weekdayOf(std::int64_t days) {
    return static_cast<std::size_t>(((days + 3) % 7 + 7) % 7);
}

// %u, %a or %A of the day `days` after 1970-01-01.
char* weekdayBefore(char* end, char conversion, std::int64_t days) {
    const std::size_t weekday = weekdayOf(days);
    if (conversion == 'u') {
        *--end = static_cast<char>('1' + weekday);
        return end;
    }
    return nameBefore(end, conversion == 'a' ? kDays[weekday].substr(0, 3) : kDays[weekday]);
}

// Writes `conversion` of `date`, `days` after 1970-01-01, ending just before `end`; returns
// where it starts.
char* conversionBefore(char* end, char conversion, const Date& date, std::int64_t days) {
    switch (conversion) {
        case 'Y':
            return pairBefore(pairBefore(end, date.year % 100), date.year / 100);
        case 'y':
            return pairBefore(end, date.year % 100);
        case 'm':
            return pairBefore(end, date.month);
        case 'd':
            return pairBefore(end, date.day);
        case 'j': {
            const std::int64_t day = days - daysOf({date.year, 1, 1}) + 1;
            char* const start = pairBefore(end, day % 100) - 1;
            *start = static_cast<char>('0' + day / 100);
            return start;
        }
        case 'u':
        case 'a':
        case 'A':
            return weekdayBefore(end, conversion, days);
        case 'b':
            return nameBefore(end, kMonths[static_cast<std::size_t>(date.month - 1)].substr(0, 3));
        case 'B':
            return nameBefore(end, kMonths[static_cast<std::size_t>(date.month - 1)]);
        default:
            *--end = '%';
            return end;
    }
}

// The narrowest and widest a conversion writes, in bytes (each a character): measured once by
// writing it for every day of a leap year, which has every month, weekday and day of the year.
std::pair<std::size_t, std::size_t> widthsOf(char conversion) {
    static const auto widths = [] {
        std::array<std::pair<std::size_t, std::size_t>, 128> table{};
        const std::int64_t first = daysOf({2024, 1, 1});
        for (const char measured : kConversions) {
            auto& [narrowest, widest] = table[static_cast<std::size_t>(measured)];
            narrowest = SIZE_MAX;
            for (std::int64_t days = first; days < first + 366; ++days) {
                char room[kWidestConversion];
                char* const end = room + kWidestConversion;
                const auto width = static_cast<std::size_t>(
                    end - conversionBefore(end, measured, dateOf(days), days));
                narrowest = std::min(narrowest, width);
                widest = std::max(widest, width);
            }
        }
        return table;
    }();
    return widths[static_cast<std::size_t>(conversion)];
}

class DateKind : public FieldKind {
public:
    // `pattern` is one that forEachPiece() walks to its end.
    // `pattern` is kept in `arena`.
    DateKind(const FormatHead& head, const Date& start, char unit, std::string_view pattern,
             KindArena& arena)
        : FieldKind(head),
          start_(start),
          startDay_(daysOf(start)),
          unit_(unit),
          pattern_(arena.keep(pattern)) {
        // A start on a Saturday or Sunday counts working days from the Monday after it.
        const auto weekday = static_cast<std::int64_t>(weekdayOf(startDay_));
        startWorkday_ = weekday < 5 ? weekday : 0;
        toMonday_ = weekday < 5 ? -weekday : 7 - weekday;
        forEachPiece(pattern_, [&](char conversion, std::string_view text) {
            const auto [narrowest, widest] = conversion == '\0'
                                                 ? std::pair{characterCount(text), text.size()}
                                                 : widthsOf(conversion);
            fewestChars_ += narrowest;
            mostBytes_ += widest;
            literalExtra_ += text.size() - (conversion == '\0' ? narrowest : 0);
        });
        findDayPlaces();
    }

    std::size_t sizeBound(const ValueRange& values) const override {
        return values.empty() || showsNone(values)
                   ? 0
                   : mostBytes_ + head_.paddingFor(fewestChars_) * head_.fillSize;
    }

    std::string domain() const override { return "dates run from 0001-01-01 to 9999-12-31"; }

    std::string describe() const override {
        const char* const units = unit_ == 'w'   ? "weeks"
                                  : unit_ == 'b' ? "working days"
                                  : unit_ == 'm' ? "months"
                                  : unit_ == 'y' ? "years"
                                                 : "days";
        return std::string("as ") + units + " from " + dateText(start_);
    }

    std::string_view write(char* end, std::int64_t value) const override {
        const auto days = dayFor(value);
        if (!days) {
            return {end, 0};
        }
        const Date date = dateOf(*days);
        std::size_t size = 0;
        forEachPiece(pattern_, [&](char conversion, std::string_view text) {
            size += conversion == '\0' ? text.size() : widthOf(conversion, date, *days);
        });
        char* at = end - size;
        forEachPiece(pattern_, [&](char conversion, std::string_view text) {
            if (conversion == '\0') {
                at = std::copy(text.begin(), text.end(), at);
            } else {
                at += widthOf(conversion, date, *days);
                conversionBefore(at, conversion, date, *days);
            }
        });
        const char* const start = head_.pad(end - size, end, size - literalExtra_);
        return {start, static_cast<std::size_t>(end - start)};
    }

    // Counting by days, weeks or working days, a date that stays within its month changes only
    // its day, weekday and their names: where those stand at fixed places from the end, they are
    // rewritten there, the day read from the text itself, and the month's length from its month
    // and year where the text shows them there too (28 days where it cannot tell). The date row
    // of bench/cli-vs-peers.sh, 1,000,000 days, takes 426 M instructions where writing every
    // date anew took 1,362 M (callgrind).
    bool update(char* end, std::int64_t before, std::int64_t value) const override {
        const std::int64_t moved = value - before;
        if (dayEnd_ == kNoDay || moved > 27 || moved < -27) {
            return false;
        }
        // Days and weeks move by the value's own difference: the date row takes 426 M
        // instructions, 428 M reckoning working days' way for every unit (callgrind).
        const std::int64_t days = daysAfterStart(value);
        const std::int64_t day =
            numberAt(end - dayEnd_, 2) +
            (unit_ == 'b' ? days - daysAfterStart(before) : moved * unitDays());
        if (day < 1 || (day > 28 && day > monthLength(end))) {
            return false;
        }
        pairBefore(end - dayEnd_, day);
        for (std::size_t place = 0; place < weekdayPlaceCount_; ++place) {
            const auto& [conversion, endAt] = weekdayPlaces_[place];
            weekdayBefore(end - endAt, conversion, startDay_ + days);
        }
        return true;
    }

private:
    // The decimal number of `digits` digits that ends just before `end`.
    static std::int64_t numberAt(const char* end, std::size_t digits) {
        std::int64_t number = 0;
        for (const char* digit = end - digits; digit != end; ++digit) {
            number = number * 10 + (*digit - '0');
        }
        return number;
    }

    // The days of the month shown in the text that ends at `end`, as far as it shows them.
    std::int64_t monthLength(const char* end) const {
        if (monthEnd_ == kNoDay) {
            return 28;
        }
        const std::int64_t month = numberAt(end - monthEnd_, 2);
        if (month != 2) {
            return daysIn(1, month);
        }
        return yearEnd_ == kNoDay ? 28 : daysIn(numberAt(end - yearEnd_, 4), 2);
    }

    // The day `value` units after the start, as days from 1970-01-01; nothing outside the years
    // 1 to 9999. Far values are refused before any arithmetic can overflow.
    std::optional<std::int64_t> dayFor(std::int64_t value) const {
        if (value > kFarthest || value < -kFarthest) {
            return std::nullopt;
        }
        std::int64_t day = 0;
        if (unit_ == 'd' || unit_ == 'w' || unit_ == 'b') {
            day = startDay_ + daysAfterStart(value);
        } else {
            const std::int64_t months =
                start_.year * 12 + start_.month - 1 + value * (unit_ == 'y' ? 12 : 1);
            const std::int64_t year = months >= 0 ? months / 12 : (months - 11) / 12;
            const std::int64_t month = months - year * 12 + 1;
            if (year < 1 || year > 9999) {
                return std::nullopt;
            }
            day = daysOf({year, month, std::min(start_.day, daysIn(year, month))});
        }
        if (day < kFirstDay || day > kLastDay) {
            return std::nullopt;
        }
        return day;
    }

    // The values in `reach` that show a date: those form one run about 0, the start's, found
    // at each end by halving.
    ValueRange shownWithin(const ValueRange& reach) const {
        const auto farthest = [&](std::int64_t beyond) {
            std::int64_t shown = 0;
            while (beyond - shown > 1 || shown - beyond > 1) {
                const std::int64_t middle = shown + (beyond - shown) / 2;
                (dayFor(middle) ? shown : beyond) = middle;
            }
            return shown;
        };
        return {std::max(reach.low, farthest(-kFarthest - 1)),
                std::min(reach.high, farthest(kFarthest + 1))};
    }

    // Of the conversions, only the names %A and %B vary in width. Every pair of a weekday and a
    // month shows within a year of days (53 weeks, 262 working days), and every date's within
    // the calendar's cycle of 400 years: so few values are tried, from the lowest on.
    std::size_t widestChars(const ValueRange& reach) const override {
        std::size_t weekdays = 0;
        std::size_t months = 0;
        forEachPiece(pattern_, [&](char conversion, std::string_view) {
            weekdays += conversion == 'A' ? 1 : 0;
            months += conversion == 'B' ? 1 : 0;
        });
        const ValueRange shown = shownWithin(reach);
        if (shown.empty()) {
            return 0;
        }
        const std::int64_t tried = unit_ == 'd'   ? 366
                                   : unit_ == 'w' ? 53
                                   : unit_ == 'b' ? 262
                                   : unit_ == 'm' ? 400 * 12
                                                  : 400;
        std::size_t names = 0;
        for (std::int64_t value = shown.low; value <= std::min(shown.high, shown.low + tried - 1);
             ++value) {
            const std::int64_t day = *dayFor(value);
            const Date date = dateOf(day);
            names = std::max(names, weekdays * widthOf('A', date, day) +
                                        months * widthOf('B', date, day));
        }
        return fewestChars_ + names - weekdays * widthsOf('A').first -
               months * widthsOf('B').first;
    }

    // More days than the calendar has: values past it are refused before any arithmetic.
    static constexpr std::int64_t kFarthest = 4'000'000;

    // The days a value moves counting by days or weeks.
    std::int64_t unitDays() const { return unit_ == 'w' ? 7 : 1; }

    // Whether no value in `values` is a date in the calendar. The values that are form one run
    // about 0, the start, as a day moves on with its value.
    bool showsNone(const ValueRange& values) const {
        return (values.high < 0 && !dayFor(values.high)) || (values.low > 0 && !dayFor(values.low));
    }

    // The days from the start to the day of `value`, counting by days, weeks or working days:
    // the value-th working day from the start, a start on a weekend first moved on to its
    // Monday. `value` is one dayFor() takes.
    std::int64_t daysAfterStart(std::int64_t value) const {
        if (unit_ != 'b') {
            return value * unitDays();
        }
        // Working days from the Monday of the start's week, five to a week, counted from a
        // Monday far enough back that the division rounds down without a branch on the sign:
        // ^0:@2024-01-01b^ takes 320 M instructions for 1,000,000 passes, 330 M with the branch
        // (callgrind).
        constexpr std::uint64_t kBack = 5 * 1'000'000;  // past any value dayFor() takes
        const auto fromMonday = static_cast<std::uint64_t>(startWorkday_ + value) + kBack;
        const auto weeks = static_cast<std::int64_t>(fromMonday / 5);
        const auto rest = static_cast<std::int64_t>(fromMonday % 5);
        return toMonday_ + (weeks - static_cast<std::int64_t>(kBack / 5)) * 7 + rest;
    }

    // The bytes a conversion writes for `date`, `days` after 1970-01-01.
    static std::size_t widthOf(char conversion, const Date& date, std::int64_t days) {
        return conversion == 'A'   ? kDays[weekdayOf(days)].size()
               : conversion == 'B' ? kMonths[static_cast<std::size_t>(date.month - 1)].size()
                                   : widthsOf(conversion).first;
    }

    // Where update() may rewrite a day in place: counting by days or weeks, the text ending at
    // the end (no fill after it), and every conversion that shows the day (%d once, %u, %a;
    // not %j or %A) at a fixed place from the end: after the last piece of varying width.
    // Two walks of the pattern and nothing kept of its pieces, so that a long pattern costs
    // no more than its text.
    void findDayPlaces() {
        if ((unit_ != 'd' && unit_ != 'w' && unit_ != 'b') ||
            (head_.align == FormatHead::Align::Left && head_.width != 0)) {
            return;
        }
        constexpr std::size_t kVaries = SIZE_MAX;
        const auto widthOfPiece = [](char conversion, std::string_view text) {
            const auto [narrowest, widest] =
                conversion == '\0' ? std::pair{text.size(), text.size()} : widthsOf(conversion);
            return narrowest == widest ? widest : kVaries;
        };
        std::size_t count = 0;
        std::size_t lastVarying = kVaries;  // its index; none where every piece is of one width
        std::size_t fixedTail = 0;          // the width of the pieces after it
        std::size_t days = 0;
        std::size_t weekdays = 0;
        bool refused = false;
        forEachPiece(pattern_, [&](char conversion, std::string_view text) {
            const std::size_t width = widthOfPiece(conversion, text);
            lastVarying = width == kVaries ? count : lastVarying;
            fixedTail = width == kVaries ? 0 : fixedTail + width;
            refused = refused || conversion == 'j' || conversion == 'A';
            days += conversion == 'd' ? 1 : 0;
            weekdays += conversion == 'u' || conversion == 'a' ? 1 : 0;
            ++count;
        });
        if (refused || days != 1 || weekdays > kMostWeekdayPlaces) {
            return;
        }
        std::size_t index = 0;
        std::size_t rest = fixedTail;  // the width after the piece at hand
        forEachPiece(pattern_, [&](char conversion, std::string_view text) {
            const bool fixedPlace = lastVarying == kVaries || index > lastVarying;
            rest -= fixedPlace ? widthOfPiece(conversion, text) : 0;
            ++index;
            const bool showsTheDay = conversion == 'd' || conversion == 'u' || conversion == 'a';
            if (showsTheDay && !fixedPlace) {
                refused = true;
            } else if (fixedPlace && conversion == 'm') {
                monthEnd_ = rest;
            } else if (fixedPlace && conversion == 'Y') {
                yearEnd_ = rest;
            } else if (conversion == 'd') {
                dayEnd_ = rest;
            } else if (showsTheDay) {
                weekdayPlaces_[weekdayPlaceCount_++] = {conversion, rest};
            }
        });
        if (refused) {
            dayEnd_ = monthEnd_ = yearEnd_ = kNoDay;
            weekdayPlaceCount_ = 0;
        }
    }

    Date start_;
    std::int64_t startDay_;
    char unit_;
    // Counting working days: the start's place in its working week (0 for Monday), and the
    // days from the start to that week's Monday.
    std::int64_t startWorkday_ = 0;
    std::int64_t toMonday_ = 0;
    std::string_view pattern_;
    std::size_t fewestChars_ = 0;
    std::size_t mostBytes_ = 0;
    std::size_t literalExtra_ = 0;  // bytes of the literal text past its characters
    // What update() rewrites, each place as the bytes from its end to the text's: %d, or
    // kNoDay where update() cannot, and %u and %a.
    static constexpr std::size_t kNoDay = SIZE_MAX;
    static constexpr std::size_t kMostWeekdayPlaces = 4;
    std::size_t dayEnd_ = kNoDay;
    std::size_t monthEnd_ = kNoDay;  // %m and %Y, where they show the month's length
    std::size_t yearEnd_ = kNoDay;
    std::array<std::pair<char, std::size_t>, kMostWeekdayPlaces> weekdayPlaces_{};
    std::size_t weekdayPlaceCount_ = 0;
};

// Whether `text` starts with digits and dashes as "YYYY-MM-DD" has them.
bool hasDateShape(std::string_view text) {
    constexpr std::string_view kShape = "0000-00-00";
    return text.size() >= kShape.size() &&
           std::equal(kShape.begin(), kShape.end(), text.begin(), [](char shape, char c) {
               return shape == '-' ? c == '-' : c >= '0' && c <= '9';
           });
}

// "YYYY-MM-DD", a real date from 0001-01-01 to 9999-12-31, taken off the front of `text`.
std::optional<Date> takeDate(std::string_view& text) {
    if (!hasDateShape(text)) {
        return std::nullopt;
    }
    const auto digitsAt = [&](std::size_t at, std::size_t count) {
        std::int64_t number = 0;
        for (std::size_t i = at; i < at + count; ++i) {
            number = number * 10 + (text[i] - '0');
        }
        return number;
    };
    const Date date{digitsAt(0, 4), digitsAt(5, 2), digitsAt(8, 2)};
    if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > daysIn(date.year, date.month)) {
        return std::nullopt;
    }
    text.remove_prefix(10);
    return date;
}

// The head of a date's format, taken off the front of `format` with the "@" after it; nothing
// where the format is no date's.
std::optional<FormatHead> takeDateHead(std::string_view& format) {
    const auto head = FormatHead::parseText(format);
    if (!head || format.empty() || format.front() != '@') {
        return std::nullopt;
    }
    format.remove_prefix(1);
    return head;
}

KindParse parseDateKind(std::string_view format, KindArena& arena) {
    const auto head = takeDateHead(format);
    if (!head || !hasDateShape(format)) {
        return {};
    }
    const std::string_view written = format.substr(0, 10);
    const auto start = takeDate(format);
    if (!start) {
        return {nullptr, std::string("there is no date ").append(written)};
    }
    char unit = 'd';
    if (!format.empty() &&
        std::string_view("dwbmy").find(format.front()) != std::string_view::npos) {
        unit = format.front();
        format.remove_prefix(1);
    }
    if (!format.empty() && (format.front() != ' ' || format.size() < 2)) {
        return {};
    }
    const std::string_view pattern = format.empty() ? "%Y-%m-%d" : format.substr(1);
    if (!forEachPiece(pattern, [](char, std::string_view) {})) {
        return {};
    }
    return {arena.make<DateKind>(*head, *start, unit, pattern, arena), {}};
}

}  // namespace

extern const KindRow kDateKind{
    parseDateKind, "^0:@2024-01-31m %d %b^",
    "the date that many d, w, b, m or y (days, weeks, working days, months, years) after the one "
    "given, with a pattern of %Y %y %m %d %j %u %a %A %b %B %%; no pattern holds a ^"};

}  // namespace tally
