#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace KeldoGames {

// A wall-clock date and time in local time, to the second. Arithmetic runs on
// the plain calendar (every day 24 hours), the way local dates are compared.
struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;

    // The machine's local time now.
    static LocalDateTime Now();

    // Seconds since 1970-01-01 00:00:00 on the calendar, and back.
    std::int64_t CalendarSeconds() const;
    static LocalDateTime FromCalendarSeconds(std::int64_t seconds);
    LocalDateTime PlusDays(int days) const;

    // The general form "MM/dd/yyyy HH:mm:ss" (short date, long time with
    // seconds). Parse reads exactly that form and a real calendar date back;
    // anything else is nullopt.
    std::string ToText() const;
    static std::optional<LocalDateTime> Parse(const std::string& text);

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

}  // namespace KeldoGames
