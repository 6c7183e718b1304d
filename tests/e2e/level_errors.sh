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

edit levels.json 'data["levels"].append("level99.json")'
check "levels/level99.json: is missing"
restore levels.json
echo "level_errors: ok"
