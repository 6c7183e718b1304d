#!/usr/bin/env python3
"""Synthesises the game's sound effects and its looping music (assets/sounds/*.wav) from code.

Every effect is a few lines below built from sine and triangle voices, a
seeded noise source, envelopes with soft attacks and a gentle low-pass, so
the files are ours and can be remade at any time. Each effect is normalised
to the same peak, well below full scale, so nothing clips and effects sit at
one loudness.

    tools/sounds/make_sounds.py            write the sounds
    tools/sounds/make_sounds.py --check    exit 1 if the files differ

Format: 16-bit mono PCM WAV at 22050 Hz.
"""
import io
import math
import random
import sys
import wave
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "assets" / "sounds"

RATE = 22050
PEAK = 0.6           # every effect's loudest sample, of full scale
TAIL_FADE = 0.006    # seconds of fade at the very end, so no effect ends in a click


# --- building blocks -----------------------------------------------------------------------

def samples(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * samples(seconds)


def envelope(n, attack, decay, hold=0.0):
    """Soft attack (a raised cosine), an optional flat hold, then an exponential decay
    whose time constant is `decay` seconds."""
    a = max(1, samples(attack))
    h = samples(hold)
    out = []
    for i in range(n):
        if i < a:
            out.append(0.5 - 0.5 * math.cos(math.pi * i / a))
        elif i < a + h:
            out.append(1.0)
        else:
            out.append(math.exp(-(i - a - h) / (decay * RATE)))
    return out


def voice(freq, seconds, shape="sine", vibrato=(0.0, 0.0), harmonics=((1, 1.0),)):
    """A voice whose frequency may be a function of time in seconds (for sweeps);
    the phase is accumulated, so sweeps stay smooth. `vibrato` is (rate Hz, depth
    as a fraction of the frequency)."""
    n = samples(seconds)
    rate, depth = vibrato
    phase = 0.0
    out = []
    for i in range(n):
        t = i / RATE
        f = freq(t) if callable(freq) else freq
        if depth:
            f *= 1.0 + depth * math.sin(2.0 * math.pi * rate * t)
        phase += f / RATE
        v = 0.0
        for k, amp in harmonics:
            p = (phase * k) % 1.0
            if shape == "sine":
                v += amp * math.sin(2.0 * math.pi * p)
            else:  # triangle: mellow, with only odd harmonics falling fast
                v += amp * (4.0 * abs(p - 0.5) - 1.0)
        out.append(v)
    return out


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(samples(seconds))]


def lowpass(signal, cutoff):
    """One-pole low-pass; `cutoff` in Hz may be a function of time for sweeps."""
    out = []
    y = 0.0
    for i, x in enumerate(signal):
        c = cutoff(i / RATE) if callable(cutoff) else cutoff
        alpha = 1.0 - math.exp(-2.0 * math.pi * c / RATE)
        y += alpha * (x - y)
        out.append(y)
    return out


def shaped(signal, env):
    return [s * e for s, e in zip(signal, env)]


def mix(*layers):
    """Adds (offset seconds, gain, signal) layers into one signal."""
    n = max(samples(off) + len(sig) for off, _, sig in layers)
    out = [0.0] * n
    for off, gain, sig in layers:
        start = samples(off)
        for i, s in enumerate(sig):
            out[start + i] += gain * s
    return out


def note(freq, seconds, attack=0.006, decay=0.08, hold=0.0, **kw):
    sig = voice(freq, seconds, **kw)
    return shaped(sig, envelope(len(sig), attack, decay, hold))


def semitones(base, steps):
    return base * 2.0 ** (steps / 12.0)


def finish(signal, level=1.0, fade_tail=True):
    """Normalises to `level` times PEAK, fades the tail (unless the sound loops,
    its end running straight into its start) and quantises to 16-bit little
    endian. Dense effects get a lower level, so all sound about as loud."""
    peak = max(abs(s) for s in signal) or 1.0
    gain = PEAK * level / peak
    fade = samples(TAIL_FADE)
    n = len(signal)
    frames = bytearray()
    for i, s in enumerate(signal):
        v = s * gain
        if fade_tail and i >= n - fade:
            v *= (n - 1 - i) / fade
        q = max(-32767, min(32767, int(round(v * 32767.0))))
        frames += q.to_bytes(2, "little", signed=True)
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))
    return buf.getvalue()


# --- the effects -----------------------------------------------------------------------------

C5 = 523.25
# Swallow pops climb a major pentatonic scale, one step per quick swallow.
POP_STEPS = [0, 2, 4, 7, 9]


def pop(step):
    f = semitones(C5, step)
    # A bubbly blip: the pitch leaps up into the note over its first 30 ms.
    def sweep(t):
        return f * (0.62 + 0.38 * min(1.0, t / 0.03))
    body = note(sweep, 0.17, attack=0.004, decay=0.045, harmonics=((1, 1.0), (2, 0.18)))
    sparkle = note(f * 3.0, 0.08, attack=0.003, decay=0.02)
    return mix((0.0, 1.0, body), (0.012, 0.12, sparkle))


