#!/usr/bin/python3
"""Trains the shipped sound classifier on every training window, calibrates its clap and whistle
offsets on the validation scenes against the false-alarm budget, and writes
resources/MySoundClassifier24.snsc plus the test fixture of the C++ runtime.

Options: --epochs N, --width N (channels of every hidden layer), --out PATH (write the model
there instead, without the fixture), --clear DB (clap windows train as claps only where the
clap stands out this much; 0 keeps all), --hard A.snsc,B.snsc (add the hard negatives that
each of these networks, earlier rounds first, takes most for a clap or a whistle in the mining
streams of mine.py), --hard-count N (per label and network), --hard-weight W,
--continuity-floor E (the network reads log(continuity + E); 0 the plain scale), --layers
TxD,TxD (taps and dilation of each layer after the first; 1x1 the plain network), --pool-all
(the head pools every layer after the first, not the last alone), --history N (the last layer's
positions on the N frames before the window pooled too; at most features.HISTORY), --early W
(clap windows whose onset lies in their last 100 ms count W times), --seed N.
--layered-fixture writes the runtime's fixtures of a small model of every structure the file
holds, without a history (layered.*) and with one (history.*).

Run render_sources.py, corpus.py (and mine.py for --hard) first; nice -n 19,
OMP_NUM_THREADS=2. Deterministic for given package versions (fixed seeds).
"""
import json
import os
import pickle
import sys
import time
import wave

import numpy as np

import dataset
import evaluate as E
import features as F
import model as M

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
MODEL = os.path.join(ROOT, "resources", "MySoundClassifier24.snsc")
FIXTURES = os.path.join(ROOT, "tests", "fixtures", "sound")
CERTAIN = M.CERTAIN
EPOCHS = 12
WIDTH = 96  # channels of every hidden layer
CLEAR_DB = 18.0  # clap windows train as claps only where the clap stands out this much
HARD_COUNT = 6000  # hard negatives per label (clap, whistle) mined with --hard MODEL
HARD_WEIGHT = 4.0  # each counts this many times in the loss
LAYERS = "3x4"  # the layers after the first: a position sees 13 frames


