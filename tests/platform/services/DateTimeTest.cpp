/*
 * Checks that a date and time survives the trip to text and back, that malformed text gives an
 * empty result, and that differences and added seconds follow the calendar.
 */
#include <gtest/gtest.h>

#include "platform/services/DateTime.h"

using namespace engine;

TEST(DateTimeTest, TextRoundTripsToTheSecond) {
    for (DateTime d : {DateTime{2026, 12, 23, 0, 0, 0}, DateTime{2026, 12, 23, 12, 30, 5}, DateTime{2008, 1, 1, 1, 1, 1},
                       DateTime{2024, 2, 29, 23, 59, 59}, DateTime{1999, 7, 4, 11, 59, 59}}) {
        auto text = d.ToString();
        auto back = DateTime::Parse(text);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(*back, d) << text;
    }
    EXPECT_EQ((DateTime{2026, 12, 23, 15, 4, 5}.ToString()), "12/23/2026 3:04:05 PM");
    // Hour 0 is written as 12 AM; month, day and hour get no leading zero, but minutes and seconds
    // do.
    EXPECT_EQ((DateTime{2026, 1, 2, 0, 7, 0}.ToString()), "1/2/2026 12:07:00 AM");
}

TEST(DateTimeTest, RejectsTextThatIsNotADateTime) {
    for (const char* bad : {"", "yesterday", "13/1/2026 1:00:00 PM", "2/30/2026 1:00:00 PM", "1/1/2026 13:00:00 PM",
                            "1/1/2026 1:00:00 PM trailing", "1/1/2026 1:60:00 AM"})
        EXPECT_FALSE(DateTime::Parse(bad)) << bad;
}

TEST(DateTimeTest, SpansCountCalendarDays) {
    // 2024 is a leap year, so 29 February lies in between: 2 days, 48 hours, 172800 seconds.
    DateTime a{2024, 2, 28, 12, 0, 0};
    DateTime b{2024, 3, 1, 12, 0, 0};
    EXPECT_EQ((b - a).Days(), 2);
    EXPECT_DOUBLE_EQ((b - a).TotalHours(), 48);
    EXPECT_EQ(a.AddSeconds(86400 * 2), b);
    EXPECT_LT(a, b);
    // The clock is static state, so a fixed one left in place would reach later tests in this
    // process.
    DateTime::SetClock([] { return DateTime{2030, 5, 6, 7, 8, 9}; });
    EXPECT_EQ(DateTime::Now(), (DateTime{2030, 5, 6, 7, 8, 9}));
    DateTime::SetClock(nullptr);
}
