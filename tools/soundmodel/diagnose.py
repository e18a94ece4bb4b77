#!/usr/bin/python3
"""Quick readings of calibrated model files on the validation part only (never the test banks):

- `diagnose.py recall A.snsc ...`: validation recall of claps, whistles and clap trains at the
  model's own offsets, with the model file's checksum;
- `diagnose.py delay A.snsc ...`: over the validation claps, the median clap margin of the six
  windows seen from 30 ms after the onset on, and how often each of them is the surest (how
  soon a network is sure of a clap);
- `diagnose.py alone A.snsc [SOURCE ...]`: every validation clip of the whistle sources (or of
  those named) alone in a quiet room, its best whistle margin while it sounds (reported above
  1.39, a probability of 0.8) and the mean of its tonal features where it is loud;
- `diagnose.py probe A.snsc ...`: made tones alone in a quiet room (800, 1500 and 2500 Hz, 0.4
  and 1 s; steady, with the wander of a held pitch, with a vibrato, with a second harmonic 20
  dB down, with a hiss 25 dB down), the median of their best whistle margins over six rooms:
  which of a whistle's properties a network listens for.

Run corpus.py (recall, delay) or render_sources.py (alone) first; nice -n 19, OMP_NUM_THREADS=2.
"""
import hashlib
import os
import pickle
import sys

import numpy as np

import dataset as D
import evaluate as E
import features as F
import mine
import model as M

HERE = os.path.dirname(os.path.abspath(__file__))


def recall(paths):
    corpus = E.load_corpus()
    for path in paths:
        net = M.load(path)
        found = {"claps": [], "whistles": [], "clap trains": []}
        for source, clips in corpus["val"]["target"].items():
            _, results = E.target_line(source, net, np.zeros(3), clips)
            found[E.kind_of(source)] += [hit for hit, _ in results]
        sha = hashlib.sha256(open(path, "rb").read()).hexdigest()[:12]
        print(path, sha, " ".join(f"{k} {np.mean(v):.3f}" for k, v in found.items()), flush=True)


def delay(paths, count=6):
    corpus = E.load_corpus()
    for path in paths:
        net = M.load(path)
        rows = []
        for source, clips in corpus["val"]["target"].items():
            if E.kind_of(source) != "claps":
                continue
            for z, times, onset, _ in M.scored(net, clips):
                clap, _ = mine.margins(z)
                k = np.searchsorted(times, onset + 0.03)
                if len(clap[k:k + count]) == count:
                    rows.append(clap[k:k + count])
        rows = np.array(rows)
        print(path, "median clap margin of the k-th window:", np.round(np.median(rows, 0), 2),
              "share of claps surest in it:",
              np.round(np.bincount(rows.argmax(1), minlength=count) / len(rows), 2), flush=True)


def tone(rng, f, seconds, wander=0.0, vibrato=0.0, harmonic_db=None, hiss_db=None):
    """A sine at f Hz, its pitch wandering by `wander` (a share), shaking by `vibrato` at 5.5 Hz,
    with a second harmonic and a white hiss these dB below it; 20 ms fades."""
    n = int(seconds * D.SR)
    t = np.arange(n) / D.SR
    pitch = f * (D.drift(rng, n, wander, wander) if wander else 1.0) * (
        1 + vibrato * np.sin(2 * np.pi * 5.5 * t))
    phase = 2 * np.pi * np.cumsum(pitch) / D.SR
    y = np.sin(phase)
    if harmonic_db is not None:
        y += D.db(harmonic_db) * np.sin(2 * phase)
    if hiss_db is not None:
        y += D.db(hiss_db) * rng.standard_normal(n)
    return (y * np.minimum(1, np.minimum(t, t[-1] - t) / 0.02)).astype(np.float32)


def whistle_margin(net, rng, clip):
    """The best whistle margin while the clip's first 2 s (then 0.5 s) sound alone in a quiet
    room."""
    y = D.heard(rng, clip)[:2 * D.SR]
    x = D.coloured_noise(rng, 5 * D.SR) * D.db(-65)
    D.place(x, y * D.db(-10), 3 * D.SR)
    frames = M.stream_frames(x.astype(np.float32))
    times = M.report_times(M.window_ends(frames))
    _, whistle = mine.margins(net.stream_logits(frames))
    return whistle[(times >= 3.0) & (times <= 3.0 + len(y) / D.SR + 0.5)].max()


def alone(path, names):
    with open(os.path.join(HERE, "cache", "sources.pkl"), "rb") as f:
        src = pickle.load(f)
    names = names or [n for n, s in src.items() if s["label"] == "whistle" and not s["test"]]
    assert not any(src[n]["test"] for n in names), "the test banks are not for diagnosis"
    net = M.load(path)
    rng = np.random.default_rng(5)
    for name in names:
        rows = []
        for i, (clip, val) in enumerate(zip(src[name]["clips"], src[name]["val"])):
            if not val:
                continue
            margin = whistle_margin(net, rng, clip)
            feats = F.logmel(clip[None, :2 * D.SR].astype(np.float32))[0]
            loud = feats[:, :F.MELS].max(1) > feats[:, :F.MELS].max() - 20
            rows.append((i, margin, len(clip) / D.SR,
                         *feats[loud, F.MELS:F.MELS + 4].mean(0)))
        rows = np.array(rows)
        print(f"{name}: {len(rows)} clips, reported {(rows[:, 1] > np.log(4)).mean():.2f}, "
              f"median margin {np.median(rows[:, 1]):.2f}", flush=True)
        for r in rows:
            print("  #%3d margin %6.2f, %.2f s; purity %.2f pitch %.2f harmonics %.2f "
                  "continuity %.3f" % tuple(r))


PROBES = {"steady": {}, "wander": {"wander": 0.005}, "vibrato": {"vibrato": 0.02},
          "harmonic": {"harmonic_db": -20}, "hiss": {"hiss_db": -25}}


def probe(paths, rooms=6):
    for path in paths:
        net, rng = M.load(path), np.random.default_rng(3)
        print(path, "median whistle margin (reported above 1.39):", flush=True)
        for f in (800, 1500, 2500):
            cells = []
            for name, kw in PROBES.items():
                for seconds in (0.4, 1.0):
                    m = [whistle_margin(net, rng, tone(rng, f, seconds, **kw)) for _ in range(rooms)]
                    cells.append(f"{name} {seconds} s {np.median(m):6.2f}")
            print(f"  {f:4d} Hz: " + ", ".join(cells), flush=True)


if __name__ == "__main__":
    what, args = sys.argv[1], sys.argv[2:]
    if what == "recall":
        recall(args)
    elif what == "delay":
        delay(args)
    elif what == "probe":
        probe(args)
    else:
        alone(args[0], args[1:])
