#pragma once
#include "platform/core/Component.h"
#include "platform/services/Haptics.h"

namespace KeldoGames {

// The game's one door to haptics: at most one haptic per frame, and the
// player's on/off choice, kept under "IsVibrationOn" (1 on, 0 off; absent
// means on). Place one in the scene: it lowers the per-frame flag after all
// updates; without it only the first request of the run would play.
class VibrationManager : public platform::Component {
public:
    using HapticTypes = platform::HapticPreset;
    static constexpr const char* IsVibrationOn = "IsVibrationOn";

    // Stores the choice, then applies it.
    static void OnHapticStateChanged(bool isOn);
    // Applies a choice without storing it.
    static void Init(bool isOn);
    // Plays a preset unless a haptic already played in this frame.
    static void Haptic(HapticTypes type);

    // Named moments.
    static void OnStep() { Haptic(HapticTypes::LightImpact); }
    static void OnHitTree() { Haptic(HapticTypes::RigidImpact); }
    static void OnConsumeAxe() { Haptic(HapticTypes::SoftImpact); }
    static void OnExchangeWood() { Haptic(HapticTypes::RigidImpact); }
    static void OnConsumeWood() { Haptic(HapticTypes::RigidImpact); }
    static void OnHitMultiplier() { Haptic(HapticTypes::MediumImpact); }

    static bool IsHapticPlayedOnThisFrame() { return _isHapticPlayedOnThisFrame; }

    void LateUpdate() override;
    void OnDestroy() override;

private:
    static void ChangeHapticState(bool isOn);
    static void TransientHaptic(float intensity, float sharpness);

    static inline bool _isHapticPlayedOnThisFrame = false;
};

}  // namespace KeldoGames
