#pragma once
#include <string>
#include <vector>

#include "framework/utilities/Singleton.h"
#include "game/hud/ScoreType.h"
#include "platform/core/Ref.h"

namespace platform {
class RectTransform;
}
class ScoreUIController;

// The HUD's resource counters; the first counter of a type answers for it.
class ScoreGroupUIController : public KeldoGames::Singleton<ScoreGroupUIController> {
public:
    void SetScoreText(ScoreType scoreType, const std::string& scoreText);
    platform::RectTransform* GetScoreTransform(ScoreType scoreType) const;
    // The active counters on this object and below it, in hierarchy order.
    void CollectScoreUIs();

private:
    ScoreUIController* Find(ScoreType scoreType) const;

    std::vector<platform::Ref<ScoreUIController>> _scoreUIControllers;
};
