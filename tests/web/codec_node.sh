#!/usr/bin/env bash
# The codec's and the number formatting's tests built as WebAssembly and run
# under node, then the text table the web build wrote compared byte for byte
# with the one the native tests write.
#
#   tests/web/codec_node.sh [NATIVE_FRAMEWORK_TESTS]
#
# Builds into build/web-codec (GOBBLE_WEB_CODEC_DIR to change); a second run
# only rebuilds what changed. Installs nothing: without emscripten or node it
# fails and says what is missing (scripts/install-deps.sh installs both).
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${GOBBLE_WEB_CODEC_DIR:-$root/build/web-codec}"
native="${1:-}"
gtest=/usr/src/googletest

fail() {
    echo "codec_node: $*" >&2
    exit 1
}

command -v em++ >/dev/null || fail "em++ is not installed (Debian's emscripten; scripts/install-deps.sh installs it)"
command -v node >/dev/null || fail "node is not installed (Debian's nodejs; scripts/install-deps.sh installs it)"
[ -f "$gtest/googletest/src/gtest-all.cc" ] || fail "GoogleTest's sources are not in $gtest (Debian's googletest)"
[ -z "$native" ] || [ -x "$native" ] || fail "no native test program at $native"
export NODE_PATH=/usr/share/nodejs

# Header-only libraries the native build finds in /usr/include; emscripten's
# sysroot has its own /usr/include, so only these two are shown to it.
mkdir -p "$out/include"
for lib in glm nlohmann; do
    [ -d "/usr/include/$lib" ] || fail "/usr/include/$lib is missing (Debian's libglm-dev / nlohmann-json3-dev)"
    ln -sfn "/usr/include/$lib" "$out/include/$lib"
done

jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 4 ] || jobs=4
make -s -f "$root/tests/web/codec/Makefile" -j "$jobs" SRC="$root" OUT="$out" GTEST="$gtest" ||
    fail "the WebAssembly build failed"

# Node 18 and later fetch the .wasm file with their own fetch(), which cannot
# read a file path; the older loader reads it from the disk.
node_flags=()
if node --no-experimental-fetch -e 0 2>/dev/null; then node_flags+=(--no-experimental-fetch); fi

web_table="$out/texts-web.txt"
rm -f "$web_table"
node "${node_flags[@]}" "$out/codec_tests.js" --table-out "$web_table" || fail "the tests failed under node"
[ -s "$web_table" ] || fail "the tests under node wrote no text table"

if [ -n "$native" ]; then
    native_table="$out/texts-native.txt"
    rm -f "$native_table"
    GOBBLE_CODEC_TABLE_OUT="$native_table" "$native" --gtest_filter='CodecTextTable.*' >/dev/null ||
        fail "the native text table test failed ($native --gtest_filter='CodecTextTable.*')"
    cmp "$native_table" "$web_table" ||
        fail "the web texts differ from the native ones: diff $native_table $web_table"
    echo "codec_node: the web texts are the native ones, byte for byte ($(wc -l <"$web_table") lines)"
fi
