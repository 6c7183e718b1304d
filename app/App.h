#pragma once
#include "app/CommandLine.h"
#include "app/GameData.h"
#include "platform/core/Engine.h"

// The start-up every run shares, windowed or headless: the engine settings
// (the data folder resolved the same way for both) and the scenes.
platform::EngineConfig MakeEngineConfig(const CommandLine& options);
class PlayReport;

// Scene 0 opens the game (scene 1), or is the figures scene under --figures N.
// Under --autoplay the game scene gets the bot, which plays through the
// engine's ScriptedInput system (add it first) and records into `report`.
// `data` and `report` must outlive the engine.
void RegisterScenes(platform::Engine& engine, const CommandLine& options, const GameData& data,
                    PlayReport* report = nullptr);

// Reads the designer data, builds the engine and the scenes from the command
// line and runs the loop. Returns the process exit status.
int RunApp(const CommandLine& options);
