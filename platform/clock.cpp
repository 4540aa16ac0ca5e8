/*
 * Converts between calendar fields, a signed count of seconds since 1970 and the text forms, and
 * builds the two clocks on that. DateTime::toSeconds and fromSeconds are the bridge: ManualClock
 * adds its elapsed time to a start in seconds and turns the sum back into fields, while
 * SystemClock normally copies the fields from the local time. The parsers share a Cursor whose
 * position moves as it reads, so their calls must follow the order of the text, and they check
 * ranges before returning a value.
 */
#include "platform/clock.hpp"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/math.hpp"

namespace th {

namespace {

constexpr int64_t kDaySeconds = 86400;

// Days since 1970-01-01 in the proleptic Gregorian calendar; eras of 400 years keep the
// arithmetic exact for any sign.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
    // The year is taken to start in March, which puts the leap day last; January and February
    // therefore belong to the year before.
    y -= m <= 2;
    // Subtracting 399 first makes the truncating division round down for negative years: -1 gives
    // era -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Counts days from 1 March. For 1970-01-01 the year is 1969 and doy is 306, so doe is 135080,
    // and 4 * 146097 + 135080 - 719468 gives 0.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, DateTime& t) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The corrections take out leap days before dividing by 365. The last one matters on the final
    // day of an era: doe 146096 gives 145999 / 365 = 399, where without it the result would be
    // year 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    t.year = static_cast<int>(yoe + era * 400 + (m <= 2));
    t.month = static_cast<int>(m);
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, since it indexes the table directly.
int daysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// A cursor over the text; every reader either consumes what it asks for or fails.
struct Cursor {
    std::string_view s;
    size_t i = 0;

