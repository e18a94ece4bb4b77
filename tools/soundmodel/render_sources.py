#!/usr/bin/python3
"""Renders the raw sounds from Debian packages, and synthesises the rest, into cache/sources.pkl.

Every sound is 16 kHz mono float32 and belongs to one source. A source has a label ("clap",
"whistle" or "background"), a group (what the leave-one-source-out evaluation holds out at once:
the source itself for claps and whistles, the negative category for backgrounds) and a bank.
Sources of the test banks (TEST_BANKS) are never used in training nor for calibration; they are
the final test set. Within every other source, every fifth clip is a validation clip (used to
calibrate and to choose settings), the rest train.

Run with nice; it uses three processes (each bank, its drum loops and the other sources are
rendered apart, each with a random generator of its own).
"""
import glob
import os
import pickle
import struct
import subprocess
import tempfile
import wave
from xml.etree import ElementTree

import numpy as np

from dataset import drift
from features import SAMPLE_RATE

SR = SAMPLE_RATE
HERE = os.path.dirname(os.path.abspath(__file__))
CACHE = os.path.join(HERE, "cache")
KITS = "/usr/share/hydrogen/data/drumkits"
SF2 = "/usr/share/sounds/sf2/"
SF3 = "/usr/share/sounds/sf3/"

# General MIDI banks rendered with fluidsynth. The last two are the test banks: chosen before
# any tuning, never heard in training, never used to choose a setting.
GM_BANKS = {"fluid": SF2 + "FluidR3_GM.sf2", "musescore": SF3 + "MuseScore_General_Lite.sf3",
            "opl3": SF2 + "OPL-3_FM_128M.sf2", "timgm": SF2 + "TimGM6mb.sf2",
            "csoundgm": SF2 + "sf_GMbank.sf2"}
TEST_BANKS = {"timgm", "csoundgm", "asterisk-fr", "linphone", "tuxpaint-test"}
# Drum-only banks. Their kits are not where channel 10 looks for them, so they render silent and
# are dropped; kept because their random draws come before the synthesised sounds' (changing
# them changes every synthesised sound of the shipped model's training). Where their package is
# missing, fluidsynth plays its default General MIDI font instead: in the corpora before the third
# round's they were the fluid bank's drums once more.
DRUM_BANKS = {"avl-pearl": SF2 + "Black_Pearl_4_LV2.sf2", "avl-zeppelin": SF2 + "Red_Zeppelin_4_LV2.sf2"}
DRUM_KITS = [0, 8, 16, 24, 25, 32, 40, 48]  # GM percussion programmes (bank 128)
CLAP_KEY, WHISTLE_KEYS = 39, (71, 72)
WHISTLE_PROGRAM = 78
FLUTE_PROGRAMS = [72, 73, 74, 75, 76, 77, 79]  # piccolo, flute, recorder, pan flute, bottle, ...
TELEPHONE_PROGRAM = 124
THEMES = ["/usr/share/sounds/freedesktop/stereo", "/usr/share/sounds/Yaru/stereo"]
# Recorded and sampled sounds of other packages (README.md lists each with its package).
LMMS = "/usr/share/lmms/samples/"
OXYGEN = "/usr/share/sounds/Oxygen-*.ogg"
DEEPIN = "/usr/share/sounds/deepin/stereo/*.wav"
LINPHONE = ["/usr/share/sounds/linphone/rings/*", "/usr/share/sounds/linphone/*.wav"]
ASTERISK = "/usr/share/asterisk/sounds/"
HOLD_MUSIC = "/usr/share/asterisk/moh/*.wav"
BUCKLE = "/usr/share/buckle/wav/*.wav"
FLITE_VOICES = ["kal", "kal16", "awb", "rms", "slt"]
STAMPS = "/usr/share/tuxpaint/stamps/"
# Sources of the third round (README.md lists each with its package)
KITS_OF_DATA = ("GMRockKit", "TR808EmulationKit")  # hydrogen-data's kits, beside the drumkits'
SONIC_PI = "/usr/share/sonic-pi/samples/"
SCRATCH = "/usr/share/scratch/Media/Sounds/"
CHUCK = "/usr/share/doc/chuck-data/examples/book/digital-artists/audio/"
KIVY = "/usr/share/kivy-examples/audio/"
QABCS = "/usr/share/qabcs/abcs/"
# qabcs-data's noises that may hold a whistle or claps (a referee, a crowd, a dolphin, a train)
QABCS_UNSURE = ("whistle", "football", "hockey", "volleyball", "dolphin", "train", "circus",
                "clown", "sound", "quiz_game", "whale")
# Spoken names of the stamps: languages that train (and calibrate) and those of the test banks.
STAMP_VOICES, STAMP_TEST_VOICES = ("fr", "ru", "ro", "ca", "bg", "es", "be"), ("el", "da", "lt")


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
        # sox reads no Matroska, nor some WAV encodings (one of lmms-common's is in an .ogg);
        # without -D it dithers with fresh noise, and the clips' trimmed ends move from run to run
        if path.endswith(".mkv") or subprocess.run(
                ["sox", "-D", path, "-r", str(SR), "-c", "1", "-b", "16", out],
                capture_output=True).returncode != 0:
            subprocess.run(["ffmpeg", "-y", "-v", "error", "-i", path, "-ar", str(SR), "-ac", "1",
                            "-sample_fmt", "s16", out], check=True, capture_output=True)
        return read_wav(out)


def is_val(i):
    """Every fifth clip (or recording) of a source is for validation."""
    return i % 5 == 4


def readable_clips(paths):
    """The trimmed sound of every file that sox or ffmpeg reads."""
    return [trim(c) for c in map(readable, paths) if c is not None]


def readable(path):
    """The sound of a file, or None where neither sox nor ffmpeg reads it (one of lmms-common's
    samples)."""
    try:
        return to16k(path)
    except subprocess.CalledProcessError:
        return None


def pieces_of(recordings, rng, lo=3.0, hi=8.0):
    """Long recordings cut into pieces, and which pieces are for validation: all the pieces of
    every fifth recording (no cut of a validation recording trains)."""
    clips, val = [], []
    for i, x in enumerate(recordings):
        cut = pieces(x, rng, lo, hi)
        clips += cut
        val += [is_val(i)] * len(cut)
    return clips, val


def pieces(x, rng, lo=3.0, hi=8.0):
    """A long recording cut into pieces of lo-hi seconds."""
    out, at = [], 0
    while at < len(x) - int(lo * SR):
        n = int(rng.uniform(lo, hi) * SR)
        out.append(trim(x[at:at + n]))
        at += n
    return out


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


def render(font, events, seconds):
    with tempfile.TemporaryDirectory() as d:
        mid, out = os.path.join(d, "m.mid"), os.path.join(d, "o.wav")
        write_midi(mid, events)
        subprocess.run(["fluidsynth", "-ni", "-R", "0", "-C", "0", "-g", "0.8", "-r", str(SR),
                        "-T", "wav", "-F", out, font, mid], check=True, capture_output=True)
        x = read_wav(out)
    return x[: int(seconds * SR)]


