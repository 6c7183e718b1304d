#pragma once
#include <vector>

#include "framework/utilities/Singleton.h"
#include "platform/core/Ref.h"

class LevelProgressController;

// Sets the rivals' bars of the race group it sits on: the group's bars in
// hierarchy order without the first one (the player's). Nothing in the game
// feeds it; it is the entry point for whatever drives the rivals.
class BotProgressGroupValueSetter : public KeldoGames::Singleton<BotProgressGroupValueSetter> {
public:
    // botIndex 0 is the first rival; outside the list: std::out_of_range.
    void SetProgress(int botIndex, float value, bool isWithAnimation);
    void Reset();
    int BotCount() const { return static_cast<int>(_botProgressControllers.size()); }

    void Awake() override;

private:
    std::vector<platform::Ref<LevelProgressController>> _botProgressControllers;
};