    bool atEnd() const { return i == s.size(); }
    bool isDigit() const { return i < s.size() && s[i] >= '0' && s[i] <= '9'; }
    bool take(char c) {
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    // Between min and max digits, no sign.
    bool number(int minDigits, int maxDigits, int& out) {
        // The result is written only on success, but the position may have moved even on failure.
        // A digit left over after maxDigits also fails, so "123" is not read as 12 followed by a
        // stray 3.
        int n = 0, v = 0;
        while (n < maxDigits && isDigit()) {
            v = v * 10 + (s[i++] - '0');
            ++n;
        }
        if (n < minDigits || isDigit()) return false;
        out = v;
        return true;
    }
    // Only the text is folded to upper case, so w must be given in capitals. A mismatch leaves the
    // position alone, which lets the caller try another word.
    bool word(std::string_view w) {
        if (s.size() - i < w.size()) return false;
        for (size_t k = 0; k < w.size(); ++k) {
            char c = s[i + k];
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            if (c != w[k]) return false;
        }
        i += w.size();
        return true;
    }
};

bool validTime(int h, int m, int s) { return h >= 0 && h <= 23 && m >= 0 && m <= 59 && s >= 0 && s <= 59; }

std::string_view trimBlanks(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Rounds down where C++ division rounds toward zero: -1 / 1000000 gives -1 instead of 0.
int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

// The month test must come before daysInMonth, which relies on it.
bool validDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

int64_t DateTime::toSeconds() const {
    return daysFromCivil(year, month, day) * kDaySeconds + int64_t{hour} * 3600 + int64_t{minute} * 60 + second;
}

DateTime DateTime::fromSeconds(int64_t seconds) {
    int64_t days = seconds / kDaySeconds;
    int64_t rest = seconds % kDaySeconds;
    // A moment before 1970 leaves a negative remainder; borrowing a day fixes it. For -1 that
    // gives day -1 and 86399 seconds, or 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += kDaySeconds;
        --days;
    }
    DateTime t;
    civilFromDays(days, t);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

std::string dateText(const DateTime& t) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", t.month, t.day, t.year);
    return buf;
}

std::string dateTimeText(const DateTime& t) {
    // Hours 0 and 12 both print as 12, and 13 prints as 1.
    const int h12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    char buf[80];
    std::snprintf(buf, sizeof buf, "%d/%d/%04d %d:%02d:%02d %s", t.month, t.day, t.year, h12, t.minute, t.second,
                  t.hour < 12 ? "AM" : "PM");
    return buf;
}

std::optional<DateTime> parseDateTime(std::string_view text) {
    Cursor c{trimBlanks(text)};
    DateTime t;
    if (!c.number(1, 2, t.month) || !c.take('/') || !c.number(1, 2, t.day) || !c.take('/') || !c.number(4, 4, t.year) ||
        !validDate(t.year, t.month, t.day))
        return std::nullopt;
    t.hour = t.minute = t.second = 0;
    if (c.atEnd()) return t;
    if (!c.take(' ') || !c.number(1, 2, t.hour) || !c.take(':') || !c.number(2, 2, t.minute) || !c.take(':') ||
        !c.number(2, 2, t.second) || !validTime(t.hour, t.minute, t.second))
        return std::nullopt;
    if (c.atEnd()) return t;
    // With a suffix the hour must fit a 12-hour clock, so "13:00:00 PM" and "0:00:00 AM" are
    // refused although both passed validTime.
    if (!c.take(' ') || t.hour < 1 || t.hour > 12) return std::nullopt;
    bool pm = false;
    if (c.word("PM")) pm = true;
    else if (!c.word("AM")) return std::nullopt;
    if (!c.atEnd()) return std::nullopt;
    // The remainder turns 12 into 0 first, so 12 AM becomes 0, 12 PM becomes 12 and 9 PM becomes
    // 21.
    t.hour = t.hour % 12 + (pm ? 12 : 0);
    return t;
}

// Stricter than parseDateTime: no blanks are trimmed, the time is required, and a fraction or zone
// after the seconds fails.
std::optional<DateTime> parseIsoDateTime(std::string_view text) {
    Cursor c{text};
    DateTime t;
    if (!c.number(4, 4, t.year) || !c.take('-') || !c.number(2, 2, t.month) || !c.take('-') || !c.number(2, 2, t.day) ||
        !c.take('T') || !c.number(2, 2, t.hour) || !c.take(':') || !c.number(2, 2, t.minute) || !c.take(':') ||
        !c.number(2, 2, t.second) || !c.atEnd())
        return std::nullopt;
    if (!validDate(t.year, t.month, t.day) || !validTime(t.hour, t.minute, t.second)) return std::nullopt;
    return t;
}

std::string isoText(const DateTime& t) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

void ManualClock::advance(double seconds) {
    if (!std::isfinite(seconds)) return;
    const double micros = std::round(seconds * kMicrosPerSecond);
    // 2^63 is exactly representable; anything at or beyond it saturates.
    constexpr double kLimit = 9223372036854775808.0;
    // The limits are tested before the cast because converting an out-of-range double to an
    // integer is undefined.
    advanceMicros(micros >= kLimit ? INT64_MAX : micros <= -kLimit ? INT64_MIN : static_cast<int64_t>(micros));
}

void ManualClock::advanceMicros(int64_t micros) { micros_ = saturatingAdd(micros_, micros); }

void ManualClock::advanceFrames(int64_t frames, int fps) {
    if (fps <= 0 || frames <= 0) return;
    // Frames can share one counter only at one rate. The old total must be folded through micros()
    // before frames_ and fps_ change, since it is computed from both.
    if (fps != fps_) {
        // A new frame rate: the frames so far become microseconds (rounded down, under 1 us).
        micros_ = micros();
        frames_ = 0;
        fps_ = fps;
    }
    frames_ = saturatingAdd(frames_, frames);
}

int64_t ManualClock::micros() const {
    // Split so frames * 1e6 cannot overflow however many frames there are.
    const int64_t whole = frames_ / fps_, part = frames_ % fps_;
    // Whole seconds and leftover frames are converted apart: 90 frames at 60 fps give 1000000 plus
    // 30 * 1000000 / 60 = 500000.
    const int64_t wholeMicros = whole > INT64_MAX / kMicrosPerSecond ? INT64_MAX : whole * kMicrosPerSecond;
    return saturatingAdd(micros_, saturatingAdd(wholeMicros, part * kMicrosPerSecond / fps_));
}

DateTime ManualClock::now() const {
    // Rounding down keeps a clock moved back by one microsecond in the previous second, not at the
    // start.
    return DateTime::fromSeconds(saturatingAdd(base_, floorDiv(micros(), kMicrosPerSecond)));
}

DateTime SystemClock::now() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // If the local conversion fails, the raw count is used with no zone offset applied.
    if (!localtime_r(&now, &local)) return DateTime::fromSeconds(static_cast<int64_t>(now));
    DateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    // A leap second reads as the last second of its minute.
    t.second = local.tm_sec > 59 ? 59 : local.tm_sec;
    return t;
}

}  // namespace th
