#!/usr/bin/python3
"""Hard negatives: streams of every negative category made from the training part of its
sources (cache/mine.pkl), and the windows of them that a network takes most for a clap or a
whistle.

The streams are made like the validation streams but from other clips and other seeds, so the
calibration (on the validation streams) still sees sounds the network was not trained on.

    nice /usr/bin/python3 mine.py   # 3 processes: cache/mine.pkl

train.py --hard MODEL then adds the windows MODEL scores highest to the training pool.
"""
import multiprocessing
import os
import pickle

import numpy as np

import corpus as C
import dataset as D
import features as F
import model as M

HERE = os.path.dirname(os.path.abspath(__file__))
PATH = os.path.join(HERE, "cache", "mine.pkl")
MINUTES = 20  # per negative category

_S = {}


def _stream(args):
    group, seed = args
    src = _S["src"]
    names = [n for n, s in src.items() if s["group"] == group and not s["test"]]
    pool = D.Pool(src, names, "train")
    rng = np.random.default_rng(seed)
    return group, M.stream_frames(D.negative_stream(rng, pool, group, MINUTES * 60))


def build():
    src = C.load_sources()
    _S["src"] = src
    groups = sorted({s["group"] for s in src.values()
                     if not s["test"] and s["label"] == "background"})
    with multiprocessing.Pool(C.WORKERS) as workers:
        streams = dict(workers.map(_stream, [(g, 700 + i) for i, g in enumerate(groups)],
                                   chunksize=1))
    with open(PATH, "wb") as f:
        pickle.dump(streams, f, protocol=4)
    print({g: f.shape for g, f in streams.items()})


def load():
    with open(PATH, "rb") as f:
        return pickle.load(f)


def margins(z):
    """Clap and whistle margins of logits (windows, 3): how far each label's logit is above
    the log-sum of the others' (the recognizer's clap level 0.999999 is a margin of 13.8)."""
    clap = z[:, 0] - np.logaddexp(z[:, 1], z[:, 2])
    whistle = z[:, 1] - np.logaddexp(z[:, 0], z[:, 2])
    return clap, whistle


def hard_windows(net, streams, per_label, history=0, spacing=3):
    """Log-mel windows (n, frames, mels), each with the `history` frames before it, and their
    categories, of the streams that `net` takes most for a clap, and most for a whistle: per
    label the `per_label` highest margins over all categories, at least `spacing` windows
    apart within a stream (neighbours are nearly the same window), none so near the stream's
    start that the history would not fit."""
    frames_per_window = F.frame_count()
    step = F.HOP // F.FRAME_HOP
    scored = []
    for group, frames in sorted(streams.items()):
        clap, whistle = margins(net.stream_logits(frames))
        scored.append((group, frames, clap, whistle))
    out, groups, picked = [], [], {}
    for label in (0, 1):
        cands = np.concatenate([np.stack([np.full(len(c), i), np.arange(len(c)),
                                          (c if label == 0 else w)], axis=1)
                                for i, (_, _, c, w) in enumerate(scored)])
        cands = cands[np.argsort(-cands[:, 2])]
        taken = {}
        count = 0
        for s, w, m in cands:
            s, w = int(s), int(w)
            if step * w < history:
                continue
            near = taken.setdefault(s, [])
            if any(abs(w - t) < spacing for t in near):
                continue
            near.append(w)
            frames = scored[s][1]
            out.append(frames[step * w - history:step * w + frames_per_window])
            groups.append(scored[s][0])
            picked.setdefault((label, scored[s][0]), []).append(m)
            count += 1
            if count >= per_label:
                break
    summary = {k: (len(v), round(float(min(v)), 1)) for k, v in sorted(picked.items())}
    return np.stack(out).astype(np.float16), groups, summary


if __name__ == "__main__":
    build()
