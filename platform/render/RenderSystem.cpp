/*
 * Runs each frame from build through GL drawing to presenting, with an optional screenshot
 * between.
 */
#include "platform/render/RenderSystem.h"

#include "platform/render/GlRenderer.h"
#include "platform/render/PngWriter.h"

#include <cstdio>

namespace platform {

RenderSystem::RenderSystem(RenderSurface& surface) : _surface(surface), _gl(std::make_unique<GlRenderer>()) {}
RenderSystem::~RenderSystem() = default;

void RenderSystem::OnShutdown() { _gl.reset(); }

bool RenderSystem::Init(std::string& error) {
    // Lets Init work again after OnShutdown has released the renderer.
    if (!_gl) _gl = std::make_unique<GlRenderer>();
    if (_gl->Init()) return true;
    error = _gl->LastError();
    return false;
}

void RenderSystem::OnRender() {
    const glm::ivec2 size = _surface.DrawableSize();
    if (!_gl || size.x <= 0 || size.y <= 0) return;  // shut down, or minimised
    const RenderFrame& frame = _builder.Build(size.x, size.y);
    _gl->Draw(frame);
    _lastDrawCalls = _gl->LastDrawCalls();
    _drawCalls.push_back(_lastDrawCalls);
    if (!_screenshotPath.empty()) {
        // Must come before Present, since the back buffer's contents are undefined after a swap.
        const auto pixels = _gl->ReadPixels(size.x, size.y);
        _screenshotError = PngWriter::Write(_screenshotPath, size.x, size.y, pixels);
        _screenshotTaken = _screenshotError.empty();
        // Cleared even on failure, so each request gets one attempt.
        _screenshotPath.clear();
    }
    _surface.Present();
}

}  // namespace platform
