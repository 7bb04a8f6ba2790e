// SPDX-License-Identifier: GPL-3.0-or-later
// Dates, «@2024-01-31m %d %b» after FormatHead::parseText: the date `value` units after the
// start, a real date of the proleptic Gregorian calendar from 0001-01-01 to 9999-12-31, with a
// time of day where the start has one, «@2024-01-31T23:30» or «T23:30:15». UNIT is d (days,
// the default), w (weeks), b (working days), m (months), y (years), H (hours), M (minutes) or S
// (seconds); months and years keep the start's day, or the last of a shorter month, and every
// unit of a day or more keeps its time. PATTERN, after one blank, is any text with %Y %y %m %d
// %j %u %a %A %b %B %H %M %S %I %p and %%; without one the date is %Y-%m-%d, with T%H:%M where
// there is a time and :%S where there are seconds. Outside 0001-01-01T00:00:00 to
// 9999-12-31T23:59:59 the field shows the empty text. Names are English, so a template gives
// the same bytes everywhere.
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
constexpr std::string_view kConversions = "YymdjuaAbBHMSIp%";
constexpr std::size_t kWidestConversion = 16;

// The first and the last day a field may show.
const std::int64_t kFirstDay = daysOf({1, 1, 1});
const std::int64_t kLastDay = daysOf({9999, 12, 31});

constexpr std::int64_t kDaySeconds = 24 * 60 * 60;

// The seconds of a unit less than a day, H, M or S; 0 for the others.
std::int64_t secondsOf(char unit) {
    return unit == 'H' ? 3600 : unit == 'M' ? 60 : unit == 'S' ? 1 : 0;
}

// A day, as days from 1970-01-01, and the second of it.
struct Instant {
    std::int64_t day;
    std::int64_t second;
};

// "YYYY-MM-DD".
std::string dateText(const Date& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", static_cast<long long>(date.year),
                  static_cast<long long>(date.month), static_cast<long long>(date.day));
    return text;
}

// "THH:MM", or "THH:MM:SS" with `seconds`.
std::string timeText(std::int64_t second, bool seconds) {
    char text[16];
    std::snprintf(text, sizeof text, seconds ? "T%02lld:%02lld:%02lld" : "T%02lld:%02lld",
                  static_cast<long long>(second / 3600), static_cast<long long>(second / 60 % 60),
                  static_cast<long long>(second % 60));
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

// %H %M %S %I or %p of `second` of a day, ending just before `end`; returns where it starts.
inline char* timeBefore(char* end, char conversion, std::int64_t second) {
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
            return nameBefore(end, hour < 12 ? "AM" : "PM");
    }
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
            return timeBefore(end, conversion, second);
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
                    end - conversionBefore(end, measured, dateOf(days), days, 0));
                narrowest = std::min(narrowest, width);
                widest = std::max(widest, width);
            }
        }
        return table;
    }();
    return widths[static_cast<std::size_t>(conversion)];
}

