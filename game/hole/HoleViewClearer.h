#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

namespace platform {
class GameObject;
class MeshRenderer;
class Transform;
}  // namespace platform

// Keeps the hole and what falls in it in sight: a prop on the "Prop" layer
// whose pieces stand between the camera and the hole's opening fades to
// FadedAlpha, and comes back once the view is clear. Runs after the camera
// has moved (it sits on the camera, after the follower).
class HoleViewClearer : public platform::Component {
public:
    static constexpr float FadedAlpha = 0.3f;
    static constexpr float FadeSeconds = 0.15f;  // each way

    // `scenery`: the level container, whose props come and go with the levels.
    void Configure(platform::Transform* scenery, float holeRadius);

    // Whether the piece hides any of the sight lines from `eye` to the opening
    // (its centre and four points most of the way to its rim).
    static bool Hides(const platform::MeshRenderer& piece, glm::vec3 eye, glm::vec3 holeCentre, float holeRadius);

    void LateUpdate() override;

private:
    struct Faded {
        platform::Ref<platform::MeshRenderer> piece;  // empty once its level is gone
        platform::MaterialPtr shared;  // what the piece draws with when clear
        platform::MaterialPtr own;     // its translucent copy while fading
        float alpha = 1.0f;
    };
    platform::Ref<platform::GameObject> _scenery;
    float _holeRadius = 1.0f;
    int _propLayer = -1;
    std::vector<Faded> _faded;
    // Translucent copies no longer in use, kept with the material they copy:
    // a prop that fades again takes one instead of cloning (one allocation
    // less each time the hole comes near a prop).
    std::vector<Faded> _spares;
    platform::MaterialPtr TranslucentCopy(const platform::MaterialPtr& shared);
    void Spare(Faded& f);
    // Scratch lists of one LateUpdate.
    std::vector<platform::MeshRenderer*> _pieces, _hiding, _fading;
    std::vector<platform::GameObject*> _props;
};