def upgrade():
    # A quick rising arpeggio that lands on a held, shimmering top note.
    steps = [0, 4, 7, 12]
    layers = []
    for i, s in enumerate(steps):
        last = i == len(steps) - 1
        layers.append((0.07 * i, 1.0, note(semitones(C5, s), 0.5 if last else 0.16, attack=0.006,
                                           decay=0.16 if last else 0.06, shape="triangle",
                                           vibrato=(6.0, 0.006) if last else (0.0, 0.0))))
        layers.append((0.07 * i, 0.25, note(semitones(C5, s + 12), 0.12, decay=0.04)))
    return lowpass(mix(*layers), 6000)


def magnet():
    # A warm hum that wobbles and rises as the pull switches on.
    def sweep(t):
        return 180.0 + 260.0 * min(1.0, t / 0.4)
    hum = voice(sweep, 0.55, shape="triangle", vibrato=(14.0, 0.05))
    hum = shaped(hum, envelope(len(hum), 0.03, 0.12, hold=0.3))
    chime = note(semitones(C5, 7 + 12), 0.3, attack=0.01, decay=0.08, vibrato=(9.0, 0.01))
    return lowpass(mix((0.0, 1.0, hum), (0.28, 0.3, chime)), 3500)


def balls():
    # Three boings, each a little higher and shorter: a ball bouncing away.
    layers = []
    start = 0.0
    for i, (f, d) in enumerate([(330.0, 0.18), (392.0, 0.15), (494.0, 0.13)]):
        def sweep(t, f=f, d=d):
            return f * (1.0 + 0.45 * math.sin(math.pi * min(1.0, t / d)))
        layers.append((start, 1.0 - 0.15 * i, note(sweep, d + 0.05, attack=0.005, decay=0.06,
                                                    harmonics=((1, 1.0), (2, 0.12)))))
        start += d * 0.85
    return lowpass(mix(*layers), 4500)


def rockets(rng):
    # A whoosh that rises, a falling whistle, then a soft low thud.
    whoosh = lowpass(noise(0.5, rng), lambda t: 400.0 + 3000.0 * min(1.0, t / 0.35))
    whoosh = shaped(whoosh, envelope(len(whoosh), 0.12, 0.08, hold=0.2))
    whistle = note(lambda t: 1400.0 - 900.0 * min(1.0, t / 0.4), 0.42, attack=0.05, decay=0.2)
    thud = note(lambda t: 110.0 - 50.0 * min(1.0, t / 0.25), 0.35, attack=0.004, decay=0.09)
    dust = lowpass(noise(0.3, rng), 900.0)
    dust = shaped(dust, envelope(len(dust), 0.005, 0.07))
    return mix((0.0, 0.5, whoosh), (0.02, 0.3, whistle), (0.42, 1.0, thud), (0.42, 0.6, dust))


def lightning(rng):
    # A crackle of short bright bursts, then a soft rolling rumble.
    crackle = [0.0] * samples(0.25)
    t = 0.0
    while t < 0.2:
        burst = shaped(noise(0.012, rng), envelope(samples(0.012), 0.001, 0.004))
        start = samples(t)
        for i, s in enumerate(burst):
            if start + i < len(crackle):
                crackle[start + i] += s * rng.uniform(0.4, 1.0)
        t += rng.uniform(0.012, 0.035)
    crackle = lowpass(crackle, 5000.0)
    rumble = lowpass(noise(0.8, rng), 160.0)
    rumble = shaped(rumble, envelope(len(rumble), 0.04, 0.22))
    zap = note(lambda t: 1800.0 - 1400.0 * min(1.0, t / 0.15), 0.2, attack=0.003, decay=0.05, shape="triangle")
    return mix((0.0, 0.7, crackle), (0.0, 0.25, zap), (0.06, 3.0, rumble))


def tick():
    # A soft wood-block knock.
    knock = note(1250.0, 0.09, attack=0.004, decay=0.018, harmonics=((1, 1.0), (2.7, 0.2)))
    body = note(620.0, 0.09, attack=0.004, decay=0.025)
    return mix((0.0, 1.0, knock), (0.0, 0.5, body))


def win():
    # A bright fanfare: a run up the major chord, then the chord held with a shimmer.
    layers = []
    for i, s in enumerate([0, 4, 7]):
        layers.append((0.11 * i, 1.0, note(semitones(C5, s), 0.2, decay=0.09, shape="triangle")))
    chord_at = 0.33
    for s in [0, 4, 7, 12]:
        layers.append((chord_at, 0.7, note(semitones(C5, s), 0.9, attack=0.015, decay=0.28, hold=0.18,
                                           shape="triangle", vibrato=(5.5, 0.005))))
    layers.append((chord_at, 0.2, note(semitones(C5, 24), 0.5, attack=0.01, decay=0.12, vibrato=(7.0, 0.01))))
    return lowpass(mix(*layers), 5500)


