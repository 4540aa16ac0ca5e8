/*
 * Pins down how dates turn into text and into seconds since 1970, and how the clocks count time.
 * The text tests compare written forms with exact strings and feed the parsers both accepted and
 * refused input. The seconds tests check the calendar arithmetic in both directions, first at
 * known instants and then on every day of the supported years. The manual clock tests move a clock
 * by seconds and by frames and demand exact microseconds, since small errors would add up over a
 * long run. The system clock depends on the machine, so only the ranges of its fields are checked.
 */
#include "platform/clock.hpp"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace th {
namespace {

// One moment and one text for it. The first table is used in both directions, the one for other
// accepted forms only for parsing, because there several texts give the same moment.
struct TextCase {
    DateTime t;
    const char* text;
};

// Written form and parsed form must agree both ways.
constexpr TextCase kDateTimeTexts[] = {
    {{2024, 12, 18, 9, 28, 1}, "12/18/2024 9:28:01 AM"},    {{2025, 1, 5, 0, 0, 0}, "1/5/2025 12:00:00 AM"},
    {{2025, 1, 5, 0, 59, 59}, "1/5/2025 12:59:59 AM"},      {{2025, 1, 5, 12, 0, 0}, "1/5/2025 12:00:00 PM"},
    {{2025, 1, 5, 13, 5, 9}, "1/5/2025 1:05:09 PM"},        {{2025, 1, 5, 11, 59, 59}, "1/5/2025 11:59:59 AM"},
    {{2025, 1, 5, 23, 59, 59}, "1/5/2025 11:59:59 PM"},     {{2024, 2, 29, 6, 7, 8}, "2/29/2024 6:07:08 AM"},
    {{2000, 2, 29, 18, 0, 0}, "2/29/2000 6:00:00 PM"},      {{1, 1, 1, 0, 0, 0}, "1/1/0001 12:00:00 AM"},
    {{9999, 12, 31, 23, 59, 59}, "12/31/9999 11:59:59 PM"},
};

TEST(DateTimeText, WritesAndParsesBothWays) {
    for (const auto& c : kDateTimeTexts) {
        EXPECT_EQ(dateTimeText(c.t), c.text);
        auto parsed = parseDateTime(c.text);
        // Stops the test on a failed parse, since the next line dereferences the result.
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed, c.t) << c.text;
    }
}

// Unlike the date and time form, where January 5 is written 1/5, the date alone pads month and day
// to two digits. Both pad the year to four.
TEST(DateTimeText, DateIsZeroPadded) {
    EXPECT_EQ(dateText({2024, 12, 18, 9, 28, 1}), "12/18/2024");
    EXPECT_EQ(dateText({2025, 1, 5, 0, 0, 0}), "01/05/2025");
    EXPECT_EQ(dateText({5, 1, 5, 0, 0, 0}), "01/05/0005");
}

// Without AM or PM the hour is read on the 24-hour clock, so 0 and 23 are valid. With a marker in
// any letter case it is read on the 12-hour clock: 09 pm is 21 and 12 aM is 0. Spaces around the
// whole text are ignored.
TEST(DateTimeText, AcceptsOtherForms) {
    constexpr TextCase kCases[] = {
        {{2024, 12, 18, 0, 0, 0}, "12/18/2024"},
        {{2025, 1, 5, 0, 0, 0}, "01/05/2025"},
        {{2025, 1, 5, 0, 0, 0}, "1/5/2025"},
        {{2024, 12, 18, 13, 5, 9}, "12/18/2024 13:05:09"},
        {{2024, 12, 18, 0, 0, 0}, "12/18/2024 0:00:00"},
        {{2024, 12, 18, 23, 59, 59}, "12/18/2024 23:59:59"},
        {{2024, 12, 18, 9, 28, 1}, "12/18/2024 09:28:01"},
        {{2024, 12, 18, 21, 28, 1}, "  12/18/2024 09:28:01 pm  "},
        {{2024, 12, 18, 0, 28, 1}, "12/18/2024 12:28:01 aM"},
    };
    for (const auto& c : kCases) {
        auto parsed = parseDateTime(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed, c.t) << c.text;
    }
}

