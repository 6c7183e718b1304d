#!/usr/bin/env bash
# The bot headless from the command line: a short soak (two levels in one
# process, no crash or error line, its summary line), the report file with its
# per-level entries, and the timings only when asked for.
set -u
bin="$1"
src="$2"
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

out=$("$src/bench/soak.sh" "$bin" 2) || fail "the short soak failed: $out"
echo "$out" | grep -Eq '^level 1 (won [0-9]+/[0-9]+ in [0-9]+\.[0-9] s \([0-9]+ swallowed\)|failed [0-9]+/[0-9]+)$' ||
  fail "no line for level 1: $out"
echo "$out" | tail -1 | grep -Eq '^soak levels=2 crashes=0 peak_rss_mb=[0-9.]+ drift_pct=-?[0-9.]+$' ||
  fail "bad summary line: $(echo "$out" | tail -1)"

"$bin" --headless --autoplay --levels 1 --seed 3 --data-dir "$work/data" --report "$work/r.json" \
  --report-timings >"$work/out" 2>"$work/err" || fail "report run exited $?: $(cat "$work/err")"
[ ! -s "$work/err" ] || fail "the run wrote to stderr: $(cat "$work/err")"
python3 - "$work/r.json" <<'PY' || fail "bad report: $(cat "$work/r.json")"
import json, sys
r = json.load(open(sys.argv[1]))
(level,) = r["levels"]
assert set(level) == {"index", "number", "name", "time", "attempt", "outcome", "points", "goal", "seconds", "swallowed", "upgrades",
                      "magnets", "ball_waves", "rockets", "lightnings", "below_ground"}, level
assert level["below_ground"] == 0, level
assert level["index"] == 0 and level["outcome"] in ("won", "failed"), level
assert r["run"]["frames"] > 60 and r["run"]["levels"] == 1, r["run"]
assert set(r["timings"]) == {"frame_ms_median", "frame_ms_p99"}, r
assert 0 < r["timings"]["frame_ms_median"] <= r["timings"]["frame_ms_p99"], r
PY

# Without --report-timings the file holds nothing that changes from run to run.
"$bin" --headless --autoplay --levels 1 --seed 3 --data-dir "$work/data2" --report "$work/r2.json" >/dev/null ||
  fail "second report run exited $?"
grep -q timings "$work/r2.json" && fail "timings written without --report-timings"
python3 -c "import json,sys; a=json.load(open(sys.argv[1])); del a['timings']; sys.exit(a != json.load(open(sys.argv[2])))" \
  "$work/r.json" "$work/r2.json" || fail "two runs of the same seed differ"
echo ok