def lose():
    # A friendly "wah wah wah waaah": falling steps, the last one drooping with vibrato.
    base = semitones(C5, -5)  # G4
    layers = []
    for i, s in enumerate([0, -1, -2]):
        layers.append((0.24 * i, 1.0, note(semitones(base, s), 0.26, attack=0.02, decay=0.1, hold=0.06,
                                           shape="triangle")))
    def droop(t):
        return semitones(base, -3) * (1.0 - 0.04 * min(1.0, t / 0.7))
    layers.append((0.72, 1.0, note(droop, 0.8, attack=0.02, decay=0.22, hold=0.25, shape="triangle",
                                   vibrato=(5.0, 0.02))))
    return lowpass(mix(*layers), 2500)


def button():
    # A short, round pluck.
    return note(lambda t: 880.0 * (1.0 + 0.3 * max(0.0, 1.0 - t / 0.02)), 0.08, attack=0.005, decay=0.018,
                harmonics=((1, 1.0), (2, 0.1)))


# --- the music ----------------------------------------------------------------------------

BPM = 112
BEAT = 60.0 / BPM
BARS = 8                 # a loop of eight bars, C - Am - F - G twice
LOOP = BARS * 4 * BEAT   # seconds


def music():
    """A light, bouncy loop: a plucked bass on the beats, soft chord stabs on
    the off-beats, a pentatonic melody that answers itself every two bars and
    a hushed shaker. Notes that ring past the end wrap round to the start, so
    the loop has no seam."""
    rng = random.Random(7)
    n = samples(LOOP)
    out = [0.0] * n

    def put(at, gain, sig):
        start = samples(at)
        for i, v in enumerate(sig):
            out[(start + i) % n] += gain * v

    C3 = 130.81
    chords = [(0, (0, 4, 7)), (-3, (0, 3, 7)), (-7, (0, 4, 7)), (-5, (0, 4, 7))]  # C, Am, F, G from C
    scale = [0, 2, 4, 7, 9, 12, 14, 16]
    motif = [rng.choice(scale[:6]) for _ in range(8)]
    for bar in range(BARS):
        root, triad = chords[bar % 4]
        t0 = bar * 4 * BEAT
        for beat in range(4):
            bass = semitones(C3 / 2, root + (7 if beat == 2 else 0))
            put(t0 + beat * BEAT, 0.55, note(bass, BEAT * 0.9, attack=0.004, decay=0.18, shape="triangle",
                                              harmonics=((1, 1.0), (2, 0.25))))
            for step in triad:  # the stab on the off-beat
                put(t0 + (beat + 0.5) * BEAT, 0.09, note(semitones(C3 * 2, root + step), BEAT * 0.35,
                                                        attack=0.003, decay=0.06, harmonics=((1, 1.0), (3, 0.2))))
            put(t0 + (beat + 0.5) * BEAT, 0.05, lowpass(shaped(noise(0.05, rng), envelope(samples(0.05), 0.002, 0.012)), 6000))
        # The melody: the motif in the first bar of a pair, varied in the second.
        for eighth in range(8):
            if (eighth in (3, 7)) and bar % 2 == 1:
                continue  # breathing room
            step = motif[eighth] + (2 if bar % 2 and eighth % 2 else 0)
            if step not in scale:
                step = min(scale, key=lambda x: abs(x - step))
            freq = semitones(C3 * 4, step)
            put(t0 + eighth * BEAT / 2, 0.22, note(freq, BEAT * 0.6, attack=0.004, decay=0.09,
                                                   harmonics=((1, 1.0), (2, 0.3), (4, 0.08))))
    return out


def effects():
    rng = random.Random(20240613)
    out = {}
    for i, step in enumerate(POP_STEPS):
        out[f"swallow_{i + 1}"] = pop(step)
    out["upgrade"] = upgrade()
    out["magnet"] = magnet()
    out["balls"] = balls()
    out["rockets"] = rockets(rng)
    out["lightning"] = lightning(rng)
    out["tick"] = tick()
    out["win"] = win()
    out["lose"] = lose()
    out["button"] = button()
    # Sustained, dense effects are kept a little lower than the short bright ones.
    levels = {"lose": 0.7, "magnet": 0.75}
    files = {name + ".wav": finish(sig, levels.get(name, 1.0)) for name, sig in out.items()}
    files["music.wav"] = finish(music(), 0.8, fade_tail=False)
    return files


def main(argv):
    check = "--check" in argv[1:]
    files = effects()
    if check:
        stale = [name for name, data in files.items()
                 if not (OUT / name).is_file() or (OUT / name).read_bytes() != data]
        extra = sorted(p.name for p in OUT.glob("*.wav") if p.name not in files) if OUT.is_dir() else []
        for name in stale:
            print(f"make_sounds: {name} differs from what the generator writes", file=sys.stderr)
        for name in extra:
            print(f"make_sounds: {name} is not made by the generator", file=sys.stderr)
        return 1 if stale or extra else 0
    OUT.mkdir(parents=True, exist_ok=True)
    for name, data in files.items():
        (OUT / name).write_bytes(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
