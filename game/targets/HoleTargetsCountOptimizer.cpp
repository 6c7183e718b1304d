/*
 * Projects each target's hip bone to screen pixels and switches the target's visibility when the
 * result differs from its current state. OnEnable starts a repeating routine, which hands the main
 * camera to a pass over the grid's target list.
 */
#include "game/targets/HoleTargetsCountOptimizer.h"

#include "game/targets/HoleTarget.h"
#include "game/targets/HoleTargetsGrid.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"

using namespace platform;

// Bounds are inclusive: on a screen 1000 pixels wide, x from -350 to 1350 passes.
bool HoleTargetsCountOptimizer::IsOnScreen(const glm::vec3& p, float screenWidth, float screenHeight) {
    return p.x >= -ScreenMargin && p.x <= screenWidth + ScreenMargin && p.y >= -ScreenMargin &&
           p.y <= screenHeight + ScreenMargin;
}

void HoleTargetsCountOptimizer::OnEnable() {
    // Enabling again while the loop still runs must not start a second one beside it.
    if (!Engine::Current().Routines().IsRunning(_passes)) _passes = StartRoutine(Passes());
}

Routine HoleTargetsCountOptimizer::Passes() {
    for (;;) {
        // Looked up anew each round, so a missing camera skips only that round.
        if (Camera* camera = Camera::Main()) Pass(*camera);
        co_await WaitForSeconds(_iterationsInterval);
    }
}

void HoleTargetsCountOptimizer::Pass(const Camera& camera) {
    HoleTargetsGrid* grid = HoleTargetsGrid::Instance();
    if (!grid) return;
    const CameraProjection projection = camera.GetProjection();
    const float w = static_cast<float>(camera.GetPixelWidth());
    const float h = static_cast<float>(camera.GetPixelHeight());
    const auto& targets = grid->Targets();
    const std::size_t count = targets.size();
    // Targets appended during the pass wait for the next one; the size test keeps the index valid
    // if the list shrinks.
    for (std::size_t i = 0; i < count && i < targets.size(); ++i) {
        HoleTarget* t = targets[i].Get();
        if (!t) continue;
        glm::vec3 screen = projection.WorldToScreenPoint(t->HipBonePosition());
        bool visible = IsOnScreen(screen, w, h);
        // Only a change touches the children: re-activating a shown body is not free.
        if (visible != t->IsVisible()) t->SetVisibilityState(visible);
    }
}
