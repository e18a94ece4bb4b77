"""Sound scenes made from the rendered sources: what a phone's microphone would hear.

Every sound goes through a room (synthetic impulse response: direct sound, early reflections
and a decaying tail, 0.05-0.8 s), a microphone (high-pass 100-400 Hz, low-pass 3.5-8 kHz, tone
tilt, sometimes a phone-like compressor) and a level; backgrounds are room noise plus, often,
another sound 0-30 dB below the target.

- Training windows (0.5 s, with the seconds before them that a network with a history reads)
  carry a label and the set of groups heard in them, so that a leave-one-source-out fold can
  drop every window in which the held-out group is heard. An owner whose clap went unheard
  claps again: some clap windows end a train of claps.
- Scenes for evaluation and calibration: clips with one target (one or two claps, or a whistle)
  at a known onset, and long streams of one negative category.
"""
import numpy as np

import features as F
from features import SAMPLE_RATE, WINDOW

SR = SAMPLE_RATE
# A 1024-frame buffer at 48 kHz: the recognizer's loudness check measures this much audio.
LOUDNESS_SPAN = 1024 * SR // 48000
# The default find sensitivity (0.4) gives a loudness threshold of -24 dBFS; the quietest target
# in the evaluation is just above it, the loudest peaks at -1 dBFS.
QUIET_DB, LOUD_PEAK_DB = -23.0, -1.0


def db(x):
    return 10.0 ** (x / 20.0)


def rms(x):
    return float(np.sqrt(np.mean(np.square(x, dtype=np.float64)) + 1e-20))


