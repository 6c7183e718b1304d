#!/usr/bin/env bash
# A short balance sweep (three levels, two seeds, both bots): its table holds
# what the runs' reports say, first attempts only, with a lost level counted as
# the whole clock; its summary names every target it could judge. The targets
# themselves are not checked here.
set -u
bin="$1"
src="$2"
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$src/bench/balance.sh" -b "$bin" -s 1-2 -l 1-3 -j 2 -P -o "$work/out" -r "$work/runs" >"$work/summary" 2>"$work/err" ||
  fail "the sweep exited $?: $(cat "$work/err")"
[ ! -s "$work/err" ] || fail "the sweep wrote to stderr: $(cat "$work/err")"
[ ! -e "$work/out/balance.png" ] || fail "a picture was drawn with -P"
grep -Eq '^strong +levels +1-3 +median clock share .* (met|MISSED)$' "$work/summary" || fail "no strong line: $(cat "$work/summary")"
grep -Eq '^casual +levels +1-5 +wins .* (met|MISSED) \(levels 1-3 only\)$' "$work/summary" ||
  fail "no casual line: $(cat "$work/summary")"
grep -Eq '^strong +levels 31-60 .* not swept$' "$work/summary" || fail "an unswept target is not said: $(cat "$work/summary")"

python3 - "$work" <<'PY' || fail "the table does not hold what the reports say: $(cat "$work/out/balance.json")"
import json, statistics, sys, os
work = sys.argv[1]
table = json.load(open(os.path.join(work, "out", "balance.json")))
assert table["seeds"] == [1, 2], table["seeds"]
for skill in ("strong", "casual"):
    rows = table["skills"][skill]["per_level"]
    assert [r["number"] for r in rows] == [1, 2, 3], rows
    firsts = {}
    for seed in (1, 2):
        report = json.load(open(os.path.join(work, "runs", f"{skill}-{seed}.json")))
        levels = report["levels"]
        # The run ends at the third level's first outcome, replays on the way included.
        assert levels[-1]["number"] == 3 and levels[-1]["attempt"] == 1, levels[-1]
        seen = {}
        for level in levels:
            assert level["number"] == level["index"] + 1, level
            assert level["name"].endswith(".json") and level["time"] > 0, level
            seen[level["number"]] = seen.get(level["number"], 0) + 1
            assert level["attempt"] == seen[level["number"]], level
            if level["attempt"] == 1:
                share = level["seconds"] / level["time"] if level["outcome"] == "won" else 1.0
                firsts.setdefault(level["number"], []).append((level["outcome"] == "won", share, level))
    for row in rows:
        entries = firsts[row["number"]]
        assert row["played"] == 2 and row["won"] == sum(w for w, _, _ in entries), (row, entries)
        assert abs(row["clock_share_median"] - statistics.median(s for _, s, _ in entries)) < 0.001, (row, entries)
        assert row["time"] == sorted({e["time"] for _, _, e in entries}), row
        assert row["names"] == sorted({e["name"] for _, _, e in entries}), row
targets = {(t["skill"], tuple(t["levels"]), t["measure"]): t for t in table["targets"]}
assert targets[("strong", (31, 60), "clock_share_median")]["value"] is None
assert targets[("strong", (1, 3), "clock_share_median")]["levels_swept"] == [1, 3]
PY

# The tally on made-up reports: level 2 lost at its first attempt (the clock
# ran out at 59.9 of 60 s) and won at its replay, which does not count.
mkdir -p "$work/made"
python3 - "$work/made" <<'PY'
import json, os, sys
def level(n, outcome, seconds, attempt=1):
    return {"index": n - 1, "number": n, "name": f"level{n:02}.json", "time": 60, "attempt": attempt,
            "outcome": outcome, "seconds": seconds}
runs = {1: [level(1, "won", 15.0), level(2, "failed", 59.9), level(2, "won", 20.0, 2)],
        2: [level(1, "won", 30.0), level(2, "won", 30.0)]}
for seed, levels in runs.items():
    json.dump({"levels": levels}, open(os.path.join(sys.argv[1], f"strong-{seed}.json"), "w"))
PY
python3 "$src/tools/balance/balance_table.py" table --seeds 1-2 --levels 1-2 --skills strong --reports "$work/made" \
  --json "$work/made/table.json" >/dev/null || fail "the tally of made-up reports failed"
