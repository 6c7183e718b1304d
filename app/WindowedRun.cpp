#include "app/WindowedRun.h"

#include "app/FrameStats.h"
#include "app/RenderTestScene.h"
#include "app/bot/BotPointer.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/core/Camera.h"
#include "platform/core/DataFile.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/Audio.h"
#include "platform/ui/UISystem.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

using namespace platform;

int RunWindowed(const CommandLine& options, EngineConfig config, const std::function<void(Engine&)>& registerScenes) {
    auto window = std::make_unique<SdlWindow>();
    WindowConfig wc;
    if (!window->Open(wc)) {
        std::fprintf(stderr, "gobble: %s\n", window->LastError().c_str());
        return 1;
    }
    const glm::ivec2 size = window->DrawableSize();

    config.headless = false;
    config.screenWidth = size.x;
    config.screenHeight = size.y;
    Engine engine(config);

    auto& windowSystem = static_cast<WindowSystem&>(engine.AddSystem(std::make_unique<WindowSystem>(std::move(window))));
    auto& render = static_cast<RenderSystem&>(engine.AddSystem(std::make_unique<RenderSystem>(windowSystem)));
    // The bot's pointer comes after the window's and before the UI reads it.
    if (options.autoplay) engine.AddSystem(std::make_unique<BotPointer>());
    engine.AddSystem(std::make_unique<UISystem>(render.Builder()));
    std::string error;
    if (!render.Init(error)) {
        std::fprintf(stderr, "gobble: %s\n", error.c_str());
        return 1;
    }

    // Only the window plays sound: headless runs never open a device.
    if (auto audio = SdlAudioBackend::Open(Assets::Path("sounds"))) Audio::InstallBackend(std::move(audio));

    registerScenes(engine);
    engine.LoadSceneImmediate(0);

    using Clock = std::chrono::steady_clock;
    FrameStats stats;
    auto last = Clock::now();
    int frames = 0;
    bool fellBack = false;
    while (!engine.IsQuitRequested() && (!options.frames || frames < *options.frames)) {
        // The game scene draws nothing until it has a camera; show the test scene then.
        if (!fellBack && options.figures <= 0 && frames == 2 && !Camera::Main()) {
            fellBack = true;
            engine.RegisterScene(99, "Figures", [](Scene& s) { RenderTestScene::Build(s, 60); });
            engine.LoadSceneImmediate(99);
        }
        if (options.frames && frames == *options.frames - 1 && !options.screenshotFile.empty())
            render.RequestScreenshot(options.screenshotFile);
        const auto start = Clock::now();
        const float realDelta = std::chrono::duration<float>(start - last).count();
        last = start;
        stats.Begin();
        engine.RunFrame(frames == 0 ? 1.0f / 60.0f : realDelta);
        const auto length = stats.End();
        ++frames;
        // Without a working vsync, hold the frame rate the game asked for.
        const int target = Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : 60;
        const auto budget = std::chrono::duration<double>(1.0 / target);
        if (!options.frames && length < budget) std::this_thread::sleep_for(budget - length);
    }

    int status = 0;
    if (!options.screenshotFile.empty()) {
        if (!render.ScreenshotTaken()) {
            std::fprintf(stderr, "gobble: no screenshot saved%s%s\n", render.ScreenshotError().empty() ? "" : ": ",
                         render.ScreenshotError().c_str());
            status = 1;
        }
    }
    if (options.stats) {
        const auto& calls = render.DrawCallsPerFrame();
        const int maxCalls = calls.empty() ? 0 : *std::max_element(calls.begin(), calls.end());
        std::printf("frames=%d draw_calls_per_frame=%d frame_ms_median=%.2f\n", stats.Frames(), maxCalls,
                    stats.MedianMs());
    }
    engine.Shutdown();
    Audio::RemoveBackend();
    return status;
}
