#!/usr/bin/env bash
# Builds the release configuration and plays the game. Options go to gobble.
set -euo pipefail
cd "$(dirname "$0")"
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
