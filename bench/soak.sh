#!/usr/bin/env bash
# The soak: the bot plays many levels headless in one process, while its
# resident memory is sampled level by level.
#
#   bench/soak.sh [GOBBLE_BINARY] [LEVELS]    (defaults: build/release/app/gobble, 100)
#
# Passes when the run does not crash, writes no error line and plays every
# level; from 20 levels on also when its peak resident memory (/usr/bin/time -v)
# stays under 200 MB and the peak over the last tenth of the levels (90 to 100)
# is within 5 % of the peak over the second tenth (10 to 20). The last line is
#   soak levels=L crashes=C peak_rss_mb=M drift_pct=D
# With SOAK_PEAKS=FILE it also writes each level's peak resident memory there.
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-$here/build/release/app/gobble}"
levels="${2:-100}"
seed="${SOAK_SEED:-1}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$bin" "$levels" "$seed" "$work" <<'PY'
import math, os, subprocess, sys, threading, time

binary, levels, seed, work = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
cmd = ["/usr/bin/time", "-v", "-o", os.path.join(work, "time.txt"), binary, "--headless", "--autoplay",
       "--levels", str(levels), "--seed", seed, "--data-dir", os.path.join(work, "data"),
       "--report", os.path.join(work, "report.json")]
proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

def child_pid(pid):
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as f:
            kids = f.read().split()
        return int(kids[0]) if kids else None
    except OSError:
        return None

def rss_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0

done_levels = 0          # outcome lines seen so far; samples go to level done_levels + 1
peaks = {}               # level (one-based) -> peak RSS in kB seen while it was played
stop = False

def sample():
    game = None
    while not stop:
        game = game or child_pid(proc.pid)
        if game:
            level = done_levels + 1
            peaks[level] = max(peaks.get(level, 0), rss_kb(game))
        time.sleep(0.02)

sampler = threading.Thread(target=sample, daemon=True)
sampler.start()
errors = []
def drain():
    for line in proc.stderr:
        errors.append(line.rstrip("\n"))
drainer = threading.Thread(target=drain, daemon=True)
drainer.start()
outcomes = 0
for line in proc.stdout:
    line = line.rstrip("\n")
    print(line, flush=True)
    if line.startswith("level "):
        outcomes += 1
        done_levels = outcomes
status = proc.wait()
stop = True
sampler.join()
drainer.join()

peak_kb = 0
try:
    with open(os.path.join(work, "time.txt")) as f:
        for line in f:
            if "Maximum resident set size" in line:
                peak_kb = int(line.split(":")[1])
            if "Exit status" in line:
                status = status or int(line.split(":")[1])
            if "Command terminated by signal" in line:
                status = status or 128
except OSError:
    pass

def window_peak(first, last):
    values = [peaks.get(l, 0) for l in range(first, last + 1)]
    return max(values) if values else 0

# Levels 10 to 20 against 90 to 100, in tenths of whatever was asked for.
early = window_peak(max(1, math.ceil(levels * 0.1)), max(1, math.ceil(levels * 0.2)))
late = window_peak(max(1, math.ceil(levels * 0.9)), levels)
drift = 100.0 * (late - early) / early if early else 0.0
if os.environ.get("SOAK_PEAKS"):
    with open(os.environ["SOAK_PEAKS"], "w") as f:
        for level in sorted(peaks):
            f.write(f"{level} {peaks[level] / 1024:.1f}\n")
crashes = 1 if status != 0 else 0
for e in errors:
    print(f"error line: {e}", file=sys.stderr)
ok = crashes == 0 and not errors and outcomes == levels
if levels >= 20:
    ok = ok and peak_kb < 200 * 1024 and drift <= 5.0
if outcomes != levels:
    print(f"soak: {outcomes} of {levels} levels played", file=sys.stderr)
print(f"soak levels={outcomes} crashes={crashes} peak_rss_mb={peak_kb / 1024:.1f} drift_pct={drift:.1f}")
sys.exit(0 if ok else 1)
PY
