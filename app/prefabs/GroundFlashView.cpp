/*
 * Ages a disc by frame time, widening it from 1.6 to 3.0 while its alpha falls from 0.9 to 0, then
 * disables its renderer.
 */
#include "app/prefabs/GroundFlashView.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

void GroundFlashView::Update() {
    if (!_disc) return;
    _age += platform::Time::DeltaTime();
    // At 0.2 s t is 0.5, giving size 2.3 and alpha 0.45.
    const float t = std::min(_age / FadeSeconds, 1.0f);
    const float size = 1.6f + 1.4f * t;
    _disc->GetTransform().SetLocalScale({size, 0.005f, size});
    platform::Color c = _disc->GetMaterial().GetColor();
    c.a = 0.9f * (1.0f - t);
    _disc->GetMaterial().SetColor(c);
    if (t >= 1.0f) _disc->SetEnabled(false);
}
