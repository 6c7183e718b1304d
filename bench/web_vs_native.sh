#!/usr/bin/env bash
# The page against the native build, like for like: the same scripted run (--bench-typical,
# or --bench-late), native and in headless Chromium, taking turns for a few rounds on the
# same CPUs, then the medians of both and the page's ratio to native, back to back and paced.
#   bench/web_vs_native.sh [--rounds 5] [--bench typical|late] [--cpus 2,3] [--throttle R]
# The native run is pinned to the first of the CPUs, the browser (its renderer, compositor,
# compiler threads and GPU process) to all of them. --throttle R slows the page's CPU R times
# (Chromium's throttling; 4 is a mid phone); the native figures stay unthrottled.
# Needs build/release (cmake --preset release), build/web (cmake --preset web) and
# playwright-core in build/web-node (tests/web/browser_test.sh installs it).
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
rounds=5 bench=typical cpus=2,3 throttle=1
while [ $# -gt 0 ]; do
  case $1 in
    --rounds|--bench|--cpus|--throttle)
      [ $# -ge 2 ] || { echo "web_vs_native: $1 needs a value" >&2; exit 2; }
      declare "${1#--}=$2"; shift 2 ;;
    *) echo "web_vs_native: unknown argument $1 (--rounds N, --bench typical|late, --cpus A,B, --throttle R)" >&2; exit 2 ;;
  esac
done
native=$src/build/release/app/gobble
app=$src/build/web/app
[ -x "$native" ] || { echo "web_vs_native: $native is missing (cmake --build --preset release)" >&2; exit 1; }
[ -f "$app/gobble.wasm" ] || { echo "web_vs_native: $app/gobble.wasm is missing (cmake --build --preset web)" >&2; exit 1; }
[ -f "$src/build/web-node/node_modules/playwright-core/package.json" ] ||
  { echo "web_vs_native: playwright-core is not in build/web-node (run tests/web/browser_test.sh once)" >&2; exit 1; }
exec taskset -c "$cpus" node "$src/tests/web/bench.mjs" --loads 0 --app "$app" --native "$native" \
  --rounds "$rounds" --bench "$bench" --throttle "$throttle"
