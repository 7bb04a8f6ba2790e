// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace tally {

// The proleptic Gregorian calendar, from 0001-01-01 to 9999-12-31, its days counted from
// 1970-01-01: what a date field counts in, apart from how it writes a date.
struct Date {
    std::int64_t year;
    std::int64_t month;  // 1 to 12
    std::int64_t day;    // 1 to 31
};

bool isLeap(std::int64_t year);
std::int64_t daysIn(std::int64_t year, std::int64_t month);

// Days from 1970-01-01 to `date`, and back: the civil calendar in eras of 400 years.
std::int64_t daysOf(const Date& date);
Date dateOf(std::int64_t days);

// The first and the last day of the calendar.
extern const std::int64_t kFirstDay;
extern const std::int64_t kLastDay;

constexpr std::int64_t kDaySeconds = 24 * 60 * 60;

// ISO weekday, 0 for Monday: 1970-01-01 was a Thursday.
inline std::size_t weekdayOf(std::int64_t days) {
    return static_cast<std::size_t>(((days + 3) % 7 + 7) % 7);
}

// The day `months` months after `start`, which keeps its day, or the last of a shorter month;
// nothing outside the years 1 to 9999. Inline, so that a date's writer takes it in
// (bench/figures.md).
inline std::optional<std::int64_t> monthsAfter(const Date& start, std::int64_t months) {
    const std::int64_t count = start.year * 12 + start.month - 1 + months;
    const std::int64_t year = count >= 0 ? count / 12 : (count - 11) / 12;
    const std::int64_t month = count - year * 12 + 1;
    if (year < 1 || year > 9999) {
        return std::nullopt;
    }
    return daysOf({year, month, std::min(start.day, daysIn(year, month))});
}

// Working days, five to a week, from a start day: a start on a Saturday or Sunday counts from
// the Monday after it.
class WorkingDays {
public:
    explicit WorkingDays(std::int64_t startDay);

    // The days from the start to its `count`-th working day, `count` within 5,000,000 of 0.
    std::int64_t daysAfter(std::int64_t count) const {
        // Counted from a Monday far enough back that the division rounds down without a branch
        // on the sign (bench/figures.md).
        constexpr std::uint64_t kBack = 5 * 1'000'000;
        const auto fromMonday = static_cast<std::uint64_t>(startWorkday_ + count) + kBack;
        const auto weeks = static_cast<std::int64_t>(fromMonday / 5);
        const auto rest = static_cast<std::int64_t>(fromMonday % 5);
        return toMonday_ + (weeks - static_cast<std::int64_t>(kBack / 5)) * 7 + rest;
    }

private:
    // The start's place in its working week (0 for Monday), and the days from the start to that
    // week's Monday.
    std::int64_t startWorkday_;
    std::int64_t toMonday_;
};

}  // namespace tally
