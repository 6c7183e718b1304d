#!/usr/bin/env bash
# End-to-end: draw calls per frame stay flat however many figures stand on the
# level (at most 50 for 100 figures and for 2000), as --stats reports them.
# Usage: draw_calls.sh GOBBLE_BINARY SOURCE_DIR
set -euo pipefail
gobble="$1"
if [ -z "${DISPLAY:-}" ]; then
  echo "draw_calls.sh: no DISPLAY (./test.sh starts Xvfb); skipping"
  exit 0
fi
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"  # the GL driver's JIT leaks; see screenshot.sh
calls=()
for n in 100 2000; do
  line=$("$gobble" --frames 10 --figures "$n" --stats --data-dir "$out/data" | tail -1)
  echo "figures=$n $line"
  d=$(sed -n 's/.*draw_calls_per_frame=\([0-9]*\).*/\1/p' <<<"$line")
  [ -n "$d" ] || { echo "no stats line for $n figures"; exit 1; }
  [ "$d" -le 50 ] || { echo "too many draw calls for $n figures: $d"; exit 1; }
  calls+=("$d")
done
# A bigger crowd may add the coarse-mesh batches of far figures, never more.
[ "${calls[1]}" -le $((calls[0] + 4)) ] || { echo "draw calls grew with the crowd: ${calls[*]}"; exit 1; }
