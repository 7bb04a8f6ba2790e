// SPDX-License-Identifier: GPL-3.0-or-later
// Dates, «@2024-01-31m %d %b» after FormatHead::parseText: the date `value` units after the
// start, a real date of the proleptic Gregorian calendar from 0001-01-01 to 9999-12-31, with a
// time of day where the start has one, «@2024-01-31T23:30» or «T23:30:15». UNIT is d (days,
// the default), w (weeks), b (working days), m (months), y (years), H (hours), M (minutes) or S
// (seconds); months and years keep the start's day, or the last of a shorter month, and every
// unit of a day or more keeps its time. PATTERN, after one blank, is any text with %Y %y %m %d
// %j %u %a %A %b %B %H %M %S %I %p and %%; without one the date is %Y-%m-%d, with T%H:%M where
// there is a time and :%S where there are seconds. Outside 0001-01-01T00:00:00 to
// 9999-12-31T23:59:59 the field shows the empty text. The kind joins the calendar
// (Calendar.h), which it counts in, and the pattern (DatePattern.h), which writes a date.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "Calendar.h"
#include "DatePattern.h"
#include "Digits.h"
#include "FieldKind.h"
#include "FormatHead.h"

namespace tally {
namespace {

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

class DateKind : public InPlaceKind {
public:
    // The start is `start` at `second` of the day, with `timeParts` of its time written: 0, 2
    // (hours and minutes) or 3 (and seconds). `pattern` is one that DatePattern::forEachPiece()
    // walks to its end, kept in `arena`.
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
          workingDays_(startDay_),
          pattern_(arena.keep(pattern)) {
        if (!head_.padsAfter()) {
            countsTime() ? findTimePlaces() : findDayPlaces();
        }
    }

    // A long pattern would be written for each value measured: the bound is its widest pieces'
    // and its fewest characters padded, worked out once.
    std::size_t sizeBound(const ValueRange& values) const override {
        return values.empty() || showsNone(values)
                   ? 0
                   : pattern_.mostBytes() +
                         head_.paddingFor(pattern_.fewestChars()) * head_.fillSize;
    }

    KindWords describe(std::optional<std::int64_t> stride) const override {
        const bool dated = timeParts_ == 0 && !countsTime();
        std::string domain = dated ? "dates run from 0001-01-01 to 9999-12-31"
                                   : "times run from 0001-01-01T00:00:00 to 9999-12-31T23:59:59";
        return {stride && *stride != 0 && countsTime() ? stepWords(*stride) : startWords(),
                std::move(domain)};
    }

    // Flattened: the day's arithmetic inlined here, where the compiler would call it apart
    // (bench/figures.md).
    [[gnu::flatten]] std::string_view write(char* end, std::int64_t value) const override {
        const auto instant = instantFor(value);
        if (!instant) {
            return {end, 0};
        }
        const std::int64_t day = instant->day;
        const std::int64_t second = instant->second;
        char* const text = pattern_.write(end, dateOf(day), day, second);
        const auto size = static_cast<std::size_t>(end - text);
        const char* const start = head_.pad(text, end, pattern_.charsOf(size));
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
        DatePattern::pairBefore(end - dayEnd_, day);
        for (std::size_t place = 0; place < placeCount_; ++place) {
            const auto& [conversion, endAt] = places_[place];
            DatePattern::weekdayBefore(end - endAt, conversion, startDay_ + days);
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
                DatePattern::timeBefore(end - endAt, conversion, second);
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
            const auto moved = monthsAfter(start_, value * (unit_ == 'y' ? 12 : 1));
            if (!moved) {
                return std::nullopt;
            }
            day = *moved;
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
        const ValueRange shown = shownWithin(reach);
        if (shown.empty()) {
            return 0;
        }
        const std::int64_t tried = unit_ == 'd' || countsTime() ? 366
                                   : unit_ == 'w'               ? 53
                                   : unit_ == 'b'               ? 262
                                   : unit_ == 'm'               ? 400 * 12
                                                                : 400;
        std::size_t widest = 0;
        const auto measure = [&](std::int64_t day) {
            widest = std::max(widest, pattern_.charsOn(dateOf(day), day));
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
        return widest;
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

    // The days from the start to the day of `value`, counting by days, weeks or working days.
    // `value` is one dayFor() takes.
    std::int64_t daysAfterStart(std::int64_t value) const {
        return unit_ == 'b' ? workingDays_.daysAfter(value) : value * unitDays();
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
        if ((unit_ != 'd' && unit_ != 'w' && unit_ != 'b') || pattern_.countOf([](char conversion) {
                return conversion == 'j' || conversion == 'A';
            }) != 0 ||
            pattern_.countOf([](char conversion) { return conversion == 'd'; }) != 1 ||
            pattern_.countOf([](char conversion) {
                return conversion == 'u' || conversion == 'a';
            }) > kMostPlaces) {
            return;
        }
        bool refused = false;
        pattern_.forEachPlace([&](char conversion, bool fixedPlace, std::size_t rest) {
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
        if (pattern_.countOf(showsTheTime) > kMostPlaces) {
            return;
        }
        timeInPlace_ = true;
        pattern_.forEachPlace([&](char conversion, bool fixedPlace, std::size_t rest) {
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
    WorkingDays workingDays_;
    DatePattern pattern_;
    // What update() rewrites, each place as the bytes from its end to the text's: %d, or
    // kNoDay where update() cannot, and %u and %a counting days; %H %M %S %I and %p counting
    // time, where timeInPlace_.
    static constexpr std::size_t kNoDay = SIZE_MAX;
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
    if (!head || !hasDateShape(format)) {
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
    if (!DatePattern::forEachPiece(pattern, [](char, std::string_view) {})) {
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
