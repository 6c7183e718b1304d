#pragma once
#include "platform/core/Component.h"

// Prints the moments a watcher of the log needs: a level on screen and waiting
// for its first touch ("gobble: level 3 ready", one-based as players see it),
// its start at that touch ("gobble: level 3 started") and each swallow
// ("gobble: swallowed 12", counted in the level). The web build adds it, so a
// browser's console shows play as it happens; it only watches.
class PlayLog : public platform::Component {
public:
    void Start() override;
    void Update() override;

private:
    int _swallowed = 0;
};
