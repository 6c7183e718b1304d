/*
 * Checks how sound requests are counted, recorded, clamped and passed on to a device backend.
 * Audio keeps its state in static members, so the fixture resets it around each test, and a fake
 * backend logs what gets through. A request is counted first; whether it is audible depends on the
 * enabled switch and the mute together, and whether it is played depends on the backend's answer.
 * Another test runs the sound generator against the committed files.
 */
#include "platform/services/Audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>

using platform::Audio;
using platform::AudioBackend;

namespace {

// Records what reaches the device side.
struct FakeBackend : AudioBackend {
    // Held outside the backend because InstallBackend takes the backend over by unique_ptr, while
    // the test still has to read what was logged.
    struct Log {
        std::vector<std::string> played;
        std::vector<bool> silenced;
        std::vector<std::string> loops;  // each loop started, and "stop"
    };
    explicit FakeBackend(Log& log) : log(log) {}
    bool Play(const std::string& name, float, float) override {
        log.played.push_back(name);
        // Refusing this one name lets a test tell a request that reached the device from one that
        // was played.
        return name != "missing";
    }
    void SetSilenced(bool silenced) override { log.silenced.push_back(silenced); }
    bool PlayLoop(const std::string& name, float) override {
        log.loops.push_back(name);
        return true;
    }
    void StopLoop() override { log.loops.push_back("stop"); }
    Log& log;
};

// Counts, switches, music and backend are shared by the whole process, so they are reset on both
// sides of a test; otherwise one test's sounds would show in the next one's counts.
struct AudioState : ::testing::Test {
    AudioState() { Reset(); }
    ~AudioState() override { Reset(); }
    static void Reset() {
        Audio::RemoveBackend();
        Audio::SetEnabled(true);
        Audio::SetMuted(false);
        Audio::ResetCounts();
        Audio::StopMusic();
    }
};

}  // namespace

TEST_F(AudioState, EveryRequestIsCountedByNameAndRecordedWithItsVolumeAndPitch) {
    Audio::Play("pop", 0.5f, 1.2f);
    Audio::Play("pop");
    Audio::Play(Audio::IdOf("win"), 0.8f);
    EXPECT_EQ(Audio::IdOf("win"), Audio::IdOf("win"));
    EXPECT_NE(Audio::IdOf("win"), Audio::IdOf("pop"));
    Audio::Play(12345);  // an id never handed out plays nothing and counts nothing

    EXPECT_EQ(Audio::Count("pop"), 2);
    EXPECT_EQ(Audio::Count("win"), 1);
    EXPECT_EQ(Audio::Count("lose"), 0);
    const auto& r = Audio::Requests();
    // Two pops and one win: the unknown id leaves no record either.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].name, "pop");
    EXPECT_FLOAT_EQ(r[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(r[0].pitch, 1.2f);
    EXPECT_EQ(r[2].name, "win");
    EXPECT_FLOAT_EQ(r[2].volume, 0.8f);
    // Audible means that the switches let the request through, which needs no backend.
    EXPECT_EQ(Audio::GetCounts().audible, 3);
    EXPECT_EQ(Audio::GetCounts().played, 0) << "no backend: nothing is played";
}

TEST_F(AudioState, VolumeAndPitchOutsideTheirRangesAreKeptWithinThem) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float volume, pitch, wantVolume, wantPitch;
    };
    // Volume is held to 0..1 and pitch to 0.25..4. Values that are not finite become 1 instead of
    // the nearest end, so a pitch of -inf gives 1 and not 0.25.
    for (const Case& c : {Case{-1.0f, 0.0f, 0.0f, 0.25f}, Case{3.0f, 100.0f, 1.0f, 4.0f},
                          Case{nan, nan, 1.0f, 1.0f}, Case{inf, -inf, 1.0f, 1.0f}}) {
        Audio::Play("pop", c.volume, c.pitch);
        EXPECT_FLOAT_EQ(Audio::Requests().back().volume, c.wantVolume) << c.volume;
        EXPECT_FLOAT_EQ(Audio::Requests().back().pitch, c.wantPitch) << c.pitch;
    }
}

