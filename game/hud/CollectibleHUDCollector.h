#pragma once
#include <glm/vec3.hpp>

#include "game/hud/ScoreType.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/tween/Sequence.h"

namespace platform {
class Collider;
}
class CameraProjector;
class ScoreGroupUIController;

// A collectible in the world that, once collected, rides with the camera to
// the screen spot of its counter's icon, shrinking or growing on the way,
// announces its arrival and is removed.
class CollectibleHUDCollector : public platform::Component {
public:
    static constexpr float FlySeconds = 0.5f;

    platform::Event<> CollectedFinishedEvent;
    ScoreType type = ScoreType::Coin;

    void Configure(ScoreType scoreType, platform::Collider* collider, glm::vec3 newScale);

    // Starts the fly-in. While one runs a further call is ignored: a second
    // sequence over the first would announce the arrival twice. Without a
    // counter of its type (or a camera) the object is removed at once.
    void Collect();
    bool IsFlying() const { return _flying; }
    // Kept: on arrival the object is switched off rather than removed, for
    // its owner to place and send again (a stream of coins reuses a few).
    void SetKeptOnArrival(bool kept) { _keptOnArrival = kept; }

    void OnEnable() override;

private:
    platform::Ref<platform::Collider> _collider;
    glm::vec3 _newScale{0.0f};
    platform::Ref<CameraProjector> _cameraProjector;
    platform::Ref<ScoreGroupUIController> _scoreGroupUIController;
    platform::Sequence _fly;
    bool _flying = false;
    bool _keptOnArrival = false;
};