def write_wav(path, x):
    pcm = np.clip(np.round(x * 32767), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(F.SAMPLE_RATE)
        w.writeframes(pcm.tobytes())
    return pcm.astype(np.float32) / 32768.0


def make_fixture(p, claps):
    """A 1.5 s clip of a test-bank clap in a quiet room, with the expected features (of the
    stream's frames: the first and the last of each window) and outputs of every window: of the first 64 such claps, the one the model is surest of however the
    windows fall on it (the recognizer's windows start wherever listening started)."""
    def clip(clap):
        rng = np.random.default_rng(5)
        x = dataset.coloured_noise(rng, int(1.5 * F.SAMPLE_RATE)) * dataset.db(-55)
        dataset.place(x, clap / np.abs(clap).max() * dataset.db(-6), int(0.62 * F.SAMPLE_RATE))
        return np.round(np.clip(x, -1, 1) * 32767) / 32768.0  # as the 16-bit file will hold it

    def sureness(x):
        margins = []
        for shift in (0, 400, 800, 1200):
            z = np.array([z for _, z, _ in F.classify_stream(p, x[shift:])])
            margins.append((z[:, 0] - np.logaddexp(z[:, 1], z[:, 2])).max())
        return min(margins)

    candidates = [clip(c).astype(np.float32) for c in claps[:64]]
    x = max(candidates, key=sureness)
    os.makedirs(FIXTURES, exist_ok=True)
    x = write_wav(os.path.join(FIXTURES, "clap_16k.wav"), x)
    windows = []
    for end, z, feats in F.classify_stream(p, x):
        windows.append({"end": end, "probabilities": [float(v) for v in F.softmax(z[None])[0]],
                        "logits": [float(v) for v in z],
                        "logmelFirstFrame": [float(v) for v in feats[0]],
                        "logmelLastFrame": [float(v) for v in feats[-1]]})
    with open(os.path.join(FIXTURES, "clap_16k.json"), "w") as f:
        json.dump({"labels": F.LABELS, "windows": windows}, f, indent=1)
    print("fixture:", [(w["end"], round(w["probabilities"][0], 7)) for w in windows])


def make_layered_fixture(name="layered", history=0):
    """A small model of every structure the file format holds (dilated layers, all of them
    pooled, two groups, and a history of `history` frames; weights from a fixed seed) and its
    logits, by the reference network of features.py, for every window of the fixture clip: the
    runtime must compute the same."""
    rng = np.random.default_rng(7)
    layers, groups, width = [(3, 2), (2, 4)], 2, 8
    params = {"mean": rng.normal(0, 1, F.FEATURES).astype(np.float32),
              "std": rng.uniform(1, 3, F.FEATURES).astype(np.float32),
              "w1": rng.normal(0, 0.1, (F.CONTEXT * F.FEATURES, width)),
              "b1": rng.normal(0, 0.1, width)}
    for i, (taps, _) in enumerate(layers):
        params[F.layer_name("w", i)] = rng.normal(0, 0.3, (groups, taps * width // groups, width // groups))
        params[F.layer_name("b", i)] = rng.normal(0, 0.1, width)
    pooled = len(layers) + (1 if history else 0)
    params.update({"w3": rng.normal(0, 0.3, (groups, 2 * pooled * width // groups, width // groups)),
                   "b3": rng.normal(0, 0.1, width), "w4": rng.normal(0, 0.5, (width, 3)),
                   "b4": rng.normal(0, 0.1, 3)})
    params = {k: np.asarray(v, np.float32) for k, v in params.items()}
    params.update(F.structure(F.CONTINUITY_FLOOR, layers, True, groups, history))
    path = os.path.join(FIXTURES, name + ".snsc")
    F.save_model(path, params)
    params = F.load_model(path)[1]
    with wave.open(os.path.join(FIXTURES, "clap_16k.wav")) as w:
        x = np.frombuffer(w.readframes(w.getnframes()), "<i2").astype(np.float32) / 32768.0
    def windows(x):
        return [{"end": end, "logits": [float(v) for v in z]}
                for end, z, _ in F.classify_stream(params, x)]
    out = {"labels": F.LABELS, "windows": windows(x)}
    if history:  # the clip after 2 s of digital silence: windows whose history is all silent
        out["windowsAfterSilence"] = windows(np.concatenate([np.zeros(2 * F.SAMPLE_RATE, x.dtype), x]))
    with open(os.path.join(FIXTURES, name + ".json"), "w") as f:
        json.dump(out, f, indent=1)


def layers_of(text):
    """"3x4,3x8" -> [(3, 4), (3, 8)]: taps and dilation of each layer after the first."""
    return [tuple(int(v) for v in layer.split("x")) for layer in text.split(",")]


def option(name, default, kind=str):
    return kind(sys.argv[sys.argv.index(name) + 1]) if name in sys.argv else default


def frame_energy(feats):
    """The log energy (mel bands summed) of each frame of each window, its history left out."""
    return np.log(np.exp(feats[:, -F.frame_count():, :F.MELS].astype(np.float32)).sum(axis=-1))


def by_chunks(per_window, feats, size=4096):
    """per_window(feats) over the windows a chunk at a time (the pool is read from its file)."""
    return np.concatenate([per_window(feats[i:i + size]) for i in range(0, len(feats), size)])


def prominence_db(feats):
    """How far the loudest frame of each window stands above its quieter frames (the 10th
    percentile of frame energies), in dB: a clap masked by a louder background stands out
    little."""
    e = frame_energy(feats)
    return (e.max(axis=1) - np.percentile(e, 10, axis=1)) * 10.0 / np.log(10.0)


_MINED = {}


class Rows:
    """Windows of several arrays (the pool's mapped file, the mined windows) as one, without
    copying them into one: rows are read by sorted index arrays, as training reads them."""

    def __init__(self, *parts):
        self.parts = [q for p in parts for q in (p.parts if isinstance(p, Rows) else [p])]
        self.starts = np.cumsum([0] + [len(p) for p in self.parts])

    def __len__(self):
        return int(self.starts[-1])

    def __getitem__(self, index):
        return np.concatenate([p[index[(index >= a) & (index < b)] - a] for p, a, b in
                               zip(self.parts, self.starts[:-1], self.starts[1:])])


def onset_frames(feats):
    """The frame of each window where its energy rises most (a clap window's last onset, as
    near as the features tell), counted from the window's first frame."""
    return np.argmax(np.diff(frame_energy(feats), axis=1), axis=1) + 1


def training_set(corpus, clear_db, hard_models, hard_count, hard_weight, held=frozenset(),
                 history=0, early=1.0):
    """The pool's windows, clap windows only where the clap clearly stands out (clear_db), and
    the hard negatives that each of hard_models (comma-separated model files) takes most for a
    clap or a whistle, weighted. Nothing of the groups in `held` (a leave-one-source-out fold).
    Each window with the `history` frames before it; clap windows whose onset lies in their
    last 100 ms (the first windows that can report it) count `early` times."""
    pool = corpus["pool"]
    feats, labels = pool["feats"][:, pool["feats"].shape[1] - history - F.frame_count():], pool["labels"]
    mask = np.array([not (h & held) for h in pool["heard"]])
    if clear_db > 0:
        clap = labels == 0
        faint = clap & (by_chunks(prominence_db, feats) < clear_db)
        mask &= ~faint
        print(f"clap windows kept: {clap.sum() - faint.sum()} of {clap.sum()} "
              f"(prominence >= {clear_db} dB)", flush=True)
    weights = np.ones(len(labels), np.float32)
    if early != 1.0:
        last = F.frame_count() - F.SAMPLE_RATE // 10 // F.FRAME_HOP
        late = (labels == 0) & (by_chunks(onset_frames, feats) >= last)
        weights[late] = early
        print(f"clap windows with their onset in the last 100 ms: "
              f"{late.sum()} of {(labels == 0).sum()}, "
              f"counting {early} times", flush=True)
    if hard_models:
        import mine
        streams = None
        for path in hard_models.split(","):  # earlier rounds' networks, then later ones
            if (path, hard_count) not in _MINED:  # the same for every fold
                streams = mine.load() if streams is None else streams
                _MINED[path, hard_count] = mine.hard_windows(
                    M.load(path), streams, hard_count, history)
            hard, groups, summary = _MINED[path, hard_count]
            hard = hard[[g not in held for g in groups]]
            print(f"hard negatives from {path} (label, category): (count, lowest margin)",
                  summary, flush=True)
            feats = Rows(feats, hard)
            labels = np.concatenate([labels, np.full(len(hard), 2, labels.dtype)])
            mask = np.concatenate([mask, np.ones(len(hard), bool)])
            weights = np.concatenate([weights, np.full(len(hard), hard_weight, np.float32)])
    return feats, labels, mask, weights


def main():
    corpus = E.load_corpus()
    epochs = option("--epochs", EPOCHS, int)
    width = option("--width", WIDTH, int)
    out = option("--out", MODEL)
    floor = option("--continuity-floor", F.CONTINUITY_FLOOR, float)
    mean, std = E.standardisation(corpus["pool"], floor)
    history = option("--history", 0, int)
    feats, labels, mask, weights = training_set(
        corpus, option("--clear", CLEAR_DB, float), option("--hard", None),
        option("--hard-count", HARD_COUNT, int), option("--hard-weight", HARD_WEIGHT, float),
        history=history, early=option("--early", 1.0, float))
    layers = layers_of(option("--layers", LAYERS))
    start = time.time()
    net = M.train(feats, labels, mask, mean, std, epochs, seed=option("--seed", 11, int),
                  width=width, sample_weights=weights, floor=floor, layers=layers,
                  pool_all="--pool-all" in sys.argv, history=history,
                  log=lambda s: print(s, f"({time.time() - start:.0f} s)", flush=True))
    negatives = E.calibration_set(net, corpus["val"])
    bias = M.calibrate(negatives)
    print(f"calibration over {sum(h for _, h in negatives):.1f} h of validation negatives "
          f"({len(negatives)} categories, at most {M.BUDGET} alarms per hour each): offsets {bias}",
          flush=True)
    params = net.export(bias)
    F.save_model(out, params)
    if out != MODEL:
        return
    with open(os.path.join(HERE, "cache", "sources.pkl"), "rb") as f:
        src = pickle.load(f)
    make_fixture(params, [c for n, s in src.items() if s["test"] and s["label"] == "clap"
                          for c in s["clips"]])


if __name__ == "__main__":
    if "--layered-fixture" in sys.argv:
        make_layered_fixture()
        make_layered_fixture("history", 30)
    elif "--fixture" in sys.argv:  # the fixture of the model in the resources, again
        with open(os.path.join(HERE, "cache", "sources.pkl"), "rb") as f:
            sources = pickle.load(f)
        make_fixture(F.load_model(MODEL)[1], [c for s in sources.values()
                                              if s["test"] and s["label"] == "clap"
                                              for c in s["clips"]])
    else:
        main()