// The player's switch and the pause's mute each silence everything; sound
// comes back only when both allow it. Requests are counted all the same.
TEST_F(AudioState, TheSwitchAndTheMuteSilenceTheBackendAndRequestsStayCounted) {
    FakeBackend::Log log;
    Audio::InstallBackend(std::make_unique<FakeBackend>(log));
    // A new backend is told the current state at once, hence an entry before any switch has moved.
    ASSERT_EQ(log.silenced, std::vector<bool>{false});
    Audio::Play("pop");
    Audio::Play("missing");

    Audio::SetEnabled(false);
    Audio::SetMuted(true);
    Audio::Play("pop");
    Audio::SetEnabled(true);
    Audio::Play("pop");  // still muted
    Audio::SetMuted(false);
    Audio::Play("win");

    EXPECT_EQ(log.played, (std::vector<std::string>{"pop", "missing", "win"}));
    // One entry for the install and one for each of the four switch changes. Switching on while
    // muted still sends true, even though the result is the same as before.
    EXPECT_EQ(log.silenced, (std::vector<bool>{false, true, true, true, false}));
    EXPECT_EQ(Audio::Count("pop"), 3);
    EXPECT_EQ(Audio::GetCounts().audible, 3);
    EXPECT_EQ(Audio::GetCounts().played, 2) << "the backend could not play one";
    EXPECT_FALSE(Audio::Requests()[2].audible);
    EXPECT_FALSE(Audio::Requests()[3].audible);
    EXPECT_TRUE(Audio::Requests()[4].audible);
}

TEST_F(AudioState, OnlyTheLatestRequestsAreKept) {
    // With "last" this makes eleven requests more than are kept, so the oldest eleven drop out,
    // "first" among them.
    for (std::size_t i = 0; i < Audio::MaxKeptRequests + 10; ++i) Audio::Play(i == 0 ? "first" : "pop");
    Audio::Play("last");
    EXPECT_EQ(Audio::Requests().size(), Audio::MaxKeptRequests);
    EXPECT_EQ(Audio::Requests().back().name, "last");
    EXPECT_EQ(Audio::Count("first"), 1) << "counts keep everything";
}

TEST(SoundFiles, TheGeneratorWritesExactlyTheCommittedFiles) {
    const std::filesystem::path repo = std::filesystem::path(GOBBLE_ASSETS_DIR).parent_path();
    // The quotes keep a path with spaces in one argument. A missing python3 also gives a nonzero
    // result and fails the test.
    const std::string command = "python3 '" + (repo / "tools" / "sounds" / "make_sounds.py").string() + "' --check";
    EXPECT_EQ(std::system(command.c_str()), 0) << "run tools/sounds/make_sounds.py and commit its output";
}

// The music follows both switches: off while either silences it, started over
// once heard again, and left alone by a switch set to what it already was.
TEST_F(AudioState, TheMusicLoopsUnderTheSameSwitchesAsTheEffects) {
    FakeBackend::Log log;
    Audio::InstallBackend(std::make_unique<FakeBackend>(log));
    Audio::PlayMusic("music", 0.4f);
    EXPECT_TRUE(Audio::IsMusicPlaying());
    Audio::SetEnabled(true);  // already on: no restart
    Audio::SetMuted(true);
    EXPECT_FALSE(Audio::IsMusicPlaying());
    EXPECT_EQ(log.silenced.back(), true);
    Audio::SetEnabled(false);
    Audio::SetMuted(false);  // still switched off by the player
    EXPECT_FALSE(Audio::IsMusicPlaying());
    Audio::SetEnabled(true);
    EXPECT_TRUE(Audio::IsMusicPlaying());
    // Two starts and no "stop": silencing goes to the backend through SetSilenced, and StopLoop is
    // left for StopMusic.
    EXPECT_EQ(log.loops, (std::vector<std::string>{"music", "music"}));
    Audio::StopMusic();
    Audio::SetMuted(true);
    Audio::SetMuted(false);
    EXPECT_EQ(log.loops, (std::vector<std::string>{"music", "music", "stop"}));
    EXPECT_FALSE(Audio::IsMusicPlaying());

    // Switched off from the start: asked for, never started until switched on.
    Audio::SetEnabled(false);
    Audio::PlayMusic("music");
    // The name is remembered while silent, which is what lets the switch start the music later.
    EXPECT_EQ(Audio::Music(), "music");
    EXPECT_FALSE(Audio::IsMusicPlaying());
    Audio::SetEnabled(true);
    EXPECT_TRUE(Audio::IsMusicPlaying());
}
