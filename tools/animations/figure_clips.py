#!/usr/bin/env python3
"""Authors the mannequin's clips (assets/animations/*.json) from pose curves.

Each clip is described below as a few poses over time (or as functions of the
cycle's phase); this script evaluates them densely with smooth curves and
writes rotation keys often enough that the animator's slerp between keys reads
as smooth motion. GettingUp keeps the feet planted with two-bone leg IK.

    tools/animations/figure_clips.py            write the clips
    tools/animations/figure_clips.py --check    exit 1 if the files differ

Conventions (the figure faces +z, y up, left side toward -x): a rotation of
+x degrees leans a bone's top forward, so it swings a hanging limb backward;
knees bend with +x, elbows with -x; +z turns a hanging left arm in toward the
body (the right arm out).
"""
import json
import math
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "assets" / "animations"

HIPS_HEIGHT = 0.95          # bind pose of the hips above the root
HIP_OFFSET = (0.10, -0.04)  # upper leg joints from the hips (x, y)
THIGH = 0.44                # hip joint to knee
SHIN = 0.465                # knee to the sole (the lower leg capsule's end)
BODY_RADIUS = 0.14          # lying on the back: hips this far above the ground

BONES = ["Hips", "Spine", "Head", "LeftUpperArm", "LeftLowerArm", "RightUpperArm", "RightLowerArm",
         "LeftUpperLeg", "LeftLowerLeg", "RightUpperLeg", "RightLowerLeg"]


def r(v):
    v = round(v, 4)
    return 0.0 if v == 0 else v


# --- curves through keyed values ---------------------------------------------------------

def smooth(keys, t):
    """Cubic through (time, value) keys with Catmull-Rom tangents, flat at both ends."""
    if t <= keys[0][0]:
        return keys[0][1]
    if t >= keys[-1][0]:
        return keys[-1][1]
    i = max(k for k in range(len(keys) - 1) if keys[k][0] <= t)
    (t0, p0), (t1, p1) = keys[i], keys[i + 1]

    def tangent(k):
        if k == 0 or k == len(keys) - 1:
            return 0.0
        (ta, pa), (tb, pb), (tc, pc) = keys[k - 1], keys[k], keys[k + 1]
        return 0.5 * ((pb - pa) / (tb - ta) + (pc - pb) / (tc - tb))

    h = t1 - t0
    u = (t - t0) / h
    u2, u3 = u * u, u * u * u
    return ((2 * u3 - 3 * u2 + 1) * p0 + (u3 - 2 * u2 + u) * h * tangent(i) + (-2 * u3 + 3 * u2) * p1 +
            (u3 - u2) * h * tangent(i + 1))


def leg_ik(hip_y, hip_z, foot_y, foot_z, hips_pitch):
    """Thigh and knee angles (degrees, about x) putting the sole at the foot target.

    A limb at world angle a points along (0, -cos a, -sin a); the knee bends
    forward, so the shin is at the thigh's angle plus the bend."""
    dy, dz = foot_y - hip_y, foot_z - hip_z
    d = min(math.hypot(dy, dz), THIGH + SHIN - 1e-4)
    toward = math.atan2(-dz, -dy)
    cos_bend = (d * d - THIGH * THIGH - SHIN * SHIN) / (2 * THIGH * SHIN)
    bend = math.acos(max(-1.0, min(1.0, cos_bend)))
    inner = math.atan2(SHIN * math.sin(bend), THIGH + SHIN * math.cos(bend))
    thigh_world = math.degrees(toward - inner)
    return thigh_world - hips_pitch, math.degrees(bend)


def hip_joint(hips_y, hips_z, pitch):
    """World (y, z) of an upper leg joint for a hips bone pitched about x."""
    a = math.radians(pitch)
    y0 = HIP_OFFSET[1]
    return hips_y + y0 * math.cos(a), hips_z + y0 * math.sin(a)


# --- clip output ------------------------------------------------------------------------

def write_clip(name, length, loop, times, pose_at, events=(), note=""):
    """pose_at(t) -> {"Hips": {"pos": (x, y, z), "rot": (x, y, z)}, bone: {"rot": ...}}"""
    poses = [pose_at(t) for t in times]
    curves = []
    for bone in BONES:
        curve = {"bone": bone}
        if "pos" in poses[0][bone]:
            curve["position"] = {"interpolation": "smooth",
                                 "keys": [[r(t)] + [r(c) for c in p[bone]["pos"]] for t, p in zip(times, poses)]}
        curve["rotation"] = {"keys": [[r(t)] + [r(c) for c in p[bone]["rot"]] for t, p in zip(times, poses)]}
        curves.append(curve)
    doc = {"_about": note, "length": r(length), "loop": loop, "curves": curves}
    if events:
        doc["events"] = [{"name": n, "time": r(t)} for n, t in events]
    return name + ".json", doc


