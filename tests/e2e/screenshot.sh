#!/usr/bin/env bash
# End-to-end: the windowed game renders 60 frames under a real (virtual) X
# display and saves a PNG of the window that shows the ground and the HUD.
# Usage: screenshot.sh GOBBLE_BINARY SOURCE_DIR
set -euo pipefail
gobble="$1"
src="$2"
if [ -z "${DISPLAY:-}" ]; then
  echo "screenshot.sh: no DISPLAY (./test.sh starts Xvfb); skipping"
  exit 0
fi
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
# The GL driver under Xvfb (llvmpipe) leaks from its JIT-compiled code, which
# no suppression can name; leaks of our own code are caught by the unit tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
"$gobble" --frames 60 --screenshot "$out/shot.png" --stats --data-dir "$out/data" > "$out/stdout.txt"
grep -E '^frames=60 draw_calls_per_frame=[0-9]+ frame_ms_median=[0-9.]+$' "$out/stdout.txt"
python3 "$src/tests/e2e/check_screenshot.py" "$out/shot.png" 540 960
