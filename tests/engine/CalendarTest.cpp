// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "Calendar.h"

namespace tally {
namespace {

// Every day of the calendar is the date after the day before it, and comes back to its count.
TEST(Calendar, EveryDayFollowsTheOneBeforeAndComesBack) {
    EXPECT_EQ(daysOf({1970, 1, 1}), 0);
    EXPECT_EQ(weekdayOf(0), 3u);  // a Thursday
    const Date first = dateOf(kFirstDay);
    EXPECT_EQ(first.year * 10000 + first.month * 100 + first.day, 10101);
    const Date last = dateOf(kLastDay);
    EXPECT_EQ(last.year * 10000 + last.month * 100 + last.day, 99991231);
    Date before = first;
    for (std::int64_t day = kFirstDay + 1; day <= kLastDay; ++day) {
        const Date date = dateOf(day);
        const bool nextDay = date.year == before.year && date.month == before.month &&
                             date.day == before.day + 1;
        const bool nextMonth = date.day == 1 && before.day == daysIn(before.year, before.month) &&
                               (date.month == before.month + 1 ||
                                (date.month == 1 && before.month == 12 &&
                                 date.year == before.year + 1));
        ASSERT_TRUE(nextDay || nextMonth) << day;
        ASSERT_EQ(daysOf(date), day);
        before = date;
    }
}

TEST(Calendar, MonthsKeepTheDayOrTheLastOfAShorterMonth) {
    struct Case {
        Date start;
        std::int64_t months;
        std::optional<Date> expected;
    };
    const Case cases[] = {
        {{2024, 1, 31}, 1, Date{2024, 2, 29}},  {{2024, 1, 31}, 13, Date{2025, 2, 28}},
        {{2023, 3, 31}, -1, Date{2023, 2, 28}}, {{2024, 5, 15}, -17, Date{2022, 12, 15}},
        {{1, 1, 15}, -1, std::nullopt},         {{9999, 12, 1}, 1, std::nullopt},
        {{9999, 1, 31}, 10, Date{9999, 11, 30}},
    };
    for (const Case& known : cases) {
        const auto day = monthsAfter(known.start, known.months);
        ASSERT_EQ(day.has_value(), known.expected.has_value()) << known.months;
        if (day) {
            EXPECT_EQ(*day, daysOf(*known.expected)) << known.months;
        }
    }
}

// Counted against a walk over the days, from a start on each day of two weeks, weekends too.
TEST(Calendar, WorkingDaysAreTheWeekdaysWalkedTo) {
    const std::int64_t monday = daysOf({2024, 1, 1});
    for (std::int64_t start = monday; start < monday + 14; ++start) {
        const WorkingDays working(start);
        // A start on a weekend counts from the Monday after it.
        std::int64_t first = start;
        while (weekdayOf(first) >= 5) {
            ++first;
        }
        for (std::int64_t count = -12; count <= 12; ++count) {
            std::int64_t day = first;
            for (std::int64_t step = 0; step != count; step += count > 0 ? 1 : -1) {
                do {
                    day += count > 0 ? 1 : -1;
                } while (weekdayOf(day) >= 5);
            }
            EXPECT_EQ(start + working.daysAfter(count), day) << start << " " << count;
        }
    }
}

}  // namespace
}  // namespace tally