class DateKind : public InPlaceKind {
public:
    // The start is `start` at `second` of the day, with `timeParts` of its time written: 0, 2
    // (hours and minutes) or 3 (and seconds). `pattern` is one that forEachPiece() walks to its
    // end, kept in `arena`.
    DateKind(const FormatHead& head, const Date& start, std::int64_t second, int timeParts,
             char unit, std::string_view pattern, KindArena& arena)
        : InPlaceKind(head),
          start_(start),
          startDay_(daysOf(start)),
          startSecond_(second),
          timeParts_(static_cast<std::uint8_t>(timeParts)),
          unit_(unit),
          unitSeconds_(secondsOf(unit)),
          farthest_(farthestOf(unit)),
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
        if (!head_.padsAfter()) {
            countsTime() ? findTimePlaces() : findDayPlaces();
        }
    }

    // A long pattern would be written for each value measured: the bound is its widest pieces'
    // and its fewest characters padded, worked out once.
    std::size_t sizeBound(const ValueRange& values) const override {
        return values.empty() || showsNone(values)
                   ? 0
                   : mostBytes_ + head_.paddingFor(fewestChars_) * head_.fillSize;
    }

    KindWords describe(std::optional<std::int64_t> stride) const override {
        const bool dated = timeParts_ == 0 && !countsTime();
        std::string domain = dated ? "dates run from 0001-01-01 to 9999-12-31"
                                   : "times run from 0001-01-01T00:00:00 to 9999-12-31T23:59:59";
        return {stride && *stride != 0 && countsTime() ? stepWords(*stride) : startWords(),
                std::move(domain)};
    }

    std::string_view write(char* end, std::int64_t value) const override {
        const auto instant = instantFor(value);
        if (!instant) {
            return {end, 0};
        }
        const std::int64_t day = instant->day;
        const std::int64_t second = instant->second;
        const Date date = dateOf(day);
        // Written in one walk from where the widest text would start, then moved up to the end
        // where it is narrower (bench/figures.md).
        char* const widest = end - mostBytes_;
        char* at = widest;
        forEachPiece(pattern_, [&](char conversion, std::string_view text) {
            if (conversion == '\0') {
                at = std::copy(text.begin(), text.end(), at);
            } else {
                at += widthOf(conversion, date, day);
                conversionBefore(at, conversion, date, day, second);
            }
        });
        const auto size = static_cast<std::size_t>(at - widest);
        if (at != end) {
            std::memmove(end - size, widest, size);
        }
        const char* const start = head_.pad(end - size, end, size - literalExtra_);
        return {start, static_cast<std::size_t>(end - start)};
    }

    // Counting by days, weeks or working days, a date that stays within its month changes only
    // its day, weekday and their names: where those stand at fixed places from the end, they are
    // rewritten there, the day read from the text itself, and the month's length from its month
    // and year where the text shows them there too (28 days where it cannot tell). What it saves:
    // bench/EngineBench.cpp, InPlaceSaving/Day, WorkingDay and Time.
    bool update(char* end, std::int64_t before, std::int64_t value) const override {
        return countsTime() ? updateTime(end, before, value) : updateDay(end, before, value);
    }

