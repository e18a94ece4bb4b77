#!/usr/bin/python3
"""Builds, once, everything training and evaluation read (cache/corpus.pkl):

- "pool": training windows (log-mel features, label, groups heard) from the training part of
  every source outside the test banks;
- "val": calibration scenes from the validation part of the same sources: a 60-minute stream
  per negative category (each category is calibrated on its own, to at most two alarms an
  hour), 40 target clips per clap and whistle source and 20 trains of three to five claps per
  clap source ("NAME train");
- "loso": scenes of every source from all its clips, for the fold that holds it out: 50 target
  clips per clap and whistle source, a 6-minute stream per negative category;
- "test": the same from the two test banks only.

--no-loso leaves out the leave-one-source-out scenes, --pool F makes that share of the
training windows (below 1 to try changes sooner, above 1 for more of them), --keep-scenes
makes the training windows again and keeps the scenes of the corpus already built (the same
seeds would make the same scenes). Scenes are stored as the frame features of the whole
recording (model.stream_frames), the training windows as those of the window and the history
before it (cache/pool.npy). --workers N processes (3 by default); run with nice -n 19.
"""
import multiprocessing
import os
import pickle
import sys

import numpy as np

import dataset as D
import features as F
import model as M

HERE = os.path.dirname(os.path.abspath(__file__))
CACHE = os.path.join(HERE, "cache")
WORKERS = 3
VAL_MINUTES = 60  # of validation stream per negative category
LOSO_TARGETS, LOSO_MINUTES = 50, 6  # per source and per category, for leave-one-source-out
POOL_COUNTS = [("clap", 16000), ("whistle", 12000), ("background", 40000)]
# The training windows' features (float16: windows, the history's frames and the window's,
# features), too large to unpickle in every process that reads them
POOL = os.path.join(CACHE, "pool.npy")

_S = {}


def load_sources():
    with open(os.path.join(CACHE, "sources.pkl"), "rb") as f:
        return pickle.load(f)


def _pool_part(args):
    seed, counts = args
    src = _S["src"]
    names = [n for n, s in src.items() if not s["test"]]
    return D.windows(seed, D.Pool(src, names, "train"), counts)


def _scenes(args):
    """One scene task: (kind, key, scenes)."""
    kind, key, part, seed, count = args[:5]
    src = _S["src"]
    rng = np.random.default_rng(seed)
    train_names = [n for n, s in src.items() if not s["test"]]
    bed_pool = D.Pool(src, train_names, "val")
    if kind == "target":
        pool = D.Pool(src, [key], part)
        out = []
        trains = bool(args[5:])
        for _ in range(count):
            train = int(rng.integers(3, 6)) if trains else 0
            x, onset, end, _ = D.target_clip(rng, pool, src[key]["label"], bed_pool, train=train)
            out.append((M.stream_frames(x), onset, end if src[key]["label"] == "whistle"
                        else (end if train else onset) + 1.0))
        return kind, key + (" train" if trains else ""), out
    return kind, key, M.stream_frames(negative_scene(src, key, part, rng, count * 60))


def negative_scene(src, group, part, rng, seconds, spans=None):
    """The stream of a negative category's sounds of one part ("val", "all" or "test"), as
    dataset.negative_stream makes it (with `spans`, what it heard where)."""
    names = [n for n, s in src.items() if s["group"] == group and s["test"] == (part == "test")]
    pool = D.Pool(src, names, "val" if part == "val" else "all")
    return D.negative_stream(rng, pool, group, seconds, spans)


VAL_SEED = 200  # the seed of the first negative category's validation stream; the next, +1


def validation_groups(src):
    """The negative categories with validation streams, in the order of their seeds."""
    return sorted({s["group"] for s in src.values() if not s["test"] and s["label"] == "background"})


def option(name, default):
    return int(sys.argv[sys.argv.index(name) + 1]) if name in sys.argv else default


def main():
    quick = "--quick" in sys.argv
    src = load_sources()
    _S["src"] = src
    scale = 8 if quick else 1
    train_names = [n for n, s in src.items() if not s["test"]]
    targets = [n for n in train_names if src[n]["label"] != "background"]
    groups = validation_groups(src)
    test_targets = [n for n, s in src.items() if s["test"] and s["label"] != "background"]
    test_groups = sorted({s["group"] for s in src.values() if s["test"] and s["label"] == "background"})

    tasks = [("target", n, "val", 100 + i, 40 // scale) for i, n in enumerate(targets)]
    tasks += [("target", n, "val", 800 + i, 20 // scale, "train") for i, n in enumerate(targets)
              if src[n]["label"] == "clap"]
    tasks += [("negative", g, "val", VAL_SEED + i, VAL_MINUTES // scale) for i, g in enumerate(groups)]
    if "--no-loso" not in sys.argv:  # the scenes of the leave-one-source-out evaluation
        tasks += [("target", n, "all", 300 + i, LOSO_TARGETS // scale)
                  for i, n in enumerate(targets)]
        tasks += [("negative", g, "all", 400 + i, LOSO_MINUTES // scale)
                  for i, g in enumerate(groups)]
    tasks += [("target", n, "test", 500 + i, 150 // scale) for i, n in enumerate(test_targets)]
    tasks += [("negative", g, "test", 600 + i, 10 // scale) for i, g in enumerate(test_groups)]
    share = float(sys.argv[sys.argv.index("--pool") + 1]) if "--pool" in sys.argv else 1.0
    parts = [[(label, int(count * share) // scale // 16) for label, count in POOL_COUNTS]
             for _ in range(16)]

    corpus = {"val": {"target": {}, "negative": {}}, "loso": {"target": {}, "negative": {}},
              "test": {"target": {}, "negative": {}}}
    keep = "--keep-scenes" in sys.argv
    if keep:
        tasks = []
    rows = sum(count for part in parts for _, count in part)
    feats = np.lib.format.open_memmap(POOL + ".part", "w+", np.float16,
                                      (rows, D.HISTORY_FRAMES + F.frame_count(), F.FEATURES))
    labels, heard, at = [], [], 0
    with multiprocessing.Pool(option("--workers", WORKERS)) as workers:
        for f, lab, h in workers.imap(_pool_part, [(1000 + i, p) for i, p in enumerate(parts)]):
            feats[at:at + len(f)] = f
            at += len(f)
            labels.append(lab)
            heard += h
        feats.flush()
        del feats
        os.replace(POOL + ".part", POOL)
        print("pool done", flush=True)
        for task, (_, key, scenes) in zip(tasks, workers.imap(_scenes, tasks, chunksize=1)):
            kind, part = task[0], task[2]
            where = {"val": "val", "all": "loso", "test": "test"}[part]
            corpus[where][kind][key] = scenes
            print(where, kind, key, flush=True)
    if keep:
        with open(os.path.join(CACHE, "corpus.pkl"), "rb") as f:
            corpus = pickle.load(f)
    labels = np.concatenate(labels)
    corpus["pool"] = {"labels": labels, "heard": heard}  # the windows' features: POOL
    with open(os.path.join(CACHE, "corpus.pkl"), "wb") as f:
        pickle.dump(corpus, f, protocol=4)
    print("windows", at, np.bincount(labels))


def load():
    """The corpus, the training windows' features mapped from their file."""
    with open(os.path.join(CACHE, "corpus.pkl"), "rb") as f:
        corpus = pickle.load(f)
    corpus["pool"]["feats"] = np.load(POOL, mmap_mode="r")
    return corpus


if __name__ == "__main__":
    main()