def fft_filter(x, gain_of_freq):
    n = len(x)
    size = 1 << max(1, (n - 1).bit_length())
    f = np.maximum(np.arange(size // 2 + 1) * SR / size, 1.0)
    return np.fft.irfft(np.fft.rfft(x, size) * gain_of_freq(f), size)[:n]


def coloured_noise(rng, n):
    spectrum = rng.standard_normal(n // 2 + 1) + 1j * rng.standard_normal(n // 2 + 1)
    f = np.maximum(np.arange(n // 2 + 1) * SR / n, 20.0)
    spectrum *= (f / 1000.0) ** (rng.uniform(-1.2, 0.3))
    x = np.fft.irfft(spectrum, n)
    return x / (rms(x) + 1e-12)


def room(rng, x):
    """A room: direct sound, a few early reflections, an exponential diffuse tail whose level
    relative to the direct sound grows with the distance."""
    rt60 = rng.uniform(0.05, 0.8)
    n = int(rt60 * SR) + 1
    t = np.arange(n) / SR
    ir = np.zeros(n)
    ir[0] = 1.0
    for _ in range(int(rng.integers(0, 6))):
        at = int(rng.uniform(0.002, min(0.04, rt60)) * SR)
        if at < n:
            ir[at] += rng.uniform(-0.6, 0.6)
    tail = rng.standard_normal(n) * np.exp(-6.9 * t / rt60)
    tail = fft_filter(tail, lambda f: 1.0 / (1.0 + (f / rng.uniform(2000, 8000)) ** 2))
    ir += tail * db(rng.uniform(-30, -5)) / (rms(tail) * np.sqrt(n) + 1e-12) * np.sqrt(SR * 0.05)
    m = len(x) + n - 1
    size = 1 << (m - 1).bit_length()
    return np.fft.irfft(np.fft.rfft(x, size) * np.fft.rfft(ir, size), size)[:m]


def microphone(rng, x):
    """Band limits, tilt and sometimes a fast compressor, as small phone microphones have."""
    lo, hi = rng.uniform(100, 400), rng.uniform(3500, 8000)
    tilt = rng.uniform(-4, 4)
    order = rng.uniform(1, 3)

    def gain(f):
        return (1.0 / np.sqrt(1 + (lo / f) ** (2 * order)) / np.sqrt(1 + (f / hi) ** (2 * order))
                * db(np.clip(tilt * np.log2(f / 1000.0), -15, 10)))
    y = fft_filter(x, gain)
    if rng.random() < 0.3:
        y = compress(rng, y)
    return y


def compress(rng, x):
    """A fast automatic gain control: loud passages are pulled towards a target level."""
    env = np.sqrt(np.convolve(x * x, np.ones(160) / 160, mode="same") + 1e-12)
    knee = np.percentile(env, rng.uniform(50, 90)) + 1e-9
    ratio = rng.uniform(2, 6)
    g = np.where(env > knee, (env / knee) ** (1 / ratio - 1), 1.0)
    return x * g


def speed(rng, x, lo=0.9, hi=1.12):
    r = rng.uniform(lo, hi)
    idx = np.arange(0, len(x) - 1, r)
    return np.interp(idx, np.arange(len(x)), x)


def heard(rng, clip):
    """A sound as the phone hears it: speed, room, microphone; peak 1."""
    y = microphone(rng, room(rng, speed(rng, clip)))
    return y / (np.abs(y).max() + 1e-12)


def place(dst, clip, pos):
    """Adds clip into dst with its first sample at pos (which may be negative)."""
    a, b = max(0, pos), min(len(dst), pos + len(clip))
    if b > a:
        dst[a:b] += clip[a - pos:b - pos]


def loudest_rms(x):
    """The RMS of the loudest loudness-check span in x."""
    p = np.concatenate([[0.0], np.cumsum(np.square(x, dtype=np.float64))])
    k = min(LOUDNESS_SPAN, len(x))
    return float(np.sqrt(max(1e-20, (p[k:] - p[:-k]).max() / k)))


def target_gain(rng, y):
    """A gain putting y between just above the loudness threshold and a -1 dBFS peak."""
    quiet = db(QUIET_DB) / loudest_rms(y)
    loud = db(LOUD_PEAK_DB) / (np.abs(y).max() + 1e-12)
    if loud <= quiet:
        return loud
    return float(np.exp(rng.uniform(np.log(quiet), np.log(loud))))


class Pool:
    """The clips of the sources that a scene may draw from, by label and by group."""

    def __init__(self, sources, names, part):
        """part: "train" (four clips in five), "val" (the fifth, or those the source marks) or
        "all"."""
        self.clips = {}
        for name in names:
            clips = sources[name]["clips"]
            val = sources[name].get("val", [i % 5 == 4 for i in range(len(clips))])
            if part == "train":
                clips = [c for c, v in zip(clips, val) if not v]
            elif part == "val":
                clips = [c for c, v in zip(clips, val) if v]
            if clips:
                self.clips[name] = clips
        self.groups = {n: sources[n]["group"] for n in self.clips}
        self.labels = {n: sources[n]["label"] for n in self.clips}

    def names(self, label=None, group=None):
        return [n for n in self.clips if (label is None or self.labels[n] == label)
                and (group is None or self.groups[n] == group)]

    def pick(self, rng, names):
        name = names[rng.integers(len(names))]
        clips = self.clips[name]
        return name, clips[rng.integers(len(clips))]


def bed(rng, pool, n, level, groups_heard, chance=0.6):
    """Room noise, and often a background sound 0-30 dB below `level` (a peak)."""
    x = coloured_noise(rng, n) * level * db(rng.uniform(-60, -30))
    names = pool.names("background")
    if names and rng.random() < chance:
        name, c = pool.pick(rng, names)
        groups_heard.add(pool.groups[name])
        y = heard(rng, c)
        if len(y) < n:
            y = np.tile(y, n // len(y) + 1)
        s = int(rng.integers(0, len(y) - n + 1))
        x += y[s:s + n] * level * db(-rng.uniform(0, 30))
    return x


def drift(rng, n, lo=0.002, hi=0.01):
    """The slow random wander of a pitch held by breath and lips (by default 0.2-1 %): no person
    whistles a tone as steady as a synthesiser's. A factor per sample."""
    steps = max(2, n // 400)
    walk = np.cumsum(rng.standard_normal(steps))
    walk = (walk - walk.mean()) / (walk.std() + 1e-9) * rng.uniform(lo, hi)
    return 1 + np.interp(np.arange(n), np.linspace(0, n - 1, steps), walk)


def varied_whistle(rng, x):
    """A whistle played otherwise (training only, so that a network hears more than the few
    whistle timbres of the sources): moved to another pitch within 550-4000 Hz, often with a
    vibrato and the wander of a held pitch added, sometimes driven into soft clipping (odd
    harmonics, as a small loudspeaker or an FM patch adds)."""
    spectrum = np.abs(np.fft.rfft(x[:4 * SR]))
    peak = (np.argmax(spectrum[1:]) + 1) * SR / (2 * (len(spectrum) - 1))
    lo, hi = np.log2(550 / peak), np.log2(4000 / peak)
    shift = 2 ** rng.uniform(max(-0.7, lo), min(0.7, hi)) if lo < min(0.7, hi) else 1.0
    rate = np.full(int(len(x) / shift), shift)
    if rng.random() < 0.6:
        t = np.arange(len(rate)) / SR
        vibrato = rng.uniform(0.0, 0.03) * np.sin(2 * np.pi * rng.uniform(3.5, 7.5) * t
                                                  + rng.uniform(0, 6))
        rate *= drift(rng, len(rate), 0.0, 0.01) + vibrato
    at = np.concatenate([[0.0], np.cumsum(rate)[:-1]])
    y = np.interp(at[at < len(x) - 1], np.arange(len(x)), x)
    if rng.random() < 0.2:
        drive = rng.uniform(1.5, 5)
        y = np.tanh(drive * y / (np.abs(y).max() + 1e-12)) / np.tanh(drive)
    return y


def target(rng, pool, label, vary=False):
    """One target sound as heard, peak 1: a clap (a quarter of the time two), or a whistle
    (with `vary`, seven in ten played otherwise)."""
    name, c = pool.pick(rng, pool.names(label))
    if vary and label == "whistle" and rng.random() < 0.7:
        c = varied_whistle(rng, c)
    y = heard(rng, c)
    if label == "clap" and rng.random() < 0.25:
        _, d = pool.pick(rng, pool.names(label))
        gap = int(rng.uniform(0.15, 0.5) * SR)
        both = np.zeros(max(len(y), gap + len(d) + int(0.3 * SR)))
        both[:len(y)] += y
        place(both, heard(rng, d) * db(rng.uniform(-6, 0)), gap)
        y = both / np.abs(both).max()
    return name, y


# ---- training windows --------------------------------------------------------------------------

HISTORY_FRAMES = F.HISTORY  # of every training window
HISTORY_SAMPLES = HISTORY_FRAMES * F.FRAME_HOP
TRAIN_SHARE = 0.3  # of the clap windows: the last clap of a train of two to five
# Of the background windows: their category's sounds heard before (as music, speech or birds go
# on), one after another as in the evaluation's streams
STREAM_SHARE = 0.6
# Evaluation clips: the target this long after the clip's start (the history before the first
# window that can report it lies in the clip)
LEAD = 1.0 + HISTORY_SAMPLES / SR


def window(rng, pool, label):
    """One training window, with the history before it and the frame hop before that (the frame
    before the first, for its pitch continuity): (samples, groups heard)."""
    w0 = HISTORY_SAMPLES  # where the window's own samples (and their frame hop) start
    n = w0 + WINDOW + F.FRAME_HOP
    heard_groups = set()
    level = db(rng.uniform(-35, -1))
    if label == "background":
        names = pool.names("background")
        group = sorted(set(pool.groups[m] for m in names))[rng.integers(
            len(set(pool.groups[m] for m in names)))]  # categories equally often
        name, c = pool.pick(rng, pool.names("background", group))
        heard_groups.add(group)
        y = heard(rng, c)
        x = bed(rng, pool, n, level, heard_groups, chance=0.3)
        pos = w0 + int(rng.integers(-len(y) + SR // 20, n - w0 - SR // 20))
        place(x, y * level, pos)
        stream = rng.random() < STREAM_SHARE
        while stream and pos > 0:  # the category's sounds before it, back to the history's start
            _, c = pool.pick(rng, pool.names("background", group))
            y = heard(rng, c)
            pos -= len(y) + int(rng.uniform(0.0, 1.0) * SR)
            place(x, y * level * db(rng.uniform(-12, 3)), pos)
        if rng.random() < 0.03:
            x *= 0.0 if rng.random() < 0.3 else 1e-3
    else:
        name, y = target(rng, pool, label, vary=True)
        heard_groups.add(pool.groups[name])
        x = bed(rng, pool, n, level, heard_groups)
        if label == "clap":  # the onset heard, at least 25 ms before the window's end; often
            # 25-100 ms before it, as in the first window that can report it
            if rng.random() < 0.4:
                pos = n - int(rng.uniform(0.025, 0.1) * SR)
            else:
                pos = w0 + int(rng.integers(F.FRAME_HOP, n - w0 - SR // 40))
            if rng.random() < TRAIN_SHARE:
                clap_train(rng, pool, name, x, level, pos, int(rng.integers(1, 5)))
        else:  # at least 0.2 s of the whistle heard
            need = min(len(y), SR // 5)
            pos = w0 + int(rng.integers(-(len(y) - need), n - w0 - need + 1))
        place(x, y * level, pos)
    x *= target_gain(rng, x) if rng.random() < 0.5 else 1.0
    peak = np.abs(x).max()
    if peak > 0.99:
        x *= 0.99 / peak
    return x.astype(np.float32), heard_groups


def clap_train(rng, pool, name, x, level, last, count):
    """Adds `count` claps of the source `name` before the one at `last` (a train, as an owner
    claps again): 0.25-0.7 s apart, each within 6 dB of the last."""
    pos = last
    for _ in range(count):
        pos -= int(rng.uniform(0.25, 0.7) * SR)
        _, c = pool.pick(rng, [name])
        place(x, heard(rng, c) * level * db(rng.uniform(-6, 0)), pos)
    return pos


def windows(seed, pool, counts):
    """Log-mel features of labelled windows: (features float16, labels, groups heard)."""
    rng = np.random.default_rng(seed)
    feats, labels, groups = [], [], []
    for label_index, (label, count) in enumerate(counts):
        for i in range(0, count, 256):
            batch = [window(rng, pool, label) for _ in range(min(256, count - i))]
            feats.append(F.logmel(np.stack([b[0] for b in batch]), lead=True).astype(np.float16))
            labels += [label_index] * len(batch)
            groups += [b[1] for b in batch]
    return np.concatenate(feats), np.array(labels), groups


# ---- evaluation scenes -------------------------------------------------------------------------

def target_clip(rng, pool, label, bed_pool, lead=LEAD, train=0):
    """A clip with one target `lead` s after its start and 2 s after that: (samples, onset s,
    end s, source). With `train`, the clap is the last of a train of that many claps: (samples,
    the first clap's onset, the last one's, source)."""
    n = int((lead + 2) * SR)
    name, y = target(rng, pool, label)
    if label == "whistle":
        y = y[:int(2 * SR)]
    gain = target_gain(rng, y)
    x = bed(rng, bed_pool, n, gain, set(), chance=0.5)
    onset = int(lead * SR) + int(rng.integers(0, F.HOP))  # anywhere between two window ends
    place(x, y * gain, onset)
    end = onset + len(y)
    if train:
        onset, end = clap_train(rng, pool, name, x, gain, onset, train - 1), onset
    return np.clip(x, -1, 1).astype(np.float32), onset / SR, end / SR, name


def negative_stream(rng, pool, group, seconds, spans=None):
    """A stream of the category's sounds, one after another, in room noise. With `spans` (a
    list), each sound's (start s, end s, source, index of its clip in the pool) is appended."""
    n = int(seconds * SR)
    x = coloured_noise(rng, n) * db(rng.uniform(-75, -55))
    names = pool.names("background", group)
    pos = 0
    while pos < n:
        name, c = pool.pick(rng, names)
        y = heard(rng, c)
        place(x, y * db(rng.uniform(-30, -1)), pos)
        if spans is not None:
            index = next(i for i, clip in enumerate(pool.clips[name]) if clip is c)
            spans.append((pos / SR, (pos + len(y)) / SR, name, index))
        pos += len(y) + int(rng.uniform(0.0, 1.0) * SR)
    return np.clip(x, -1, 1).astype(np.float32)
