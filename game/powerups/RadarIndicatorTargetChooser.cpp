/*
 * Picks the radar's target on a timer by walking the level's target grid once. Any usable figure
 * in view clears the target; otherwise the one nearest to the hole is handed to RadarManager.
 */
#include "game/powerups/RadarIndicatorTargetChooser.h"

#include <limits>

#include <glm/geometric.hpp>

#include "game/hole/Hole.h"
#include "game/powerups/RadarManager.h"
#include "game/targets/HoleTarget.h"
#include "game/targets/HoleTargetsGrid.h"
#include "platform/core/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

void RadarIndicatorTargetChooser::Update() {
    // The timer starts at 0, so the first Update chooses. With frames of 0.1 s, 0.25 falls to
    // 0.15, 0.05 and -0.05, so a choice comes every third frame.
    _untilNext -= platform::Time::DeltaTime();
    if (_untilNext > 0.0f) return;
    _untilNext = IntervalSeconds;
    Choose();
}

void RadarIndicatorTargetChooser::Choose() {
    RadarManager* radar = RadarManager::Instance();
    const platform::Camera* camera = platform::Camera::Main();
    const Hole* hole = Hole::Instance();
    // The radar keeps its earlier target when the camera or the hole is absent.
    if (!radar || !camera || !hole) return;
    const glm::vec3 from = hole->GetTransform().GetPosition();
    platform::GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    const HoleTargetsGrid* grid = HoleTargetsGrid::Instance();
    if (!grid) return;
    // The grid's own list: every figure of the level is there, and walking it
    // neither allocates nor asks each scene object for its components.
    for (const auto& ref : grid->Targets()) {
        HoleTarget* target = ref.Get();
        if (!target || target->IsCollected() || target->GetGameObject().IsDestroyRequested() ||
            !target->GetGameObject().IsActiveInHierarchy())
            continue;
        const glm::vec3 at = target->GetTransform().GetPosition();
        const glm::vec3 v = camera->WorldToViewportPoint(at);
        // Viewport coordinates run from 0 to 1 across the screen; z above 0 rules out points
        // behind the camera.
        if (v.z > 0.0f && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f) {
            radar->SetTarget(nullptr);
            return;
        }
        const float d = glm::distance(at, from);
        if (d < best) best = d, nearest = &target->GetGameObject();
    }
    // Still null when no usable figure is left, which clears the radar.
    radar->SetTarget(nearest);
}
