#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "framework/utilities/Singleton.h"
#include "platform/core/Ref.h"

namespace platform {
class Camera;
class GameObject;
class Image;
class RectTransform;
}  // namespace platform

// The edge-of-screen marker: while the chosen target is out of the camera's
// view, an arrow sits near the screen's border on the side toward it, turned
// to point at it, with a fill that cycles to draw the eye. Rebuilt every
// frame: hidden first, shown again only when it has a place.
class RadarManager : public KeldoGames::Singleton<RadarManager> {
public:
    // Share of the screen's width and height kept free on each side.
    static constexpr float Margin = 0.05f;
    static constexpr float FillCyclesPerSecond = 0.5f;

    struct Parts {
        std::vector<platform::Image*> images;  // shown and hidden together
        platform::GameObject* progressBarObject = nullptr;
        platform::Image* radar = nullptr;
        platform::RectTransform* radarParent = nullptr;
        platform::Image* progress = nullptr;
    };
    void SetParts(const Parts& parts);

    // The scene chooses what to point at, and may change it at any time.
    void SetTarget(platform::GameObject* target) { _target = target; }
    void SetPlayer(platform::GameObject* player) { _player = player; }
    platform::GameObject* GetTarget() const { return _target.Get(); }

    void DisableRadars();
    // c: screen pixels; d: unit direction on the screen.
    void EnableRadar(glm::vec2 radarCenter, glm::vec2 direction);
    void SetProgressBarForTutorialEnabled(bool enabled);
    bool IsShown() const { return _shown; }

    // Where the half-line from `from` along `direction` leaves `box` (min, max);
    // false when `from` is outside the box or the direction is zero.
    static bool ExitPoint(glm::vec2 boxMin, glm::vec2 boxMax, glm::vec2 from, glm::vec2 direction, glm::vec2& exit);

    void Update() override;

protected:
    void Awake() override;

private:
    platform::Ref<platform::GameObject> _target;
    platform::Ref<platform::GameObject> _player;
    std::vector<platform::Ref<platform::Image>> _images;
    platform::Ref<platform::GameObject> _progressBarObject;
    platform::Ref<platform::Image> _radar;
    platform::Ref<platform::RectTransform> _radarParent;
    platform::Ref<platform::Image> _progress;
    platform::Ref<platform::Camera> _mainCamera;
    bool _shown = false;
};
