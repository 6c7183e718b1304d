#include "platform/services/Haptics.h"

#include <gtest/gtest.h>

using platform::HapticPreset;
using platform::Haptics;

// Every request is counted by kind; only those made while on are played, and
// without a controller none is felt.
TEST(Haptics, CountsRequestsByKindAndPlaysOnlyWhileOn) {
    Haptics::ResetCounts();
    Haptics::SetEnabled(true);
    Haptics::PlayPreset(HapticPreset::LightImpact);
    Haptics::PlayPreset(HapticPreset::SoftImpact);
    Haptics::PlayPreset(HapticPreset::SoftImpact);
    Haptics::PlayEmphasis(2.0f, -1.0f);  // out of range: clamped, still a request
    Haptics::SetEnabled(false);
    Haptics::PlayPreset(HapticPreset::RigidImpact);
    Haptics::PlayPreset(static_cast<HapticPreset>(9));  // not a preset: ignored
    const Haptics::Counts& c = Haptics::GetCounts();
    EXPECT_EQ(c.presets, (std::array<int, 4>{1, 0, 1, 2}));
    EXPECT_EQ(c.emphases, 1);
    EXPECT_EQ(c.played, 4);
    EXPECT_EQ(c.rumbled, 0);
    Haptics::SetEnabled(true);
    Haptics::ResetCounts();
    EXPECT_EQ(Haptics::GetCounts().played, 0);
}
