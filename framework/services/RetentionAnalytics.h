#pragma once
#include <functional>
#include <optional>
#include <string>

#include "framework/services/LocalDateTime.h"
#include "platform/core/Component.h"

namespace KeldoGames {

// Records the first run's date and whether the player came back on the 1st,
// 3rd and 7th calendar day after it, as flags in the preference store. Runs
// once, when first enabled; nothing is sent anywhere.
class RetentionAnalytics : public platform::Component {
public:
    static constexpr const char* FirstRunDateKey = "FirstRunDate";
    using Clock = std::function<LocalDateTime()>;

    // "Day {N} Retention".
    static std::string DayKey(int day);

    // The local clock by default.
    void SetClock(Clock clock) { _clock = std::move(clock); }

    void OnEnable() override;

private:
    void CheckDay(int day);

    Clock _clock = LocalDateTime::Now;
    std::optional<LocalDateTime> _firstRunDate;
    bool _checked = false;
};

}  // namespace KeldoGames
