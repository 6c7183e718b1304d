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
#include <memory>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <thread>
#endif

using namespace platform;

namespace {

// One windowed game, stepped a frame at a time: by a loop on the desktop, by
// the browser's animation callback on the web.
class WindowedGame {
public:
    explicit WindowedGame(const CommandLine& options) : _options(options) {}

    // Opens the window and the renderer and loads the first scene; the exit
    // status on failure, else 0.
    int Start(EngineConfig config, const std::function<void(Engine&)>& registerScenes) {
        auto window = std::make_unique<SdlWindow>();
        WindowConfig wc;
        if (_options.screenSizeGiven) {
            wc.width = _options.screenWidth;
            wc.height = _options.screenHeight;
        }
        if (!window->Open(wc)) {
            std::fprintf(stderr, "gobble: %s\n", window->LastError().c_str());
            return 1;
        }
        const glm::ivec2 size = window->DrawableSize();
        config.headless = false;
        config.screenWidth = size.x;
        config.screenHeight = size.y;
        _engine = std::make_unique<Engine>(config);

        auto& windowSystem =
            static_cast<WindowSystem&>(_engine->AddSystem(std::make_unique<WindowSystem>(std::move(window))));
        _render = &static_cast<RenderSystem&>(_engine->AddSystem(std::make_unique<RenderSystem>(windowSystem)));
        _render->SetRenderScale(_options.renderScale);
        // The bot's pointer comes after the window's and before the UI reads it.
        if (_options.autoplay) _engine->AddSystem(std::make_unique<BotPointer>());
        _engine->AddSystem(std::make_unique<UISystem>(_render->Builder()));
        std::string error;
        if (!_render->Init(error)) {
            std::fprintf(stderr, "gobble: %s\n", error.c_str());
            return 1;
        }
        // Only the window plays sound: headless runs never open a device.
        if (auto audio = SdlAudioBackend::Open(Assets::Path("sounds"))) Audio::InstallBackend(std::move(audio));

        registerScenes(*_engine);
        _engine->LoadSceneImmediate(0);
        _last = Clock::now();
        return 0;
    }

    bool Done() const {
        return _engine->IsQuitRequested() || (_options.frames && _frames >= *_options.frames);
    }

    // One frame; how long it took to compute.
    std::chrono::duration<double> Frame() {
        // The game scene draws nothing until it has a camera; show the test scene then.
        if (!_fellBack && _options.figures <= 0 && _frames == 2 && !Camera::Main()) {
            _fellBack = true;
            _engine->RegisterScene(99, "Figures", [](Scene& s) { RenderTestScene::Build(s, 60); });
            _engine->LoadSceneImmediate(99);
        }
        if (_options.frames && _frames == *_options.frames - 1 && !_options.screenshotFile.empty())
            _render->RequestScreenshot(_options.screenshotFile);
        const auto start = Clock::now();
        const float realDelta = std::chrono::duration<float>(start - _last).count();
        _last = start;
        _stats.Begin();
        _engine->RunFrame(_frames == 0 ? 1.0f / 60.0f : realDelta);
        ++_frames;
        return _stats.End();
    }

    int Finish() {
        int status = 0;
        if (!_options.screenshotFile.empty() && !_render->ScreenshotTaken()) {
            std::fprintf(stderr, "gobble: no screenshot saved%s%s\n", _render->ScreenshotError().empty() ? "" : ": ",
                         _render->ScreenshotError().c_str());
            status = 1;
        }
        if (_options.stats) {
            const auto& calls = _render->DrawCallsPerFrame();
            const int maxCalls = calls.empty() ? 0 : *std::max_element(calls.begin(), calls.end());
            std::printf("frames=%d draw_calls_per_frame=%d frame_ms_median=%.2f\n", _stats.Frames(), maxCalls,
                        _stats.MedianMs());
        }
        _engine->Shutdown();
        Audio::RemoveBackend();
        return status;
    }

private:
    using Clock = std::chrono::steady_clock;
    CommandLine _options;
    std::unique_ptr<Engine> _engine;
    RenderSystem* _render = nullptr;
    FrameStats _stats;
    Clock::time_point _last;
    int _frames = 0;
    bool _fellBack = false;
};

#ifdef __EMSCRIPTEN__
// The browser owns the loop: one frame per animation callback, nothing waits.
void BrowserFrame(void* context) {
    auto* game = static_cast<WindowedGame*>(context);
    if (game->Done()) {
        emscripten_cancel_main_loop();
        game->Finish();
        return;
    }
    game->Frame();
}
#endif

}  // namespace

int RunWindowed(const CommandLine& options, EngineConfig config, const std::function<void(Engine&)>& registerScenes) {
#ifdef __EMSCRIPTEN__
    // Lives as long as the page: the browser calls its frames after main returns.
    static std::unique_ptr<WindowedGame> game;
    game = std::make_unique<WindowedGame>(options);
    if (const int status = game->Start(std::move(config), registerScenes)) return status;
    emscripten_set_main_loop_arg(BrowserFrame, game.get(), 0, 0);
    return 0;
#else
    WindowedGame game(options);
    if (const int status = game.Start(std::move(config), registerScenes)) return status;
    while (!game.Done()) {
        const auto length = game.Frame();
        // Without a working vsync, hold the frame rate the game asked for.
        const int target = Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : 60;
        const auto budget = std::chrono::duration<double>(1.0 / target);
        if (!options.frames && length < budget) std::this_thread::sleep_for(budget - length);
    }
    return game.Finish();
#endif
}
