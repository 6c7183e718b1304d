/*
 * Places one bolt between two points and times its switch-off on the game clock; Init sets no
 * deadline, so a bolt that never had one stays on.
 */
#include "game/powerups/Lightning.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/LightningBolt.h"
#include "platform/render/LineRenderer.h"

void Lightning::Init(const glm::vec3& startPoint, const glm::vec3& endPoint, float width) {
    if (_tool) {
        if (platform::GameObject* start = _tool->StartObject.Get()) start->GetTransform().SetPosition(startPoint);
        if (platform::GameObject* end = _tool->EndObject.Get()) end->GetTransform().SetPosition(endPoint);
        // Comes after the anchors have moved, so the line is built for the new ends.
        _tool->Regenerate();
        _tool->RestartFlicker();
    }
    if (_lineRenderer) {
        _lineRenderer->startWidth = width;
        _lineRenderer->endWidth = width;
    }
}

void Lightning::SwitchOffAfter(float seconds) { _offAt = platform::Time::GetTime() + seconds; }

void Lightning::LateUpdate() {
    if (_offAt < 0.0f || platform::Time::GetTime() < _offAt) return;
    // The deadline is cleared so that a bolt shown again later stays on until a new one is set.
    _offAt = -1.0f;
    GetGameObject().SetActive(false);
}
