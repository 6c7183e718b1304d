#pragma once
#include "platform/render/RenderFrame.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The OpenGL 3.3 core backend: draws a RenderFrame into the current context.
// It owns every GL object it makes; the context must be current while it
// lives and when it is destroyed. Only this file and its source touch GL.
class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the shaders; false (with a message in LastError) when the
    // driver refuses them.
    bool Init();
    const std::string& LastError() const { return _error; }

    // `renderScale` below 1 draws the 3D scene into a smaller offscreen image
    // stretched over the screen; the UI is drawn after, at full resolution.
    void Draw(const RenderFrame& frame, float renderScale = 1.0f);
    int LastDrawCalls() const { return _drawCalls; }

    // Reads the back buffer as RGBA rows, top row first.
    std::vector<std::uint8_t> ReadPixels(int width, int height) const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::string _error;
    int _drawCalls = 0;
};

}  // namespace platform
