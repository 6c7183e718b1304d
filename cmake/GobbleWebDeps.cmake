# The web build's dependencies: SDL2, SDL2_mixer and Bullet compiled to
# WebAssembly from Debian's source packages by scripts/install-deps.sh --web,
# the header-only libraries from the desktop packages, GL from emscripten's
# OpenGL ES 3.0 (WebGL2) and the font packed with the assets.
set(GOBBLE_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Web libraries built by install-deps.sh --web")
if(NOT EXISTS "${GOBBLE_WEB_PREFIX}/.stamp")
  message(FATAL_ERROR "The web libraries are missing: run scripts/install-deps.sh --web")
endif()
set(web_include "${GOBBLE_WEB_PREFIX}/include")
set(web_lib "${GOBBLE_WEB_PREFIX}/lib")

add_library(gobble_glm INTERFACE)
target_include_directories(gobble_glm SYSTEM INTERFACE ${web_include})
target_compile_definitions(gobble_glm INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${web_include})
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${web_include})
add_library(gobble_stb INTERFACE)
target_include_directories(gobble_stb SYSTEM INTERFACE ${web_include}/stb)

add_library(gobble_bullet INTERFACE)
target_include_directories(gobble_bullet SYSTEM INTERFACE ${web_include}/bullet)
target_link_libraries(gobble_bullet INTERFACE ${web_lib}/libBulletSoftBody.a ${web_lib}/libBulletDynamics.a
  ${web_lib}/libBulletCollision.a ${web_lib}/libLinearMath.a)

add_library(gobble_sdl2 INTERFACE)
target_include_directories(gobble_sdl2 SYSTEM INTERFACE ${web_include}/SDL2)
target_link_libraries(gobble_sdl2 INTERFACE ${web_lib}/libSDL2.a)
add_library(gobble_sdl_mixer INTERFACE)
target_link_libraries(gobble_sdl_mixer INTERFACE ${web_lib}/libSDL2_mixer.a gobble_sdl2)

# Exceptions are on (designer data errors are reported through them), as
# WebAssembly's own exceptions: JavaScript's cost a trampoline call out of wasm
# for every call that may throw (thousands a frame); wasm's need Chrome 95,
# Firefox 100 or Safari 15.2, all below the SIMD floor. No
# emscripten SDL port (ours is built from source); WebGL2 only; the heap grows
# as levels need. The web's clang still files coroutines under experimental.
# Whole-program optimisation and wasm SIMD make the typical frame about a
# third faster in the browser (SIMD needs Safari 16.4 or a Chrome or Firefox
# of 2021 on).
add_compile_options(-fwasm-exceptions -flto -msimd128 -sUSE_SDL=0 -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -flto -msimd128 -sUSE_SDL=0 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB -lidbfs.js -sEXIT_RUNTIME=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency']"
  # SDL's own browser code calls helpers of emscripten's library (their names
  # start with "$", so they come from a file rather than through the shell).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/web-library-funcs.json)

set(GOBBLE_PLATFORM_LIBS gobble_glm nlohmann_json::nlohmann_json gobble_bullet gobble_stb gobble_sdl2 gobble_sdl_mixer)
