/*
 * Fills the texts of the win and fail cards when a level ends. Start subscribes to three events of
 * the game manager: the start event notes the coin count, and the win handler later shows the
 * growth since then, so the two have to run in that order. The points, the detector's target and
 * the bars' progress are read at the moment of the event, not kept up to date in between. A text
 * whose reference gives null is skipped.
 */
#include "app/hud/OutcomeStats.h"

#include "game/flow/GameManager.h"
#include "game/flow/LevelCompleteDetector.h"
#include "game/hole/Hole.h"
#include "game/hud/CoinRewarder.h"
#include "game/hud/LevelProgressController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"

#include <algorithm>

using platform::Text;

// Can be called again, since the old bars are dropped first. The order of `race` is kept because
// OnWon takes index 0 as the player.
void OutcomeStats::Configure(Fields fields, std::vector<LevelProgressController*> race) {
    _winPoints = fields.winPoints;
    _winCoins = fields.winCoins;
    _winPlace = fields.winPlace;
    _failPoints = fields.failPoints;
    _race.clear();
    for (LevelProgressController* bar : race) _race.emplace_back(bar);
}

int OutcomeStats::Place(float player, const std::vector<float>& rivals) {
    int place = 1;
    // With the player at 0.8 and rivals at 0.9, 0.8 and 0.3, only 0.9 is greater, so the place is
    // 2.
    for (float r : rivals)
        if (r > player) ++place;
    return place;
}

std::string OutcomeStats::Ordinal(int place) {
    // The last two digits decide the exception: 112 leaves 12 and stays "112th", while 122 leaves
    // 22 and becomes "122nd".
    const int tens = place % 100;
    const char* suffix = "th";
    if (tens < 11 || tens > 13) {
        if (place % 10 == 1) suffix = "st";
        if (place % 10 == 2) suffix = "nd";
        if (place % 10 == 3) suffix = "rd";
    }
    return std::to_string(place) + suffix;
}

int OutcomeStats::CoinsEarned() const {
    const CoinRewarder* coins = GetGameObject().GetScene().FindFirstObjectOfType<CoinRewarder>();
    // Without a rewarder in the scene both counts are 0, so the card shows "+0".
    return coins ? coins->Earned() : 0;
}

void OutcomeStats::Start() {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    // Coins are counted from the start of each try: a replay earns its own.
    _started = game->LevelStartEvent.Subscribe([this](int) { OnStart(); });
    _won = game->LevelCompletedEvent.Subscribe([this](int) { OnWon(); });
    _failed = game->LevelFailEvent.Subscribe([this](int) { OnFailed(); });
    // Set only once the three subscriptions exist, so OnDestroy does not hand back empty ones when
    // Start found no manager.
    _subscribed = true;
    // Gives the count a base right away, in case the level's start event was sent before this
    // subscription.
    OnStart();
}

void OutcomeStats::OnDestroy() {
    if (!_subscribed) return;
    if (GameManager* game = GameManager::Instance()) {
        game->LevelStartEvent.Unsubscribe(_started);
        game->LevelCompletedEvent.Unsubscribe(_won);
        game->LevelFailEvent.Unsubscribe(_failed);
    }
    _subscribed = false;
}

void OutcomeStats::OnStart() { _coinsAtStart = CoinsEarned(); }

void OutcomeStats::OnWon() {
    const Hole* hole = Hole::Instance();
    if (Text* t = _winPoints.Get()) t->SetText(std::to_string(hole ? hole->AccumulatedPoints() : 0));
    // From 50 coins to 62 shows "+12"; a count that fell below the base shows "+0" instead of
    // "+-5".
    if (Text* t = _winCoins.Get()) t->SetText("+" + std::to_string(std::max(0, CoinsEarned() - _coinsAtStart)));
    float player = 1.0f;
    std::vector<float> rivals;
    for (std::size_t i = 0; i < _race.size(); ++i)
        if (const LevelProgressController* bar = _race[i].Get()) {
            // The index is the one in _race, so when the player's bar is gone no rival takes its
            // role; the player then counts as 1.0.
            if (i == 0) player = bar->GetProgress();
            else rivals.push_back(bar->GetProgress());
        }
    if (Text* t = _winPlace.Get()) t->SetText(Ordinal(Place(player, rivals)));
}

void OutcomeStats::OnFailed() {
    const Hole* hole = Hole::Instance();
    const LevelCompleteDetector* detector = LevelCompleteDetector::Instance();
    if (Text* t = _failPoints.Get())
        t->SetText(std::to_string(hole ? hole->AccumulatedPoints() : 0) + "/" +
                   std::to_string(detector ? detector->PointsCountToWin() : 0));
}
