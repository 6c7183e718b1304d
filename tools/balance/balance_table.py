#!/usr/bin/env python3
"""The balance sweep's planning and tally (bench/balance.sh runs it).

  balance_table.py plan  --seeds S --levels L --skills K
      one line per run, "skill seed last_level", longest runs first
  balance_table.py table --seeds S --levels L --skills K --reports DIR --json FILE [--png FILE]
      reads DIR/<skill>-<seed>.json (gobble --report), tallies the first attempt
      of every level, writes the JSON table (and the picture), prints the
      summary against the targets

A level's clock share is the game seconds from the start of play to the win,
over the level's countdown; a lost level counts as 1 (the whole clock). Only
each level's first attempt in a run counts: the bot replays a lost level, and
the replays (attempt 2 on) are left out. A run that spent its frame budget
before a level (stuck replaying an earlier one, as a player who gives up)
counts that level as a lost first attempt too, "unreached" in the table, so
every level's tally is over every seed.
"""
import argparse
import json
import os
import statistics
import sys

# The difficulty curve the levels and tables are tuned to: per skill and
# levels, a measure and its band (None: open on that side). Win rates and
# median clock shares are taken over every (seed, level) first attempt in the
# range together.
TARGETS = [
    ("strong", 1, 30, "win_rate", 0.95, None),
    ("strong", 1, 3, "clock_share_median", None, 0.35),
    ("strong", 20, 30, "clock_share_median", 0.60, 0.85),
    ("casual", 1, 5, "win_rate", 0.90, None),
    ("casual", 20, 30, "win_rate", 0.40, 0.80),
    ("strong", 31, 60, "clock_share_median", 0.40, None),
]
DEFAULT_LEVELS = {"strong": (1, 60), "casual": (1, 30)}
SKILLS = ("strong", "casual")


def fail(message):
    print(f"balance: {message}", file=sys.stderr)
    sys.exit(2)


def parse_seeds(text):
    seeds = []
    for part in text.split(","):
        try:
            if "-" in part:
                a, b = (int(x) for x in part.split("-", 1))
                if a > b:
                    raise ValueError
                seeds.extend(range(a, b + 1))
            else:
                seeds.append(int(part))
        except ValueError:
            fail(f"-s: seeds are whole numbers and ranges like 1-20 or 3,5, not {text}")
    if any(s < 0 or s > 4294967295 for s in seeds):
        fail(f"-s: seeds run from 0 to 4294967295, not {text}")
    return sorted(set(seeds))


def parse_levels(text, skill):
    if not text:
        return DEFAULT_LEVELS[skill]
    try:
        a, b = (int(x) for x in text.split("-", 1)) if "-" in text else (int(text), int(text))
    except ValueError:
        fail(f"-l: levels are A-B or N, not {text}")
    if a < 1 or b < a or b > 100000:
        fail(f"-l: levels are A-B with 1 <= A <= B <= 100000, not {text}")
    return a, b


def parse_skills(text):
    skills = [s for s in text.split(",") if s]
    bad = [s for s in skills if s not in SKILLS]
    if bad or not skills:
        fail(f"-k: skills are strong and casual, not {text}")
    return [s for s in SKILLS if s in skills]


def plan(args):
    runs = []
    for skill in parse_skills(args.skills):
        last = parse_levels(args.levels, skill)[1]
        runs += [(skill, seed, last) for seed in parse_seeds(args.seeds)]
    runs.sort(key=lambda r: (-r[2], SKILLS.index(r[0]), r[1]))
    for skill, seed, last in runs:
        print(skill, seed, last)


# A level the run never reached: lost, the whole clock, no countdown or file met.
UNREACHED = (False, 1.0, None, None, None)


def first_attempts(report):
    """Level number -> (won, clock share, seconds, time, name) of its first attempt."""
    firsts = {}
    for level in report["levels"]:
        if level["attempt"] != 1 or level["number"] in firsts:
            continue
        won = level["outcome"] == "won"
        time = level["time"]
        share = min(level["seconds"] / time, 1.0) if won and time > 0 else 1.0
        firsts[level["number"]] = (won, share, level["seconds"], time, level["name"])
    return firsts


def quantile(values, q):
    ordered = sorted(values)
    if not ordered:
        return None
    position = q * (len(ordered) - 1)
    low = int(position)
    high = min(low + 1, len(ordered) - 1)
    return ordered[low] + (ordered[high] - ordered[low]) * (position - low)


