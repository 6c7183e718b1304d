#!/usr/bin/env bash
# A broken level file in the asset folder stops start-up with one line naming
# the file and the field, exit 1; the intact folder starts.
set -u
bin="$1"
src="$2"
fail() { echo "FAIL: $*"; exit 1; }

assets=$(mktemp -d)
trap 'rm -rf "$assets"' EXIT
cp -r "$src/assets/." "$assets/"
run() { GOBBLE_ASSETS="$assets" "$bin" --headless --frames 1 --data-dir "$assets/data" 2>&1 >/dev/null; }
check() {  # expected text in the one line
  err=$(run); rc=$?
  [ $rc -eq 1 ] || fail "exit status $rc, not 1 ($err)"
  [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "more than one line: $err"
  printf '%s' "$err" | grep -qF "$1" || fail "the line does not name file and field ($1): $err"
}
edit() {  # file, python statement on `data`
  python3 - "$assets/levels/$1" "$2" <<'PY'
import json, sys
path, statement = sys.argv[1], sys.argv[2]
data = json.load(open(path))
exec(statement)
json.dump(data, open(path, "w"))
PY
}
restore() { cp "$src/assets/levels/$1" "$assets/levels/$1"; }

err=$(run); rc=$?
[ $rc -eq 0 ] || fail "the shipped levels do not start (status $rc): $err"

edit level03.json 'data["targtsParameters"][1]["materials"] = []'
check "levels/level03.json: targtsParameters[1].materials: has 0 colours for 1 target templates"
restore level03.json

edit level05.json 'data["levelTemplate"]["props"][0]["kind"] = "statue"'
check "levels/level05.json: levelTemplate.props[0].kind: \"statue\" is not a prop"
restore level05.json

edit level01.json 'data["winPercent"] = 0'
check "levels/level01.json: winPercent: must be from 1 to 100"
restore level01.json

# Values that crashed, froze or spoilt a level before they were bounded: a
# points sum past the score's range (won with one figure), figures standing in
# one another (the physics ground for minutes), a crowd of a million props.
edit level01.json 'data["targtsParameters"][0]["points"] = 2147483647'
check "levels/level01.json: targtsParameters[0].points: must be from 0 to 1000, not 2147483647"
restore level01.json
edit level01.json 'data["targtsParameters"][0]["countOnGrid"] = 8'
check "levels/level01.json: targtsParameters[0].countOnGrid: 8 figures a side in a cell of 4 stand 0.5 apart"
restore level01.json
edit level02.json 'data["levelTemplate"]["props"] = [{"kind": "lamp", "at": [-90, -70], "to": [-90, 70], "count": 200}] * 5001'
check "levels/level02.json: levelTemplate.props[10]: brings the scenery to 2200 props"
restore level02.json

# The largest level the ranges allow starts and plays its frames in moments:
# a 64 x 64 grid of figures and 2000 props beside it.
edit level01.json '
data["rowsCount"] = data["columnsCount"] = 64
data["gridElementSize"] = 2
data["targtsParameters"] = [{"points": 1000, "size": 1, "countOnGrid": 1, "materials": ["#ffffff"]}]
data["levelTemplate"] = {"props": [{"kind": "lamp", "at": [-90 + i, -70], "to": [-90 + i, 70], "count": 200} for i in range(10)]}'
GOBBLE_ASSETS="$assets" timeout 60 "$bin" --headless --frames 120 --level 1 --data-dir "$assets/data" >/dev/null 2>"$assets/err" ||
  fail "the largest level did not play 120 frames in 60 s (status $?): $(cat "$assets/err")"
restore level01.json

edit levels.json 'data["levels"].append("level99.json")'
check "levels/level99.json: is missing"
restore levels.json
echo "level_errors: ok"