// Near misses of the accepted forms. An hour of 13 or 0 is refused once a marker follows, minutes
// and seconds need two digits, and single spaces must separate the parts. 2/29/1900 fails because
// a century year is a leap year only when 400 divides it, as it does 2000.
TEST(DateTimeText, RejectsAnythingElse) {
    constexpr const char* kBad[] = {
        "",
        "   ",
        "garbage",
        "9:28:01 AM",
        "13/01/2024",
        "0/1/2024",
        "1/0/2024",
        "2/30/2024",
        "2/29/2023",
        "2/29/1900",
        "4/31/2024",
        "1/1/0000",
        "12/18/24",
        "12/18/20245",
        "123/1/2024",
        "12-18-2024",
        "12/18/2024 13:00:00 PM",
        "12/18/2024 0:00:00 AM",
        "12/18/2024 24:00:00",
        "12/18/2024 9:60:00 AM",
        "12/18/2024 9:28:60 AM",
        "12/18/2024 9:28 AM",
        "12/18/2024 9:28:1 AM",
        "12/18/2024 009:28:01 AM",
        "12/18/2024  9:28:01 AM",
        "12/18/2024 9:28:01  AM",
        "12/18/2024 9:28:01AM",
        "12/18/2024 9:28:01 XM",
        "12/18/2024 9:28:01 AMX",
        "12/18/2024 9:28:01 AM x",
        "12/18/2024T09:28:01",
    };
    for (const char* text : kBad) EXPECT_FALSE(parseDateTime(text)) << '"' << text << '"';
}

// Fixed width and a `T` between date and time are required; a missing zero, a space, a zone letter
// or absent seconds make the parse fail.
TEST(IsoText, WritesAndParsesStrictly) {
    const DateTime t{2024, 2, 29, 7, 8, 9};
    EXPECT_EQ(isoText(t), "2024-02-29T07:08:09");
    EXPECT_EQ(parseIsoDateTime("2024-02-29T07:08:09"), t);
    constexpr const char* kBad[] = {"",
                                    "2023-02-29T07:08:09",
                                    "2024-13-01T00:00:00",
                                    "2024-02-29 07:08:09",
                                    "2024-2-29T07:08:09",
                                    "2024-02-29T24:00:00",
                                    "2024-02-29T07:08:09Z",
                                    "2024-02-29T07:08"};
    for (const char* text : kBad) EXPECT_FALSE(parseIsoDateTime(text)) << text;
}

TEST(DateTimeSeconds, KnownInstants) {
    struct Case {
        DateTime t;
        int64_t seconds;
    };
    // The instants sit at the epoch, one second before it, just after the ends of February in 1900
    // and 2000, and at both ends of the supported range. Negative counts must split correctly too:
    // -1 is 23:59:59 of the day before, not a negative time on the first day.
    constexpr Case kCases[] = {
        {{1970, 1, 1, 0, 0, 0}, 0},
        {{1969, 12, 31, 23, 59, 59}, -1},
        {{2000, 3, 1, 0, 0, 0}, 951868800},
        {{1900, 3, 1, 0, 0, 0}, -2203891200},
        {{2024, 2, 29, 12, 0, 0}, 1709208000},
        {{2024, 12, 18, 9, 28, 1}, 1734514081},
        {{1, 1, 1, 0, 0, 0}, -62135596800},
        {{9999, 12, 31, 23, 59, 59}, 253402300799},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(c.t.toSeconds(), c.seconds) << isoText(c.t);
        EXPECT_EQ(DateTime::fromSeconds(c.seconds), c.t) << c.seconds;
    }
    EXPECT_EQ(DateTime({2024, 12, 31, 23, 59, 30}).plusSeconds(45), DateTime({2025, 1, 1, 0, 0, 15}));
    EXPECT_EQ(DateTime({2024, 3, 1, 0, 0, 10}).plusSeconds(-20), DateTime({2024, 2, 29, 23, 59, 50}));
}

// Walks the calendar one day at a time while adding 86400 to the count, so a wrong month length or
// leap year shows on the very day it occurs. Assertions end the walk there instead of repeating
// the failure for millions of days.
TEST(DateTimeSeconds, EveryDayFromYearOneToNineThousandNineHundredNinetyNine) {
    DateTime day{1, 1, 1, 0, 0, 0};
    int64_t seconds = day.toSeconds();
    for (;;) {
        ASSERT_EQ(DateTime::fromSeconds(seconds), day);
        ASSERT_EQ(day.toSeconds(), seconds);
        // Tested before stepping on, so the year 10000 is never built.
        if (day == DateTime{9999, 12, 31, 0, 0, 0}) break;
        DateTime next = day;
        // The next day is tried first, then the first of the next month, then January 1. From
        // 2/28/2023, day 29 is invalid and the result is 3/1/2023.
        if (validDate(next.year, next.month, next.day + 1)) ++next.day;
        else if (next.month < 12) next = {next.year, next.month + 1, 1};
        else next = {next.year + 1, 1, 1};
        day = next;
        seconds += 86400;
    }
}