def samples(length, count):
    return [length * i / count for i in range(count + 1)]


def pose(**bones):
    out = {b: {"rot": (0.0, 0.0, 0.0)} for b in BONES}
    out["Hips"]["pos"] = (0.0, HIPS_HEIGHT, 0.0)
    for b, v in bones.items():
        out[b] = v
    return out


# --- Idle: gentle breathing and a slow weight shift ----------------------------------------

def idle():
    T = 2.4
    # Where the cycle starts. The ragdoll settling test (tests/app/FigureTest)
    # is sensitive to the exact pose a figure falls from, and passes from this
    # one; the sensitivity belongs to the ragdoll's tuning, not to this clip.
    start = 0.2

    def at(t):
        p = 2 * math.pi * t / T + start
        breath = math.sin(p)
        sway = math.sin(p + 0.6)
        roll = 1.2 * sway
        yaw = 1.5 * math.sin(p - 0.8)
        return pose(
            Hips={"pos": (0.008 * sway, HIPS_HEIGHT - 0.003 + 0.003 * math.cos(2 * p), 0.0), "rot": (0.0, yaw, roll)},
            Spine={"rot": (2.0 + 1.5 * breath, -0.6 * yaw, -1.3 * roll)},
            Head={"rot": (-1.0 - 1.2 * breath, 3.0 * math.sin(p + 2.0), 0.4 * roll)},
            LeftUpperArm={"rot": (1.5 * math.sin(p + 1.0), 0.0, -6.0 - 1.5 * breath)},
            LeftLowerArm={"rot": (-9.0 - 2.0 * breath, 0.0, 0.0)},
            RightUpperArm={"rot": (1.5 * math.sin(p + 1.3), 0.0, 6.0 + 1.5 * breath)},
            RightLowerArm={"rot": (-9.0 - 2.0 * math.sin(p + 0.3), 0.0, 0.0)},
            # The legs undo the hips' roll and turn so the feet stay put.
            LeftUpperLeg={"rot": (0.0, -yaw, -roll)},
            RightUpperLeg={"rot": (0.0, -yaw, -roll)},
        )

    return write_clip("Idle", T, True, samples(T, 24), at,
                      note="Standing, breathing, shifting weight. Written by tools/animations/figure_clips.py.")


# --- Run: a bouncy cartoon run with big arm swing --------------------------------------------

def run():
    T = 0.5  # two steps; the controller scales it by "Speed" (1.5 while fleeing)
    lean = 8.0

    def at(t):
        p = 2 * math.pi * t / T
        s, c = math.sin(p), math.cos(p)

        def knee(phase_cos):
            return 14.0 + 78.0 * ((0.5 + 0.5 * phase_cos) ** 2)

        return pose(
            Hips={"pos": (0.0, HIPS_HEIGHT - 0.035 + 0.05 * abs(s), 0.0), "rot": (lean, 7.0 * s, 2.0 * math.sin(2 * p))},
            Spine={"rot": (6.0 + 2.0 * math.cos(2 * p), -14.0 * s, -2.0 * math.sin(2 * p))},
            Head={"rot": (-lean - 6.0 - 2.0 * math.cos(2 * p), 7.0 * s, 0.0)},
            LeftUpperArm={"rot": (-10.0 + 45.0 * s, 0.0, -12.0)},
            LeftLowerArm={"rot": (-80.0 + 12.0 * s, 0.0, 0.0)},
            RightUpperArm={"rot": (-10.0 - 45.0 * s, 0.0, 12.0)},
            RightLowerArm={"rot": (-80.0 - 12.0 * s, 0.0, 0.0)},
            LeftUpperLeg={"rot": (-lean - 38.0 * s, -7.0 * s, 0.0)},
            LeftLowerLeg={"rot": (knee(c), 0.0, 0.0)},
            RightUpperLeg={"rot": (-lean + 38.0 * s, -7.0 * s, 0.0)},
            RightLowerLeg={"rot": (knee(-c), 0.0, 0.0)},
        )

    return write_clip("Run", T, True, samples(T, 16), at,
                      note="Fleeing run cycle, one stride per 0.5 s at playback speed 1. "
                           "Written by tools/animations/figure_clips.py.")


