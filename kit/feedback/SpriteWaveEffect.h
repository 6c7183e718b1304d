#pragma once
#include "framework/utilities/Singleton.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"

namespace KeldoGames::Kit {

// A flat ring that widens and changes colour around an object's ground
// footprint. Inactive at rest (it registers as the instance first, then
// hides); a new Show stops the wave in progress and starts over.
class SpriteWaveEffect : public Singleton<SpriteWaveEffect> {
public:
    platform::Color _fromColor{1.0f, 1.0f, 1.0f, 1.0f};
    platform::Color _toColor{1.0f, 1.0f, 1.0f, 0.0f};
    float _scaleFactor = 1.1f;
    float _duration = 1.0f;

    void SetTarget(platform::MeshRenderer* target) { _target = target; }
    // The ring's picture, the ring's transform and the footprint mask.
    void SetViews(platform::SpriteRenderer* ring, platform::GameObject* sprite, platform::GameObject* mask) {
        _spriteRenderer = ring;
        _sprite = sprite;
        _mask = mask;
    }

    void Show() { Show(_target.Get()); }
    void Show(platform::MeshRenderer* target);

    // A renderer's world bounding box, as (min, max).
    static std::pair<glm::vec3, glm::vec3> WorldBounds(const platform::MeshRenderer& renderer);

public:
    void Awake() override;

private:
    platform::Ref<platform::MeshRenderer> _target;
    platform::Ref<platform::SpriteRenderer> _spriteRenderer;
    platform::Ref<platform::GameObject> _sprite;
    platform::Ref<platform::GameObject> _mask;
    platform::Tween _colorTween;
    platform::Tween _scaleTween;
};

}  // namespace KeldoGames::Kit
