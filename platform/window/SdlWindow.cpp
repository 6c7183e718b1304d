/*
 * Opens an SDL window with an OpenGL context and owns both until destruction. Open starts SDL,
 * tries the window with multisampling and then without, makes the context current and sets the
 * swap interval. When it fails it leaves a message in _error and no window, and the size queries
 * and Swap then do nothing harmful, as they test _window first.
 */
#include "platform/window/SdlWindow.h"

#include <SDL.h>

namespace platform {

// Goes in reverse order of creation: the context needs its window, and both need SDL running.
// _sdlStarted is kept apart from _window because SDL may have started though no window could be
// opened.
SdlWindow::~SdlWindow() {
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(_window);
    if (_sdlStarted) SDL_Quit();
}

bool SdlWindow::Open(const WindowConfig& config) {
    // Touch is read as touch; SDL must not also fake mouse events from it.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The other direction as well: a mouse click must not also arrive as a finger and raise the
    // touch count.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Game controllers are optional, so a failed start is tried again without them before giving
    // up.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0 &&
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        _error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    _sdlStarted = true;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // The second round asks for no multisampling. When the config already says 0, the first round
    // is the last, through the break at the end of the loop.
    for (int samples : {config.msaaSamples, 0}) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
#ifdef __EMSCRIPTEN__
        // A browser offers OpenGL ES 3.0 as WebGL2.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        _window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                   config.height, flags);
        if (_window) {
            _context = SDL_GL_CreateContext(_window);
            // Leaves the loop with both handles set. Otherwise the window is destroyed, since the
            // attributes of the next round apply to a newly created one.
            if (_context) break;
            SDL_DestroyWindow(_window);
            _window = nullptr;
        }
        if (samples == 0) break;
    }
    if (!_window || !_context) {
#ifdef __EMSCRIPTEN__
        _error = std::string("cannot open a WebGL 2 canvas: ") + SDL_GetError();
#else
        _error = std::string("cannot open an OpenGL 3.3 window: ") + SDL_GetError();
#endif
        return false;
    }
    SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
    // Adaptive vsync where offered, else plain vsync.
    if (config.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!config.vsync) SDL_GL_SetSwapInterval(0);
    return true;
}

glm::ivec2 SdlWindow::WindowSize() const {
    int w = 0, h = 0;
    if (_window) SDL_GetWindowSize(_window, &w, &h);
    return {w, h};
}

glm::ivec2 SdlWindow::DrawableSize() const {
    int w = 0, h = 0;
    if (_window) SDL_GL_GetDrawableSize(_window, &w, &h);
    return {w, h};
}

void SdlWindow::Swap() {
    if (_window) SDL_GL_SwapWindow(_window);
}

}  // namespace platform