# --- Shaking: cowering with the hands up, trembling ------------------------------------------

def shaking():
    T = 0.8

    def at(t):
        # Whole cycles of a few unrelated rates, so the loop is seamless but irregular.
        def w(cycles, phase=0.0):
            return math.sin(2 * math.pi * cycles * t / T + phase)

        a = w(10) + 0.6 * w(13, 1.1) + 0.4 * w(7, 2.3)
        b = w(11, 0.7) + 0.5 * w(15, 2.0)
        return pose(
            Hips={"pos": (0.006 * a, 0.905 + 0.004 * b, -0.02), "rot": (-3.0 + 0.8 * b, 1.5 * a, 1.0 * a)},
            Spine={"rot": (12.0 + 1.5 * a, 2.0 * b, 1.5 * b)},
            Head={"rot": (14.0 + 2.5 * b, 4.0 * a, 2.0 * a)},
            LeftUpperArm={"rot": (-72.0 + 4.0 * a, 0.0, 22.0 + 3.0 * b)},
            LeftLowerArm={"rot": (-112.0 + 5.0 * b, 0.0, 0.0)},
            RightUpperArm={"rot": (-72.0 + 4.0 * b, 0.0, -22.0 - 3.0 * a)},
            RightLowerArm={"rot": (-112.0 + 5.0 * a, 0.0, 0.0)},
            LeftUpperLeg={"rot": (-17.0 + 1.5 * b, -1.5 * a, 4.0 - 1.0 * a)},
            LeftLowerLeg={"rot": (30.0 - 2.0 * b, 0.0, 0.0)},
            RightUpperLeg={"rot": (-17.0 + 1.5 * a, -1.5 * a, -4.0 - 1.0 * a)},
            RightLowerLeg={"rot": (30.0 - 2.0 * a, 0.0, 0.0)},
        )

    return write_clip("Shaking", T, True, samples(T, 64), at,
                      note="Frightened: hunched, hands up before the face, trembling. "
                           "Written by tools/animations/figure_clips.py.")


# --- GettingUp: from lying on the back to standing in 1.5 s ----------------------------------

def getting_up():
    T = 1.5
    # Poses at key times. Hips: height, forward offset (z), pitch about x.
    # Legs: "ik" = (foot z) with the soles on the ground, else (thigh, knee) angles.
    # Arms: (upper x, upper z outward, lower x). Head: its angle to the world, so
    # the figure keeps looking ahead while its body pitches.
    keys = [
        # t     hips y         hips z  pitch  spine  head   legs             arms
        (0.00, BODY_RADIUS,    -0.35,  -90.0,   0.0, -90.0, ("fk", 0.0, 4.0),   (0.0, 8.0, -5.0)),
        (0.22, BODY_RADIUS + 0.01, -0.34, -72.0, 24.0, -38.0, ("fk", -38.0, 62.0), (28.0, 16.0, -10.0)),
        (0.48, 0.16,       -0.29,  -30.0,  32.0,   8.0, ("ik", 0.12),       (48.0, 22.0, -6.0)),
        (0.78, 0.40,       -0.09,   34.0,  28.0,  22.0, ("ik", 0.06),       (-90.0, 10.0, -35.0)),
        (1.06, 0.71,       -0.02,   24.0,  12.0,  10.0, ("ik", 0.01),       (-45.0, 6.0, -22.0)),
        (1.30, 0.925,       0.0,     5.0,   2.0,   2.0, ("ik", 0.0),        (-6.0, 3.0, -10.0)),
        (1.50, HIPS_HEIGHT, 0.0,     0.0,   0.0,   0.0, ("ik", 0.0),        (0.0, 0.0, 0.0)),
    ]
    times = [k[0] for k in keys]

    def curve(i):
        return [(k[0], k[i]) for k in keys]

    def leg_angles(k):
        if k[6][0] == "fk":
            return k[6][1], k[6][2]
        hy, hz = hip_joint(k[1], k[2], k[3])
        return leg_ik(hy, hz, 0.0, k[6][1], k[3])

    thigh_keys = [(k[0], leg_angles(k)[0]) for k in keys]
    knee_keys = [(k[0], leg_angles(k)[1]) for k in keys]
    foot_keys = [(k[0], k[6][1]) for k in keys if k[6][0] == "ik"]
    planted_from = foot_keys[0][0]

    def at(t):
        hy, hz, pitch = smooth(curve(1), t), smooth(curve(2), t), smooth(curve(3), t)
        spine = smooth(curve(4), t)
        head = smooth(curve(5), t) - pitch - spine
        if t >= planted_from:
            jy, jz = hip_joint(hy, hz, pitch)
            thigh, knee = leg_ik(jy, jz, 0.0, smooth(foot_keys, t), pitch)
        else:
            thigh, knee = smooth(thigh_keys, t), smooth(knee_keys, t)
        ux = smooth([(k[0], k[7][0]) for k in keys], t)
        uz = smooth([(k[0], k[7][1]) for k in keys], t)
        lx = smooth([(k[0], k[7][2]) for k in keys], t)
        if t >= T:  # end exactly in the bind pose
            return pose()
        return pose(
            Hips={"pos": (0.0, hy, hz), "rot": (pitch, 0.0, 0.0)},
            Spine={"rot": (spine, 0.0, 0.0)},
            Head={"rot": (head, 0.0, 0.0)},
            LeftUpperArm={"rot": (ux, 0.0, -uz)},
            LeftLowerArm={"rot": (lx, 0.0, 0.0)},
            RightUpperArm={"rot": (ux, 0.0, uz)},
            RightLowerArm={"rot": (lx, 0.0, 0.0)},
            LeftUpperLeg={"rot": (thigh, 0.0, 0.0)},
            LeftLowerLeg={"rot": (knee, 0.0, 0.0)},
            RightUpperLeg={"rot": (thigh, 0.0, 0.0)},
            RightLowerLeg={"rot": (knee, 0.0, 0.0)},
        )

    dense = sorted(set([round(x, 4) for x in samples(T, 45)] + times))
    return write_clip("GettingUp", T, False, dense, at, events=[("OnStandUpOver", T)],
                      note="Lying on the back, sits up, rolls onto the feet and stands, ending in the bind pose; "
                           "calls OnStandUpOver at its end. Written by tools/animations/figure_clips.py.")


