#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class WinAnimPlayer;
class WinTextController;

// Runs the win show with the win popup: confetti and a cheer when a level is
// won, both put away when the next level (or a replay) starts.
class WinPresentationDirector : public platform::Component {
public:
    void Configure(WinAnimPlayer* anim, WinTextController* text);

    void Start() override;
    void OnDestroy() override;

private:
    platform::Ref<WinAnimPlayer> _anim;
    platform::Ref<WinTextController> _text;
    platform::Subscription _completed, _started;
    bool _subscribed = false;
};
