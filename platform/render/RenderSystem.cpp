/*
 * Runs one frame at a time: the surface gives its size, the builder gathers the frame, the GL
 * backend draws it, and Present shows it. Init must succeed before drawing. After OnShutdown has
 * dropped the backend, OnRender does nothing until Init makes a new one.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/render/GlRenderer.h"
#include "platform/render/PngWriter.h"

#include <cstdio>

namespace platform {

RenderSystem::RenderSystem(RenderSurface& surface) : _surface(surface), _gl(std::make_unique<GlRenderer>()) {}
RenderSystem::~RenderSystem() = default;

void RenderSystem::OnShutdown() { _gl.reset(); }

bool RenderSystem::Init(std::string& error) {
    if (!_gl) _gl = std::make_unique<GlRenderer>();
    if (_gl->Init()) return true;
    error = _gl->LastError();
    return false;
}

float RenderSystem::DefaultRenderScale(glm::ivec2 size) {
    constexpr double Budget = 1'000'000.0;  // 3D pixels a frame
    // At least one pixel, so an empty size cannot divide by zero. For 1080 x 1920 the root is
    // about 0.694, which steps down to 0.65.
    const double pixels = std::max(1.0, static_cast<double>(size.x) * static_cast<double>(size.y));
    // In steps of 0.05, so a window resized by a few pixels keeps its scale.
    const double scale = std::floor(std::sqrt(Budget / pixels) * 20.0) / 20.0;
    return static_cast<float>(std::clamp(scale, 0.5, 1.0));
}

float RenderSystem::RenderScaleFor(glm::ivec2 size) const {
    return _renderScale ? std::clamp(*_renderScale, 0.5f, 1.0f) : DefaultRenderScale(size);
}

void RenderSystem::OnRender() {
    const glm::ivec2 size = _surface.DrawableSize();
    if (!_gl || size.x <= 0 || size.y <= 0) return;  // shut down, or minimised
    const RenderFrame& frame = _builder.Build(size.x, size.y);
    _gl->Draw(frame, RenderScaleFor(size));
    _lastDrawCalls = _gl->LastDrawCalls();
    _drawCalls.push_back(_lastDrawCalls);
    if (!_screenshotPath.empty()) {
        const auto pixels = _gl->ReadPixels(size.x, size.y);
        _screenshotError = PngWriter::Write(_screenshotPath, size.x, size.y, pixels);
        _screenshotTaken = _screenshotError.empty();
        // Cleared even when writing failed, so one request makes one attempt and the reason stays
        // in _screenshotError.
        _screenshotPath.clear();
    }
    _surface.Present();
}

}  // namespace platform