def span(a, b):
    return f"level {a}" if a == b else f"levels {a}-{b}"


def r3(value):
    return None if value is None else round(value, 3)


def measure(entries, what):
    if not entries:
        return None
    if what == "win_rate":
        return sum(1 for e in entries if e[0]) / len(entries)
    return statistics.median(e[1] for e in entries)


def table(args):
    seeds = parse_seeds(args.seeds)
    skills = parse_skills(args.skills)
    result = {"seeds": seeds, "skills": {}, "targets": []}
    tallies = {}  # skill -> level number -> list of first attempts
    problems = []
    stalls = []
    for skill in skills:
        a, b = parse_levels(args.levels, skill)
        per_level = {n: [] for n in range(a, b + 1)}
        for seed in seeds:
            path = os.path.join(args.reports, f"{skill}-{seed}.json")
            try:
                with open(path) as f:
                    report = json.load(f)
                firsts = first_attempts(report)
                reached = max((level["number"] for level in report["levels"]), default=0)
            except (OSError, ValueError, KeyError, TypeError) as e:
                problems.append(f"{skill} seed {seed}: no report ({e})")
                continue
            if reached < b:
                last = report["levels"][-1] if report["levels"] else None
                on = reached if last and last["outcome"] != "won" else reached + 1
                losses = {}
                for level in report["levels"]:
                    if level["outcome"] != "won":
                        losses[level["number"]] = losses.get(level["number"], 0) + 1
                tries = losses.get(on, 0)
                # The level where the budget ran out is not always the one that
                # used it up: a run can lose one level a hundred times, win it,
                # and run dry a few levels on.
                worst = max(losses, key=lambda n: (losses[n], -n), default=on)
                spent = (f", most of it on level {worst} ({losses[worst]} lost attempts)"
                         if worst != on and losses[worst] > tries else "")
                stalls.append(f"{skill} seed {seed}: the frame budget ran out on level {on} "
                              f"after {tries} lost attempts{spent}; {span(reached + 1, b)} counted lost")
            for n in per_level:
                if n in firsts:
                    per_level[n].append(firsts[n])
                elif n > reached:
                    per_level[n].append(UNREACHED)
                else:
                    problems.append(f"{skill} seed {seed}: level {n} not played")
        tallies[skill] = per_level
        rows = []
        for n, entries in per_level.items():
            shares = [e[1] for e in entries]
            played = [e for e in entries if e is not UNREACHED]
            rows.append({
                "number": n,
                "played": len(played),
                "unreached": len(entries) - len(played),
                "won": sum(1 for e in entries if e[0]),
                "win_rate": r3(measure(entries, "win_rate")),
                "clock_share_median": r3(measure(entries, "clock_share_median")),
                "clock_share_p25": r3(quantile(shares, 0.25)),
                "clock_share_p75": r3(quantile(shares, 0.75)),
                "time": sorted({e[3] for e in played}),
                "names": sorted({e[4] for e in played}),
            })
        result["skills"][skill] = {"levels": [a, b], "per_level": rows}

    lines = []
    for skill, a, b, what, low, high in TARGETS:
        if skill not in tallies:
            continue
        entries = [e for n in range(a, b + 1) for e in tallies[skill].get(n, [])]
        covered = [n for n in range(a, b + 1) if n in tallies[skill]]
        unreached = sum(1 for e in entries if e is UNREACHED)
        value = measure(entries, what)
        met = value is not None and (low is None or value >= low) and (high is None or value <= high)
        result["targets"].append({
            "skill": skill, "levels": [a, b], "measure": what, "min": low, "max": high,
            "value": r3(value), "met": met if value is not None else None,
            "levels_swept": [covered[0], covered[-1]] if covered else None,
            "first_attempts": len(entries), "unreached": unreached,
        })
        band = ("≥ %.0f %%" % (low * 100) if high is None else "≤ %.0f %%" % (high * 100) if low is None
                else "%.0f-%.0f %%" % (low * 100, high * 100))
        if value is None:
            state, shown = "not swept", "-"
        else:
            state = "met" if met else "MISSED"
            shown = "%.1f %%" % (value * 100)
            if len(covered) < b - a + 1:
                state += f" (levels {covered[0]}-{covered[-1]} only)"
            if unreached:
                state += f", {unreached} of {len(entries)} unreached, counted lost"
        label = "wins" if what == "win_rate" else "median clock share"
        lines.append(f"{skill:<7} levels {a:>2}-{b:<3} {label:<19} {band:<9} {shown:>8}  {state}")

    with open(args.json, "w") as f:
        f.write(dump_table(result))
    print(f"balance: seeds {format_seeds(seeds)}; first attempts; a lost level counts the whole clock")
    for line in lines:
        print(line)
    for stall in stalls:
        print(f"balance: {stall}")
    for problem in problems:
        print(f"balance: {problem}", file=sys.stderr)
    if args.png:
        draw(result, args.png)
    return 1 if problems else 0


