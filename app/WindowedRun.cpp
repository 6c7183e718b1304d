#include "app/WindowedRun.h"

#include "app/RenderTestScene.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UISystem.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

using namespace platform;

namespace {

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace

int RunWindowed(const CommandLine& options, const std::function<void(Engine&)>& registerScenes) {
    auto window = std::make_unique<SdlWindow>();
    WindowConfig wc;
    if (!window->Open(wc)) {
        std::fprintf(stderr, "gobble: %s\n", window->LastError().c_str());
        return 1;
    }
    const glm::ivec2 size = window->DrawableSize();

    EngineConfig config;
    config.headless = false;
    if (options.seed) config.seed = *options.seed;
    config.screenWidth = size.x;
    config.screenHeight = size.y;
    if (!options.dataDir.empty()) config.dataDir = options.dataDir;
    Engine engine(config);

    auto& windowSystem = static_cast<WindowSystem&>(engine.AddSystem(std::make_unique<WindowSystem>(std::move(window))));
    auto& render = static_cast<RenderSystem&>(engine.AddSystem(std::make_unique<RenderSystem>(windowSystem)));
    engine.AddSystem(std::make_unique<UISystem>(render.Builder()));
    std::string error;
    if (!render.Init(error)) {
        std::fprintf(stderr, "gobble: %s\n", error.c_str());
        return 1;
    }

    if (options.figures > 0) {
        engine.RegisterScene(0, "Figures", [n = options.figures](Scene& s) { RenderTestScene::Build(s, n); });
    } else {
        registerScenes(engine);
    }
    engine.LoadSceneImmediate(0);

    using Clock = std::chrono::steady_clock;
    std::vector<double> frameMs;
    auto last = Clock::now();
    int frames = 0;
    bool fellBack = false;
    while (!engine.IsQuitRequested() && (options.frames <= 0 || frames < options.frames)) {
        // The game scene draws nothing until it has a camera; show the test scene then.
        if (!fellBack && options.figures <= 0 && frames == 2 && !Camera::Main()) {
            fellBack = true;
            engine.RegisterScene(99, "Figures", [](Scene& s) { RenderTestScene::Build(s, 60); });
            engine.LoadSceneImmediate(99);
        }
        if (options.frames > 0 && frames == options.frames - 1 && !options.screenshotFile.empty())
            render.RequestScreenshot(options.screenshotFile);
        const auto start = Clock::now();
        const float realDelta = std::chrono::duration<float>(start - last).count();
        last = start;
        engine.RunFrame(frames == 0 ? 1.0f / 60.0f : realDelta);
        const auto end = Clock::now();
        frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        ++frames;
        // Without a working vsync, hold the frame rate the game asked for.
        const int target = Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : 60;
        const auto budget = std::chrono::duration<double>(1.0 / target);
        if (options.frames <= 0 && end - start < budget)
            std::this_thread::sleep_for(budget - (end - start));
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
        std::printf("frames=%d draw_calls_per_frame=%d frame_ms_median=%.2f\n", frames, maxCalls, Median(frameMs));
    }
    engine.Shutdown();
    return status;
}