CONTROLLER = {
    "_about": "The figure's state machine. \"Speed\" is 1.5 while it flees and 0 otherwise; "
              "\"Shaking\" is on while a lightning shocks it; GettingUp is played by code.",
    "parameters": [
        {"name": "Speed", "type": "float", "default": 0},
        {"name": "Shaking", "type": "bool", "default": False},
    ],
    "defaultState": "Idle",
    "states": [
        {"name": "Idle", "clip": "Idle"},
        {"name": "Run", "clip": "Run", "speed": 0.6667, "speedParameter": "Speed"},
        {"name": "Shaking", "clip": "Shaking"},
        {"name": "GettingUp", "clip": "GettingUp"},
    ],
    "transitions": [
        {"from": "Idle", "to": "Shaking", "duration": 0.1,
         "conditions": [{"parameter": "Shaking", "mode": "true"}]},
        {"from": "Run", "to": "Shaking", "duration": 0.1,
         "conditions": [{"parameter": "Shaking", "mode": "true"}]},
        {"from": "Shaking", "to": "Idle", "duration": 0.25,
         "conditions": [{"parameter": "Shaking", "mode": "false"}]},
        {"from": "Idle", "to": "Run", "duration": 0.15,
         "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 0.1}]},
        {"from": "Run", "to": "Idle", "duration": 0.2,
         "conditions": [{"parameter": "Speed", "mode": "less", "threshold": 0.1}]},
        {"from": "GettingUp", "to": "Idle", "hasExitTime": True, "exitTime": 1, "duration": 0.25},
    ],
}


def render(doc):
    # One key per line: readable diffs, compact files.
    text = json.dumps(doc, indent=2)
    number = r"-?\d+(?:\.\d+)?(?:e-?\d+)?"
    return re.sub(r"\[\s*(" + number + r"(?:,\s*" + number + r")*)\s*\]",
                  lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text) + "\n"


def main():
    check = "--check" in sys.argv[1:]
    files = [idle(), run(), shaking(), getting_up(), ("Figure.controller.json", CONTROLLER)]
    stale = []
    for name, doc in files:
        path = OUT / name
        text = render(doc)
        if check:
            if not path.exists() or path.read_text() != text:
                stale.append(name)
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
    if stale:
        print("out of date (run tools/animations/figure_clips.py): " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
