#!/usr/bin/python3
"""Trains the shipped sound classifier on every training window, calibrates its clap and whistle
offsets on the validation scenes against the false-alarm budget, and writes
resources/MySoundClassifier24.snsc plus the test fixture of the C++ runtime.

Run render_sources.py and corpus.py first; nice -n 19, OMP_NUM_THREADS=2. Deterministic for
given package versions (fixed seeds).
"""
import json
import os
import pickle
import sys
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


def write_wav(path, x):
    pcm = np.clip(np.round(x * 32767), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(F.SAMPLE_RATE)
        w.writeframes(pcm.tobytes())
    return pcm.astype(np.float32) / 32768.0


def make_fixture(p, claps):
    """A 1.5 s clip of a test-bank clap in a quiet room, with the expected features and outputs
    of every window: of the first 64 such claps, the one the model is surest of however the
    windows fall on it (the recognizer's windows start wherever listening started)."""
    def clip(clap):
        rng = np.random.default_rng(5)
        x = dataset.coloured_noise(rng, int(1.5 * F.SAMPLE_RATE)) * dataset.db(-55)
        dataset.place(x, clap / np.abs(clap).max() * dataset.db(-6), int(0.62 * F.SAMPLE_RATE))
        return np.round(np.clip(x, -1, 1) * 32767) / 32768.0  # as the 16-bit file will hold it

    def sureness(x):
        margins = []
        for shift in (0, 400, 800, 1200):
            z = np.array([F.forward(p, F.logmel(x[shift:][end - F.WINDOW:end][None]))[0]
                          for end in range(F.WINDOW, len(x) - shift + 1, F.HOP)])
            margins.append((z[:, 0] - np.logaddexp(z[:, 1], z[:, 2])).max())
        return min(margins)

    candidates = [clip(c).astype(np.float32) for c in claps[:64]]
    x = max(candidates, key=sureness)
    os.makedirs(FIXTURES, exist_ok=True)
    x = write_wav(os.path.join(FIXTURES, "clap_16k.wav"), x)
    windows = []
    for end, prob in F.classify_stream(p, x):
        feats = F.logmel(x[end - F.WINDOW:end][None])[0]
        windows.append({"end": end, "probabilities": [float(v) for v in prob],
                        "logits": [float(v) for v in F.forward(p, feats[None])[0]],
                        "logmelFirstFrame": [float(v) for v in feats[0]],
                        "logmelLastFrame": [float(v) for v in feats[-1]]})
    with open(os.path.join(FIXTURES, "clap_16k.json"), "w") as f:
        json.dump({"labels": F.LABELS, "windows": windows}, f, indent=1)
    print("fixture:", [(w["end"], round(w["probabilities"][0], 7)) for w in windows])


def main():
    corpus = E.load_corpus()
    epochs = int(sys.argv[sys.argv.index("--epochs") + 1]) if "--epochs" in sys.argv else EPOCHS
    pool = corpus["pool"]
    mean, std = E.standardisation(pool)
    width = int(sys.argv[sys.argv.index("--width") + 1]) if "--width" in sys.argv else WIDTH
    net = M.train(pool["feats"], pool["labels"], np.ones(len(pool["labels"]), bool), mean, std,
                  epochs, seed=11, width=width, log=lambda s: print(s, flush=True))
    negatives, hours = E.calibration_set(net, corpus["val"])
    bias = M.calibrate(negatives, hours)
    print(f"calibration over {hours:.1f} h of validation negatives: offsets {bias}", flush=True)
    params = net.export(bias)
    F.save_model(MODEL, params)
    with open(os.path.join(HERE, "cache", "sources.pkl"), "rb") as f:
        src = pickle.load(f)
    make_fixture(params, [c for n, s in src.items() if s["test"] and s["label"] == "clap"
                          for c in s["clips"]])


if __name__ == "__main__":
    if "--fixture" in sys.argv:  # the fixture of the model in the resources, again
        with open(os.path.join(HERE, "cache", "sources.pkl"), "rb") as f:
            sources = pickle.load(f)
        make_fixture(F.load_model(MODEL)[1], [c for s in sources.values()
                                              if s["test"] and s["label"] == "clap"
                                              for c in s["clips"]])
    else:
        main()
