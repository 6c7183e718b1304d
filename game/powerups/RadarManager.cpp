/*
 * Places and turns the off-screen marker from the world positions of a target and the player.
 * Update does the work each frame: it hides the images, projects the player and a point toward the
 * target onto the screen, asks ExitPoint where that line meets the margin box, and passes the
 * result to EnableRadar. Parts are held as references that are tested before use, so a missing
 * part is skipped.
 */
#include "game/powerups/RadarManager.h"

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

void RadarManager::Awake() {
    Singleton::Awake();
    _mainCamera = platform::Camera::Main();
    DisableRadars();
}

void RadarManager::SetParts(const Parts& parts) {
    _images.clear();
    for (platform::Image* image : parts.images) _images.emplace_back(image);
    _progressBarObject = parts.progressBarObject;
    _radar = parts.radar;
    _radarParent = parts.radarParent;
    _progress = parts.progress;
}

void RadarManager::DisableRadars() {
    for (auto& image : _images)
        if (image) image->SetEnabled(false);
    _shown = false;
}

void RadarManager::SetProgressBarForTutorialEnabled(bool enabled) {
    if (_progressBarObject) _progressBarObject->SetActive(enabled);
}

void RadarManager::EnableRadar(glm::vec2 radarCenter, glm::vec2 direction) {
    for (auto& image : _images)
        if (image) image->SetEnabled(true);
    _shown = true;
    if (_radarParent) {
        _radarParent->SetScreenPosition(radarCenter);
        // The angle is counter-clockwise from screen right: direction (0, 1) gives a quarter turn.
        const float angle = std::atan2(direction.y, direction.x);
        _radarParent->GetTransform().SetRotation(glm::angleAxis(angle, glm::vec3(0, 0, 1)));
    }
    // The fill keeps one orientation on the screen whatever the arrow's turn.
    if (_progress) _progress->GetTransform().SetRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 0, 1)));
}

// Finds for each axis the distance to the side that the direction heads for and keeps the smaller
// one. For a box from (50, 25) to (950, 475), a start at (500, 250) and direction (0.8, 0.6), the
// sides lie 562.5 and 375 away, so the exit is (800, 475).
bool RadarManager::ExitPoint(glm::vec2 boxMin, glm::vec2 boxMax, glm::vec2 from, glm::vec2 direction, glm::vec2& exit) {
    if (from.x < boxMin.x || from.x > boxMax.x || from.y < boxMin.y || from.y > boxMax.y) return false;
    if (direction == glm::vec2(0.0f)) return false;
    float t = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 2; ++axis) {
        if (direction[axis] > 0.0f) t = std::min(t, (boxMax[axis] - from[axis]) / direction[axis]);
        if (direction[axis] < 0.0f) t = std::min(t, (boxMin[axis] - from[axis]) / direction[axis]);
    }
    // The clamp removes rounding that could leave the point slightly off the border.
    exit = glm::clamp(from + direction * t, boxMin, boxMax);
    return true;
}

void RadarManager::Update() {
    // Hiding first means that every early return below leaves the marker hidden.
    DisableRadars();
    platform::GameObject* target = _target.Get();
    platform::GameObject* player = _player.Get();
    if (!target || !player) return;
    if (!_mainCamera) _mainCamera = platform::Camera::Main();
    const platform::Camera* camera = _mainCamera.Get();
    if (!camera) return;

    const glm::vec3 targetPosition = target->GetTransform().GetPosition();
    const glm::vec3 v = camera->WorldToViewportPoint(targetPosition);
    // A point behind the camera projects mirrored into the view: it is not in view.
    if (v.z > 0.0f && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f) return;

    // The fill grows from 0 to 1 in two seconds and starts over: at 3 s it is 0.5.
    if (_progress) _progress->SetFillAmount(std::fmod(platform::Time::GetTime() * FillCyclesPerSecond, 1.0f));

    const glm::vec3 playerPosition = player->GetTransform().GetPosition();
    const glm::vec3 toTarget = targetPosition - playerPosition;
    const float distance = glm::length(toTarget);
    const glm::vec3 w = distance > 1e-5f ? toTarget / distance : glm::vec3(0.0f);
    const glm::vec3 p3 = camera->WorldToScreenPoint(playerPosition);
    // A point one unit from the player gives the screen direction, since the target itself may lie
    // behind the camera. If player and target coincide, the direction becomes zero and ExitPoint
    // refuses it.
    const glm::vec3 q3 = camera->WorldToScreenPoint(playerPosition + w);
    const glm::vec2 p(p3), pq = glm::vec2(q3) - p;
    const float length = glm::length(pq);
    const glm::vec2 d = length > 1e-5f ? pq / length : glm::vec2(0.0f);

    // The screen is read every frame, so a resized window keeps the marker
    // right; a player off the box (or behind the camera) gets no marker.
    const glm::vec2 screen(static_cast<float>(platform::Screen::Width()), static_cast<float>(platform::Screen::Height()));
    glm::vec2 c;
    if (p3.z > 0.0f && ExitPoint(screen * Margin, screen * (1.0f - Margin), p, d, c)) EnableRadar(c, d);
}
