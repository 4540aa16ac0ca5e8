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
// `clock +S` / `clock -S`.
class ManualClock : public Clock {
public:
    explicit ManualClock(DateTime start) : base_(start.toSeconds()) {}
    DateTime now() const override;
    void advance(double seconds) { offset_ += seconds; }
    double offset() const { return offset_; }

private:
    int64_t base_;
    double offset_ = 0;  // seconds, fractions kept so 60 frames make one second
};

// The machine's local clock.
class SystemClock : public Clock {
public:
    DateTime now() const override;
};

}  // namespace th
