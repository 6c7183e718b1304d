#pragma once
#include <vector>

namespace platform {
class GameObject;
class RectTransform;
}  // namespace platform
class BotProgressGroupValueSetter;
class LevelProgressController;
class LevelText;
class MainPlayerProgressHandler;
class ProgressFirstPlaceChanger;
class ProgressGroupFirstPlaceHandler;

// The race at the top of the screen: the player's bar among three rivals',
// each in its colour with a tip marker and a place mark, the leader crowned.
// A single plain bar stands in the same spot for the layout without rivals.
struct RaceHud {
    platform::RectTransform* root = nullptr;         // holds both layouts and the player's handler
    MainPlayerProgressHandler* player = nullptr;     // for UIController
    platform::GameObject* group = nullptr;           // the race group
    std::vector<LevelProgressController*> bars;      // the group's bars, the player's first
    std::vector<ProgressFirstPlaceChanger*> marks;   // paired with bars
    ProgressGroupFirstPlaceHandler* leader = nullptr;
    BotProgressGroupValueSetter* bots = nullptr;
    LevelProgressController* defaultBar = nullptr;   // the single-bar layout
};

// withRivals picks the layout: the race group, or the single bar.
RaceHud BuildRaceHud(platform::RectTransform& parent, bool withRivals = true);

// "Lv. N" above the race.
LevelText& BuildLevelText(platform::RectTransform& parent);
