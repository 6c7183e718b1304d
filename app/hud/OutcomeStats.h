#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
}
class LevelProgressController;

// What the win and fail cards tell about the level just played: on a win the
// points, the coins earned in it and the place in the race; on a failure how
// far the player got ("21/40").
class OutcomeStats : public platform::Component {
public:
    struct Fields {
        platform::Text* winPoints = nullptr;
        platform::Text* winCoins = nullptr;
        platform::Text* winPlace = nullptr;
        platform::Text* failPoints = nullptr;
    };
    // `race`: the race's bars, the player's first.
    void Configure(Fields fields, std::vector<LevelProgressController*> race);

    // 1 plus the rivals ahead of the player; a rival level with the player is
    // not ahead (the player's swallow ended the level).
    static int Place(float player, const std::vector<float>& rivals);
    static std::string Ordinal(int place);  // "1st", "2nd", "3rd", "4th", ..., "11th"

    void Start() override;
    void OnDestroy() override;

private:
    int CoinsEarned() const;
    void OnStart();
    void OnWon();
    void OnFailed();

    platform::Ref<platform::Text> _winPoints, _winCoins, _winPlace, _failPoints;
    std::vector<platform::Ref<LevelProgressController>> _race;
    int _coinsAtStart = 0;
    platform::Subscription _started, _won, _failed;
    bool _subscribed = false;
};