def dump_table(result):
    """The table as JSON with one line per level and per target, to read and diff."""
    one = lambda value: json.dumps(value, ensure_ascii=False)
    skills = []
    for skill, data in result["skills"].items():
        rows = ",\n".join("        " + one(r) for r in data["per_level"])
        skills.append(f'    {one(skill)}: {{\n      "levels": {one(data["levels"])},\n'
                      f'      "per_level": [\n{rows}\n      ]\n    }}')
    targets = ",\n".join("    " + one(t) for t in result["targets"])
    return (f'{{\n  "seeds": {one(result["seeds"])},\n  "skills": {{\n' + ",\n".join(skills) +
            f'\n  }},\n  "targets": [\n{targets}\n  ]\n}}\n')


def format_seeds(seeds):
    if seeds and seeds == list(range(seeds[0], seeds[-1] + 1)):
        return f"{seeds[0]}-{seeds[-1]}" if len(seeds) > 1 else str(seeds[0])
    return ",".join(str(s) for s in seeds)


def draw(result, path):
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print("balance: no picture: matplotlib is missing (scripts/install-deps.sh --balance)", file=sys.stderr)
        return
    colours = {"strong": "#1f5fbf", "casual": "#e07020"}
    fig, (wins, clock) = plt.subplots(2, 1, figsize=(10, 7), sharex=True, dpi=100)
    for axis, what in ((wins, "win_rate"), (clock, "clock_share_median")):
        for skill, a, b, measure_name, low, high in TARGETS:
            if measure_name != what or skill not in result["skills"]:
                continue
            axis.fill_between([a - 0.5, b + 0.5], [low if low is not None else 0.0] * 2,
                              [high if high is not None else 1.0] * 2, color=colours[skill], alpha=0.12, lw=0)
            for edge in (low, high):
                if edge is not None:
                    axis.plot([a - 0.5, b + 0.5], [edge] * 2, color=colours[skill], lw=1, ls="--", alpha=0.7)
        for skill, data in result["skills"].items():
            rows = [r for r in data["per_level"] if r["played"] or r["unreached"]]
            xs = [r["number"] for r in rows]
            axis.plot(xs, [r[what] for r in rows], color=colours[skill], marker="o", ms=3, lw=1.5, label=skill)
            if what == "clock_share_median":
                axis.fill_between(xs, [r["clock_share_p25"] for r in rows], [r["clock_share_p75"] for r in rows],
                                  color=colours[skill], alpha=0.18, lw=0)
        axis.set_ylim(0, 1.05)
        axis.grid(True, alpha=0.3)
        axis.yaxis.set_major_formatter(matplotlib.ticker.PercentFormatter(1.0))
    wins.set_ylabel("first attempts won")
    clock.set_ylabel("clock used (median, quartiles)")
    clock.set_xlabel("level")
    wins.legend(loc="lower left")
    wins.set_title(f"Balance: seeds {format_seeds(result['seeds'])}, first attempt of each level; "
                   "dashed lines and shading: the targets")
    fig.tight_layout()
    fig.savefig(path, metadata={"Software": None})
    plt.close(fig)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=["plan", "table"])
    parser.add_argument("--seeds", default="1-20")
    parser.add_argument("--levels", default="")
    parser.add_argument("--skills", default="strong,casual")
    parser.add_argument("--reports")
    parser.add_argument("--json")
    parser.add_argument("--png")
    args = parser.parse_args()
    if args.command == "plan":
        plan(args)
        return 0
    return table(args)


if __name__ == "__main__":
    sys.exit(main())
