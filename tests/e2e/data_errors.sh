#!/usr/bin/env bash
# A designer's data error stops start-up with one line naming file and field, exit 1.
set -u
bin="$1"
src="$2"
fail() { echo "FAIL: $*"; exit 1; }

assets=$(mktemp -d)
trap 'rm -rf "$assets"' EXIT
cp -r "$src/assets/." "$assets/"
python3 - "$assets/upgrades/hole_upgrades.json" <<'PY'
import json, sys
path = sys.argv[1]
data = json.load(open(path))
data["_speeds"] = []
json.dump(data, open(path, "w"))
PY
err=$(GOBBLE_ASSETS="$assets" "$bin" --headless --frames 1 --data-dir "$assets/data" 2>&1 >/dev/null); rc=$?
[ $rc -eq 1 ] || fail "exit status $rc, not 1"
[ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "more than one line: $err"
printf '%s' "$err" | grep -q "hole_upgrades.json: _speeds" || fail "the line does not name file and field: $err"
echo "data_errors: ok"
