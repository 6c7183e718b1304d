/*
 * Watches an explosion's particles and, once they are alive, grows and fades a ring over
 * SpreadSeconds. _age is the whole state: negative while waiting, then the seconds since the
 * blast. Only OnEnable makes it negative again, so the ring runs once per enabling.
 */
#include "app/prefabs/ShockWaveView.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

void ShockWaveView::Configure(platform::ParticleSystem* explosion, platform::Transform* ring,
                              platform::MeshRenderer* renderer) {
    _explosion = explosion;
    _ring = ring;
    _renderer = renderer;
    if (_renderer) _renderer->SetEnabled(false);
}

void ShockWaveView::OnEnable() {
    _age = -1.0f;
    if (_renderer) _renderer->SetEnabled(false);
    if (_ring) _ring->SetLocalScale({0.0f, 0.02f, 0.0f});
}

void ShockWaveView::Update() {
    if (!_ring || !_renderer) return;
    if (_age < 0.0f) {
        if (!_explosion || !_explosion->IsAlive()) return;
        _age = 0.0f;
        _renderer->SetEnabled(true);
    }
    _age += platform::Time::DeltaTime();
    // Halfway, at 0.225 s, t is 0.5 and eased 0.75: the ring is 1.5 wide, already three quarters
    // of its final 2, and its alpha is 0.425.
    const float t = std::min(_age / SpreadSeconds, 1.0f);
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    // The ring reaches the blast's radius (the parent's scale) as it fades.
    _ring->SetLocalScale({2.0f * eased, 0.02f, 2.0f * eased});
    platform::Color c = _renderer->GetMaterial().GetColor();
    c.a = 0.85f * (1.0f - t);
    _renderer->GetMaterial().SetColor(c);
    if (t >= 1.0f) _renderer->SetEnabled(false);
}
