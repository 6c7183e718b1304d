#include "framework/services/RetentionAnalytics.h"

#include "platform/prefs/PlayerPrefs.h"

namespace KeldoGames {

using platform::PlayerPrefs;

std::string RetentionAnalytics::DayKey(int day) { return "Day " + std::to_string(day) + " Retention"; }

void RetentionAnalytics::OnEnable() {
    if (_checked) return;
    _checked = true;
    if (PlayerPrefs::GetString(FirstRunDateKey, "").empty()) {
        PlayerPrefs::SetString(FirstRunDateKey, _clock().ToText());
    }
    // Read back what is stored, so the date has whole seconds; a text this
    // build cannot read records nothing and is left as it is.
    _firstRunDate = LocalDateTime::Parse(PlayerPrefs::GetString(FirstRunDateKey, ""));
    if (!_firstRunDate) return;
    for (int day : {1, 3, 7}) CheckDay(day);
}

void RetentionAnalytics::CheckDay(int day) {
    const LocalDateTime now = _clock();
    // Whole days elapsed, truncated towards zero.
    const std::int64_t elapsedDays = (now.CalendarSeconds() - _firstRunDate->CalendarSeconds()) / (24 * 60 * 60);
    if (elapsedDays >= day + 1) return;
    if (_firstRunDate->PlusDays(day).day != now.day) return;
    const std::string key = DayKey(day);
    if (PlayerPrefs::GetInt(key, 0) != 0) return;
    PlayerPrefs::SetInt(key, 1);
    PlayerPrefs::Save();
}

}  // namespace KeldoGames
