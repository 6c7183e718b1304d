/*
 * Passes haptic requests to the platform and drops all but the first in a frame. A request that
 * gets through raises a shared static flag, which LateUpdate lowers again. The on/off choice goes
 * straight to the platform and is not consulted here, so the flag rises even when haptics are off.
 */
#include "framework/services/VibrationManager.h"

#include "platform/prefs/PlayerPrefs.h"

namespace KeldoGames {

void VibrationManager::OnHapticStateChanged(bool isOn) {
    platform::PlayerPrefs::SetInt(IsVibrationOn, isOn ? 1 : 0);
    ChangeHapticState(isOn);
}

void VibrationManager::Init(bool isOn) { ChangeHapticState(isOn); }

void VibrationManager::ChangeHapticState(bool isOn) { platform::Haptics::SetEnabled(isOn); }

void VibrationManager::Haptic(HapticTypes type) {
    if (_isHapticPlayedOnThisFrame) return;
    _isHapticPlayedOnThisFrame = true;
    platform::Haptics::PlayPreset(type);
}

// Shares the flag with Haptic, so either kind blocks the other within a frame.
void VibrationManager::TransientHaptic(float intensity, float sharpness) {
    if (_isHapticPlayedOnThisFrame) return;
    _isHapticPlayedOnThisFrame = true;
    platform::Haptics::PlayEmphasis(intensity, sharpness);
}

void VibrationManager::LateUpdate() { _isHapticPlayedOnThisFrame = false; }

// The flag is program-wide: a scene that ends inside a frame must not leave it raised.
void VibrationManager::OnDestroy() { _isHapticPlayedOnThisFrame = false; }

}  // namespace KeldoGames
