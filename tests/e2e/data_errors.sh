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
check() {  # expected text in the one line
  err=$(GOBBLE_ASSETS="$assets" "$bin" --headless --frames 1 --data-dir "$assets/data" 2>&1 >/dev/null); rc=$?
  [ $rc -eq 1 ] || fail "exit status $rc, not 1 ($err)"
  [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "more than one line: $err"
  printf '%s' "$err" | grep -q "$1" || fail "the line does not name file and field ($1): $err"
}
check "hole_upgrades.json: _speeds"
cp "$src/assets/upgrades/hole_upgrades.json" "$assets/upgrades/hole_upgrades.json"

# A clip with a syntax error: named with its line.
printf '{\n  "loop": true,\n  "length": \n}\n' > "$assets/animations/Idle.json"
check "Idle.json: is not valid JSON (line 4"
cp "$src/assets/animations/Idle.json" "$assets/animations/Idle.json"

# The collision matrix naming a layer that does not exist.
python3 - "$assets/physics/layers.json" <<'PY'
import json, sys
path = sys.argv[1]
data = json.load(open(path))
data["collisions"]["NoSuchLayer"] = []
json.dump(data, open(path, "w"))
PY
check "layers.json"
echo "data_errors: ok"
