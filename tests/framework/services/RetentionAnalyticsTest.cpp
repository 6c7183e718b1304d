/*
 * Tests the calendar arithmetic and text form of LocalDateTime, then the day 1, 3 and 7 retention
 * flags built on them. Each launch adds a RetentionAnalytics with a fixed clock to the scene; the
 * component reads or writes the first-run date in the preference store and sets a flag when the
 * date fits. The tests inspect that store afterwards, so several launches on one engine act as
 * successive runs of the game.
 */
#include "framework/services/RetentionAnalytics.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/TempDataFolder.h"

using namespace KeldoGames;
using platform::PlayerPrefs;

namespace {

// The time defaults to noon, so cases that give just a date stay clear of midnight.
LocalDateTime At(int y, int mo, int d, int h = 12, int mi = 0, int s = 0) { return {y, mo, d, h, mi, s}; }

// One launch of the scene at `now`, over the engine's preference store.
void Launch(platform::Engine& engine, LocalDateTime now) {
    // The clock is set inside the build so that it is there before the component wakes. It returns
    // a copy of `now`, the same moment on every call.
    engine.BeginBuild();
    engine.ActiveScene().CreateGameObject("Retention").AddComponent<RetentionAnalytics>().SetClock([now] {
        return now;
    });
    engine.EndBuild();
}

// Joins the recorded days into one string: days 1 and 3 would read "13", none reads "". A flag
// counts when its value is exactly 1.
std::string Flags() {
    std::string flags;
    for (int day : {1, 3, 7})
        if (PlayerPrefs::GetInt(RetentionAnalytics::DayKey(day), 0) == 1) flags += std::to_string(day);
    return flags;
}

}  // namespace

TEST(LocalDateTime, TextReadsBackWhatItWrote) {
    const LocalDateTime t = At(2027, 1, 9, 7, 5, 3);
    EXPECT_EQ(t.ToText(), "01/09/2027 07:05:03");
    EXPECT_EQ(LocalDateTime::Parse(t.ToText()), t);
    EXPECT_EQ(LocalDateTime::Parse("02/29/2028 23:59:59"), At(2028, 2, 29, 23, 59, 59));
    // Parsing is strict: it refuses missing zero padding, dates that don't exist (2027 has no
    // February 29), month 13, hour 24, other separators and trailing text.
    for (const char* bad : {"", "1/9/2027 7:05:03", "02/29/2027 10:00:00", "13/01/2027 10:00:00",
                            "01/09/2027 24:00:00", "09.01.2027 07:05:03", "01/09/2027 07:05:03 PM"})
        EXPECT_FALSE(LocalDateTime::Parse(bad)) << bad;
}

TEST(LocalDateTime, AddsDaysAcrossMonthAndYearEnds) {
    EXPECT_EQ(At(2026, 12, 31, 23, 30).PlusDays(1), At(2027, 1, 1, 23, 30));
    EXPECT_EQ(At(2026, 2, 28).PlusDays(1), At(2026, 3, 1));
    EXPECT_EQ(At(2028, 2, 28).PlusDays(1), At(2028, 2, 29));
    // Crosses the start of 1970, where a day count based on that date changes from negative to
    // positive; the time of day must stay as it was.
    EXPECT_EQ(At(1969, 12, 31, 1, 2, 3).PlusDays(7), At(1970, 1, 7, 1, 2, 3));
}

TEST(RetentionAnalytics, TheFirstLaunchStoresItsDateAndRecordsNoDay) {
    platform::Engine engine;
    Launch(engine, At(2026, 5, 1, 22, 0, 7));
    EXPECT_EQ(PlayerPrefs::GetString(RetentionAnalytics::FirstRunDateKey), "05/01/2026 22:00:07");
    EXPECT_EQ(Flags(), "");
    // Ten hours after the first run, yet on the next date, so day 1 is recorded while the stored
    // date stays.
    Launch(engine, At(2026, 5, 2, 8));
    EXPECT_EQ(PlayerPrefs::GetString(RetentionAnalytics::FirstRunDateKey), "05/01/2026 22:00:07")
        << "written once";
    EXPECT_EQ(Flags(), "1");
}

