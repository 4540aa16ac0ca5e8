#pragma once
// Local wall-clock time and the two text forms the saves use, written and read the way an
// en-US culture does: "MM/dd/yyyy" for dates and "M/d/yyyy h:mm:ss tt" for date-times.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace th {

struct DateTime {
    int year = 1970, month = 1, day = 1;   // proleptic Gregorian
    int hour = 0, minute = 0, second = 0;  // 24-hour clock
    friend bool operator==(const DateTime&, const DateTime&) = default;

    // Seconds since 1970-01-01 00:00:00 of the same local clock (no time zone involved).
    int64_t toSeconds() const;
    static DateTime fromSeconds(int64_t seconds);
    DateTime plusSeconds(int64_t s) const { return fromSeconds(toSeconds() + s); }
};

// "12/18/2024"
std::string dateText(const DateTime& t);
// "12/18/2024 9:28:01 AM"
std::string dateTimeText(const DateTime& t);
// Parses a date-time text (also accepts a date alone, read as midnight, and a 24-hour time
// without AM/PM). Returns nullopt for anything else instead of guessing.
std::optional<DateTime> parseDateTime(std::string_view text);
// "YYYY-MM-DDTHH:MM:SS" (the hosts' option form).
std::optional<DateTime> parseIsoDateTime(std::string_view text);
std::string isoText(const DateTime& t);
bool validDate(int year, int month, int day);

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime now() const = 0;
};

// A clock that moves only when told: the headless host moves it with game time and with
// `clock +S` / `clock -S`. It counts whole microseconds plus whole frames at one frame rate, both
// integers, so no sum of fractions such as 1/60 s can leave it a second behind at a whole second.
class ManualClock : public Clock {
public:
    static constexpr int64_t kMicrosPerSecond = 1'000'000;

    explicit ManualClock(DateTime start) : base_(start.toSeconds()) {}
    DateTime now() const override;
    // Moves by `seconds`, rounded to the nearest microsecond (a non-finite value is ignored).
    void advance(double seconds);
    void advanceMicros(int64_t micros);
    // Moves by whole frames of 1/fps s; the time of any number of frames is exact.
    void advanceFrames(int64_t frames, int fps);
    // Microseconds since the start, rounded down.
    int64_t micros() const;

private:
    int64_t base_;
    int64_t micros_ = 0;
    int64_t frames_ = 0;  // frames at fps_ not yet folded into micros_
    int fps_ = 60;
};

// The machine's local clock.
class SystemClock : public Clock {
public:
    DateTime now() const override;
};

}  // namespace th
