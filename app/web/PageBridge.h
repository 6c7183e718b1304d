#pragma once
#include "platform/core/Component.h"

// What the web page and the game tell each other each frame. The page holds a
// screen wake lock while a level is played (started, not over, not paused) and
// lets it go on a pause and on the popups; a hidden page pauses the game as a
// lost focus does in the window. The play log gains each level's end
// ("gobble: level 3 won", "gobble: level 3 failed"), and the page's test hook
// reads the countdown. Added to the browser's scenes only; on the desktop it
// does nothing.
class PageBridge : public platform::Component {
public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum class Ended { No, Won, Failed };
    bool _inLevel = false;
    bool _playingTold = false;
    bool _hidden = false;
    int _level = 0;  // one-based, as players see it
    Ended _ended = Ended::No;
};
