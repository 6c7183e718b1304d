#!/usr/bin/env bash
# The analytics file of a first launch in which the bot plays two levels:
# main menu loaded, the launch tutorial's step started and completed, then per
# level gameplay started, level started with its index and its outcome. A
# second run of the same seed writes the same lines but for their time.
set -u
bin="$1"
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for run in 1 2; do
  "$bin" --headless --autoplay --levels 2 --seed 5 --data-dir "$work/data$run" >/dev/null 2>"$work/err" ||
    fail "run $run exited $?: $(cat "$work/err")"
  [ ! -s "$work/err" ] || fail "run $run wrote to stderr: $(cat "$work/err")"
done
python3 - "$work/data1/analytics.jsonl" "$work/data2/analytics.jsonl" <<'PY' || fail "bad analytics.jsonl: $(cat "$work/data1/analytics.jsonl")"
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
for l in lines:
    assert list(l) == ["name", "args", "time"] and isinstance(l["time"], int), l
events = [(l["name"], l["args"]) for l in lines]
head = [("main_menu_loaded", []), ("tutorial_step_started", [0]), ("tutorial_step_completed", [])]
assert events[:3] == head, events
plays = events[3:]
assert len(plays) == 6, events
index = 0
for i in range(0, 6, 3):
    assert plays[i] == ("gameplay_started", []), events
    assert plays[i + 1] == ("level_started", [index]), events
    assert plays[i + 2] in (("level_completed", []), ("level_failed", [])), events
    if plays[i + 2][0] == "level_completed":
        index += 1
again = [(l["name"], l["args"]) for l in map(json.loads, open(sys.argv[2]))]
assert again == events, (events, again)
PY
echo ok
