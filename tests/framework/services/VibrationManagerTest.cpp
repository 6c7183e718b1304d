/*
 * Checks that VibrationManager lets one haptic through per frame and that its switch is both
 * stored and applied. The static calls end in Haptics, whose counters separate requests from
 * haptics actually played. Running an engine frame is what frees the next turn, so the tests step
 * frames between requests that should both count.
 */
#include "framework/services/VibrationManager.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefs.h"

using KeldoGames::VibrationManager;
using platform::HapticPreset;
using platform::Haptics;
using platform::PlayerPrefs;

namespace {

// Adds emphases and all presets, so a request counts whatever its kind and whether or not it
// played.
int Requests() {
    const Haptics::Counts& c = Haptics::GetCounts();
    int n = c.emphases;
    for (int p : c.presets) n += p;
    return n;
}

struct HapticsScene : ::testing::Test {
    // The Haptics counters and switch are static and carry over between tests, so they are reset
    // before the manager is created. The frame then lets the component wake up.
    HapticsScene() {
        Haptics::ResetCounts();
        Haptics::SetEnabled(true);
        engine.ActiveScene().CreateGameObject("Vibration").AddComponent<VibrationManager>();
        engine.RunFrame();
    }
    ~HapticsScene() override { Haptics::SetEnabled(true); }
    platform::Engine engine;
};

}  // namespace

TEST_F(HapticsScene, OneHapticPerFrameWhateverItsKind) {
    VibrationManager::Haptic(HapticPreset::MediumImpact);
    VibrationManager::OnHitTree();
    VibrationManager::OnStep();
    // The first call takes the frame: MediumImpact is counted, and the tree hit and the step are
    // dropped, not queued for the next frame.
    EXPECT_EQ(Requests(), 1);
    EXPECT_EQ(Haptics::GetCounts().presets[static_cast<int>(HapticPreset::MediumImpact)], 1);
    engine.RunFrame();
    VibrationManager::OnHitTree();
    EXPECT_EQ(Requests(), 2);
    EXPECT_EQ(Haptics::GetCounts().presets[static_cast<int>(HapticPreset::RigidImpact)], 1);
    EXPECT_EQ(Haptics::GetCounts().played, 2);
}

// Off: the request still takes the frame's turn, but nothing plays.
TEST_F(HapticsScene, TheSwitchIsStoredThenApplied) {
    VibrationManager::OnHapticStateChanged(false);
    EXPECT_EQ(PlayerPrefs::GetInt(VibrationManager::IsVibrationOn, -1), 0);
    EXPECT_FALSE(Haptics::IsEnabled());
    VibrationManager::Haptic(HapticPreset::MediumImpact);
    VibrationManager::Haptic(HapticPreset::LightImpact);
    EXPECT_EQ(Requests(), 1);
    EXPECT_EQ(Haptics::GetCounts().played, 0);
    // Without this frame the turn would still be taken, and the request after switching on would
    // be dropped.
    engine.RunFrame();

    VibrationManager::OnHapticStateChanged(true);
    EXPECT_EQ(PlayerPrefs::GetInt(VibrationManager::IsVibrationOn, -1), 1);
    VibrationManager::Haptic(HapticPreset::MediumImpact);
    EXPECT_EQ(Haptics::GetCounts().played, 1);
    EXPECT_EQ(Haptics::GetCounts().rumbled, 0);  // no controller here
}

TEST_F(HapticsScene, InitAppliesWithoutStoring) {
    // With the key removed first, HasKey below shows that Init wrote nothing for either value.
    PlayerPrefs::DeleteKey(VibrationManager::IsVibrationOn);
    VibrationManager::Init(false);
    EXPECT_FALSE(Haptics::IsEnabled());
    EXPECT_FALSE(PlayerPrefs::HasKey(VibrationManager::IsVibrationOn));
    VibrationManager::Init(true);
    EXPECT_TRUE(Haptics::IsEnabled());
    EXPECT_FALSE(PlayerPrefs::HasKey(VibrationManager::IsVibrationOn));
}
