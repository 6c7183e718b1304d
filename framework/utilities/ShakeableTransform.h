#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace KeldoGames {

// Shakes its object with smooth noise whose strength follows a decaying
// trauma value. It owns the object's local position and rotation, so put it
// on a child of the object that moves normally: at rest (no trauma) it holds
// the child at local zero without rotation, every frame.
class ShakeableTransform : public platform::Component {
public:
    float frequency = 25.0f;                         // how fast the noise is sampled
    glm::vec3 maximumTranslationShake{0.5f, 0.5f, 0.5f};  // local units per axis
    glm::vec3 maximumAngularShake{2.0f, 2.0f, 2.0f};      // degrees per axis
    float recoverySpeed = 1.5f;                      // trauma lost per second of game time
    float traumaExponent = 2.0f;                     // strength = trauma ^ exponent
    float seed = 0.0f;                               // offset into the noise field, drawn in Awake
    float trauma = 0.0f;                             // always within 0..1

    void AddSmallTrauma() { InduceStress(_smallTrauma); }
    void AddMiddleTrauma() { InduceStress(_middleTrauma); }
    void AddBigTrauma() { InduceStress(_bigTrauma); }
    // Adds `stress` to the trauma, keeping it within 0..1.
    void InduceStress(float stress);

    // The amounts the three buttons add (designer data).
    void SetTraumaAmounts(float small, float middle, float big);
    // Strength of the shake this frame: trauma raised to traumaExponent.
    float ShakeStrength() const;

    void Awake() override;
    void Update() override;

private:
    float _smallTrauma = 0.3f;
    float _middleTrauma = 0.6f;
    float _bigTrauma = 1.0f;
};

}  // namespace KeldoGames
