#pragma once
#include <glm/glm.hpp>

#include <string>

struct SDL_Window;

namespace platform {

struct WindowConfig {
    std::string title = "Gobble";
    int width = 540;   // portrait, like the phones the game is made for
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    int msaaSamples = 4;  // 0 to switch off; falls back to none if refused
};

// An SDL2 window with an OpenGL 3.3 core context, current on the creating
// thread. Only the window backend touches SDL.
class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // False with a message in LastError() when there is no display or no GL 3.3.
    bool Open(const WindowConfig& config);
    bool IsOpen() const { return _window != nullptr; }
    const std::string& LastError() const { return _error; }

    glm::ivec2 WindowSize() const;    // in window units (what mouse events use)
    glm::ivec2 DrawableSize() const;  // in pixels
    void Swap();
    SDL_Window* Handle() const { return _window; }

private:
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    std::string _error;
    bool _sdlStarted = false;
};

}  // namespace platform
