#!/usr/bin/env bash
# The command line: --help, bad options and values, the runs headless and
# windowed share (data folder, figures, stats), and refused combinations.
set -u
bin="$1"
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin" --help | grep -q -- "--headless" || fail "--help does not list --headless"
"$bin" --no-such-option >/dev/null 2>"$work/err"; rc=$?
[ $rc -eq 2 ] || fail "unknown option exited $rc, not 2"
grep -qi "usage" "$work/err" || fail "unknown option printed no usage"

# A refused value or combination: one short line, exit 2.
refused() {
  "$bin" "$@" >/dev/null 2>"$work/err"; rc=$?
  [ $rc -eq 2 ] || fail "$* exited $rc, not 2"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$* printed more than one line: $(cat "$work/err")"
  [ "$(wc -c <"$work/err")" -le 120 ] || fail "$* printed a long line: $(cat "$work/err")"
}
refused --frames -1
refused --level 0 --headless
refused --headless --frames 5 --screenshot "$work/shot.png"
refused --screenshot "$work/shot.png"
# Options that would do nothing.
refused --headless --levels 3
refused --headless --autoplay --report-timings
refused --headless --autoplay --report ""
refused --headless --bench-typical --report "$work/r.json"
refused --headless --autoplay --figures 20
refused --autoplay --scene kit

# The documented range of --levels plays: 74566 levels and more once
# overflowed the frame budget and ended the run before its first frame.
timeout 60 "$bin" --headless --autoplay --levels 100000 --seed 1 --data-dir "$work/many" 2>"$work/err" | head -1 >"$work/out"
grep -q "^level 1 " "$work/out" || fail "--levels 100000 played no level: $(cat "$work/out" "$work/err")"

"$bin" --headless --frames 120 --level 2 --data-dir "$work/data" || fail "headless run exited $?"

# --frames 0 starts up and plays nothing; --stats says so.
out=$("$bin" --headless --frames 0 --stats --data-dir "$work/data") || fail "--frames 0 exited $?"
[ "$out" = "${out#frames=0 }" ] && fail "--frames 0 did not run zero frames: $out"

# The figures scene runs headless (nothing drawn) and --stats reports its frames.
out=$("$bin" --headless --frames 3 --figures 50 --stats --data-dir "$work/data") || fail "headless figures exited $?"
grep -q "^frames=3 frame_ms_median=" <<<"$out" || fail "headless --stats printed: $out"

# A damaged preference file in the default folder is moved aside, windowed or not.
damaged() {
  rm -rf "$work/xdg" && mkdir -p "$work/xdg/gobble" && printf '{' >"$work/xdg/gobble/prefs.json"
  XDG_DATA_HOME="$work/xdg" "$bin" "$@" --frames 5 >/dev/null 2>"$work/err" || fail "$* exited $?: $(cat "$work/err")"
  ls "$work/xdg/gobble" | grep -q "prefs.json.damaged-" || fail "$* left the damaged prefs.json in place"
  grep -q "prefs.json is damaged" "$work/err" || fail "$* did not report the damaged prefs.json"
}
# A save killed mid-write leaves prefs.json.tmp-<pid>; start-up removes those
# of writers that are gone.
mkdir -p "$work/stale" && sh -c 'exit 0' & wait $!; dead=$!
printf '{"a":' >"$work/stale/prefs.json.tmp-$dead"
"$bin" --headless --frames 1 --data-dir "$work/stale" || fail "run with a stale temporary exited $?"
[ -e "$work/stale/prefs.json.tmp-$dead" ] && fail "the stale prefs.json.tmp-$dead was left behind"

damaged --headless
if [ -n "${DISPLAY:-}" ]; then
  export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"  # the GL driver's JIT leaks; see screenshot.sh
  damaged
fi
echo "cli: ok"
