#pragma once
// The one place that says where GL comes from. The desktop loads OpenGL 3.3
// core through epoxy; the web build compiles against OpenGL ES 3.0 (WebGL2).
// Every call the renderer makes exists in both.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace platform::gl {

// The first lines of every shader: the version this target compiles, and on
// ES the precisions the common subset leaves to us.
#ifdef __EMSCRIPTEN__
inline constexpr const char* ShaderHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* ShaderHeader = "#version 330 core\n";
#endif

}  // namespace platform::gl
