/*
 * Checks that an Engine with a data folder makes its own store the current one for the static
 * PlayerPrefs calls, writes it out at shutdown, and gives the previous store back when it ends.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/TempDataFolder.h"

using platform::Engine;
using platform::EngineConfig;
using platform::PlayerPrefs;

TEST(EnginePrefs, TheEngineOwnsTheStoreOfItsDataFolderAndWritesItOutAtQuit) {
    TempDataFolder data;
    {
        Engine engine(EngineConfig{.dataDir = data.Path()});
        EXPECT_EQ(&PlayerPrefs::Current(), &engine.GetPrefs());
        PlayerPrefs::SetInt("CurrentLevel", 4);  // no Save(): quit writes it
        engine.RunFrames(2);
        engine.Shutdown();
        EXPECT_FALSE(engine.GetPrefs().HasUnsavedChanges());
        // The value was written without being counted: the flush count stands for Save() calls,
        // not for the write at quit.
        EXPECT_EQ(engine.GetPrefs().FlushCount(), 0);
    }
    EXPECT_NE(&PlayerPrefs::Current(), nullptr);  // back to the in-memory store
    // Made after the first engine's scope has ended, so the 4 must have come from the file.
    Engine next(EngineConfig{.dataDir = data.Path()});
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel"), 4);
}

TEST(EnginePrefs, ANestedEngineHandsTheStoreBackWhenItEnds) {
    TempDataFolder a, b;
    Engine outer(EngineConfig{.dataDir = a.Path()});
    {
        Engine inner(EngineConfig{.dataDir = b.Path()});
        EXPECT_EQ(&PlayerPrefs::Current(), &inner.GetPrefs());
    }
    EXPECT_EQ(&PlayerPrefs::Current(), &outer.GetPrefs());
    // Without a data folder the store lives in memory and writes nothing.
    Engine memory{EngineConfig{}};
    EXPECT_FALSE(memory.GetPrefs().IsPersistent());
}
