#!/usr/bin/python3
"""Renders the raw training sounds from Debian packages into cache/sources.pkl.

Claps: real hand claps and the electronic claps of hydrogen-drumkits. Whistles: fluidsynth with
fluid-soundfont-gm (the whistle programme and the two whistle percussion keys) plus synthetic
whistled tones. Negatives: the other drum samples, instruments rendered by fluidsynth (flute-like
programmes left out), espeak-ng speech. Every sound is 16 kHz mono float32; each is assigned to
the training or the held-out split by its source, so held-out sounds are never heard in training.
"""
import glob
import os
import pickle
import random
import struct
import subprocess
import tempfile
import wave

import numpy as np

from features import SAMPLE_RATE

HERE = os.path.dirname(os.path.abspath(__file__))
CACHE = os.path.join(HERE, "cache")
KITS = "/usr/share/hydrogen/data/drumkits"
SF2 = "/usr/share/sounds/sf2/FluidR3_GM.sf2"

HELD_OUT_CLAPS = {"Gimme A Hand 1.0/HandClap-Med.wav", "Millo_MultiLayered2/clap_04.flac",
                  "ElectricEmpireKit/EE_Clap_Hard.flac"}
HELD_OUT_KITS = {"circAfrique v4", "VariBreaks"}
HELD_OUT_VOICES = {"de", "en-gb-scotland", "ru"}


def read_wav(path):
    with wave.open(path, "rb") as w:
        ch, width, n = w.getnchannels(), w.getsampwidth(), w.getnframes()
        raw = w.readframes(n)
    assert width == 2
    x = np.frombuffer(raw, "<i2").astype(np.float32) / 32768.0
    return x.reshape(-1, ch).mean(axis=1)


def to16k(path):
    with tempfile.TemporaryDirectory() as d:
        out = os.path.join(d, "o.wav")
        subprocess.run(["sox", path, "-r", str(SAMPLE_RATE), "-c", "1", "-b", "16", out],
                       check=True, capture_output=True)
        return read_wav(out)


def trim(x, level=1e-3):
    idx = np.nonzero(np.abs(x) > level * max(1e-9, np.abs(x).max()))[0]
    return x[idx[0]:idx[-1] + 1] if len(idx) else x


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append((n & 0x7F) | 0x80)
        n >>= 7
    return bytes(reversed(out))


def write_midi(path, events):
    """events: (seconds, bytes). 480 ticks per quarter at 120 bpm: 960 ticks per second."""
    track, last = b"", 0
    for t, msg in sorted(events, key=lambda e: e[0]):
        tick = int(round(t * 960))
        track += vlq(tick - last) + msg
        last = tick
    track += vlq(0) + b"\xff\x2f\x00"
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480))
        f.write(b"MTrk" + struct.pack(">I", len(track)) + track)


def render(events, seconds):
    with tempfile.TemporaryDirectory() as d:
        mid, out = os.path.join(d, "m.mid"), os.path.join(d, "o.wav")
        write_midi(mid, events)
        subprocess.run(["fluidsynth", "-ni", "-R", "0", "-C", "0", "-g", "0.8", "-r",
                        str(SAMPLE_RATE), "-T", "wav", "-F", out, SF2, mid],
                       check=True, capture_output=True)
        x = read_wav(out)
    return x[: int(seconds * SAMPLE_RATE)]


def render_notes(program, notes, channel=0, bend=None):
    """notes: list of (key, velocity, duration). Returns one clip per note."""
    events, spans, t = [], [], 0.5
    if program is not None:
        events.append((0.0, bytes([0xC0 | channel, program])))
    for i, (key, vel, dur) in enumerate(notes):
        if bend is not None and bend[i]:
            events.append((t - 0.01, bytes([0xE0 | channel, 0, 64])))
            steps = 12
            for s in range(steps):
                v = 8192 + int(bend[i] * 4096 * s / steps)
                events.append((t + dur * s / steps, bytes([0xE0 | channel, v & 0x7F, v >> 7])))
        events.append((t, bytes([0x90 | channel, key, vel])))
        events.append((t + dur, bytes([0x80 | channel, key, 0])))
        spans.append((t, t + dur + 0.4))
        t += dur + 1.0
    if bend is not None:
        events.append((t - 0.5, bytes([0xE0 | channel, 0, 64])))
    x = render(events, t + 1.0)
    return [trim(x[int(a * SAMPLE_RATE):int(b * SAMPLE_RATE)]) for a, b in spans]


