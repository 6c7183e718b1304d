#!/usr/bin/env bash
# Plays the web build in headless Chromium (the steps are in browser.mjs).
#   tests/web/browser_test.sh [SOURCE_DIR [APP_DIR]]
# Without APP_DIR it builds SOURCE_DIR/build/web/app with the `web` preset first.
# Installs playwright-core (pinned in package-lock.json) into build/web-node once; later
# runs need no network. Chromium is Debian's (scripts/install-deps.sh --web installs it).
# Ends every process it started, also on failure, timeout or interruption.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "${1:-$here/../..}" && pwd)
app=${2:-}

fail() { echo "web.browser: FAIL: $*" >&2; exit 1; }

for tool in node npm python3; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool not found (scripts/install-deps.sh --web installs it)"
done
if [ -z "${GOBBLE_CHROMIUM:-}" ] && ! command -v chromium >/dev/null 2>&1; then
  fail "chromium not found (scripts/install-deps.sh --web installs Debian's chromium)"
fi

if [ -z "$app" ]; then
  export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # Debian's emcc needs it
  cd "$src"
  if [ ! -f build/web/CMakeCache.txt ]; then
    cmake --preset web >/dev/null || fail "cmake --preset web failed"
  fi
  cmake --build --preset web -j 4 >build/web-build.log 2>&1 ||
    { tail -30 build/web-build.log >&2; fail "the web build failed (log: build/web-build.log)"; }
  app=$src/build/web/app
fi
for f in index.html gobble.js gobble.wasm; do
  [ -f "$app/$f" ] || fail "$app/$f is missing"
done

# playwright-core, reinstalled only when the lock file changes.
node_dir=$src/build/web-node
if ! cmp -s "$here/package-lock.json" "$node_dir/.installed-lock" ||
   [ ! -f "$node_dir/node_modules/playwright-core/package.json" ]; then
  mkdir -p "$node_dir"
  cp "$here/package.json" "$here/package-lock.json" "$node_dir/"
  (cd "$node_dir" && npm ci --no-audit --no-fund --loglevel=error) ||
    fail "npm ci of playwright-core failed in $node_dir (is the npm registry reachable?)"
  cp "$here/package-lock.json" "$node_dir/.installed-lock"
fi

tmp=$(mktemp -d)
pids=$tmp/pids
touch "$pids"
node_pid=""
cleanup() {
  local kind pid
  [ -n "$node_pid" ] && kill -TERM "$node_pid" 2>/dev/null && sleep 1
  # Whatever the driver started and did not end: the server, and the browser's process group.
  while read -r kind pid; do
    if [ "$kind" = browser ]; then
      kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null || true
    else
      kill -TERM "$pid" 2>/dev/null || true
    fi
  done <"$pids"
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'echo "web.browser: interrupted" >&2; exit 1' INT TERM

node "$here/browser.mjs" --app "$app" --serve "$src/web/serve.py" --node-modules "$node_dir" \
  --out "$src/build/web-test" --pidfile "$pids" --budget "${GOBBLE_WEB_TEST_BUDGET:-420}" &
node_pid=$!
rc=0
wait "$node_pid" || rc=$?
node_pid=""
[ "$rc" -eq 0 ] || fail "the browser test failed (exit $rc); the reason is above"
echo "web.browser: passed"
