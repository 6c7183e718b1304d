#pragma once
#include "platform/core/EngineSystem.h"
#include "platform/render/FrameBuilder.h"

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class GlRenderer;

// Where frames go: the window (or any GL surface whose context is current).
class RenderSurface {
public:
    virtual ~RenderSurface() = default;
    virtual glm::ivec2 DrawableSize() const = 0;
    virtual void Present() = 0;
};

// Draws the scene once per frame, in the frame loop's render step: gathers
// the frame (FrameBuilder), draws it with GL, takes a requested screenshot,
// presents. Exists only in windowed runs; headless runs have no renderer.
class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(RenderSurface& surface);
    ~RenderSystem() override;

    // Compiles the shaders; false with a message when GL refuses.
    bool Init(std::string& error);

    void OnRender() override;
    // GL objects go while the window's context still exists.
    void OnShutdown() override;

    FrameBuilder& Builder() { return _builder; }
    // The next rendered frame is saved as a PNG at `path`.
    void RequestScreenshot(std::string path) { _screenshotPath = std::move(path); }
    // Outcome of the last screenshot: empty on success, else the reason.
    const std::string& ScreenshotError() const { return _screenshotError; }
    bool ScreenshotTaken() const { return _screenshotTaken; }

    // The 3D scene is drawn at this share of the surface's resolution and
    // stretched over it; the UI is drawn after, at full resolution. Empty:
    // DefaultRenderScale of the surface's size.
    void SetRenderScale(std::optional<float> scale) { _renderScale = scale; }
    // Full resolution up to about a million pixels (a 720 x 1280 phone), then
    // less, so a 1080 x 1920 screen fills as many 3D pixels; never under 0.5.
    static float DefaultRenderScale(glm::ivec2 size);
    float RenderScaleFor(glm::ivec2 size) const;

    int LastDrawCalls() const { return _lastDrawCalls; }
    const std::vector<int>& DrawCallsPerFrame() const { return _drawCalls; }

private:
    RenderSurface& _surface;
    FrameBuilder _builder;
    std::unique_ptr<GlRenderer> _gl;
    std::string _screenshotPath;
    std::string _screenshotError;
    bool _screenshotTaken = false;
    std::optional<float> _renderScale;
    int _lastDrawCalls = 0;
    std::vector<int> _drawCalls;
};

}  // namespace platform