def synth_whistle(rng):
    dur = rng.uniform(0.3, 1.6)
    n = int(dur * SAMPLE_RATE)
    t = np.arange(n) / SAMPLE_RATE
    f0 = rng.uniform(700, 3200)
    glide = rng.uniform(-0.4, 0.4) * (rng.random() < 0.5)
    vib = rng.uniform(0.0, 0.03) * np.sin(2 * np.pi * rng.uniform(3, 8) * t + rng.uniform(0, 6))
    f = f0 * (1 + glide * t / dur + vib)
    phase = 2 * np.pi * np.cumsum(f) / SAMPLE_RATE
    x = np.sin(phase) + rng.uniform(0, 0.15) * np.sin(2 * phase)
    attack, release = rng.uniform(0.01, 0.08), rng.uniform(0.02, 0.15)
    env = np.minimum(1, np.minimum(t / attack, (dur - t) / release)).clip(0, 1)
    env *= 1 + 0.1 * np.sin(2 * np.pi * rng.uniform(1, 4) * t)
    breath = rng.standard_normal(n) * rng.uniform(0.0, 0.05)
    return ((x + breath) * env).astype(np.float32)


SENTENCES = [
    "Where did I leave my phone this time", "The weather is nice today, let us go outside",
    "Please call me back when you get this message", "One two three four five six seven",
    "I think the meeting starts at half past nine", "Could you pass me the salt please",
    "Привет, как у тебя дела сегодня", "Мы встретимся завтра утром у метро",
    "Guten Morgen, wie geht es dir", "Das Wetter ist heute sehr schön",
    "Hello? Hello! Can you hear me", "She sells sea shells by the sea shore",
    "Turn left at the next corner and then go straight", "Bonjour, je voudrais un café",
    "Ha ha ha, that is really funny", "Shh, quiet, the baby is sleeping",
]
VOICES = ["en-us", "en-gb", "en-gb-x-rp", "fr", "es", "it", "pl", "de", "en-gb-scotland", "ru"]


def speech(rng):
    clips = {"train": [], "val": []}
    with tempfile.TemporaryDirectory() as d:
        for voice in VOICES:
            split = "val" if voice in HELD_OUT_VOICES else "train"
            for i, text in enumerate(SENTENCES):
                out = os.path.join(d, "s.wav")
                variant = "+f3" if i % 2 else "+m3"
                subprocess.run(["espeak-ng", "-v", voice + variant, "-s",
                                str(int(rng.uniform(120, 200))), "-p",
                                str(int(rng.uniform(20, 80))), "-w", out, text],
                               check=True, capture_output=True)
                clips[split].append(to16k(out))
    return clips


def main():
    rng = np.random.default_rng(7)
    random.seed(7)
    os.makedirs(CACHE, exist_ok=True)
    src = {k: {"train": [], "val": []} for k in ["clap", "whistle", "drum", "music", "speech"]}

    for path in sorted(glob.glob(KITS + "/*/*")):
        rel = os.path.relpath(path, KITS)
        kit, name = rel.split("/", 1)
        if not name.lower().endswith((".wav", ".flac")):
            continue
        low = name.lower()
        if "clap" in low:
            src["clap"]["val" if rel in HELD_OUT_CLAPS else "train"].append(trim(to16k(path)))
        elif "snap" not in low:
            src["drum"]["val" if kit in HELD_OUT_KITS else "train"].append(trim(to16k(path)))

    # Whistle programme (GM 79, index 78): notes across the whistling range, some with glides.
    notes = [(k, int(rng.integers(60, 127)), float(rng.uniform(0.3, 1.5)))
             for k in range(72, 98) for _ in range(3)]
    bends = [float(rng.uniform(-1, 1)) if rng.random() < 0.3 else 0.0 for _ in notes]
    clips = render_notes(78, notes, bend=bends)
    for (key, _, _), c in zip(notes, clips):
        src["whistle"]["val" if key % 5 == 0 else "train"].append(c)
    # Percussion whistles: short (71) and long (72) on channel 10.
    perc = [(k, v, 0.6) for k in (71, 72) for v in range(40, 128, 8)]
    for i, c in enumerate(render_notes(None, perc, channel=9)):
        src["whistle"]["val" if i % 5 == 0 else "train"].append(c)
    for i in range(300):
        src["whistle"]["val" if i % 5 == 0 else "train"].append(synth_whistle(rng))

    # Instruments: every melodic programme except the flute family and the whistle-like ones.
    programs = [p for p in range(0, 120) if not 72 <= p <= 79]
    for p in programs:
        chord_notes = [(int(rng.integers(36, 90)), int(rng.integers(50, 120)),
                        float(rng.uniform(0.3, 2.0))) for _ in range(3)]
        split = "val" if p % 7 == 0 else "train"
        src["music"][split].extend(render_notes(p, chord_notes))

    sp = speech(rng)
    src["speech"] = sp
    with open(os.path.join(CACHE, "sources.pkl"), "wb") as f:
        pickle.dump(src, f)
    for k, v in src.items():
        print(k, {s: len(c) for s, c in v.items()})


if __name__ == "__main__":
    main()
