#!/usr/bin/env bash
# What the player keeps between runs, through the binary: a run given --level
# leaves the stored level alone; odd values in the store cost nothing else; the
# highest level prints its true number; a second process on the same data
# folder says so, plays, and writes nothing.
set -u
bin="$1"
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'kill $first 2>/dev/null; rm -rf "$work"' EXIT
first=
value() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1])).get(sys.argv[2]))' "$@"; }

# --level N plays from N and never writes the stored level.
mkdir -p "$work/level" && echo '{"CurrentLevel": 40}' >"$work/level/prefs.json"
out=$("$bin" --headless --autoplay --level 2 --levels 1 --seed 3 --data-dir "$work/level") || fail "--level run exited $?"
grep -q "^level 2 won" <<<"$out" || fail "--level 2 played: $out"
[ "$(value "$work/level/prefs.json" CurrentLevel)" = 40 ] || fail "--level overwrote the level: $(cat "$work/level/prefs.json")"

# A level written as 5.0 or "5" is level 6 to play; a foreign value is left
# out, the rest kept, and the file as it was copied aside.
for stored in '5.0' '"5"'; do
  rm -rf "$work/odd" && mkdir -p "$work/odd"
  printf '{"CurrentLevel": %s, "Volume": 0.5, "IsVibrationOn": 0}' "$stored" >"$work/odd/prefs.json"
  cp "$work/odd/prefs.json" "$work/original"
  out=$("$bin" --headless --autoplay --levels 1 --seed 3 --data-dir "$work/odd" 2>"$work/err") || fail "run on $stored exited $?"
  grep -q "^level 6 " <<<"$out" || fail "stored $stored played: $out"
  [ "$(value "$work/odd/prefs.json" IsVibrationOn)" = 0 ] || fail "stored $stored lost the haptics switch"
  if [ "$stored" = '5.0' ]; then
    [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q '"Volume"' "$work/err" || fail "odd value report: $(cat "$work/err")"
    cmp -s "$work/original" "$work/odd"/prefs.json.damaged-* || fail "no copy of the file as it was: $(ls "$work/odd")"
  fi
done

# The highest stored level: its number fits, no wrap to a negative one.
mkdir -p "$work/top" && echo '{"CurrentLevel": 2147483647}' >"$work/top/prefs.json"
out=$("$bin" --headless --autoplay --levels 1 --seed 3 --data-dir "$work/top") || fail "top level run exited $?"
grep -q "^level 2147483647 " <<<"$out" || fail "the highest level printed: $out"

# Two processes on one folder. The first holds it (a window left open, here a
# headless run that idles at its level); the second, a bot run, says so in one
# line, plays, and writes nothing: not its win, not its analytics.
mkdir -p "$work/shared" && echo '{"CurrentLevel": 4}' >"$work/shared/prefs.json"
"$bin" --headless --frames 100000000 --data-dir "$work/shared" >/dev/null 2>&1 &
first=$!
for _ in $(seq 200); do
  [ "$(cat "$work/shared/analytics.jsonl" 2>/dev/null | wc -l)" -ge 2 ] && break
  sleep 0.05
done
flock -n "$work/shared/gobble.lock" true && fail "the first run does not hold the folder"
before=$(cd "$work/shared" && cat prefs.json analytics.jsonl; ls)
out=$("$bin" --headless --autoplay --levels 2 --seed 3 --data-dir "$work/shared" 2>"$work/err") ||
  fail "the second run exited $?: $(cat "$work/err")"
grep -q "^level 5 won" <<<"$out" || fail "the second run did not play on the stored level: $out"
[ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "in use by another gobble (process $first)" "$work/err" ||
  fail "the second run said: $(cat "$work/err")"
[ "$(cd "$work/shared" && cat prefs.json analytics.jsonl; ls)" = "$before" ] ||
  fail "the second run wrote into the folder: $(cat "$work/shared/prefs.json")"
kill -0 $first 2>/dev/null || fail "the first run ended before the second: the check proves nothing"

# A holder killed outright leaves no lock behind: the next run has the folder.
kill -9 $first && wait $first 2>/dev/null
first=
"$bin" --headless --autoplay --levels 1 --seed 3 --data-dir "$work/shared" >/dev/null 2>"$work/err" ||
  fail "the run after a kill exited $?: $(cat "$work/err")"
[ ! -s "$work/err" ] || fail "the run after a kill said: $(cat "$work/err")"
[ "$(value "$work/shared/prefs.json" CurrentLevel)" = 5 ] || fail "the run after a kill kept nothing"
echo ok