def render_notes(font, program, notes, channel=0, bend=None, drum_kit=None):
    """notes: list of (key, velocity, duration) or (key, velocity, duration, programme), played
    one after another in one fluidsynth run. Returns one clip per note (None when silent)."""
    events, spans, t = [], [], 0.5
    if program is not None:
        events.append((0.0, bytes([0xC0 | channel, program])))
    if drum_kit is not None:
        events.append((0.0, bytes([0xC9, drum_kit])))
    for i, note in enumerate(notes):
        key, vel, dur = note[:3]
        if len(note) > 3:
            events.append((t - 0.05, bytes([0xC0 | channel, note[3]])))
        if bend is not None and bend[i]:
            events.append((t - 0.01, bytes([0xE0 | channel, 0, 64])))
            for s in range(12):
                v = 8192 + int(bend[i] * 4096 * s / 12)
                events.append((t + dur * s / 12, bytes([0xE0 | channel, v & 0x7F, v >> 7])))
        events.append((t, bytes([0x90 | channel, key, vel])))
        events.append((t + dur, bytes([0x80 | channel, key, 0])))
        spans.append((t, t + dur + 0.4))
        t += dur + 1.0
        if bend is not None and bend[i]:
            events.append((t - 0.5, bytes([0xE0 | channel, 0, 64])))
    x = render(font, events, t + 1.0)
    clips = [trim(x[int(a * SR):int(b * SR)]) for a, b in spans]
    return [c if len(c) > 160 and np.abs(c).max() > 1e-3 else None for c in clips]


def audible(clips):
    return [c for c in clips if c is not None]


# ---- synthesis -------------------------------------------------------------------------------

