#pragma once
// The game's own screens around play: the countdown, the tutorial, the win
// and fail popups and the loading cover. The race, the upgrade bar and panel
// and the haptics switch have builders of their own (app/hud).

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace platform

struct GameScreens {
    platform::Text* timer = nullptr;
    platform::Transform* timerPulse = nullptr;  // the element that pulses in the last seconds
    platform::Text* points = nullptr;           // "45/130" under the race
    platform::GameObject* tutorial = nullptr;
    platform::GameObject* levelUp = nullptr;
    platform::Button* nextLevel = nullptr;
    platform::GameObject* gameOver = nullptr;
    platform::Button* replay = nullptr;
    platform::GameObject* loading = nullptr;
    // The cards' figures, filled in by OutcomeStats when a level ends.
    platform::Text* winPoints = nullptr;
    platform::Text* winCoins = nullptr;
    platform::Text* winPlace = nullptr;
    platform::Text* failPoints = nullptr;
};

// Builds them on the canvas under `root`; the popups, the tutorial and the
// cover start hidden except the tutorial and the cover, as the first load expects.
GameScreens BuildGameScreens(platform::Transform& root);
