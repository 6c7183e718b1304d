#!/usr/bin/env bash
# Installs the Debian packages Gobble builds and tests with. Idempotent: when
# every package is present it does nothing and touches no network.
#
#   scripts/install-deps.sh          the desktop build's packages
#   scripts/install-deps.sh --web    also the web build's: emscripten, node,
#                                    chromium, and SDL2, SDL2_mixer and Bullet
#                                    compiled to WebAssembly from Debian's own
#                                    source packages into build/web-deps/
#   scripts/install-deps.sh --balance  also matplotlib for bench/balance.sh's
#                                    picture (only the sweep needs it, not CI)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
web=0
balance=0
[ "${1:-}" = "--web" ] && web=1
[ "${1:-}" = "--balance" ] && balance=1

packages=(
  cmake ninja-build g++ pkg-config
  libbullet-dev libsdl2-dev libsdl2-mixer-dev libepoxy-dev libglm-dev nlohmann-json3-dev
  libstb-dev libcli11-dev libfontconfig-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri python3
)
[ $balance -eq 1 ] && packages+=(python3-matplotlib)
if [ $web -eq 1 ]; then
  packages+=(emscripten dpkg-dev xz-utils chromium)
  command -v node >/dev/null 2>&1 || packages+=(nodejs)
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
[ $web -eq 0 ] && exit 0

# --- The web build's libraries, from Debian's source packages -----------------
# Built once into build/web-deps/prefix; a stamp names the source versions and
# this script's own text, so a new version or recipe rebuilds and nothing else does.
export NODE_PATH=/usr/share/nodejs
deps="$here/build/web-deps"
prefix="$deps/prefix"
sdl_v=$(dpkg-query -W -f='${Version}' libsdl2-dev)
mixer_v=$(dpkg-query -W -f='${Version}' libsdl2-mixer-dev)
bullet_v=$(dpkg-query -W -f='${Version}' libbullet-dev)
recipe=$(sha256sum "$0" | cut -c1-16)
stamp="sdl2=$sdl_v mixer=$mixer_v bullet=$bullet_v recipe=$recipe"
if [ -f "$prefix/.stamp" ] && [ "$(cat "$prefix/.stamp")" = "$stamp" ]; then exit 0; fi

echo "install-deps: building SDL2, SDL2_mixer and Bullet for the web (once)"
rm -rf "$deps"
mkdir -p "$deps/src" "$prefix"
cd "$deps/src"

# apt-get source needs source entries; add Debian's own next to the binary ones.
if ! grep -rqs "deb-src" /etc/apt/sources.list /etc/apt/sources.list.d/; then
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$suite" | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/gobble-debian-src.sources >/dev/null
  "${sudo_cmd[@]}" apt-get update -qq
fi
apt-get source -qq "libsdl2=$sdl_v" "libsdl2-mixer=$mixer_v" "bullet=$bullet_v" >"$deps/source.log" 2>&1 ||
  { cat "$deps/source.log"; exit 1; }

log="$deps/build.log"
build() {  # build NAME SOURCE_DIR CMAKE_ARGS...
  local name=$1 src=$2; shift 2
  echo "install-deps: $name" >>"$log"
  emcmake cmake -S "$src" -B "$deps/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >>"$log" 2>&1 &&
    cmake --build "$deps/build-$name" --target install >>"$log" 2>&1 ||
    { tail -40 "$log"; echo "install-deps: building $name for the web failed (log: $log)"; exit 1; }
}
build sdl2 "$(ls -d libsdl2-2.*/ | head -1)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
# Only WAV: the game's sounds are WAV files, and the codecs' libraries are not built for the web.
build sdl2-mixer "$(ls -d libsdl2-mixer-2.*/ | head -1)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_GME=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF \
  -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2"
# Physics is a quarter of a frame: whole-program optimisation and SIMD, as the game's own code.
build bullet "$(ls -d bullet-3.*/ | head -1)" -DCMAKE_CXX_FLAGS="-flto -msimd128" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF \
  -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF

# Header-only libraries are taken from the desktop packages, one folder each, so
# that no other host header can shadow the web's own C library.
mkdir -p "$prefix/include"
for h in nlohmann glm CLI stb; do ln -sfn "/usr/include/$h" "$prefix/include/$h"; done
mkdir -p "$prefix/share/fonts"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "$prefix/share/fonts/"
rm -rf "$deps/src" "$deps"/build-*
echo "$stamp" >"$prefix/.stamp"
echo "install-deps: web libraries ready in $prefix"
