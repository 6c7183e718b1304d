#pragma once
#include "game/bot/AutoPlayer.h"

class PlayReport;
namespace platform {
class Scene;
class ScriptedInput;
}  // namespace platform

// Puts the bot and its recorder into a built game scene: the bot plays through
// `input`, the recorder writes into `report` (may be null). When the bot has
// played its levels the engine is asked to quit.
void AddAutoplay(platform::Scene& scene, platform::ScriptedInput& input, const AutoPlayer::Settings& settings,
                 PlayReport* report, bool printLines);
