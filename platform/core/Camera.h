#pragma once
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ray.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace platform {

// The pure projection maths of a perspective camera, shared by the Camera
// component, headless runs and tests. Screen pixels have their origin at the
// lower-left corner; viewport coordinates run 0..1 across the view. World and
// view space are left-handed: the camera looks along its +z.
struct CameraProjection {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float width = 1080.0f;  // pixels
    float height = 1920.0f;

    float Aspect() const { return height > 0.0f ? width / height : 1.0f; }
    glm::mat4 View() const;
    glm::mat4 Projection() const;

    // x, y in pixels; z the distance in front of the camera along its forward
    // axis (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // The same with this projection's View() and Projection() made once, for
    // a caller that maps many points a frame.
    static glm::vec3 WorldToViewportPoint(const glm::mat4& view, const glm::mat4& projection, const glm::vec3& world);
    // The world point `p.z` units in front of the camera under screen point (p.x, p.y).
    glm::vec3 ScreenToWorldPoint(const glm::vec3& p) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& p) const;
    // From the near plane through the point, unit direction.
    Ray ScreenPointToRay(const glm::vec2& p) const;
    Ray ViewportPointToRay(const glm::vec2& p) const;
};

// The scene's camera. Its pose is its transform's; the screen size is the
// window's in windowed runs and the command line's (1080 x 1920 by default) in
// headless ones, through Screen.
class Camera : public Component {
public:
    ~Camera() override;

    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.55f, 0.82f, 0.98f, 1.0f};  // top of the sky
    Color horizonColor{0.86f, 0.95f, 1.0f, 1.0f};      // bottom of the sky and the fog
    float fogStart = 40.0f;
    float fogEnd = 140.0f;

    // The camera tagged "MainCamera" that is enabled on an active object, else
    // the first such camera; nullptr when there is none.
    static Camera* Main();
    // Every enabled camera, in the order they were enabled.
    static const std::vector<Camera*>& AllCameras();

    CameraProjection GetProjection() const;
    glm::mat4 GetViewMatrix() const { return GetProjection().View(); }
    glm::mat4 GetProjectionMatrix() const { return GetProjection().Projection(); }
    float GetAspect() const { return GetProjection().Aspect(); }
    int GetPixelWidth() const;
    int GetPixelHeight() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const { return GetProjection().WorldToScreenPoint(world); }
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const {
        return GetProjection().WorldToViewportPoint(world);
    }
    glm::vec3 ScreenToWorldPoint(const glm::vec3& p) const { return GetProjection().ScreenToWorldPoint(p); }
    glm::vec3 ViewportToWorldPoint(const glm::vec3& p) const { return GetProjection().ViewportToWorldPoint(p); }
    Ray ScreenPointToRay(const glm::vec3& p) const { return GetProjection().ScreenPointToRay(glm::vec2(p)); }
    Ray ViewportPointToRay(const glm::vec3& p) const { return GetProjection().ViewportPointToRay(glm::vec2(p)); }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