TEST(ManualClock, MovesByWholeSecondsRoundedDown) {
    const DateTime start{2024, 12, 18, 9, 28, 1};
    ManualClock clock(start);
    EXPECT_EQ(clock.now(), start);
    for (int i = 0; i < 59; ++i) clock.advance(1.0 / 60.0);
    EXPECT_EQ(clock.now(), start);
    // The small surplus keeps rounding in sixty additions of 1/60 from leaving the clock just
    // short of the second.
    clock.advance(1.0 / 60.0 + 1e-9);
    EXPECT_EQ(clock.now(), start.plusSeconds(1));
    // About 1 - 1.5 = -0.5 s from the start must read as second -1; cutting toward zero would read
    // 0. The 400 days added next leave the same half second missing, hence the - 1 in the last
    // check.
    clock.advance(-1.5);
    EXPECT_EQ(clock.now(), start.plusSeconds(-1));
    clock.advance(86400.0 * 400);
    EXPECT_EQ(clock.now(), start.plusSeconds(86400 * 400 - 1));
}

TEST(ManualClock, WholeFramesReachEachWholeSecondOnTimeAtAnyFrameRate) {
    const DateTime start{2024, 12, 18, 9, 28, 1};
    for (int fps : {1, 7, 24, 30, 60, 144, 1000}) {
        ManualClock clock(start);
        // Integer division gives the expected second: at 7 fps frame 13 reads second 1 and frame
        // 14 second 2. Dropping the fraction of a microsecond in each frame would give 7 * 142857
        // = 999999 and reach the second a frame late.
        for (int64_t frame = 1; frame <= int64_t{fps} * 130; ++frame) {
            clock.advanceFrames(1, fps);
            // Frame n*fps is the first to read second n: never a frame early or late.
            ASSERT_EQ(clock.now(), start.plusSeconds(frame / fps)) << fps << " fps, frame " << frame;
        }
        ASSERT_EQ(clock.micros(), 130 * ManualClock::kMicrosPerSecond) << fps;
    }
}

TEST(ManualClock, StaysExactAcrossWallClockMovesAndFrameRateChanges) {
    const DateTime start{2024, 12, 18, 9, 28, 1};
    ManualClock clock(start);
    clock.advanceFrames(90, 60);  // 1.5 s
    clock.advance(3600);          // `clock +3600`
    clock.advance(-0.25);
    clock.advanceFrames(45, 60);  // 0.75 s more: 3602 s in all
    EXPECT_EQ(clock.micros(), 3602 * ManualClock::kMicrosPerSecond);
    EXPECT_EQ(clock.now(), start.plusSeconds(3602));
    clock.advanceFrames(7, 7);  // a new frame rate keeps what the old one counted
    EXPECT_EQ(clock.now(), start.plusSeconds(3603));
    clock.advance(-3603.000001);  // a microsecond before the start reads the second before it
    EXPECT_EQ(clock.now(), start.plusSeconds(-1));
    // Runaway moves stop at the limit instead of overflowing.
    ManualClock far(start);
    far.advance(1e300);
    far.advance(1e300);
    // Multiplying this frame count by the microseconds in a second would overflow 64 bits, so the
    // limit has to hold for frames as well as for seconds.
    far.advanceFrames(INT64_MAX, 1);
    EXPECT_EQ(far.micros(), INT64_MAX);
    // Not a number is neither above nor below any limit, so it needs its own handling: the clock
    // stays where it was.
    far.advance(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(far.micros(), INT64_MAX);
}

TEST(SystemClock, GivesAValidLocalTime) {
    DateTime t = SystemClock().now();
    EXPECT_TRUE(validDate(t.year, t.month, t.day)) << isoText(t);
    // Assumes that the machine running the tests has its date set.
    EXPECT_GE(t.year, 2024);
    EXPECT_TRUE(t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 59);
}

}  // namespace
}  // namespace th
