#pragma once
#include "platform/core/Clipboard.h"
#include "platform/core/EngineSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/window/SdlInputTranslator.h"
#include "platform/window/SdlWindow.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// The windowed backend: pumps SDL's events into the frame's input (mouse,
// first finger of a touch screen, keys, quit, resizes), serves the system
// clipboard, opens game controllers for rumble, and presents frames.
class WindowSystem : public EngineSystem, public RenderSurface {
public:
    explicit WindowSystem(std::unique_ptr<SdlWindow> window);
    ~WindowSystem() override;

    void OnInput(InputState& state) override;

    glm::ivec2 DrawableSize() const override { return _window->DrawableSize(); }
    void Present() override { _window->Swap(); }

    SdlWindow& Window() { return *_window; }

private:
    class SdlClipboard : public Clipboard {
    public:
        void SetText(std::string_view text) override;
        std::string GetText() const override;
    };

    std::unique_ptr<SdlWindow> _window;
    SdlClipboard _clipboard;
    SdlInputTranslator _input;
};

}  // namespace platform
