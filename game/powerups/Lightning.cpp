/*
 * Stretches a bolt effect between two points and gives its line one even width; either part may be
 * unset and is then skipped.
 */
#include "game/powerups/Lightning.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/LightningBolt.h"
#include "platform/render/LineRenderer.h"

void Lightning::Init(const glm::vec3& startPoint, const glm::vec3& endPoint, float width) {
    if (_tool) {
        if (platform::GameObject* start = _tool->StartObject.Get()) start->GetTransform().SetPosition(startPoint);
        if (platform::GameObject* end = _tool->EndObject.Get()) end->GetTransform().SetPosition(endPoint);
        // The anchors must be moved first, since the bolt is rebuilt from them.
        _tool->Regenerate();
    }
    if (_lineRenderer) {
        _lineRenderer->startWidth = width;
        _lineRenderer->endWidth = width;
    }
}