def band(rng, x, lo, hi, q=None):
    """x filtered by a smooth band-pass around a centre drawn in [lo, hi] (log-Gaussian gain)."""
    n = len(x)
    size = 1 << max(1, (n - 1).bit_length())
    f = np.maximum(np.arange(size // 2 + 1) * SR / size, 1.0)
    centre = np.exp(rng.uniform(np.log(lo), np.log(hi)))
    width = rng.uniform(0.3, 1.2) if q is None else q
    gain = np.exp(-0.5 * (np.log2(f / centre) / width) ** 2)
    return np.fft.irfft(np.fft.rfft(x, size) * gain, size)[:n]


def decay(n, tau):
    return np.exp(-np.arange(n) / (tau * SR))


def modes(rng, n, freqs, taus):
    t = np.arange(n) / SR
    return sum(rng.uniform(0.3, 1) * np.sin(2 * np.pi * f * t + rng.uniform(0, 6)) *
               np.exp(-t / tau) for f, tau in zip(freqs, taus))


def synth_clap(rng):
    """Two palms meeting: a few noise bursts milliseconds apart, shaped by the air pocket's
    resonance (cupped hands low, flat hands high), each decaying within tens of ms."""
    n = int(rng.uniform(0.12, 0.3) * SR)
    x = np.zeros(n)
    at = 0
    for _ in range(int(rng.integers(1, 4))):
        burst = rng.standard_normal(n - at) * decay(n - at, rng.uniform(0.004, 0.03))
        x[at:] += burst * rng.uniform(0.4, 1)
        at += int(rng.uniform(0.001, 0.012) * SR)
        if at >= n - 10:
            break
    body = band(rng, x, 500, 2800, rng.uniform(0.35, 1.0))
    air = band(rng, x, 2500, 7000, 1.0) * rng.uniform(0, 0.5)
    y = body + air
    attack = int(rng.uniform(0.0002, 0.002) * SR) + 1
    y[:attack] *= np.linspace(0, 1, attack)
    return y.astype(np.float32)


def synth_whistle(rng):
    """A whistled tone: 700-3200 Hz, vibrato, glide, a little breath."""
    dur = rng.uniform(0.3, 1.6)
    n = int(dur * SR)
    t = np.arange(n) / SR
    f0 = rng.uniform(700, 3200)
    glide = rng.uniform(-0.4, 0.4) * (rng.random() < 0.5)
    vib = rng.uniform(0.0, 0.03) * np.sin(2 * np.pi * rng.uniform(3, 8) * t + rng.uniform(0, 6))
    f = f0 * (1 + glide * t / dur + vib) * drift(rng, n)
    phase = 2 * np.pi * np.cumsum(f) / SR
    x = np.sin(phase) + rng.uniform(0, 0.15) * np.sin(2 * phase)
    attack, release = rng.uniform(0.01, 0.08), rng.uniform(0.02, 0.15)
    env = np.minimum(1, np.minimum(t / attack, (dur - t) / release)).clip(0, 1)
    env *= 1 + 0.1 * np.sin(2 * np.pi * rng.uniform(1, 4) * t)
    breath = band(rng, rng.standard_normal(n), f0 * 0.8, f0 * 1.5, 0.6) * rng.uniform(0.0, 0.3)
    return ((x + breath) * env).astype(np.float32)


def synth_call(rng):
    """A human call: two or three whistled notes (up-down, wolf whistle, rising glide), each
    with its own pitch contour, vibrato and breath, with short gaps."""
    parts = []
    for _ in range(int(rng.integers(2, 4))):
        dur = rng.uniform(0.15, 0.7)
        n = int(dur * SR)
        t = np.arange(n) / SR
        a, b = rng.uniform(800, 3000, 2)
        shape = rng.choice(["flat", "glide", "arch"])
        if shape == "flat":
            f = np.full(n, a)
        elif shape == "glide":
            f = a + (b - a) * (t / dur) ** rng.uniform(0.5, 2)
        else:
            f = a + (b - a) * np.sin(np.pi * t / dur)
        f = f * (1 + rng.uniform(0, 0.02) * np.sin(2 * np.pi * rng.uniform(4, 7) * t))
        f = f * drift(rng, n)
        phase = 2 * np.pi * np.cumsum(f) / SR
        x = np.sin(phase) + rng.uniform(0, 0.1) * np.sin(2 * phase)
        env = np.minimum(1, np.minimum(t / 0.02, (dur - t) / 0.04)).clip(0, 1)
        breath = rng.standard_normal(n) * rng.uniform(0.0, 0.2)
        parts.append((x + band(rng, breath, 1000, 4000)) * env)
        parts.append(np.zeros(int(rng.uniform(0.0, 0.15) * SR)))
    return np.concatenate(parts).astype(np.float32)


def whistled(rng, f, breath, harmonics=(), air=(0.0, 0.3)):
    """A tone on the pitch track f (Hz per sample) with these harmonic levels, and breath: noise
    around the pitch (the lips' jet) at `breath` and broadband air drawn in `air`."""
    n = len(f)
    phase = 2 * np.pi * np.cumsum(f) / SR
    x = np.sin(phase + rng.uniform(0, 6))
    for k, level in enumerate(harmonics, start=2):
        x = x + level * np.sin(k * phase + rng.uniform(0, 6))
    centre = float(np.median(f))
    x = x + band(rng, rng.standard_normal(n), centre * 0.85, centre * 1.2, 0.25) * breath
    return x + band(rng, rng.standard_normal(n), 1500, 6000, 1.0) * rng.uniform(*air)


def envelope(rng, n, attack=(0.005, 0.15), release=(0.02, 0.3)):
    t = np.arange(n) / SR
    a, r = rng.uniform(*attack), rng.uniform(*release)
    return np.minimum(1, np.minimum(t / a, (t[-1] - t + 1e-4) / r)).clip(0, 1)


def synth_whistle_kinds(rng):
    """Whistles of more kinds than synth_whistle's: a sampled human whistle (breathy, its
    vibrato setting in late), a referee's pea whistle (harmonics, a fast trill, often in
    bursts), a slide whistle, a tone of a synthesiser's whistle patch (a few quiet harmonics,
    a steady vibrato) and a whistled tune (notes joined by slides); 500-4000 Hz."""
    kind = int(rng.integers(5))
    if kind == 1:  # pea whistle: 1.8-3.6 kHz, harmonics, the pea's trill at 15-45 Hz
        parts = []
        for _ in range(int(rng.integers(1, 4))):
            n = int(rng.uniform(0.25, 1.0) * SR)
            t = np.arange(n) / SR
            rate, depth = rng.uniform(15, 45), rng.uniform(0.02, 0.1)
            trill = np.sin(2 * np.pi * rate * t + rng.uniform(0, 6))
            f = rng.uniform(1800, 3600) * (1 + depth * trill) * drift(rng, n)
            levels = rng.uniform(0.05, 0.5, int(rng.integers(1, 4)))
            x = whistled(rng, f, rng.uniform(0.05, 0.4), levels)
            x *= 1 + rng.uniform(0.1, 0.6) * trill
            parts += [x * envelope(rng, n, (0.005, 0.03), (0.01, 0.06)),
                      np.zeros(int(rng.uniform(0.05, 0.3) * SR))]
        return np.concatenate(parts).astype(np.float32)
    if kind == 4:  # a whistled tune: 3-8 notes, slides between them
        count = int(rng.integers(3, 9))
        lengths = (rng.uniform(0.12, 0.5, count) * SR).astype(int)
        pitches = np.clip(np.exp(rng.uniform(np.log(600), np.log(2800)) + np.cumsum(
            rng.normal(0, 0.12, count))), 550, 3500)
        ends = np.cumsum(lengths)
        steps = np.interp(np.arange(ends[-1]), ends - lengths // 2, np.log(pitches))
        slide = int(rng.uniform(0.01, 0.06) * SR)
        f = np.exp(np.convolve(steps, np.ones(slide) / slide, mode="same"))
        t = np.arange(len(f)) / SR
        f *= (1 + rng.uniform(0, 0.02) * np.sin(2 * np.pi * rng.uniform(4, 7) * t)) * drift(rng, len(f))
        x = whistled(rng, f, rng.uniform(0.02, 0.3), rng.uniform(0, 0.1, 1))
        return (x * envelope(rng, len(f))).astype(np.float32)
    n = int(rng.uniform(0.3, 2.0) * SR)
    t = np.arange(n) / SR
    f0 = np.exp(rng.uniform(np.log(500), np.log(4000)))
    if kind == 2:  # slide whistle: up, down or both by a fifth to an octave and a half
        span = rng.uniform(0.6, 1.5) * rng.choice([-1, 1])
        shape = rng.choice(["line", "arch"])
        curve = t / t[-1] if shape == "line" else np.sin(np.pi * t / t[-1])
        f = np.minimum(4500, f0 * 2 ** (span * curve)) * drift(rng, n)
        x = whistled(rng, f, rng.uniform(0.05, 0.4), rng.uniform(0, 0.15, 2))
        return (x * envelope(rng, n)).astype(np.float32)
    rate = rng.uniform(3.5, 7.5)
    late = rng.uniform(0.0, 0.5)  # the vibrato sets in this late, and grows
    depth = rng.uniform(0.003, 0.04) * np.clip((t - late) / 0.3, 0, 1)
    f = f0 * (1 + depth * np.sin(2 * np.pi * rate * t + rng.uniform(0, 6)))
    if kind == 0:  # a sampled human whistle: breath, drift, a scoop into the note
        scoop = rng.uniform(-0.06, 0.03) * np.exp(-t / rng.uniform(0.02, 0.1))
        f = f * (1 + scoop) * drift(rng, n)
        x = whistled(rng, f, rng.uniform(0.05, 0.6), rng.uniform(0, 0.08, 2))
        x *= 1 + rng.uniform(0, 0.2) * np.sin(2 * np.pi * rng.uniform(2, 6) * t)
    else:  # a synthesiser's whistle patch: quiet harmonics, little breath
        x = whistled(rng, f, rng.uniform(0.0, 0.1), rng.uniform(0.0, 0.25, int(rng.integers(1, 4))),
                     (0.0, 0.05))
    return (x * envelope(rng, n)).astype(np.float32)


def fourth_round():
    """The sources of the fourth round, with a random generator of their own: whistles of more
    kinds."""
    rng = np.random.default_rng(11)
    return {"synth-whistle2": ("whistle", [synth_whistle_kinds(rng) for _ in range(500)], "synth")}


def synth_snap(rng):
    n = int(0.12 * SR)
    click = rng.standard_normal(n) * decay(n, rng.uniform(0.0008, 0.003))
    ring = modes(rng, n, rng.uniform(1800, 3500, 2), rng.uniform(0.005, 0.03, 2))
    return (band(rng, click, 1500, 5000) + 0.3 * ring).astype(np.float32)


def synth_knock(rng):
    """Knuckles on a door: two to four impacts exciting a few low panel modes."""
    gap = rng.uniform(0.12, 0.3)
    count = int(rng.integers(2, 5))
    n = int((gap * count + 0.3) * SR)
    x = np.zeros(n)
    freqs = rng.uniform(80, 700, int(rng.integers(3, 7)))
    for i in range(count):
        m = int(0.25 * SR)
        hit = modes(rng, m, freqs, rng.uniform(0.01, 0.08, len(freqs)))
        hit += band(rng, rng.standard_normal(m) * decay(m, 0.002), 300, 2000) * rng.uniform(0.2, 1)
        at = int((i * gap + rng.uniform(-0.02, 0.02) + 0.03) * SR)
        x[at:at + m] += hit[:n - at] * rng.uniform(0.6, 1)
    return x.astype(np.float32)


def synth_steps(rng):
    step = rng.uniform(0.4, 0.7)
    count = int(rng.integers(3, 8))
    n = int((step * count + 0.3) * SR)
    x = np.zeros(n)
    for i in range(count):
        m = int(0.2 * SR)
        thump = modes(rng, m, rng.uniform(40, 180, 2), rng.uniform(0.02, 0.06, 2))
        scuff = band(rng, rng.standard_normal(m) * decay(m, rng.uniform(0.005, 0.04)), 300, 3000)
        hit = thump + scuff * rng.uniform(0.1, 1.5)
        at = int((i * step + rng.uniform(0, 0.05)) * SR)
        x[at:at + m] += hit[:n - at]
    return x.astype(np.float32)


def synth_typing(rng):
    n = int(rng.uniform(1.5, 4) * SR)
    x = np.zeros(n)
    at = int(0.02 * SR)
    while at < n - 800:
        m = int(0.04 * SR)
        click = rng.standard_normal(m) * decay(m, rng.uniform(0.001, 0.006))
        click = band(rng, click, 1000, 6000) + 0.3 * modes(rng, m, rng.uniform(300, 2500, 2),
                                                            rng.uniform(0.003, 0.015, 2))
        x[at:at + m] += click[:n - at] * rng.uniform(0.3, 1)
        at += int(rng.uniform(0.06, 0.35) * SR)
    return x.astype(np.float32)


def synth_dishes(rng):
    """Plates, glasses and cutlery: inharmonic high modes ringing for up to a second, alone or
    in a rattle of small hits."""
    n = int(rng.uniform(0.6, 2.0) * SR)
    x = np.zeros(n)
    for _ in range(int(rng.integers(1, 7))):
        m = int(0.9 * SR)
        k = int(rng.integers(2, 7))
        hit = modes(rng, m, rng.uniform(900, 7500, k), rng.uniform(0.02, 0.6, k))
        hit += band(rng, rng.standard_normal(m) * decay(m, 0.002), 2000, 7000) * 0.5
        at = int(rng.uniform(0, max(1, n - 0.2 * SR)))
        x[at:at + m] += hit[:n - at] * rng.uniform(0.3, 1)
    return x.astype(np.float32)


def synth_cough(rng):
    parts = []
    for _ in range(int(rng.integers(1, 4))):
        dur = rng.uniform(0.15, 0.45)
        n = int(dur * SR)
        t = np.arange(n) / SR
        env = np.minimum(t / 0.008, 1) * np.exp(-t / rng.uniform(0.05, 0.2))
        noise = rng.standard_normal(n)
        voiced = np.sin(2 * np.pi * np.cumsum(np.full(n, rng.uniform(100, 300))) / SR)
        y = sum(band(rng, noise, lo, lo * 2, 0.4) for lo in rng.uniform(300, 2500, 3))
        parts.append((y + rng.uniform(0, 0.5) * voiced) * env)
        parts.append(np.zeros(int(rng.uniform(0.05, 0.3) * SR)))
    return np.concatenate(parts).astype(np.float32)


def synth_kettle(rng):
    """A kettle coming to the boil: rumble rising in level with bubbles popping."""
    n = int(rng.uniform(2, 5) * SR)
    rumble = band(rng, rng.standard_normal(n), 80, 600, 1.0)
    rumble *= np.linspace(rng.uniform(0.1, 0.5), 1, n)
    hiss = band(rng, rng.standard_normal(n), 2000, 6000, 1.2) * rng.uniform(0.05, 0.4)
    x = rumble + hiss
    for _ in range(int(rng.uniform(10, 60) * n / SR)):
        m = int(0.03 * SR)
        at = int(rng.integers(0, n - m))
        x[at:at + m] += modes(rng, m, [rng.uniform(200, 1500)], [rng.uniform(0.003, 0.01)]) * 0.5
    return x.astype(np.float32)


def synth_bird(rng):
    """Birdsong: fast frequency sweeps and trills between 2 and 8 kHz."""
    parts = []
    for _ in range(int(rng.integers(3, 12))):
        dur = rng.uniform(0.03, 0.25)
        n = int(dur * SR)
        t = np.arange(n) / SR
        a, b = rng.uniform(2000, 7500, 2)
        f = a + (b - a) * t / dur + rng.uniform(0, 600) * np.sin(2 * np.pi * rng.uniform(20, 60) * t)
        env = np.sin(np.pi * t / dur) ** 2
        parts.append(np.sin(2 * np.pi * np.cumsum(f) / SR) * env)
        parts.append(np.zeros(int(rng.uniform(0.02, 0.2) * SR)))
    return np.concatenate(parts).astype(np.float32)


def synth_ring(rng):
    """Ring tones: two-tone bells, beeps and little melodies of square or sine notes."""
    kind = rng.integers(3)
    parts = []
    if kind == 0:  # two-tone ringing
        f1, f2 = rng.uniform(350, 1200, 2)
        for _ in range(int(rng.integers(1, 3))):
            n = int(rng.uniform(0.8, 2) * SR)
            t = np.arange(n) / SR
            am = 0.5 + 0.5 * np.sign(np.sin(2 * np.pi * rng.uniform(15, 25) * t))
            parts.append((np.sin(2 * np.pi * f1 * t) + np.sin(2 * np.pi * f2 * t)) * am)
            parts.append(np.zeros(int(rng.uniform(0.5, 2) * SR)))
    else:
        square = kind == 1
        for _ in range(int(rng.integers(4, 12))):
            n = int(rng.uniform(0.06, 0.3) * SR)
            t = np.arange(n) / SR
            s = np.sin(2 * np.pi * rng.uniform(500, 2500) * t)
            s = np.sign(s) * 0.5 if square else s
            parts.append(s * np.minimum(1, (n - np.arange(n)) / (0.01 * SR)))
            parts.append(np.zeros(int(rng.uniform(0.0, 0.12) * SR)))
    return np.concatenate(parts).astype(np.float32)


def synth_laugh(rng):
    """Laughter: breathy voiced syllables ("ha ha ha") a fifth of a second apart."""
    parts = []
    f0 = rng.uniform(120, 350)
    for i in range(int(rng.integers(3, 9))):
        dur = rng.uniform(0.08, 0.2)
        n = int(dur * SR)
        t = np.arange(n) / SR
        f = f0 * (1 - 0.03 * i) * (1 + 0.05 * np.sin(np.pi * t / dur))
        phase = 2 * np.pi * np.cumsum(f) / SR
        voiced = sum(np.sin(k * phase) / k for k in range(1, 12))
        y = band(rng, voiced, 500, 1500, 0.8) + band(rng, rng.standard_normal(n), 800, 3000) * 0.4
        parts.append(y * np.sin(np.pi * t / dur))
        parts.append(np.zeros(int(rng.uniform(0.03, 0.12) * SR)))
    return np.concatenate(parts).astype(np.float32)


def synth_noise(rng):
    """Noise as a phone hears it: a coloured hiss, hum or rumble switched on and off abruptly."""
    n = int(rng.uniform(0.5, 4) * SR)
    spectrum = rng.standard_normal(n // 2 + 1) + 1j * rng.standard_normal(n // 2 + 1)
    f = np.maximum(np.arange(n // 2 + 1) * SR / n, 20.0)
    x = np.fft.irfft(spectrum * (f / 1000.0) ** rng.uniform(-1.5, 0.5), n)
    if rng.random() < 0.3:
        t = np.arange(n) / SR
        hum = rng.choice([50.0, 60.0])
        x += np.std(x) * rng.uniform(0.5, 3) * sum(np.sin(2 * np.pi * hum * k * t) / k
                                                   for k in (1, 2, 3))
    return x.astype(np.float32)


SPEECH = [
    "Where did I leave my phone this time", "The weather is nice today, let us go outside",
    "Please call me back when you get this message", "One two three four five six seven",
    "I think the meeting starts at half past nine", "Could you pass me the salt please",
    "Привет, как у тебя дела сегодня", "Мы встретимся завтра утром у метро",
    "Guten Morgen, wie geht es dir", "Das Wetter ist heute sehr schön",
    "Hello? Hello! Can you hear me", "She sells sea shells by the sea shore",
    "Turn left at the next corner and then go straight", "Bonjour, je voudrais un café",
    "Shh, quiet, the baby is sleeping", "Tickets, please. The next stop is the central station",
]
LAUGHS = ["ha ha ha ha", "ha ha ha, that is funny", "hehehe", "ho ho ho", "hahahahaha"]
VOICES = ["en-us", "en-gb", "en-gb-x-rp", "fr", "es", "it", "pl", "de", "en-gb-scotland", "ru"]


def espeak(rng, texts):
    clips = []
    with tempfile.TemporaryDirectory() as d:
        out = os.path.join(d, "s.wav")
        for voice in VOICES:
            for i, text in enumerate(texts):
                variant = "+f3" if i % 2 else "+m3"
                subprocess.run(["espeak-ng", "-v", voice + variant, "-s",
                                str(int(rng.uniform(120, 220))), "-p",
                                str(int(rng.uniform(20, 90))), "-w", out, text],
                               check=True, capture_output=True)
                clips.append(to16k(out))
    return clips


def gm_sources(name, font, rng):
    """Claps, whistles, drums, flute-like instruments, telephone rings and other instruments of
    one General MIDI bank."""
    out = {}
    claps, whistles, drums = [], [], []
    other_keys = [k for k in range(35, 82) if k != CLAP_KEY and k not in WHISTLE_KEYS]
    for kit in DRUM_KITS:
        notes = [(CLAP_KEY, v, 0.3) for v in (50, 75, 100, 127)]
        notes += [(k, v, 0.6) for k in WHISTLE_KEYS for v in (60, 100, 127)]
        notes += [(k, int(rng.integers(50, 128)), 0.5) for k in other_keys]
        for (key, _, _), c in zip(notes, render_notes(font, None, notes, channel=9,
                                                      drum_kit=kit)):
            if c is None:
                continue
            (claps if key == CLAP_KEY else whistles if key in WHISTLE_KEYS else drums).append(c)
    notes = [(k, int(rng.integers(60, 127)), float(rng.uniform(0.3, 1.5))) for k in range(72, 98)
             for _ in range(2)]
    bends = [float(rng.uniform(-1, 1)) if rng.random() < 0.3 else 0.0 for _ in notes]
    whistles += audible(render_notes(font, WHISTLE_PROGRAM, notes, bend=bends))
    melodic = [(int(rng.integers(60, 100)), int(rng.integers(50, 127)),
                float(rng.uniform(0.2, 1.5)), p) for p in FLUTE_PROGRAMS for _ in range(10)]
    melodic += [(int(rng.integers(55, 85)), 100, float(rng.uniform(0.8, 2)), TELEPHONE_PROGRAM)
                for _ in range(8)]
    melodic += [(int(rng.integers(36, 96)), int(rng.integers(50, 120)),
                 float(rng.uniform(0.2, 1.5)), p) for p in range(0, 120) if not 72 <= p <= 79
                for _ in range(3)]
    clips = render_notes(font, None, melodic)
    flutes = audible(c for n, c in zip(melodic, clips) if n[3] in FLUTE_PROGRAMS)
    rings = audible(c for n, c in zip(melodic, clips) if n[3] == TELEPHONE_PROGRAM)
    music = audible(c for n, c in zip(melodic, clips)
                    if n[3] not in FLUTE_PROGRAMS and n[3] != TELEPHONE_PROGRAM)
    out[name + "-clap"] = ("clap", claps)
    out[name + "-whistle"] = ("whistle", whistles)
    out[name + "-drums"] = ("drums", drums)
    out[name + "-flutes"] = ("flutes", flutes)
    out[name + "-ring"] = ("ringtones", rings)
    out[name + "-music"] = ("music", music)
    return out


def kit_instruments():
    """The instrument name (lower case) of every sample file of the hydrogen kits."""
    def tag(e):
        return e.tag.rsplit("}", 1)[-1]  # without the namespace

    names = {}
    for xml in glob.glob(KITS + "/*/drumkit.xml"):
        root = ElementTree.parse(xml).getroot()
        for instrument in root.iter():
            if tag(instrument) != "instrument":
                continue
            name = next((c.text or "" for c in instrument if tag(c) == "name"), "")
            for f in instrument.iter():
                if tag(f) == "filename" and f.text:
                    names[os.path.join(os.path.dirname(xml), f.text)] = name.lower()
    return names


def drum_bank(font, rng):
    keys = [k for k in range(35, 82) if k != CLAP_KEY and k not in WHISTLE_KEYS]
    notes = [(k, int(v), 0.5) for k in keys for v in rng.integers(40, 128, 2)]
    return audible(render_notes(font, None, notes, channel=9))


def hydrogen():
    """Hand claps, electronic claps, finger snaps, wood blocks, water glasses, guitar strums and
    drums from the hydrogen kits."""
    out = {k: [] for k in ("real", "electronic", "snaps", "knocks", "dishes", "music", "drums")}
    instruments = kit_instruments()
    for path in sorted(glob.glob(KITS + "/*/*")):
        kit, name = os.path.relpath(path, KITS).split("/", 1)
        if kit in KITS_OF_DATA:
            continue  # the third round's
        low = name.lower()
        if not low.endswith((".wav", ".flac")):
            continue
        x = trim(to16k(path))
        # Some kits name a clap's file by number ("beats_01-26.flac"): their instrument says it
        instrument = instruments.get(path, "")
        if "clap" in low or "clap" in instrument:
            out["real" if "handclap" in low or "hand clap" in instrument else "electronic"].append(x)
        elif "snap" in low and "snare" not in low:
            out["snaps"].append(x)
        elif "woodblock" in low:
            out["knocks"].append(x)
        elif "waterglass" in low:
            out["dishes"].append(x)
        elif "whistle" in low:
            continue  # one electronic whistle: too little to be a source
        elif kit == "belofilms_GuitarStrums":
            out["music"].append(x)
        else:
            out["drums"].append(x)
    return out


# ---- sources of the second round: recorded sounds and more kinds of each category ------------

KICKS, BACKBEATS, HATS = (35, 36), (37, 38, 39, 40), (42, 44, 46)
EXTRA_PERCUSSION = (54, 56, 60, 61, 62, 63, 64, 69, 70, 75, 76, 77)  # tambourine, cowbell,
# bongos, congas, cabasa, maracas, claves, wood blocks


def drum_loops(font, rng, count):
    """Drum loops of one General MIDI bank: kicks, a back beat of snare, side stick or hand clap
    (often), hi-hats on eighths or sixteenths and claves, wood blocks and hand percussion, on a
    grid of 75-170 beats per minute, two to four bars each."""
    events, spans, t = [], [], 0.5
    for _ in range(count):
        events.append((t - 0.1, bytes([0xC9, int(rng.choice(DRUM_KITS))])))
        step = 60.0 / rng.uniform(75, 170) / 4
        steps = 16 * int(rng.integers(2, 5))
        back = [int(k) for k in rng.choice(BACKBEATS, int(rng.integers(1, 3)), replace=False)]
        if rng.random() < 0.5 and 39 not in back:
            back[0] = 39
        hat = int(rng.choice(HATS))
        every = int(rng.choice([1, 2]))
        extra = [int(k) for k in rng.choice(EXTRA_PERCUSSION, int(rng.integers(0, 3)))]
        extra_steps = {k: set(rng.choice(16, int(rng.integers(2, 6)), replace=False).tolist())
                       for k in extra}
        for i in range(steps):
            at = t + i * step + rng.normal(0, 0.003)
            hits = []
            if i % 8 == 0 or (i % 16 in (6, 10, 14) and rng.random() < 0.3):
                hits.append(int(rng.choice(KICKS)))
            if i % 8 == 4:
                hits += back
            if i % every == 0 and rng.random() < 0.9:
                hits.append(hat)
            hits += [k for k in extra if i % 16 in extra_steps[k]]
            for k in hits:
                events.append((max(0.0, at), bytes([0x99, k, int(rng.integers(60, 128))])))
                events.append((max(0.0, at) + 0.1, bytes([0x89, k, 0])))
        spans.append((t, t + steps * step + 0.4))
        t += steps * step + 1.5
    x = render(font, events, t + 1.0)
    return audible([trim(x[int(a * SR):int(b * SR)]) for a, b in spans])


def synth_bird2(rng):
    """Birds of many kinds: series of falling chirps, trills of repeated notes, fluted song
    phrases with fast vibrato, harmonic tweets and two-note calls (doves and cuckoos, low and
    whistle-like)."""
    kind = rng.integers(5)
    parts = []
    if kind == 0:  # chirps
        for _ in range(int(rng.integers(3, 12))):
            dur = rng.uniform(0.02, 0.07)
            n = int(dur * SR)
            t = np.arange(n) / SR
            a = rng.uniform(3000, 7000)
            f = a * (1 - rng.uniform(0.2, 0.6) * t / dur)
            parts += [np.sin(2 * np.pi * np.cumsum(f) / SR) * np.sin(np.pi * t / dur),
                      np.zeros(int(rng.uniform(0.05, 0.15) * SR))]
    elif kind == 1:  # trill
        rate = rng.uniform(15, 40)
        dur = rng.uniform(0.4, 2.0)
        n = int(dur * SR)
        t = np.arange(n) / SR
        f = rng.uniform(2500, 6500) * (1 + rng.uniform(0.05, 0.3) * np.sin(2 * np.pi * rate * t))
        am = np.clip(np.sin(2 * np.pi * rate * t), 0, 1) ** 2
        parts.append(np.sin(2 * np.pi * np.cumsum(f) / SR) * am)
    elif kind == 2:  # fluted song with fast vibrato and slurs
        for _ in range(int(rng.integers(2, 8))):
            dur = rng.uniform(0.08, 0.4)
            n = int(dur * SR)
            t = np.arange(n) / SR
            a, b = rng.uniform(1500, 4500, 2)
            f = (a + (b - a) * t / dur) * (1 + rng.uniform(0.01, 0.06) *
                                           np.sin(2 * np.pi * rng.uniform(20, 80) * t))
            ph = 2 * np.pi * np.cumsum(f) / SR
            y = np.sin(ph) + rng.uniform(0, 0.3) * np.sin(2 * ph)
            parts += [y * np.sin(np.pi * t / dur) ** 0.5, np.zeros(int(rng.uniform(0.02, 0.2) * SR))]
    elif kind == 3:  # tweets with harmonics
        for _ in range(int(rng.integers(2, 10))):
            dur = rng.uniform(0.03, 0.15)
            n = int(dur * SR)
            t = np.arange(n) / SR
            f = rng.uniform(1800, 4000) * (1 + rng.uniform(-0.5, 0.5) * (t / dur) ** 2)
            ph = 2 * np.pi * np.cumsum(f) / SR
            y = sum(rng.uniform(0.1, 1) * np.sin(k * ph) for k in (1, 2, 3))
            parts += [y * np.sin(np.pi * t / dur), np.zeros(int(rng.uniform(0.03, 0.25) * SR))]
    else:  # two-note calls, repeated
        a = rng.uniform(400, 1200)
        b = a * rng.uniform(0.75, 0.9)
        for _ in range(int(rng.integers(2, 5))):
            for f0, dur in ((a, rng.uniform(0.15, 0.35)), (b, rng.uniform(0.2, 0.5))):
                n = int(dur * SR)
                t = np.arange(n) / SR
                ph = 2 * np.pi * np.cumsum(np.full(n, f0) * (1 - 0.03 * t / dur)) / SR
                y = np.sin(ph) + rng.uniform(0.05, 0.3) * np.sin(2 * ph)
                parts += [y * np.sin(np.pi * t / dur) ** 0.7, np.zeros(int(0.08 * SR))]
            parts.append(np.zeros(int(rng.uniform(0.3, 0.8) * SR)))
    return np.concatenate(parts).astype(np.float32)


def synth_notify(rng):
    """Notification and ring tones: marimba and bell notes on exact steps, chords, steady beeps
    and long sine tones without any wander of pitch."""
    kind = rng.integers(4)
    parts = []
    base = 440.0 * 2 ** (rng.integers(-5, 20) / 12)
    if kind == 0:  # struck notes (marimba, bells) on the scale
        for _ in range(int(rng.integers(2, 8))):
            f0 = base * 2 ** (rng.choice([0, 2, 4, 5, 7, 9, 12]) / 12)
            n = int(rng.uniform(0.15, 0.6) * SR)
            parts.append(modes(rng, n, [f0, f0 * rng.choice([2.0, 2.76, 3.0, 4.0])],
                               [rng.uniform(0.05, 0.4), rng.uniform(0.02, 0.1)]))
    elif kind == 1:  # chords
        for _ in range(int(rng.integers(1, 4))):
            n = int(rng.uniform(0.2, 0.8) * SR)
            t = np.arange(n) / SR
            y = sum(np.sin(2 * np.pi * base * 2 ** (s / 12) * t) for s in rng.choice(
                [0, 3, 4, 7, 12], int(rng.integers(2, 4)), replace=False))
            parts += [y * np.exp(-t / rng.uniform(0.1, 0.6)), np.zeros(int(0.05 * SR))]
    elif kind == 2:  # beeps
        f0 = rng.uniform(600, 4000)
        for _ in range(int(rng.integers(1, 6))):
            n = int(rng.uniform(0.05, 0.25) * SR)
            t = np.arange(n) / SR
            y = np.sin(2 * np.pi * f0 * t)
            if rng.random() < 0.5:
                y = np.sign(y) * 0.5
            parts += [y * np.minimum(1, np.minimum(t, t[-1] - t) / 0.005),
                      np.zeros(int(rng.uniform(0.05, 0.2) * SR))]
    else:  # long steady tones, alone or stepping
        for _ in range(int(rng.integers(1, 4))):
            n = int(rng.uniform(0.25, 1.2) * SR)
            t = np.arange(n) / SR
            f0 = base * 2 ** (rng.integers(0, 8) / 12)
            parts.append(np.sin(2 * np.pi * f0 * t) * np.minimum(1, np.minimum(t, t[-1] - t) / 0.01))
    return np.concatenate(parts).astype(np.float32)


def split(items, i):
    """The validation part of items for the i-th clip made of them if it is a validation clip,
    else the training part."""
    return [x for j, x in enumerate(items) if is_val(j) == is_val(i)]


def typing_runs(keys, rng, count):
    """Typing from recorded key strokes: runs of 5-25 keys 60-350 ms apart (validation runs of
    validation keys)."""
    out = []
    for i in range(count):
        own = split(keys, i)
        run = [own[int(rng.integers(len(own)))] for _ in range(int(rng.integers(5, 26)))]
        gaps = [int(rng.uniform(0.06, 0.35) * SR) for _ in run]
        x = np.zeros(sum(gaps) + max(len(k) for k in run))
        at = 0
        for k, g in zip(run, gaps):
            x[at:at + len(k)] += k * rng.uniform(0.4, 1)
            at += g
        out.append(x.astype(np.float32))
    return out


def flite(rng, texts):
    clips = []
    with tempfile.TemporaryDirectory() as d:
        out = os.path.join(d, "s.wav")
        for voice in FLITE_VOICES:
            for text in texts:
                subprocess.run(["flite", "-voice", voice, "--setf",
                                f"duration_stretch={rng.uniform(0.8, 1.3):.2f}", "--setf",
                                f"int_f0_target_mean={rng.uniform(90, 220):.0f}", "-t", text,
                                "-o", out], check=True, capture_output=True)
                clips.append(to16k(out))
    return clips


def prompts(folder, rng, count):
    """Recorded voice prompts joined into sentences of two to five."""
    files = sorted(glob.glob(folder + "*.wav") + glob.glob(folder + "*/*.wav"))
    files = [f for f in files if "/silence/" not in f]
    return joined([trim(to16k(f)) for f in files], rng, count)


def joined(words, rng, count):
    """Spoken words joined into sentences of two to five (validation ones of validation words)."""
    out = []
    for i in range(count):
        parts, own = [], split(words, i)
        for _ in range(int(rng.integers(2, 6))):
            parts += [own[int(rng.integers(len(own)))], np.zeros(int(rng.uniform(0.05, 0.4) * SR))]
        out.append(np.concatenate(parts).astype(np.float32))
    return out


def tv(rng, speech, music, music_val, count):
    """A television: speech over music, as programmes and adverts sound (validation clips of
    validation speech and music)."""
    out = []
    for i in range(count):
        s = split(speech, i)[int(rng.integers(len(split(speech, i))))]
        own = [m for m, v in zip(music, music_val) if v == is_val(i)]
        m = own[int(rng.integers(len(own)))]
        m = np.tile(m, len(s) // len(m) + 1)[:len(s)]
        out.append((s / (np.abs(s).max() + 1e-9) + m / (np.abs(m).max() + 1e-9) *
                    10 ** (-rng.uniform(3, 20) / 20)).astype(np.float32))
    return out


def extra_sources():
    """The sources of the second round but speech and television, with a random generator of
    their own."""
    rng = np.random.default_rng(8)
    table = {}
    lmms = lambda d: readable_clips(sorted(glob.glob(LMMS + d + "/*.ogg")))
    beats = lmms("beats") + lmms("bassloops") + lmms("latin")
    table["lmms-beats"] = ("drumloops", *pieces_of([np.tile(b, 4) for b in beats], rng, 2.0, 5.0),
                           "lmms")
    table["lmms-music"] = ("music", lmms("instruments") + lmms("basses") + lmms("stringsnpads"),
                           "lmms")
    table["synth-birds2"] = ("birdsong", [synth_bird2(rng) for _ in range(300)], "synth")
    table["synth-notify"] = ("ringtones", [synth_notify(rng) for _ in range(300)], "synth")
    table["oxygen-sounds"] = ("ringtones", [trim(to16k(p)) for p in sorted(glob.glob(OXYGEN))],
                              "oxygen")
    table["deepin-sounds"] = ("ringtones", [trim(to16k(p)) for p in sorted(glob.glob(DEEPIN))],
                              "deepin")
    rings = [trim(to16k(p)) for g in LINPHONE for p in sorted(glob.glob(g))
             if p.endswith((".mkv", ".wav")) and "hello" not in p]
    table["linphone-rings"] = ("ringtones", [c for r in rings for c in pieces(r, rng, 2.0, 6.0)]
                               + [r for r in rings if len(r) < 2 * SR], "linphone")
    keys = [trim(to16k(p)) for p in sorted(glob.glob(BUCKLE))]
    table["buckle-typing"] = ("typing", typing_runs(keys, rng, 200), "bucklespring")
    birds = [trim(to16k(p)) for p in sorted(glob.glob(STAMPS + "animals/birds/**/*.ogg",
                                                         recursive=True)) if "_desc" not in p]
    table["tuxpaint-birds"] = ("birdsong", birds, "tuxpaint")
    home = [p for d in ("household", "animals/mammals", "animals/insects")
            for p in sorted(glob.glob(STAMPS + d + "/**/*.ogg", recursive=True)) if "_desc" not in p]
    table["tuxpaint-household"] = ("household", [trim(to16k(p)) for p in home], "tuxpaint")
    return table


def spoken_sources():
    """Speech of the second round, recorded and synthesised, and television, with a random
    generator of their own."""
    rng = np.random.default_rng(9)
    table = {}
    hold = [trim(to16k(p)) for p in sorted(glob.glob(HOLD_MUSIC))]
    table["hold-music"] = ("music", *pieces_of(hold, rng), "asterisk-moh")
    table["flite-speech"] = ("speech", flite(rng, SPEECH), "flite")
    en = prompts(ASTERISK + "en_US_f_Allison/", rng, 300)
    table["asterisk-en"] = ("speech", en, "asterisk-en")
    table["asterisk-fr"] = ("speech", prompts(ASTERISK + "fr_CA_f_June/", rng, 200), "asterisk-fr")
    for name, voices, bank in (("tuxpaint-speech", STAMP_VOICES, "tuxpaint"),
                               ("tuxpaint-speech-test", STAMP_TEST_VOICES, "tuxpaint-test")):
        files = []
        for v in voices:
            found = sorted(glob.glob(STAMPS + f"**/*_desc_{v}.ogg", recursive=True))
            files += [found[int(i)] for i in rng.choice(len(found), min(60, len(found)),
                                                        replace=False)]
        table[name] = ("speech", [trim(to16k(p)) for p in files], bank)
    table["tv"] = ("tv", tv(rng, en, table["hold-music"][1], table["hold-music"][2], 200), "mixed")
    return table


def first_round():
    """The sources of the first round but the General MIDI banks'."""
    rng = np.random.default_rng(7)
    table = {}
    for bank, font in DRUM_BANKS.items():
        table[bank + "-drums"] = ("drums", drum_bank(font, rng), bank)
    h2 = hydrogen()
    table["h2-handclap"] = ("clap", h2["real"], "hydrogen")
    table["h2-electronic-clap"] = ("clap", h2["electronic"], "hydrogen")
    for kind in ("snaps", "knocks", "dishes", "music", "drums"):
        table["h2-" + kind] = (kind, h2[kind], "hydrogen")
    synth = {"synth-clap": ("clap", synth_clap, 300), "synth-whistle": ("whistle", synth_whistle, 300),
             "synth-call": ("whistle", synth_call, 300), "synth-snaps": ("snaps", synth_snap, 150),
             "synth-knocks": ("knocks", synth_knock, 150), "synth-steps": ("footsteps", synth_steps, 150),
             "synth-typing": ("typing", synth_typing, 150), "synth-dishes": ("dishes", synth_dishes, 150),
             "synth-coughs": ("coughs", synth_cough, 150), "synth-kettle": ("kettle", synth_kettle, 100),
             "synth-birds": ("birdsong", synth_bird, 150), "synth-ring": ("ringtones", synth_ring, 150),
             "synth-laugh": ("laughter", synth_laugh, 150), "synth-noise": ("noise", synth_noise, 200)}
    for source, (kind, make, count) in synth.items():
        table[source] = (kind, [make(rng) for _ in range(count)], "synth")
    table["espeak-speech"] = ("speech", espeak(rng, SPEECH), "espeak")
    table["espeak-laugh"] = ("laughter", espeak(rng, LAUGHS), "espeak")
    themes = [trim(to16k(p)) for d in THEMES for p in sorted(glob.glob(d + "/*.oga"))]
    table["theme-sounds"] = ("ringtones", themes, "themes")
    return table


def third_round():
    """The sources of the third round: recorded claps of drum kits and sample sets, and more
    kinds of every negative category (recorded drums, snaps, coughs, laughter, footsteps,
    birds, animals, household sounds, beeps, music and speech in many languages), with a
    random generator of their own."""
    rng = np.random.default_rng(10)
    table = {}
    files = lambda *globs: [p for g in globs for p in sorted(glob.glob(g, recursive=True))]
    # A drum set's sound font holds its kit as a melodic programme. Its hand clap is nearly one of
    # the hydrogen kits' (one recording at five levels) and the two sets share their cymbals, so
    # only one set's drums and toms are taken
    shells = (35, 36, 37, 38, 40, 41, 43, 45, 47, 48, 50)
    shell_notes = [(k, v, 0.5) for k in shells for v in (40, 100)]
    table["avl-kit-drums"] = ("drums", audible(render_notes(DRUM_BANKS["avl-zeppelin"], 0,
                                                            shell_notes)), "avldrums")
    # hydrogen-data's other kit, GMRockKit, has the same hand clap file as a drumkits' kit
    kits = files(f"{KITS}/TR808EmulationKit/*.flac")
    claps = [p for p in kits if "clap" in p.lower()]
    claps += files(LMMS + "drums/clap*.ogg", SCRATCH + "Percussion/HandClap.wav",
                   CHUCK + "clap_*.wav", KIVY + "*clap*.wav")
    table["sampled-clap"] = ("clap", readable_clips(claps), "sample sets")
    drums = [p for p in kits if "clap" not in p.lower()]
    drums += [p for p in files(LMMS + "drums/*.ogg") if "clap" not in p]
    drums += [p for p in files(CHUCK + "*.wav") if "clap" not in p and "geetar" not in p]
    drums += [p for p in files(KIVY + "*.wav") if "clap" not in p]
    drums += [p for p in files(SCRATCH + "Percussion/*") if "HandClap" not in p]
    table["sampled-drums"] = ("drums", readable_clips(drums), "sample sets")
    pi = lambda *names: files(*(SONIC_PI + n + ".flac" for n in names))
    blips = ("beep", "blip", "blip2", "blup", "bong", "chime", "ping", "plip")
    table["sonicpi-drums"] = ("drums", readable_clips(
        [p for p in pi("bd_*", "drum_*", "sn_*", "elec_*", "glitch_perc*", "tabla_*", "perc_*")
         if not any(p.endswith(f"elec_{b}.flac") for b in blips)
         and "perc_snap" not in p and "perc_door" not in p and "perc_swoosh" not in p]),
        "sonic-pi")
    snaps = pi("perc_snap*") + files(SCRATCH + "Human/FingerSnap.wav")
    table["sampled-snaps"] = ("snaps", readable_clips(snaps), "sample sets")
    pi_loops = [np.tile(c, 2) for c in readable_clips(pi("loop_*"))]
    table["sonicpi-loops"] = ("drumloops", *pieces_of(pi_loops, rng, 2.0, 5.0), "sonic-pi")
    beeps = pi(*("elec_" + b for b in blips), "mehackit_phone*")
    beeps += files(SCRATCH + "Electronic/ComputerBeeps*")
    table["sampled-beeps"] = ("ringtones", readable_clips(beeps), "sample sets")
    loops = files(SCRATCH + "Music Loops/*")
    beats = [p for p in loops if any(d in p for d in ("Drum", "HipHop", "Beatbox", "Techno"))]
    table["sampled-music"] = ("music", readable_clips(
        pi("ambi_*", "bass_*", "guit_*") + files(SCRATCH + "Instruments/*", SCRATCH + "Vocals/*")
        + [p for p in loops if p not in beats]), "sample sets")
    table["scratch-loops"] = ("drumloops", *pieces_of(readable_clips(beats), rng, 2.0, 5.0),
                              "scratch")
    human = lambda *names: files(*(SCRATCH + "Human/" + n for n in names))
    table["scratch-coughs"] = ("coughs", readable_clips(human("Cough*", "Sneeze*")), "scratch")
    table["scratch-laughter"] = ("laughter", readable_clips(human("Laugh*")), "scratch")
    table["scratch-footsteps"] = ("footsteps", [c for x in readable_clips(human("Footsteps*"))
                                                for c in pieces(x, rng, 1.5, 4.0)], "scratch")
    animal = lambda *names: files(*(SCRATCH + "Animal/" + n for n in names))
    birds = ("Bird*", "Cricket*", "Duck*", "Goose*", "Owl*", "Rooster*")
    table["scratch-birds"] = ("birdsong", readable_clips(animal(*birds) + pi("misc_crow")),
                              "scratch")
    table["scratch-household"] = ("household", readable_clips(
        [p for p in animal("*") if p not in animal(*birds)] + files(SCRATCH + "Effects/*")
        + human("BabyCry*", "PartyNoise*", "Scream*", "Slurp*")
        + [p for p in files(SCRATCH + "Electronic/*") if "ComputerBeeps" not in p]), "scratch")
    noises = [p for p in files(QABCS + "all/noises/*.ogg")
              if os.path.basename(p)[:-4] not in QABCS_UNSURE]
    table["qabcs-noises"] = ("household", readable_clips(noises), "qabcs")
    words = [c for c in readable_clips(files(QABCS + "*/sounds/words/*.ogg")) if len(c) > 0.2 * SR]
    rng.shuffle(words)  # many languages in every sentence's reach
    table["qabcs-speech"] = ("speech", joined(words, rng, 300), "qabcs")
    return table


def _task(task):
    """One part of the rendering, with a random generator of its own: a bank's sources, its drum
    loops, the other first-round sources, the second round's or the third's."""
    kind, index, bank = task
    done = os.path.join(CACHE, f"part-{kind}-{bank}.pkl")
    if os.path.exists(done):  # rendered by an earlier run that stopped before the end
        with open(done, "rb") as f:
            return pickle.load(f)
    if kind == "bank":
        rng = np.random.default_rng(100 + index)
        out = {s: (k, c, bank) for s, (k, c) in gm_sources(bank, GM_BANKS[bank], rng).items()}
    elif kind == "loops":
        rng = np.random.default_rng(200 + index)
        out = {bank + "-loops": ("drumloops", drum_loops(GM_BANKS[bank], rng, 40), bank)}
    elif kind == "first":
        out = first_round()
    elif kind == "spoken":
        out = spoken_sources()
    elif kind == "third":
        out = third_round()
    elif kind == "fourth":
        out = fourth_round()
    else:
        out = extra_sources()
    print(kind, bank, {s: len(v[1]) for s, v in out.items()}, flush=True)
    with open(done, "wb") as f:
        pickle.dump(out, f)
    return out


def main():
    import multiprocessing
    os.makedirs(CACHE, exist_ok=True)
    tasks = [("bank", i, b) for i, b in enumerate(GM_BANKS)]
    tasks += [("spoken", 0, ""), ("first", 0, ""), ("extra", 0, ""), ("third", 0, ""),
              ("fourth", 0, "")]
    tasks += [("loops", i, b) for i, b in enumerate(GM_BANKS)]
    table = {}  # source -> (label or category, clips, [validation flags,] bank)
    with multiprocessing.Pool(3) as workers:
        for part in workers.imap(_task, tasks, chunksize=1):
            table.update(part)

    sources = {}
    for source, (kind, clips, *rest) in table.items():
        bank = rest[-1]
        val = rest[0] if len(rest) > 1 else [is_val(i) for i in range(len(clips))]
        label = kind if kind in ("clap", "whistle") else "background"
        kept = [(np.asarray(c, np.float32), v) for c, v in zip(clips, val) if len(c) > 160]
        if not kept:
            continue
        sources[source] = {"label": label, "group": source if label != "background" else kind,
                           "bank": bank, "test": bank in TEST_BANKS,
                           "clips": [c for c, _ in kept], "val": [v for _, v in kept]}
    with open(os.path.join(CACHE, "sources.pkl"), "wb") as f:
        pickle.dump(sources, f)
    for part in glob.glob(os.path.join(CACHE, "part-*.pkl")):
        os.remove(part)
    for s, v in sources.items():
        print(f"{s:24s} {v['label']:10s} {v['group']:14s} {'test' if v['test'] else '':4s} "
              f"{len(v['clips'])}")


if __name__ == "__main__":
    main()
