/*
 * Converts between calendar fields, a count of seconds and a fixed text form. PlusDays goes
 * through the seconds and back, so month and year ends need no code of their own. Only Now depends
 * on the clock and the time zone; the rest is plain arithmetic on the fields.
 */
#include "framework/services/LocalDateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace KeldoGames {

namespace {

constexpr std::int64_t SecondsPerDay = 24 * 60 * 60;

// Rounds the quotient down, where plain division rounds towards zero: -1 / 86400 gives -1 here
// instead of 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Reads `count` digits at `text[at]`; -1 when one is not a digit.
int Digits(const std::string& text, std::size_t at, std::size_t count) {
    // There is no bounds check: Parse has already fixed the text at 19 characters.
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

LocalDateTime LocalDateTime::Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The tm fields count years from 1900 and months from 0. A leap second is stored as 59, since
    // Parse refuses anything above that.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
            local.tm_sec > 59 ? 59 : local.tm_sec};
}

std::int64_t LocalDateTime::CalendarSeconds() const {
    using namespace std::chrono;
    // sys_days counts days from 1970-01-01 with no time zone, so 1970-01-02 01:00:00 gives 86400 +
    // 3600 = 90000.
    const sys_days date{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                        std::chrono::day{static_cast<unsigned>(day)}};
    return static_cast<std::int64_t>(date.time_since_epoch().count()) * SecondsPerDay + hour * 3600 + minute * 60 +
           second;
}

LocalDateTime LocalDateTime::FromCalendarSeconds(std::int64_t seconds) {
    using namespace std::chrono;
    // Rounding down keeps the rest within 0..86399 before 1970 too: -1 second gives day -1 and
    // rest 86399, which is 1969-12-31 23:59:59.
    const std::int64_t days = FloorDiv(seconds, SecondsPerDay);
    const std::int64_t rest = seconds - days * SecondsPerDay;
    const year_month_day date{sys_days{std::chrono::days{days}}};
    return {static_cast<int>(date.year()),
            static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())),
            static_cast<int>(rest / 3600),
            static_cast<int>(rest / 60 % 60),
            static_cast<int>(rest % 60)};
}

LocalDateTime LocalDateTime::PlusDays(int days) const {
    return FromCalendarSeconds(CalendarSeconds() + static_cast<std::int64_t>(days) * SecondsPerDay);
}

std::string LocalDateTime::ToText() const {
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", month, day, year, hour, minute, second);
    return text;
}

std::optional<LocalDateTime> LocalDateTime::Parse(const std::string& text) {
    // MM/dd/yyyy HH:mm:ss
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    LocalDateTime t;
    // A field holding a non-digit becomes -1 and fails the range check below.
    t.month = Digits(text, 0, 2);
    t.day = Digits(text, 3, 2);
    t.year = Digits(text, 6, 4);
    t.hour = Digits(text, 11, 2);
    t.minute = Digits(text, 14, 2);
    t.second = Digits(text, 17, 2);
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.year < 1 || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
        t.minute > 59 || t.second < 0 || t.second > 59) {
        return std::nullopt;
    }
    // The range check sets no upper limit on the day. ok() knows month lengths and leap years:
    // 02/29/2024 passes, 02/29/2023 and 04/31 of any year do not.
    const std::chrono::year_month_day date{std::chrono::year{t.year}, std::chrono::month{static_cast<unsigned>(t.month)},
                                           std::chrono::day{static_cast<unsigned>(t.day)}};
    if (!date.ok()) return std::nullopt;
    return t;
}

}  // namespace KeldoGames
