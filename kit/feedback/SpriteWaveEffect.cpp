#include "kit/feedback/SpriteWaveEffect.h"

#include <algorithm>

#include "kit/feedback/SpriteTweens.h"
#include "platform/tween/TransformTweens.h"

namespace KeldoGames::Kit {

using namespace platform;

void SpriteWaveEffect::Awake() {
    Singleton<SpriteWaveEffect>::Awake();
    GetGameObject().SetActive(false);
}

std::pair<glm::vec3, glm::vec3> SpriteWaveEffect::WorldBounds(const MeshRenderer& renderer) {
    const glm::vec3 position = renderer.GetTransform().GetPosition();
    const Mesh* mesh = renderer.GetMesh().get();
    if (!mesh) return {position, position};
    const glm::mat4 toWorld = renderer.GetTransform().GetLocalToWorldMatrix() * renderer.GetMeshOffset();
    const glm::vec3 lo = mesh->BoundsMin(), hi = mesh->BoundsMax();
    glm::vec3 min(std::numeric_limits<float>::max()), max(-std::numeric_limits<float>::max());
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
        const glm::vec3 p = glm::vec3(toWorld * glm::vec4(corner, 1.0f));
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    return {min, max};
}

void SpriteWaveEffect::Show(MeshRenderer* target) {
    if (!target) return;
    // The wave in progress stops here, or its end would hide this one midway.
    _colorTween.Kill();
    _scaleTween.Kill();
    GetGameObject().SetActive(true);
    Transform& t = GetTransform();
    t.SetPosition(target->GetTransform().GetPosition());
    t.SetLocalScale(glm::vec3(1.0f));
    const auto [min, max] = WorldBounds(*target);
    const glm::vec3 size = max - min;
    if (GameObject* sprite = _sprite.Get()) sprite->GetTransform().SetLocalScale({size.x + 0.6f, size.z + 0.6f, 1.0f});
    if (GameObject* mask = _mask.Get()) mask->GetTransform().SetLocalScale({size.x, size.z, 1.0f});
    if (SpriteRenderer* ring = _spriteRenderer.Get()) {
        ring->color = _fromColor;
        _colorTween = TweenSpriteColor(*ring, _toColor, _duration);
    }
    Ref<GameObject> self(GetGameObject());
    _scaleTween = TweenScale(t, t.GetLocalScale() * _scaleFactor, _duration).OnComplete([self] {
        if (self) self->SetActive(false);
    });
}

}  // namespace KeldoGames::Kit
