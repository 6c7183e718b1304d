/*
 * Drives SoundManager through its static calls and reads what reached Audio: the requested effect
 * names, their pitches, and how many were audible. A request is counted even when sound is off or
 * muted, which lets the tests tell "asked for" from "heard". Audio's settings and counts are
 * shared between tests, so the fixture sets them before each test and restores the switches after
 * it. The player's choice is kept in the preference store and applied when a manager wakes.
 */
#include "framework/services/SoundManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Audio.h"

using KeldoGames::SoundManager;
using platform::Audio;
using platform::PlayerPrefs;

namespace {

struct SoundScene : ::testing::Test {
    SoundScene() {
        Audio::SetEnabled(true);
        Audio::SetMuted(false);
        Audio::ResetCounts();
    }
    ~SoundScene() override {
        Audio::SetEnabled(true);
        Audio::SetMuted(false);
    }
    // Left to each test instead of the constructor, so a test can store a preference before the
    // manager wakes and reads it.
    void Wake() {
        engine.ActiveScene().CreateGameObject("Sound").AddComponent<SoundManager>();
        engine.RunFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame();
    }
    platform::Engine engine;  // its preference store is in memory
};

}  // namespace

// Quick swallows climb the pop notes, then the pitch goes on up a whole tone
// each to a ceiling; a pause longer than the window starts over.
TEST_F(SoundScene, AQuickSwallowStreakRisesInPitchAndAPauseStartsOver) {
    Wake();
    // Two semitones of twelve to the octave, a factor of about 1.122. Three steps give about
    // 1.414; a fourth would give 1.587, so the expected pitch stops at 1.5.
    const float tone = std::pow(2.0f, 2.0f / 12.0f);
    struct Step {
        int framesBefore;
        const char* name;
        float pitch;
    };
    // framesBefore is the pause ahead of a swallow. At 0 two swallows share a frame and the streak
    // still climbs; 30 frames keep it going, while 60 return it to the first note at normal pitch.
    const Step steps[] = {
        {0, "swallow_1", 1.0f},  {10, "swallow_2", 1.0f},         {0, "swallow_3", 1.0f},
        {30, "swallow_4", 1.0f}, {5, "swallow_5", 1.0f},          {5, "swallow_5", tone},
        {5, "swallow_5", tone * tone}, {5, "swallow_5", tone * tone * tone}, {5, "swallow_5", 1.5f},
        {5, "swallow_5", 1.5f},  {60, "swallow_1", 1.0f},         {5, "swallow_2", 1.0f},
    };
    for (const Step& s : steps) {
        Frames(s.framesBefore);
        SoundManager::OnSwallow();
        const Audio::Request& r = Audio::Requests().back();
        EXPECT_EQ(r.name, s.name) << "streak " << SoundManager::SwallowStreak();
        EXPECT_NEAR(r.pitch, s.pitch, 1e-4f) << "streak " << SoundManager::SwallowStreak();
    }
    // One request per swallow, with nothing extra at the ceiling or at the restart.
    EXPECT_EQ(Audio::Requests().size(), std::size(steps));
}

TEST_F(SoundScene, TheCountdownTicksOnlyInItsLastSecondsAndTheLastOneHigher) {
    Wake();
    // Seconds 5 to 1 tick; 10, 6, 0 and -1 are silent. Request 3 therefore belongs to second 2,
    // and request 4 to second 1.
    for (int s : {10, 6, 5, 4, 3, 2, 1, 0, -1}) SoundManager::OnCountdownTick(s);
    EXPECT_EQ(Audio::Count(SoundManager::Tick), 5);
    EXPECT_FLOAT_EQ(Audio::Requests()[3].pitch, 1.0f);
    EXPECT_GT(Audio::Requests()[4].pitch, 1.0f) << "the last second";
}

TEST_F(SoundScene, EachMomentAsksForItsOwnEffect) {
    Wake();
    SoundManager::OnUpgrade();
    SoundManager::OnMagnetFired();
    SoundManager::OnBallsFired();
    SoundManager::OnRocketsFired();
    SoundManager::OnLightningFired();
    SoundManager::OnWin();
    SoundManager::OnLose();
    SoundManager::OnButton();
    std::vector<std::string> names;
    for (const auto& r : Audio::Requests()) names.push_back(r.name);
    // Comparing the whole list also shows that no call asks for a second effect and that waking
    // the manager asks for none.
    EXPECT_EQ(names, (std::vector<std::string>{"upgrade", "magnet", "balls", "rockets", "lightning", "win", "lose",
                                               "button"}));
    // Every effect the game asks for is among the generated files.
    names.push_back(SoundManager::Tick);
    // The tick and the swallow notes were not requested above, so their names are added by hand
    // for the file check.
    for (int i = 1; i <= SoundManager::SwallowNotes; ++i) names.push_back(SoundManager::SwallowNote(i));
    for (const auto& name : names)
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(GOBBLE_ASSETS_DIR) / "sounds" / (name + ".wav")))
            << name;
}

// Absent is on, 1 is on, anything else is off; the switch stores 1 or 0.
TEST_F(SoundScene, TheStoredChoiceIsAppliedAtWakeAndTheSwitchStoresIt) {
    struct Case {
        int stored;  // -1: no key
        bool on;
    };
    for (const Case& c : {Case{-1, true}, Case{1, true}, Case{0, false}, Case{7, false}}) {
        // The rounds share one store, so the absent case has to remove the key explicitly.
        if (c.stored < 0) PlayerPrefs::DeleteKey(SoundManager::IsSoundOn);
        else PlayerPrefs::SetInt(SoundManager::IsSoundOn, c.stored);
        // Starts from the opposite setting, so the check after Wake passes only if waking really
        // applied the stored choice.
        Audio::SetEnabled(!c.on);
        EXPECT_EQ(SoundManager::IsSoundOnStored(), c.on) << c.stored;
        Wake();
        EXPECT_EQ(Audio::IsEnabled(), c.on) << c.stored;
    }
    SoundManager::OnSoundStateChanged(false);
    EXPECT_EQ(PlayerPrefs::GetInt(SoundManager::IsSoundOn, -1), 0);
    EXPECT_FALSE(Audio::IsEnabled());
    SoundManager::OnWin();
    EXPECT_EQ(Audio::Count(SoundManager::Win), 1) << "counted while off";
    EXPECT_EQ(Audio::GetCounts().audible, 0);
    SoundManager::OnSoundStateChanged(true);
    EXPECT_EQ(PlayerPrefs::GetInt(SoundManager::IsSoundOn, -1), 1);
    EXPECT_TRUE(Audio::IsEnabled());
}

// The pause's mute leaves the player's choice alone.
TEST_F(SoundScene, MutingForAPauseKeepsTheStoredChoice) {
    Wake();
    SoundManager::SetMuted(true);
    SoundManager::OnButton();
    EXPECT_EQ(Audio::GetCounts().audible, 0);
    EXPECT_TRUE(SoundManager::IsSoundOnStored());
    // The mute writes no key at all, so the choice still counts as on by its absence.
    EXPECT_FALSE(PlayerPrefs::HasKey(SoundManager::IsSoundOn));
    SoundManager::SetMuted(false);
    SoundManager::OnButton();
    // Two button requests but one audible: the one made while muted is not played later.
    EXPECT_EQ(Audio::GetCounts().audible, 1);
}
