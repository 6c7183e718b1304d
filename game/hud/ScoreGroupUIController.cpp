/*
 * Routes score texts and icon lookups to the right HUD counter. CollectScoreUIs must run first:
 * until then the list is empty, texts are dropped and GetScoreTransform returns null. Counters
 * added under this object later are not seen until it runs again.
 */
#include "game/hud/ScoreGroupUIController.h"

#include "game/hud/ScoreUIController.h"
#include "platform/core/GameObject.h"

void ScoreGroupUIController::CollectScoreUIs() {
    _scoreUIControllers.clear();
    for (ScoreUIController* counter : GetGameObject().GetComponentsInChildren<ScoreUIController>())
        _scoreUIControllers.emplace_back(counter);
}

// Skips references that have gone null, so a destroyed counter is passed over.
ScoreUIController* ScoreGroupUIController::Find(ScoreType scoreType) const {
    for (const auto& counter : _scoreUIControllers)
        if (counter && counter->type == scoreType) return counter.Get();
    return nullptr;
}

void ScoreGroupUIController::SetScoreText(ScoreType scoreType, const std::string& scoreText) {
    if (ScoreUIController* counter = Find(scoreType)) counter->SetText(scoreText);
}

platform::RectTransform* ScoreGroupUIController::GetScoreTransform(ScoreType scoreType) const {
    ScoreUIController* counter = Find(scoreType);
    return counter ? counter->ImageTransform() : nullptr;
}