// Dates are compared, not elapsed hours: the first date plus 1, 3 or 7 days must be today's date.
// February 22 plus 7 is March 1 in 2026 but February 29 in 2028, so March 1, 2028 is the 8th day
// and sets nothing.
TEST(RetentionAnalytics, ADayCountsWhenTodayIsThatCalendarDayAfterTheFirstRun) {
    struct Case {
        LocalDateTime first, now;
        const char* flags;
    };
    const Case cases[] = {
        {At(2026, 5, 1, 22), At(2026, 5, 2, 8), "1"},         // under a day of time, the next date
        {At(2026, 5, 1, 22), At(2026, 5, 3, 8), ""},          // the 2nd day: not tracked
        {At(2026, 5, 1, 8), At(2026, 5, 2, 22), "1"},         // more than a day of time, still the next date
        {At(2026, 4, 30, 10), At(2026, 5, 1, 9), "1"},        // 30-day month
        {At(2026, 12, 31, 23, 59, 59), At(2027, 1, 1, 0, 0, 1), "1"},  // year end
        {At(2026, 12, 29), At(2027, 1, 1, 8), "3"},
        {At(2026, 2, 22, 18), At(2026, 3, 1, 7), "7"},        // February of a common year
        {At(2028, 2, 22), At(2028, 2, 29), "7"},              // and of a leap year
        {At(2028, 2, 22), At(2028, 3, 1), ""},
        {At(2026, 5, 1), At(2026, 6, 2), ""},                 // the day of the month matches, a month late
        {At(2026, 5, 1), At(2026, 5, 8, 23, 59, 59), "7"},
        {At(2026, 5, 1), At(2026, 5, 9), ""},
        {At(2026, 5, 3), At(2026, 5, 2), ""},                 // the clock went back
    };
    for (const Case& c : cases) {
        // A new engine for each case, because the cases that expect "" need a store without flags
        // from the case before.
        platform::Engine engine;
        // Storing the date first makes the launch below a later run instead of the first.
        PlayerPrefs::SetString(RetentionAnalytics::FirstRunDateKey, c.first.ToText());
        Launch(engine, c.now);
        EXPECT_EQ(Flags(), c.flags) << c.first.ToText() << " -> " << c.now.ToText();
    }
}

TEST(RetentionAnalytics, AFlagIsWrittenOnceAndFlushedAtOnce) {
    TempDataFolder folder;
    {
        // With a data folder the preferences go to a real file. It is read while the engine still
        // runs, so saving at shutdown would not be enough to pass.
        platform::Engine engine(platform::EngineConfig{.dataDir = folder.Path()});
        PlayerPrefs::SetString(RetentionAnalytics::FirstRunDateKey, At(2026, 1, 1).ToText());
        Launch(engine, At(2026, 1, 4, 9));
        EXPECT_NE(folder.Read("prefs.json").find("Day 3 Retention"), std::string::npos) << "on disk before quitting";
        PlayerPrefs::SetInt(RetentionAnalytics::DayKey(3), 2);  // a mark only a second write would reset
        // The same date again, so day 3 still fits; writing without looking at the existing flag
        // would turn the 2 back into 1.
        Launch(engine, At(2026, 1, 4, 18));
        EXPECT_EQ(PlayerPrefs::GetInt(RetentionAnalytics::DayKey(3)), 2);
    }
}

TEST(RetentionAnalytics, AFirstRunDateItCannotReadRecordsNothingAndStays) {
    platform::Engine engine;
    PlayerPrefs::SetString(RetentionAnalytics::FirstRunDateKey, "2026.05.01 10:00");
    // The day after the one the text seems to mean: a lenient reading would record day 1 here.
    Launch(engine, At(2026, 5, 2));
    EXPECT_EQ(Flags(), "");
    EXPECT_EQ(PlayerPrefs::GetString(RetentionAnalytics::FirstRunDateKey), "2026.05.01 10:00");
}
