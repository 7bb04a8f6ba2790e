// SPDX-License-Identifier: GPL-3.0-or-later
#include "Calendar.h"

#include <array>

namespace tally {

// Turns dates into day counts and back by whole-number arithmetic alone. daysOf() and dateOf() are
// each other's inverse and must change together: both start the year in March, which puts a leap
// day at its end, and count in eras of 146,097 days. WorkingDays places its start in a week from
// Monday.
bool isLeap(std::int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// The month must be 1 to 12, as it is the index into the lengths.
std::int64_t daysIn(std::int64_t year, std::int64_t month) {
    constexpr std::array<std::int64_t, 12> kLengths{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : kLengths[static_cast<std::size_t>(month - 1)];
}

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

const std::int64_t kFirstDay = daysOf({1, 1, 1});
const std::int64_t kLastDay = daysOf({9999, 12, 31});

WorkingDays::WorkingDays(std::int64_t startDay) {
    const auto weekday = static_cast<std::int64_t>(weekdayOf(startDay));
    // A Saturday, 5, counts as the Monday 7 - 5 = 2 days on, at place 0; a Wednesday, 2, keeps
    // place 2, its Monday at -2.
    startWorkday_ = weekday < 5 ? weekday : 0;
    toMonday_ = weekday < 5 ? -weekday : 7 - weekday;
}

}  // namespace tally
