"""Builds labelled analysis windows from the rendered sources: events placed in room-like
backgrounds (coloured noise, hum, speech, music, drums), with speed, room and tone changes."""
import numpy as np

import features as F
from features import HOP, SAMPLE_RATE, WINDOW

SR = SAMPLE_RATE


def db(x):
    return 10.0 ** (x / 20.0)


def rms(x):
    return float(np.sqrt(np.mean(np.square(x, dtype=np.float64)) + 1e-20))


def coloured_noise(rng, n):
    spectrum = rng.standard_normal(n // 2 + 1) + 1j * rng.standard_normal(n // 2 + 1)
    f = np.maximum(np.arange(n // 2 + 1) * SR / n, 20.0)
    spectrum *= (f / 1000.0) ** (rng.uniform(-1.2, 0.3))
    x = np.fft.irfft(spectrum, n)
    return x / (rms(x) + 1e-12)


def room(rng, x):
    rt60 = rng.uniform(0.05, 0.6)
    n = int(rt60 * SR)
    t = np.arange(n) / SR
    ir = rng.standard_normal(n) * np.exp(-6.9 * t / rt60)
    ir *= db(rng.uniform(-25, -8)) / (rms(ir) * np.sqrt(n) + 1e-12)
    ir[0] = 1.0
    m = len(x) + n - 1
    size = 1 << (m - 1).bit_length()
    y = np.fft.irfft(np.fft.rfft(x, size) * np.fft.rfft(ir, size), size)[:m]
    return y


def tone(rng, x):
    n = len(x)
    size = 1 << max(0, (n - 1)).bit_length()
    f = np.maximum(np.arange(size // 2 + 1) * SR / size, 20.0)
    gain = db(np.clip(rng.uniform(-6, 6) * np.log2(f / 1000.0), -18, 12))
    return np.fft.irfft(np.fft.rfft(x, size) * gain, size)[:n]


def speed(rng, x, lo=0.85, hi=1.2):
    r = rng.uniform(lo, hi)
    idx = np.arange(0, len(x) - 1, r)
    return np.interp(idx, np.arange(len(x)), x)


def segment(rng, clip, n):
    out = np.zeros(n)
    if len(clip) >= n:
        s = rng.integers(0, len(clip) - n + 1)
        out[:] = clip[s:s + n]
    else:
        s = rng.integers(0, n - len(clip) + 1)
        out[s:s + len(clip)] = clip
    return out


def place(dst, clip, pos):
    """Adds clip into dst with its first sample at pos (which may be negative)."""
    a, b = max(0, pos), min(len(dst), pos + len(clip))
    if b > a:
        dst[a:b] += clip[a - pos:b - pos]


def background(rng, src, split, n):
    """A room background: noise always, sometimes hum, speech, music or a drum hit."""
    x = coloured_noise(rng, n) * db(rng.uniform(-80, -40))
    if rng.random() < 0.2:
        t = np.arange(n) / SR
        f = rng.choice([50.0, 60.0])
        x += db(rng.uniform(-70, -40)) * sum(np.sin(2 * np.pi * f * k * t) / k for k in (1, 2, 3))
    for kind, p, lo, hi in (("speech", 0.35, -45, -12), ("music", 0.45, -45, -6),
                            ("drum", 0.35, -40, -3)):
        if rng.random() < p:
            clips = src[kind][split]
            c = clips[rng.integers(len(clips))]
            c = tone(rng, room(rng, speed(rng, c, 0.9, 1.1)))
            seg = segment(rng, c, n)
            peak = np.abs(seg).max()
            if peak > 0:
                x += seg * db(rng.uniform(lo, hi)) / peak
    return x


def event(rng, src, kind, split):
    clips = src[kind][split]
    c = clips[rng.integers(len(clips))]
    c = tone(rng, room(rng, speed(rng, c)))
    if kind == "clap" and rng.random() < 0.25:  # two claps in a row
        d = tone(rng, room(rng, speed(rng, clips[rng.integers(len(clips))])))
        gap = int(rng.uniform(0.12, 0.4) * SR)
        both = np.zeros(max(len(c), gap + len(d)))
        both[:len(c)] += c
        both[gap:gap + len(d)] += d * db(rng.uniform(-6, 0))
        c = both
    return c / (np.abs(c).max() + 1e-12)


def example(rng, src, label, split):
    n = WINDOW
    x = background(rng, src, split, n)
    floor = max(np.abs(x).max(), db(-60))
    if label == "clap":
        c = event(rng, src, "clap", split)
        pos = int(rng.integers(0, n - int(0.1 * SR)))
        place(x, c * min(0.99, floor * db(rng.uniform(8, 40))), pos)
    elif label == "whistle":
        c = event(rng, src, "whistle", split)
        need = min(len(c), int(0.25 * SR))
        pos = int(rng.integers(-(len(c) - need), n - need + 1))
        place(x, c * min(0.99, floor * db(rng.uniform(0, 30))), pos)
    elif rng.random() < 0.05:
        x *= 0.0 if rng.random() < 0.3 else 1e-3
    peak = np.abs(x).max()
    if peak > 0.99:
        x *= 0.99 / peak
    return x.astype(np.float32)


def build(rng, src, split, counts):
    xs, ys = [], []
    for label_index, (label, count) in enumerate(counts):
        for _ in range(count):
            xs.append(example(rng, src, label, split))
            ys.append(label_index)
    return np.stack(xs), np.array(ys)


_SOURCES = {}


def _build_part(args):
    seed, split, counts = args
    x, y = build(np.random.default_rng(seed), _SOURCES["src"], split, counts)
    return F.logmel(x), y


def build_features(seed, src, split, counts, workers=8):
    """Log-mel features of build(), made in `workers` processes with seeds seed..seed+workers-1."""
    import multiprocessing
    parts = [[(label, count // workers + (1 if w < count % workers else 0))
              for label, count in counts] for w in range(workers)]
    _SOURCES["src"] = src  # inherited by the forked workers, not sent to them
    with multiprocessing.Pool(workers) as pool:
        done = pool.map(_build_part, [(seed + w, split, p) for w, p in enumerate(parts)])
    return np.concatenate([f for f, _ in done]), np.concatenate([y for _, y in done])


def stream(rng, src, split, seconds, kinds):
    """A long background stream of the given kinds (speech, music, noise), for false reports."""
    n = int(seconds * SR)
    x = coloured_noise(rng, n) * db(rng.uniform(-70, -50))
    pos = 0
    while pos < n:
        kind = kinds[rng.integers(len(kinds))]
        if kind == "noise":
            length = int(rng.uniform(1, 5) * SR)
            seg = tone(rng, coloured_noise(rng, length)) * db(rng.uniform(-45, -15))
        else:
            clips = src[kind][split]
            c = room(rng, clips[rng.integers(len(clips))])
            seg = c * db(rng.uniform(-30, -3)) / (np.abs(c).max() + 1e-12)
        place(x, seg, pos)
        pos += len(seg) + int(rng.uniform(0.0, 1.0) * SR)
    return np.clip(x, -1, 1).astype(np.float32)


def clap_stream(rng, src, split, count):
    """Claps at known onsets in room backgrounds: (samples, onset seconds)."""
    gap = 2 * SR
    x = background(rng, src, split, gap * (count + 1))
    onsets = []
    for i in range(count):
        pos = gap * (i + 1) - HOP // 2 + int(rng.integers(0, HOP))
        place(x, event(rng, src, "clap", split) * db(rng.uniform(-20, -3)), pos)
        onsets.append(pos / SR)
    return np.clip(x, -1, 1).astype(np.float32), onsets
