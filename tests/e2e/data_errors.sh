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
  printf '%s' "$err" | grep -qF "$1" || fail "the line does not name file and field ($1): $err"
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
cp "$src/assets/physics/layers.json" "$assets/physics/layers.json"

# A number beyond the double range, in each kind of file: the same one line.
for f in physics/world.json upgrades/hole_upgrades.json animations/Idle.json; do
  python3 - "$assets/$f" <<'PY'
import sys
path = sys.argv[1]
text = open(path).read()
# the first number in the file becomes 1e999
import re
text = re.sub(r'(?<=[:\[,\s])-?[0-9]+(\.[0-9]+)?(?=[,\]\s}])', '1e999', text, count=1)
open(path, "w").write(text)
PY
  check "$(basename "$f"): is not valid JSON (line"
  cp "$src/assets/$f" "$assets/$f"
done

# A syntax error in the upgrades file reads as any other file's.
printf '{"_speeds": [1,' > "$assets/upgrades/hole_upgrades.json"
check "hole_upgrades.json: is not valid JSON (line 1, column 16)"
cp "$src/assets/upgrades/hole_upgrades.json" "$assets/upgrades/hole_upgrades.json"

# A file missing from the chosen asset folder is an error naming it, never
# taken from the source tree.
rm "$assets/physics/world.json"
check "$assets/physics/world.json: is missing"
cp "$src/assets/physics/world.json" "$assets/physics/world.json"

# Special files in place of data or sound files: a FIFO would hang start-up,
# a link to /dev/zero would read until memory runs out. Each is one line in
# a few seconds at most.
special() {  # file under the assets, expected text
  rm -f "$assets/$1"
  case "$3" in
    fifo) mkfifo "$assets/$1" ;;
    zero) ln -s /dev/zero "$assets/$1" ;;
    big) head -c $((16 * 1024 * 1024 + 1)) /dev/zero | tr '\0' ' ' >"$assets/$1" ;;
  esac
  err=$(GOBBLE_ASSETS="$assets" timeout 20 "$bin" --headless --frames 1 --data-dir "$assets/data" 2>&1 >/dev/null); rc=$?
  [ $rc -eq 124 ] && fail "$1 as a $3 hung start-up"
  [ $rc -eq 1 ] || fail "$1 as a $3: exit status $rc, not 1 ($err)"
  [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "$1 as a $3: more than one line: $err"
  printf '%s' "$err" | grep -qF "$1: $2" || fail "$1 as a $3 said: $err"
  rm -f "$assets/$1"
  cp "$src/assets/$1" "$assets/$1"
}
special levels/level04.json "cannot be read (it is a FIFO, not a regular file)" fifo
special upgrades/hole_upgrades.json "cannot be read (it is a device, not a regular file)" zero
special animations/Run.json "cannot be read (it is a FIFO, not a regular file)" fifo
special sounds/tick.wav "cannot be read (it is a FIFO, not a regular file)" fifo
special physics/world.json "is larger than 16 MB, the most a data file may be" big

# The power-ups' and presentation's values are designer data like the rest.
python3 - "$assets/powerups.json" <<'PY'
import json, sys
path = sys.argv[1]
data = json.load(open(path))
data["magnet"]["period"] = 0
json.dump(data, open(path, "w"))
PY
check "powerups.json: magnet.period: must be from 1 to 120, not 0"
cp "$src/assets/powerups.json" "$assets/powerups.json"
rm "$assets/presentation.json"
check "presentation.json: is missing"
cp "$src/assets/presentation.json" "$assets/presentation.json"

# Every sound the game plays is there, headless too.
rm "$assets/sounds/win.wav"
check "sounds/win.wav: is missing"
printf 'not a sound' >"$assets/sounds/win.wav"
check "sounds/win.wav: is not a WAV file"
cp "$src/assets/sounds/win.wav" "$assets/sounds/win.wav"

# A clip's event renamed, or a bone the figure lacks, would just stop playing.
python3 - "$assets/animations/GettingUp.json" <<'PY'
import json, sys
path = sys.argv[1]
data = json.load(open(path))
data["events"][0]["name"] = "OnStandUpDone"
json.dump(data, open(path, "w"))
PY
check 'GettingUp.json: events[0].name: "OnStandUpDone" is not an event anyone handles (known: OnStandUpOver)'
cp "$src/assets/animations/GettingUp.json" "$assets/animations/GettingUp.json"
python3 - "$assets/animations/Idle.json" <<'PY'
import json, sys
path = sys.argv[1]
data = json.load(open(path))
data["curves"][2]["bone"] = "Tail"
json.dump(data, open(path, "w"))
PY
check 'Idle.json: curves[2].bone: "Tail" is not a bone of the rig'
cp "$src/assets/animations/Idle.json" "$assets/animations/Idle.json"

# A binary copied away from its build tree finds no assets there.
lonely=$(mktemp -d)
cp "$bin" "$lonely/gobble"
err=$(env -u GOBBLE_ASSETS "$lonely/gobble" --headless --frames 1 --data-dir "$lonely/data" 2>&1 >/dev/null); rc=$?
rm -rf "$lonely"
[ $rc -eq 1 ] || fail "a copied binary exited $rc, not 1 ($err)"
printf '%s' "$err" | grep -q "no assets folder: set GOBBLE_ASSETS" || fail "a copied binary said: $err"

# Beside the executable, the build tree's link is found without GOBBLE_ASSETS.
env -u GOBBLE_ASSETS "$bin" --headless --frames 1 --data-dir "$assets/data" || fail "the build's own binary exited $?"
echo "data_errors: ok"