python3 - "$work/made/table.json" <<'PY' || fail "wrong tally: $(cat "$work/made/table.json")"
import json, sys
one, two = json.load(open(sys.argv[1]))["skills"]["strong"]["per_level"]
assert (one["won"], one["clock_share_median"]) == (2, 0.375), one
assert (two["played"], two["won"], two["win_rate"]) == (2, 1, 0.5), two
assert two["clock_share_median"] == 0.75, two  # (1 for the loss + 0.5) / 2
PY

# A run that spent its frame budget losing level 1 again and again never
# reached level 2: that level counts as a lost first attempt of seed 3 (whole
# clock), named "unreached", not dropped from the tally.
python3 - "$work/made" <<'PY'
import json, os, sys
lost = [{"index": 0, "number": 1, "name": "level01.json", "time": 60, "attempt": a, "outcome": "failed",
         "seconds": 60.0} for a in (1, 2, 3)]
json.dump({"levels": lost}, open(os.path.join(sys.argv[1], "strong-3.json"), "w"))
PY
python3 "$src/tools/balance/balance_table.py" table --seeds 1-3 --levels 1-2 --skills strong --reports "$work/made" \
  --json "$work/made/stuck.json" >"$work/made/stuck.txt" || fail "a run out of frames was taken as a fault"
grep -q 'seed 3: the frame budget ran out on level 1 after 3 lost attempts' "$work/made/stuck.txt" ||
  fail "the stuck run is not named: $(cat "$work/made/stuck.txt")"
python3 - "$work/made/stuck.json" <<'PY' || fail "wrong tally with an unreached level: $(cat "$work/made/stuck.json")"
import json, sys
table = json.load(open(sys.argv[1]))
one, two = table["skills"]["strong"]["per_level"]
assert (one["played"], one["unreached"], one["won"]) == (3, 0, 2), one
assert (two["played"], two["unreached"], two["won"], two["win_rate"]) == (2, 1, 1, 0.333), two
assert two["clock_share_median"] == 1.0 and two["time"] == [60], two  # 0.5, 1 and the unreached 1
wins = next(t for t in table["targets"] if t["measure"] == "win_rate")
assert (wins["first_attempts"], wins["unreached"], wins["value"]) == (6, 1, 0.5), wins
PY

# A run that lost level 1 five times, won it, and ran dry on level 2 names
# level 1 as the level that used its frames.
python3 - "$work/spent" <<'PY'
import json, os, sys
os.makedirs(sys.argv[1], exist_ok=True)
def level(n, outcome, attempt):
    return {"index": n - 1, "number": n, "name": f"level{n:02}.json", "time": 60, "attempt": attempt,
            "outcome": outcome, "seconds": 60.0}
levels = [level(1, "failed", a) for a in range(1, 6)] + [level(1, "won", 6), level(2, "failed", 1)]
json.dump({"levels": levels}, open(os.path.join(sys.argv[1], "strong-1.json"), "w"))
PY
python3 "$src/tools/balance/balance_table.py" table --seeds 1 --levels 1-3 --skills strong --reports "$work/spent" --json "$work/spent/table.json" \
  >"$work/spent/out.txt" || fail "the tally of a run held up early failed"
grep -q 'ran out on level 2 after 1 lost attempts, most of it on level 1 (5 lost attempts); level 3 counted lost' \
  "$work/spent/out.txt" || fail "the level that used the frames is not named: $(cat "$work/spent/out.txt")"

# The same binary and options give the same table.
"$src/bench/balance.sh" -b "$bin" -s 1-2 -l 1-3 -j 2 -P -o "$work/again" >/dev/null 2>&1 || fail "the second sweep failed"
cmp -s "$work/out/balance.json" "$work/again/balance.json" || fail "two sweeps of the same seeds differ"

# Options it cannot take are refused with a line naming them.
out=$("$src/bench/balance.sh" -b "$bin" -s 5-1 2>&1) && fail "a backward seed range was taken"
echo "$out" | grep -q -- '-s:' || fail "no line naming -s: $out"
out=$("$src/bench/balance.sh" -b "$bin" -k expert 2>&1) && fail "an unknown skill was taken"
echo "$out" | grep -q -- '-k:' || fail "no line naming -k: $out"
echo ok
