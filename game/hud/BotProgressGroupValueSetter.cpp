/*
 * Gathers the race bars below its object in Awake and from then on passes values to them by rival
 * index. A bar that is gone is skipped but keeps its place in the list, so the other rivals'
 * indexes do not shift.
 */
#include "game/hud/BotProgressGroupValueSetter.h"

#include <stdexcept>
#include <string>

#include "game/hud/LevelProgressController.h"
#include "platform/core/GameObject.h"

void BotProgressGroupValueSetter::Awake() {
    Singleton::Awake();
    _botProgressControllers.clear();
    std::vector<LevelProgressController*> bars = GetGameObject().GetComponentsInChildren<LevelProgressController>();
    // Starting at 1 leaves rival 0 at bars[1]; four bars found make BotCount() 3.
    for (std::size_t i = 1; i < bars.size(); ++i) _botProgressControllers.emplace_back(bars[i]);
}

void BotProgressGroupValueSetter::SetProgress(int botIndex, float value, bool isWithAnimation) {
    if (botIndex < 0 || botIndex >= BotCount())
        throw std::out_of_range("BotProgressGroupValueSetter: no rival " + std::to_string(botIndex));
    if (auto& bar = _botProgressControllers[static_cast<std::size_t>(botIndex)]) bar->SetProgress(value, isWithAnimation);
}

void BotProgressGroupValueSetter::Reset() {
    for (auto& bar : _botProgressControllers)
        if (bar) bar->Reset();
}
