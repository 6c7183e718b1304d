#pragma once
#include <map>
#include <vector>

#include "app/PlayReport.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class HoleTarget;

// Writes each level the bot plays into a PlayReport, from the game's own
// level events, and prints its line. It only watches: the bot never reads it.
class PlayRecorder : public platform::Component {
public:
    // `report` outlives the scene (the app owns it).
    void Configure(PlayReport* report, bool printLines);

    // Raised after each level is recorded, with what was recorded.
    platform::Event<const PlayReport::Level&> RecordedEvent;

    void Start() override;
    // Looks for figures standing or running under the ground.
    void LateUpdate() override;

    // How far under the ground's surface a standing root may be before it
    // counts as below it.
    static constexpr float BelowGroundTolerance = 0.05f;

private:
    void OnStart(int index);
    void OnOutcome(int index, bool won);

    PlayReport* _report = nullptr;
    bool _printLines = true;
    bool _playing = false;
    float _startTime = 0.0f;
    int _swallowed = 0;
    int _upgrades = 0;
    int _magnets = 0, _ballWaves = 0, _rockets = 0, _lightnings = 0;
    std::vector<platform::Ref<HoleTarget>> _belowGround;  // each counted once a level
    std::map<int, int> _attempts;  // outcomes so far per level index, over the whole run
};
