/*
 * Maps points between world, viewport and screen space for a left-handed perspective camera, and
 * keeps the list of enabled cameras. The screen functions only scale pixels to or from the 0..1
 * viewport range and leave the maths to the viewport ones. Camera gathers its transform, lens
 * fields and the Screen size into a new CameraProjection on each GetProjection call, so a changed
 * field or window size counts from the next call.
 */
#include "platform/core/Camera.h"

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace platform {

namespace {
// Non-owning pointers in the order of enabling; a local static, so it exists by the time the first
// camera registers.
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

glm::mat4 CameraProjection::View() const {
    // The inverse of the camera's rigid pose (scale never affects a view).
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    return glm::inverse(pose);
}

glm::mat4 CameraProjection::Projection() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), Aspect(), nearClip, farClip);
}

glm::vec3 CameraProjection::WorldToViewportPoint(const glm::vec3& world) const {
    return WorldToViewportPoint(View(), Projection(), world);
}

glm::vec3 CameraProjection::WorldToViewportPoint(const glm::mat4& viewMatrix, const glm::mat4& projection,
                                                 const glm::vec3& world) {
    const glm::vec4 view = viewMatrix * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projection * view;
    // Here w equals the view depth, so a point in the camera's own plane cannot be divided and
    // gets the view's centre. Behind the camera w is negative and x, y come out mirrored: check
    // the sign of z before using them.
    if (std::abs(clip.w) < 1e-12f) return {0.5f, 0.5f, view.z};
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

glm::vec3 CameraProjection::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * width, v.y * height, v.z};
}

glm::vec3 CameraProjection::ViewportToWorldPoint(const glm::vec3& p) const {
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Undoes the projection at depth p.z. With a 60 degree field of view, tanHalf is about 0.577;
    // at aspect 0.5625, p = (1, 0.5, 10) gives view x of about 3.25 and y = 0.
    const glm::vec3 view((p.x * 2.0f - 1.0f) * p.z * tanHalf * Aspect(), (p.y * 2.0f - 1.0f) * p.z * tanHalf, p.z);
    return position + rotation * view;
}

glm::vec3 CameraProjection::ScreenToWorldPoint(const glm::vec3& p) const {
    return ViewportToWorldPoint({width > 0 ? p.x / width : 0.0f, height > 0 ? p.y / height : 0.0f, p.z});
}

Ray CameraProjection::ViewportPointToRay(const glm::vec2& p) const {
    const glm::vec3 nearPoint = ViewportToWorldPoint({p.x, p.y, nearClip});
    const glm::vec3 farPoint = ViewportToWorldPoint({p.x, p.y, farClip});
    // The direction needs farClip to differ from nearClip, else a zero vector is normalized.
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

Ray CameraProjection::ScreenPointToRay(const glm::vec2& p) const {
    return ViewportPointToRay({width > 0 ? p.x / width : 0.0f, height > 0 ? p.y / height : 0.0f});
}

Camera::~Camera() {
    auto& r = Registry();
    // Does nothing if OnDisable already took it out; otherwise AllCameras would keep a dangling
    // pointer.
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void Camera::OnEnable() {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Camera::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<Camera*>& Camera::AllCameras() { return Registry(); }

Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* c : Registry()) {
        if (!c->IsActiveAndEnabled()) continue;
        // A tagged camera wins at once, wherever it stands in the list; `first` only counts after
        // a full pass without one.
        if (c->GetGameObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

int Camera::GetPixelWidth() const { return Screen::Width(); }
int Camera::GetPixelHeight() const { return Screen::Height(); }

CameraProjection Camera::GetProjection() const {
    CameraProjection p;
    const Transform& t = GetTransform();
    p.position = t.GetPosition();
    p.rotation = t.GetRotation();
    p.fieldOfView = fieldOfView;
    p.nearClip = nearClipPlane;
    p.farClip = farClipPlane;
    p.width = static_cast<float>(Screen::Width());
    p.height = static_cast<float>(Screen::Height());
    return p;
}

}  // namespace platform
