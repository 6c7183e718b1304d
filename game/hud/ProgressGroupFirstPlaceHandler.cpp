/*
 * Finds the bar with the highest shown value and moves the first-place mark to it when the leader
 * changes. Awake fills two lists that are matched by index, so bars and marks must come in the
 * same order below the object. Values come from the bars as shown, so during a slide the mark
 * follows the screen, not the target.
 */
#include "game/hud/ProgressGroupFirstPlaceHandler.h"

#include "game/hud/LevelProgressController.h"
#include "game/hud/ProgressFirstPlaceChanger.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

void ProgressGroupFirstPlaceHandler::Awake() {
    for (auto* bar : GetGameObject().GetComponentsInChildren<LevelProgressController>()) _progressControllers.emplace_back(bar);
    for (auto* mark : GetGameObject().GetComponentsInChildren<ProgressFirstPlaceChanger>())
        _progressFirstPlaceChangers.emplace_back(mark);
}

void ProgressGroupFirstPlaceHandler::LateUpdate() {
    if (platform::Time::FrameCount() % CheckEveryFrames != 0 || _progressControllers.empty()) return;
    // Highest first; a later bar wins only when strictly ahead.
    int best = -1;
    float bestValue = 0.0f;
    for (int i = 0; i < static_cast<int>(_progressControllers.size()); ++i) {
        const auto& bar = _progressControllers[static_cast<std::size_t>(i)];
        const float value = bar ? bar->GetProgress() : 0.0f;
        if (best < 0 || value > bestValue) {
            best = i;
            bestValue = value;
        }
    }
    // Exactly 0.05 is not enough. When all bars drop to 0, the last leader keeps the mark until a
    // different bar leads above the threshold.
    if (!(bestValue > LeadThreshold) || best == _currentFirstPlaceIndex) return;
    auto mark = [this](int index, bool isFirst) {
        // With fewer marks than bars, a leader without a mark is still remembered as the current
        // one.
        if (index < 0 || index >= static_cast<int>(_progressFirstPlaceChangers.size())) return;
        if (auto& changer = _progressFirstPlaceChangers[static_cast<std::size_t>(index)]) changer->SetFirstPlace(isFirst);
    };
    // The index is -1 until the first leader is found, so there is no old mark to clear then.
    if (_currentFirstPlaceIndex != -1) mark(_currentFirstPlaceIndex, false);
    _currentFirstPlaceIndex = best;
    mark(best, true);
}
