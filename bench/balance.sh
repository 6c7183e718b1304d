#!/usr/bin/env bash
# The balance sweep: each bot skill plays each seed from level 1 on, with a
# fresh data folder per seed and skill, headless, all runs in parallel; then
# the first attempt of every level is tallied against the difficulty targets.
#
#   bench/balance.sh [options]
#     -s SEEDS    seeds, as ranges and lists: 1-20 (default), 1001-1020, 3,5,9
#     -l LEVELS   levels to tally, A-B or N (each run plays 1 to B regardless,
#                 so the upgrades of the levels before are what a player has);
#                 default 1-60 for strong, 1-30 for casual
#     -k SKILLS   strong,casual (default both)
#     -j N        runs at once (default: every core)
#     -o DIR      where balance.json and balance.png go (default docs/)
#     -b BINARY   the gobble to run (default build/release/app/gobble)
#     -P          no picture, the table only
#     -r DIR      keep each run's report and output there (<skill>-<seed>.json, .log)
#
# Prints one summary line per target and writes DIR/balance.json (deterministic:
# the same binary, data and options give the same file) and DIR/balance.png
# (needs Debian's python3-matplotlib: scripts/install-deps.sh --balance).
# A run that spends its frame budget replaying a level it keeps losing is a
# measured outcome, not a fault: the levels it never reached count as lost
# first attempts and the summary names the run. The last line gives the wall
# time and the runs' own CPU seconds (user and system, summed), which over N
# cores is about the wall time the sweep needs on N.
# Exit status 0 even when targets are missed; 1 when a run failed otherwise
# (no report, a crash) or a report is unreadable.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seeds="1-20"
levels=""
skills="strong,casual"
jobs="$(nproc)"
out="$here/docs"
bin="$here/build/release/app/gobble"
picture=1
keep=""
usage() { awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0"; exit 2; }
while getopts "s:l:k:j:o:b:Pr:h" opt; do
  case "$opt" in
    s) seeds="$OPTARG" ;;
    l) levels="$OPTARG" ;;
    k) skills="$OPTARG" ;;
    j) jobs="$OPTARG" ;;
    o) out="$OPTARG" ;;
    b) bin="$OPTARG" ;;
    P) picture=0 ;;
    r) keep="$OPTARG" ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ $# -eq 0 ] || usage
[[ "$jobs" =~ ^[1-9][0-9]*$ ]] || { echo "balance: -j: must be a whole number from 1, not $jobs" >&2; exit 2; }
[ -x "$bin" ] || { echo "balance: no gobble binary at $bin (build release first)" >&2; exit 2; }
# Debian's python carries python3-matplotlib; another python3 on PATH may not.
py=/usr/bin/python3
[ -x "$py" ] || py=python3
tool="$here/tools/balance/balance_table.py"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The runs, longest first so the last to start are the short ones.
"$py" "$tool" plan --seeds "$seeds" --levels "$levels" --skills "$skills" >"$work/plan"
mkdir -p "$out"
started=$(date +%s)
export bin work
# shellcheck disable=SC2016
xargs -P "$jobs" -L 1 bash -c '
  skill=$0 seed=$1 last=$2
  data="$work/data-$skill-$seed"
  mkdir -p "$data"
  TIMEFORMAT="%U %S"
  if ! { time "$bin" --headless --autoplay --bot "$skill" --seed "$seed" --until-level "$last" \
       --data-dir "$data" --report "$work/$skill-$seed.json" >"$work/$skill-$seed.log" 2>&1; } 2>"$work/$skill-$seed.cpu"; then
    # Out of frames with its report written: the table counts what it missed.
    if ! { tail -n 1 "$work/$skill-$seed.log" | grep -q "did not reach the end of level" && [ -s "$work/$skill-$seed.json" ]; }; then
      echo "balance: $skill seed $seed failed: $(tail -n 1 "$work/$skill-$seed.log")" >&2
      echo "$skill $seed" >>"$work/failed"
    fi
  fi
  rm -rf "$data"' <"$work/plan"
elapsed=$(($(date +%s) - started))
cpu=$(cat "$work"/*.cpu | awk '{ s += $1 + $2 } END { printf "%.0f", s }')
[ ! -s "$work/failed" ] || status=1
args=(table --seeds "$seeds" --levels "$levels" --skills "$skills" --reports "$work" --json "$out/balance.json")
[ $picture -eq 0 ] || args+=(--png "$out/balance.png")
"$py" "$tool" "${args[@]}" || status=1
if [ -n "$keep" ]; then
  mkdir -p "$keep"
  cp "$work"/*.json "$work"/*.log "$work"/*.cpu "$keep"/ 2>/dev/null || true
fi
echo "balance: $(wc -l <"$work/plan") runs on $jobs at once in ${elapsed} s; the runs' own time ${cpu} CPU s"
exit "${status:-0}"
