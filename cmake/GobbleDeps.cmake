# Every dependency comes from Debian packages installed by scripts/install-deps.sh.
if(EMSCRIPTEN)
  include(GobbleWebDeps)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(SDL2 REQUIRED)
find_package(CLI11 REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# Sound effects in the window (platform/audio); headless runs never open it.
pkg_check_modules(SDL2_MIXER REQUIRED SDL2_mixer)
# Only its headers and library: its pkg-config flags (-D_XOPEN_SOURCE...) must
# not change how the rest of the platform layer compiles.
add_library(gobble_sdl_mixer INTERFACE)
target_include_directories(gobble_sdl_mixer SYSTEM INTERFACE ${SDL2_MIXER_INCLUDE_DIRS})
target_link_libraries(gobble_sdl_mixer INTERFACE ${SDL2_MIXER_LINK_LIBRARIES})

# Bullet's pkg-config exposes its include dir without -isystem; wrap it so its
# headers do not trip our warnings-as-errors.
add_library(gobble_bullet INTERFACE)
target_include_directories(gobble_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(gobble_bullet INTERFACE ${BULLET_LINK_LIBRARIES})
target_compile_definitions(gobble_bullet INTERFACE ${BULLET_CFLAGS_OTHER})

add_library(gobble_stb INTERFACE)
target_include_directories(gobble_stb SYSTEM INTERFACE /usr/include/stb)

add_library(gobble_glm INTERFACE)
target_link_libraries(gobble_glm INTERFACE glm::glm)
target_compile_definitions(gobble_glm INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

set(GOBBLE_PLATFORM_LIBS gobble_glm nlohmann_json::nlohmann_json gobble_bullet gobble_stb
  SDL2::SDL2 gobble_sdl_mixer PkgConfig::EPOXY PkgConfig::FONTCONFIG Threads::Threads)
