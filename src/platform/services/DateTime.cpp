/*
 * Converts a date-time between its fields, its text and a count of seconds from the start of year
 * 1. The arithmetic and comparisons declared in the header go through that count, so carrying over
 * months and leap years is left to the chrono calendar. Parse refuses fields outside the calendar,
 * while Ticks does not check them itself.
 */
#include "platform/services/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {
std::function<DateTime()>& Clock() {
    static std::function<DateTime()> clock;
    return clock;
}

// 2024 and 2000 are leap years, 1900 is not.
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysInMonth(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Days from 1 January of year 1 (proleptic Gregorian).
int64_t DaysFromCivil(int y, int m, int d) {
    using namespace std::chrono;
    auto days = sys_days{year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)}};
    auto origin = sys_days{year{1} / January / 1};
    return (days - origin).count();
}
}  // namespace

bool DateTime::IsValid() const {
    // The month is checked before DaysInMonth, which uses it as an array index.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
           hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

void DateTime::SetClock(std::function<DateTime()> clock) { Clock() = std::move(clock); }

DateTime DateTime::Now() {
    if (Clock()) return Clock()();
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // The C library counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::string DateTime::ToString() const {
    // Hours 0 and 12 both show as 12, and 15 shows as 3; AM or PM tells the halves apart.
    int h12 = hour % 12 == 0 ? 12 : hour % 12;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d:%02d %s", month, day, year, h12, minute, second,
                  hour < 12 ? "AM" : "PM");
    return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    DateTime d;
    char ampm[3] = {};
    int consumed = 0;
    std::string s(text);
    // %n is not counted among the seven conversions. It is reached only after the final M, so
    // "1/2/2026 3:04:05 P" converts seven values but leaves consumed at 0 and is refused, as is
    // text with anything after the M.
    if (std::sscanf(s.c_str(), "%d/%d/%d %d:%d:%d %2[AP]M%n", &d.month, &d.day, &d.year, &d.hour, &d.minute,
                    &d.second, ampm, &consumed) != 7 ||
        static_cast<size_t>(consumed) != s.size())
        return std::nullopt;
    if (d.hour < 1 || d.hour > 12) return std::nullopt;
    // Undoes the 12-hour form: 12 AM becomes 0, 12 PM becomes 12 and 3 PM becomes 15.
    d.hour = d.hour % 12 + (ampm[0] == 'P' ? 12 : 0);
    if (!d.IsValid()) return std::nullopt;
    return d;
}

int64_t DateTime::Ticks() const {
    // The day count is 64-bit, so the product does not overflow an int. 2 January of year 1 at
    // 01:00:00 gives 86400 + 3600 = 90000.
    return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

DateTime DateTime::FromTicks(int64_t seconds) {
    using namespace std::chrono;
    // Rounds down also below zero, so that rest stays within 0 to 86399: -1 gives day -1 and rest
    // 86399, the last second of the day before.
    int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    int64_t rest = seconds - days * 86400;
    auto origin = sys_days{std::chrono::year{1} / January / 1};
    year_month_day ymd{origin + std::chrono::days{days}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(rest / 3600),
            static_cast<int>(rest % 3600 / 60), static_cast<int>(rest % 60)};
}

}  // namespace engine
