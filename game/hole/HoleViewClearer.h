#pragma once
#include <cstdint>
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
    // Hides in three steps: the piece's bounding sphere in the world (false:
    // it has no mesh), whether that sphere comes near the sight lines, and
    // whether the piece's box meets one.
    static bool Bound(const platform::MeshRenderer& piece, glm::vec3& centre, float& radius);
    static bool NearSight(glm::vec3 centre, float radius, glm::vec3 eye, glm::vec3 holeCentre, float holeRadius);
    static bool MeetsSight(const platform::MeshRenderer& piece, glm::vec3 eye, glm::vec3 holeCentre, float holeRadius);
    // A piece's sphere as last measured, with the registry stamp and the
    // transform version it was measured at (stamp 0: measured every frame).
    struct PieceBound {
        std::uint64_t stamp = 0;
        std::uint32_t version = 0;
        bool drawn = false;
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
    };
    std::vector<PieceBound> _bounds;  // by place in _pieces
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