private:
    // "as months from 2024-01-31T23:30".
    std::string startWords() const {
        const char* const units = unit_ == 'w'   ? "weeks"
                                  : unit_ == 'b' ? "working days"
                                  : unit_ == 'm' ? "months"
                                  : unit_ == 'y' ? "years"
                                  : unit_ == 'H' ? "hours"
                                  : unit_ == 'M' ? "minutes"
                                  : unit_ == 'S' ? "seconds"
                                                 : "days";
        std::string words = std::string("as ") + units + " from " + dateText(start_);
        return timeParts_ == 0 ? words : words + timeText(startSecond_, timeParts_ == 3);
    }

    // Counting time, by `stride` units a pass: "every 15 minutes from 2024-01-31T23:30".
    std::string stepWords(std::int64_t stride) const {
        const char* const unit = unit_ == 'H' ? "hour" : unit_ == 'M' ? "minute" : "second";
        const std::uint64_t units = magnitudeOf(stride);
        return std::string("every ")
            .append(units == 1 ? "" : std::to_string(units) + " ")
            .append(unit)
            .append(units == 1 ? "" : "s")
            .append(stride < 0 ? " back from " : " from ")
            .append(dateText(start_))
            .append(timeText(startSecond_, timeParts_ == 3 || unit_ == 'S'));
    }

    // Apart, so that each saves only the registers it needs (bench/figures.md).
    [[gnu::noinline]] bool updateDay(char* end, std::int64_t before, std::int64_t value) const {
        const std::int64_t moved = value - before;
        if (dayEnd_ == kNoDay || moved > 27 || moved < -27) {
            return false;
        }
        const std::int64_t days = daysAfterStart(value);
        const std::int64_t day = numberAt(end - dayEnd_, 2) + days - daysAfterStart(before);
        if (day < 1 || (day > 28 && day > monthLength(end))) {
            return false;
        }
        pairBefore(end - dayEnd_, day);
        for (std::size_t place = 0; place < placeCount_; ++place) {
            const auto& [conversion, endAt] = places_[place];
            weekdayBefore(end - endAt, conversion, startDay_ + days);
        }
        return true;
    }

    // Counting time, a moment within the same day changes only its time: where each conversion
    // of it stands at a fixed place from the end, it is rewritten there.
    [[gnu::noinline]] bool updateTime(char* end, std::int64_t before, std::int64_t value) const {
        if (!timeInPlace_ || value > farthest() || value < -farthest()) {
            return false;
        }
        // The second of the day, from the start's midnight kept positive by whole days: `before`
        // showed a text, so it lies within the calendar, as does a value of its day.
        constexpr std::int64_t kBack = kDaySeconds * (kFarthest + 1);
        const auto second = static_cast<std::int64_t>(
            static_cast<std::uint64_t>(startSecond_ + value * unitSeconds_ + kBack) % kDaySeconds);
        const std::int64_t was = second - (value - before) * unitSeconds_;
        if (was < 0 || was >= kDaySeconds) {
            return false;
        }
        // The hour's conversions are left where the hour stays (bench/figures.md).
        const std::int64_t hourStart = second / 3600 * 3600;
        const bool sameHour = was >= hourStart && was < hourStart + 3600;
        for (std::size_t place = 0; place < placeCount_; ++place) {
            const auto& [conversion, endAt] = places_[place];
            if (!sameHour || conversion == 'M' || conversion == 'S') {
                timeBefore(end - endAt, conversion, second);
            }
        }
        return true;
    }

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

    // Whether the unit is less than a day.
    bool countsTime() const { return unitSeconds_ != 0; }

    // More units than the calendar has: values past them are refused before any arithmetic.
    static std::int64_t farthestOf(char unit) {
        return secondsOf(unit) != 0 ? kFarthest * kDaySeconds / secondsOf(unit) : kFarthest;
    }

    std::int64_t farthest() const { return farthest_; }

    // The moment `value` units after the start; nothing outside the calendar.
    std::optional<Instant> instantFor(std::int64_t value) const {
        if (value > farthest() || value < -farthest()) {
            return std::nullopt;
        }
        if (!countsTime()) {
            const auto day = dayFor(value);
            return day ? std::optional<Instant>({*day, startSecond_}) : std::nullopt;
        }
        const std::int64_t seconds = startSecond_ + value * unitSeconds_;
        const std::int64_t days =
            (seconds >= 0 ? seconds : seconds - kDaySeconds + 1) / kDaySeconds;
        const std::int64_t day = startDay_ + days;
        if (day < kFirstDay || day > kLastDay) {
            return std::nullopt;
        }
        return Instant{day, seconds - days * kDaySeconds};
    }

    // The day `value` units after the start, counting by a day or more, as days from
    // 1970-01-01; nothing outside the years 1 to 9999. `value` is within farthest().
    std::optional<std::int64_t> dayFor(std::int64_t value) const {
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
        const auto edge = [&](std::int64_t beyond) {
            std::int64_t shown = 0;
            while (beyond - shown > 1 || shown - beyond > 1) {
                const std::int64_t middle = shown + (beyond - shown) / 2;
                (instantFor(middle) ? shown : beyond) = middle;
            }
            return shown;
        };
        return {std::max(reach.low, edge(-farthest() - 1)),
                std::min(reach.high, edge(farthest() + 1))};
    }

    // A reach may span millions of days, too many to write. Of the conversions, only the names
    // %A and %B vary in width. Every pair of a weekday and a month shows within a year of days
    // (53 weeks, 262 working days), and every date's within the calendar's cycle of 400 years:
    // so few values are tried, from the lowest on, or the days they reach counting time.
    std::size_t widestChars(const ValueRange& reach) const override {
        const std::size_t weekdays = countOf([](char conversion) { return conversion == 'A'; });
        const std::size_t months = countOf([](char conversion) { return conversion == 'B'; });
        const ValueRange shown = shownWithin(reach);
        if (shown.empty()) {
            return 0;
        }
        const std::int64_t tried = unit_ == 'd' || countsTime() ? 366
                                   : unit_ == 'w'               ? 53
                                   : unit_ == 'b'               ? 262
                                   : unit_ == 'm'               ? 400 * 12
                                                                : 400;
        std::size_t names = 0;
        const auto measure = [&](std::int64_t day) {
            const Date date = dateOf(day);
            names = std::max(names,
                             weekdays * widthOf('A', date, day) + months * widthOf('B', date, day));
        };
        if (countsTime()) {
            const std::int64_t first = instantFor(shown.low)->day;
            for (std::int64_t day = first;
                 day <= std::min(instantFor(shown.high)->day, first + tried - 1); ++day) {
                measure(day);
            }
        } else {
            for (std::int64_t value = shown.low;
                 value <= std::min(shown.high, shown.low + tried - 1); ++value) {
                measure(*dayFor(value));
            }
        }
        return fewestChars_ + names - weekdays * widthsOf('A').first - months * widthsOf('B').first;
    }

    // More days than the calendar has.
    static constexpr std::int64_t kFarthest = 4'000'000;

    // The days a value moves counting by days or weeks.
    std::int64_t unitDays() const { return unit_ == 'w' ? 7 : 1; }

    // Whether no value in `values` is a date in the calendar. The values that are form one run
    // about 0, the start, as a day moves on with its value.
    bool showsNone(const ValueRange& values) const {
        return (values.high < 0 && !instantFor(values.high)) ||
               (values.low > 0 && !instantFor(values.low));
    }

    // The days from the start to the day of `value`, counting by days, weeks or working days:
    // the value-th working day from the start, a start on a weekend first moved on to its
    // Monday. `value` is one dayFor() takes.
    std::int64_t daysAfterStart(std::int64_t value) const {
        if (unit_ != 'b') {
            return value * unitDays();
        }
        // Working days from the Monday of the start's week, five to a week, counted from a
        // Monday far enough back that the division rounds down without a branch on the sign.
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

    // Calls `visit(conversion, fixedPlace, rest)` for each piece of the pattern: whether it
    // stands at a fixed place from the end, after the last piece of varying width, and if so the
    // width after it. Two walks of the pattern and nothing kept of its pieces, so that a long
    // pattern costs no more than its text.
    template <class Visit>
    void forEachPlace(Visit visit) const {
        const auto widthOfPiece = [](char conversion, std::string_view text) {
            const auto [narrowest, widest] =
                conversion == '\0' ? std::pair{text.size(), text.size()} : widthsOf(conversion);
            return narrowest == widest ? widest : kVaries;
        };
        std::size_t count = 0;
        std::size_t lastVarying = kVaries;  // its index; none where every piece is of one width
        std::size_t fixedTail = 0;          // the width of the pieces after it
        forEachPiece(pattern_, [&](char conversion, std::string_view text) {
            const std::size_t width = widthOfPiece(conversion, text);
            lastVarying = width == kVaries ? count : lastVarying;
            fixedTail = width == kVaries ? 0 : fixedTail + width;
            ++count;
        });
        std::size_t index = 0;
        std::size_t rest = fixedTail;  // the width after the piece at hand
        forEachPiece(pattern_, [&](char conversion, std::string_view text) {
            const bool fixedPlace = lastVarying == kVaries || index > lastVarying;
            rest -= fixedPlace ? widthOfPiece(conversion, text) : 0;
            ++index;
            visit(conversion, fixedPlace, rest);
        });
    }

    // How many conversions of the pattern `counted` counts.
    template <class Counted>
    std::size_t countOf(Counted counted) const {
        std::size_t count = 0;
        forEachPiece(pattern_, [&](char conversion, std::string_view) {
            count += counted(conversion) ? 1 : 0;
        });
        return count;
    }

    static bool showsTheDay(char conversion) {
        return conversion == 'd' || conversion == 'u' || conversion == 'a';
    }

    static bool showsTheTime(char conversion) {
        return conversion != '\0' &&
               std::string_view("HMSIp").find(conversion) != std::string_view::npos;
    }

    // Where update() may rewrite a day in place: counting by days, weeks or working days, the
    // text ending at the end (no fill after it), and every conversion that shows the day (%d
    // once, %u, %a; not %j or %A) at a fixed place from the end.
    void findDayPlaces() {
        if ((unit_ != 'd' && unit_ != 'w' && unit_ != 'b') ||
            countOf([](char conversion) { return conversion == 'j' || conversion == 'A'; }) != 0 ||
            countOf([](char conversion) { return conversion == 'd'; }) != 1 ||
            countOf([](char conversion) { return conversion == 'u' || conversion == 'a'; }) >
                kMostPlaces) {
            return;
        }
        bool refused = false;
        forEachPlace([&](char conversion, bool fixedPlace, std::size_t rest) {
            if (showsTheDay(conversion) && !fixedPlace) {
                refused = true;
            } else if (fixedPlace && conversion == 'm') {
                monthEnd_ = rest;
            } else if (fixedPlace && conversion == 'Y') {
                yearEnd_ = rest;
            } else if (conversion == 'd') {
                dayEnd_ = rest;
            } else if (showsTheDay(conversion)) {
                places_[placeCount_++] = {conversion, rest};
            }
        });
        if (refused) {
            dayEnd_ = monthEnd_ = yearEnd_ = kNoDay;
            placeCount_ = 0;
        }
    }

    // Where update() may rewrite a time in place: counting time, the text ending at the end,
    // and every conversion that shows the time at a fixed place from the end.
    void findTimePlaces() {
        if (countOf(showsTheTime) > kMostPlaces) {
            return;
        }
        timeInPlace_ = true;
        forEachPlace([&](char conversion, bool fixedPlace, std::size_t rest) {
            if (showsTheTime(conversion)) {
                timeInPlace_ = timeInPlace_ && fixedPlace;
                places_[placeCount_++] = {conversion, rest};
            }
        });
        placeCount_ = timeInPlace_ ? placeCount_ : 0;
    }

    Date start_;
    std::int64_t startDay_;
    std::int64_t startSecond_;
    std::uint8_t timeParts_;  // of the start as written: 0, 2 (HH:MM) or 3 (HH:MM:SS)
    char unit_;
    std::int64_t unitSeconds_;  // counting time; 0 counting days or more
    std::int64_t farthest_;
    // Counting working days: the start's place in its working week (0 for Monday), and the
    // days from the start to that week's Monday.
    std::int64_t startWorkday_ = 0;
    std::int64_t toMonday_ = 0;
    std::string_view pattern_;
    std::size_t fewestChars_ = 0;
    std::size_t mostBytes_ = 0;
    std::size_t literalExtra_ = 0;  // bytes of the literal text past its characters
    // What update() rewrites, each place as the bytes from its end to the text's: %d, or
    // kNoDay where update() cannot, and %u and %a counting days; %H %M %S %I and %p counting
    // time, where timeInPlace_.
    static constexpr std::size_t kNoDay = SIZE_MAX;
    static constexpr std::size_t kVaries = SIZE_MAX;  // the width of a piece of varying width
    static constexpr std::size_t kMostPlaces = 4;
    std::size_t dayEnd_ = kNoDay;
    std::size_t monthEnd_ = kNoDay;  // %m and %Y, where they show the month's length
    std::size_t yearEnd_ = kNoDay;
    bool timeInPlace_ = false;
    std::array<std::pair<char, std::size_t>, kMostPlaces> places_{};
    std::size_t placeCount_ = 0;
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

// A time of day after a date, "THH:MM" or "THH:MM:SS", taken off the front of `text`: its second
// of the day and how many parts it has (2 or 3), or none where `text` has no "T"; a fault where
// what follows the "T" is no time of day.
struct TimeParse {
    std::int64_t second = 0;
    int parts = 0;
    std::string fault;
};

TimeParse takeTime(std::string_view& text) {
    if (text.empty() || text.front() != 'T') {
        return {};
    }
    const std::string_view written =
        text.substr(0, std::min(text.find_first_not_of("0123456789:", 1), text.size()));
    // Each part two digits, 99 where they are not: no part takes it.
    const auto pairAt = [&](std::size_t at) {
        const auto digit = [&](std::size_t place) {
            return written[place] >= '0' && written[place] <= '9';
        };
        return digit(at) && digit(at + 1) ? (written[at] - '0') * 10 + (written[at + 1] - '0') : 99;
    };
    const bool seconds = written.size() == 9;
    const bool shaped =
        (written.size() == 6 || seconds) && written[3] == ':' && (!seconds || written[6] == ':');
    if (!shaped || pairAt(1) > 23 || pairAt(4) > 59 || (seconds && pairAt(7) > 59)) {
        return {0, 0, std::string("'").append(quotation(written)).append("' is not a time of day")};
    }
    text.remove_prefix(written.size());
    return {pairAt(1) * 3600 + pairAt(4) * 60 + (seconds ? pairAt(7) : 0), seconds ? 3 : 2, {}};
}

// The head of a date's format, taken off the front of `format` with the "@" after it; nothing
// where the format is no date's.
std::optional<FormatHead> takeDateHead(std::string_view& format, std::size_t fitted) {
    const auto head = FormatHead::parseText(format, fitted);
    if (!head || format.empty() || format.front() != '@') {
        return std::nullopt;
    }
    format.remove_prefix(1);
    return head;
}

KindParse parseDateKind(const FormatRequest& request, KindArena& arena) {
    std::string_view format = request.format;
    const auto head = takeDateHead(format, request.fitted);
    if (request.places != 0 || !head || !hasDateShape(format)) {
        return {};
    }
    const std::string_view written = format.substr(0, 10);
    const auto start = takeDate(format);
    if (!start) {
        return {nullptr, std::string("there is no date ").append(written)};
    }
    const TimeParse time = takeTime(format);
    if (!time.fault.empty()) {
        return {nullptr, time.fault};
    }
    char unit = 'd';
    if (!format.empty() &&
        std::string_view("dwbmyHMS").find(format.front()) != std::string_view::npos) {
        unit = format.front();
        format.remove_prefix(1);
    }
    if (!format.empty() && (format.front() != ' ' || format.size() < 2)) {
        return {};
    }
    const bool countsTime = secondsOf(unit) != 0;
    const std::string_view defaultPattern = time.parts == 3 || unit == 'S'  ? "%Y-%m-%dT%H:%M:%S"
                                            : time.parts == 2 || countsTime ? "%Y-%m-%dT%H:%M"
                                                                            : "%Y-%m-%d";
    const std::string_view pattern = format.empty() ? defaultPattern : format.substr(1);
    if (!forEachPiece(pattern, [](char, std::string_view) {})) {
        return {};
    }
    return {arena.make<DateKind>(*head, *start, time.second, time.parts, unit, pattern, arena), {}};
}

}  // namespace

extern const KindRow kDateKind{
    parseDateKind, "^0:@2024-01-31m %d %b^",
    "the date that many d, w, b, m, y, H, M or S (days, weeks, working days, months, years, "
    "hours, minutes, seconds) after the one given, which may have a time (@2024-01-31T23:30); "
    "with a pattern of %Y %y %m %d %j %u %a %A %b %B %H %M %S %I %p %%; no pattern holds a ^"};

}  // namespace tally
