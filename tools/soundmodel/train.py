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
    of every window: the first such clap that the model is certain of."""
    for clap in claps:
        rng = np.random.default_rng(5)
        x = dataset.coloured_noise(rng, int(1.5 * F.SAMPLE_RATE)) * dataset.db(-55)
        dataset.place(x, clap / np.abs(clap).max() * dataset.db(-6), int(0.62 * F.SAMPLE_RATE))
        x = np.round(np.clip(x, -1, 1) * 32767) / 32768.0  # as the 16-bit file will hold it
        if max(prob[0] for _, prob in F.classify_stream(p, x.astype(np.float32))) >= CERTAIN:
            break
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
    net = M.train(pool["feats"], pool["labels"], np.ones(len(pool["labels"]), bool), mean, std,
                  epochs, seed=11, log=lambda s: print(s, flush=True))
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
    main()
