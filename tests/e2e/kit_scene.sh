#!/usr/bin/env bash
# End-to-end: the kit's playground runs headless, and in a window under a
# (virtual) X display it renders a screenshot that is not blank, with the
# ground below and the title and status at the top.
# Usage: kit_scene.sh GOBBLE_BINARY SOURCE_DIR
set -euo pipefail
gobble="$1"
src="$2"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
"$gobble" --headless --scene kit --frames 120 --data-dir "$out/data"
if "$gobble" --headless --scene nowhere --frames 1 2> "$out/err.txt"; then
  echo "kit_scene.sh: an unknown scene was accepted"; exit 1
fi
grep -q -- "--scene" "$out/err.txt"
if [ -z "${DISPLAY:-}" ]; then
  echo "kit_scene.sh: no DISPLAY (./test.sh starts Xvfb); screenshot skipped"
  exit 0
fi
# The GL driver under Xvfb (llvmpipe) leaks from its JIT-compiled code.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
"$gobble" --scene kit --frames 120 --screenshot "$out/kit.png" --data-dir "$out/data"
python3 "$src/tests/e2e/check_screenshot.py" "$out/kit.png" 540 960
