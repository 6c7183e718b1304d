#!/usr/bin/env bash
# Builds the release configuration and plays the game. Options go to gobble.
# With --web first it builds the web version instead and serves it locally.
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  # The web build, served on this machine: ./run.sh --web [--host ADDRESS] [--port N]
  shift
  scripts/install-deps.sh --web
  cmake --preset web >/dev/null
  cmake --build --preset web --target gobble_web_page  # the game and its stamped page
  echo "run.sh: open the address below in a browser; to play on a phone on this network, run"
  echo "run.sh:   ./run.sh --web --host 0.0.0.0 and open http://<this machine's address>:<port>/ there"
  exec python3 web/serve.py "$@" build/web/app
fi
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target gobble
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  has_headless=0
  for a in "${args[@]}"; do [ "$a" = "--headless" ] && has_headless=1; done
  if [ $has_headless -eq 0 ]; then
    echo "run.sh: no display found; running headless instead."
    args=(--headless --autoplay --levels 1 "${args[@]}")
  fi
fi
exec build/release/app/gobble "${args[@]}"
