/*
 * Runs the audio backend on the game's own effect files, with SDL's driver chosen through an
 * environment variable in each test. One test opens the backend on the dummy driver and checks
 * which calls of Play are accepted and which refused. The other names a driver that does not exist
 * and expects a null backend and a single line on stderr. The variable has to be set before Open,
 * so each test makes its Driver first.
 */
#include "platform/audio/SdlAudioBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using platform::SdlAudioBackend;

namespace {

const std::filesystem::path Sounds = std::filesystem::path(GOBBLE_ASSETS_DIR) / "sounds";

// Picks SDL's audio driver for one test.
struct Driver {
    // The 1 replaces a value already in the environment; the destructor removes the variable
    // altogether.
    explicit Driver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    ~Driver() { unsetenv("SDL_AUDIODRIVER"); }
};

}  // namespace

// SDL's dummy driver stands in for a sound card.
TEST(SdlAudioBackend, PlaysEveryEffectAtAnyPitchAndNothingUnknownOrWhileSilenced) {
    Driver dummy("dummy");
    auto backend = SdlAudioBackend::Open(Sounds);
    ASSERT_NE(backend, nullptr);
    std::size_t files = 0;
    // Each comparison adds 1 or 0, so other files in the folder do not count.
    for (const auto& e : std::filesystem::directory_iterator(Sounds)) files += e.path().extension() == ".wav";
    EXPECT_EQ(backend->LoadedCount(), files);

    EXPECT_TRUE(backend->Play("win", 1.0f, 1.0f));
    EXPECT_TRUE(backend->Play("swallow_1", 0.5f, 1.5f));
    EXPECT_TRUE(backend->Play("swallow_1", 0.5f, 1.5f));  // the kept copy
    EXPECT_TRUE(backend->Play("tick", 0.5f, 0.25f));
    EXPECT_FALSE(backend->Play("no_such_effect", 1.0f, 1.0f));
    // More effects than voices: the oldest gives way.
    for (int i = 0; i < 40; ++i) EXPECT_TRUE(backend->Play("button", 1.0f, 1.0f)) << i;

    backend->SetSilenced(true);
    EXPECT_FALSE(backend->Play("win", 1.0f, 1.0f));
    backend->SetSilenced(false);
    EXPECT_TRUE(backend->Play("win", 1.0f, 1.0f));
}

TEST(SdlAudioBackend, NoDeviceSaysSoInOneLineAndGivesNoBackend) {
    Driver none("no-such-driver");
    testing::internal::CaptureStderr();
    auto backend = SdlAudioBackend::Open(Sounds);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(backend, nullptr);
    EXPECT_NE(err.find("no sound"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}
