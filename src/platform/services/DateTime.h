#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A span between two date-times, in seconds.
struct TimeSpan {
    int64_t seconds = 0;
    double TotalSeconds() const { return static_cast<double>(seconds); }
    double TotalHours() const { return static_cast<double>(seconds) / 3600.0; }
    double TotalDays() const { return static_cast<double>(seconds) / 86400.0; }
    int Days() const { return static_cast<int>(seconds / 86400); }
};

// A local date-time to the second. Stored as text in the general date and long time form,
// "12/23/2026 3:04:05 PM" (month/day/year, 12-hour clock), which the reader parses back exactly.
struct DateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    static DateTime Now();
    // Tests and replays fix the clock; an empty function restores the system clock.
    static void SetClock(std::function<DateTime()> clock);

    std::string ToString() const;
    static std::optional<DateTime> Parse(std::string_view text);

    // Seconds since 1 January year 1, counting the calendar's days exactly.
    int64_t Ticks() const;
    static DateTime FromTicks(int64_t seconds);
    DateTime AddSeconds(int64_t s) const { return FromTicks(Ticks() + s); }
    TimeSpan operator-(const DateTime& o) const { return {Ticks() - o.Ticks()}; }
    auto operator<=>(const DateTime& o) const { return Ticks() <=> o.Ticks(); }
    bool operator==(const DateTime& o) const { return Ticks() == o.Ticks(); }
    bool IsValid() const;
};

}  // namespace engine
