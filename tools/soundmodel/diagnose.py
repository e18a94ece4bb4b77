#!/usr/bin/python3
"""Quick readings of calibrated model files on the validation part only (never the test banks):

- `diagnose.py recall A.snsc ...`: validation recall of claps, whistles and clap trains at the
  model's own offsets, with the model file's checksum;
- `diagnose.py delay A.snsc ...`: over the validation claps, the median clap margin of the six
  windows seen from 30 ms after the onset on, and how often each of them is the surest (how
  soon a network is sure of a clap);
- `diagnose.py alone A.snsc [SOURCE ...]`: every validation clip of the whistle sources (or of
  those named) alone in a quiet room, its best whistle margin while it sounds (reported above
  1.39, a probability of 0.8) and the mean of its tonal features where it is loud.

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


def net_of(path):
    return M.from_params(F.load_model(path)[1])


def recall(paths):
    corpus = E.load_corpus()
    for path in paths:
        net = net_of(path)
        found = {"claps": [], "whistles": [], "clap trains": []}
        for source, clips in corpus["val"]["target"].items():
            results = M.target_results(M.scored(net, clips), np.zeros(3),
                                       E.LABEL_INDEX[E.label_of(source)])
            kind = "clap trains" if source.endswith(" train") else E.label_of(source) + "s"
            found[kind] += [hit for hit, _ in results]
        sha = hashlib.sha256(open(path, "rb").read()).hexdigest()[:12]
        print(path, sha, " ".join(f"{k} {np.mean(v):.3f}" for k, v in found.items()), flush=True)


def delay(paths, count=6):
    corpus = E.load_corpus()
    for path in paths:
        net = net_of(path)
        rows = []
        for source, clips in corpus["val"]["target"].items():
            if source.endswith(" train") or E.label_of(source) != "clap":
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


def alone(path, names):
    with open(os.path.join(HERE, "cache", "sources.pkl"), "rb") as f:
        src = pickle.load(f)
    names = names or [n for n, s in src.items() if s["label"] == "whistle" and not s["test"]]
    assert not any(src[n]["test"] for n in names), "the test banks are not for diagnosis"
    net = net_of(path)
    rng = np.random.default_rng(5)
    for name in names:
        rows = []
        for i, (clip, val) in enumerate(zip(src[name]["clips"], src[name]["val"])):
            if not val:
                continue
            y = D.heard(rng, clip)[:2 * D.SR]
            x = D.coloured_noise(rng, 5 * D.SR) * D.db(-65)
            D.place(x, y * D.db(-10), 3 * D.SR)
            frames = M.stream_frames(x.astype(np.float32))
            times = M.report_times(M.window_ends(frames))
            _, whistle = mine.margins(net.stream_logits(frames))
            sounding = (times >= 3.0) & (times <= 3.0 + len(y) / D.SR + 0.5)
            feats = F.logmel(clip[None, :2 * D.SR].astype(np.float32))[0]
            loud = feats[:, :F.MELS].max(1) > feats[:, :F.MELS].max() - 20
            rows.append((i, whistle[sounding].max(), len(clip) / D.SR,
                         *feats[loud, F.MELS:F.MELS + 4].mean(0)))
        rows = np.array(rows)
        print(f"{name}: {len(rows)} clips, reported {(rows[:, 1] > np.log(4)).mean():.2f}, "
              f"median margin {np.median(rows[:, 1]):.2f}", flush=True)
        for r in rows:
            print("  #%3d margin %6.2f, %.2f s; purity %.2f pitch %.2f harmonics %.2f "
                  "continuity %.3f" % tuple(r))


if __name__ == "__main__":
    what, args = sys.argv[1], sys.argv[2:]
    if what == "recall":
        recall(args)
    elif what == "delay":
        delay(args)
    else:
        alone(args[0], args[1:])
