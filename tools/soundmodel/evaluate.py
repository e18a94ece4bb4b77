#!/usr/bin/python3
"""Evaluates the shipped model on held-out streams and writes the benchmark clips.

- False reports per hour over long held-out streams of speech, music and noise, counted as the
  recognizer reports: a window whose top label is "clap" at >= 0.999999 or "whistle" above 0.8
  (reports less than 1 s apart count once).
- Delay from a clap's onset to the end of the first window that reports it (analysis only; the
  microphone's buffering comes on top, see bench/sound_bench.cpp).
- bench/data/claps_16k.wav with claps at the onsets in claps_16k.json, and
  bench/data/background_16k.wav (speech, music, noise) for the C++ benchmark.
"""
import json
import os
import pickle

import numpy as np

import dataset
import features as F
from train import CERTAIN, MODEL, WHISTLE, write_wav

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
BENCH_DATA = os.path.join(ROOT, "bench", "data")


def reports(params, samples):
    out = []
    for end, p in F.classify_stream(params, samples):
        top = int(np.argmax(p))
        if (top == 0 and p[0] >= CERTAIN) or (top == 1 and p[1] > WHISTLE):
            out.append((end / F.SAMPLE_RATE, F.LABELS[top]))
    return out


def events(rep, gap=1.0):
    merged = []
    for t, label in rep:
        if merged and merged[-1][1] == label and t - merged[-1][0] < gap:
            continue
        merged.append((t, label))
    return merged


def main():
    _, params = F.load_model(MODEL)
    with open(os.path.join(HERE, "cache", "sources.pkl"), "rb") as f:
        src = pickle.load(f)
    rng = np.random.default_rng(99)
    lines = []
    minutes = 20
    for kinds in (["speech"], ["music"], ["noise"], ["speech", "music", "noise", "drum"]):
        x = dataset.stream(rng, src, "val", minutes * 60, kinds)
        ev = events(reports(params, x))
        per_hour = len(ev) * 60 / minutes
        detail = {lab: sum(1 for _, l in ev if l == lab) * 60 / minutes for lab in ("clap", "whistle")}
        lines.append(f"false reports per hour over {'+'.join(kinds)}: {per_hour:.1f} "
                     f"(clap {detail['clap']:.1f}, whistle {detail['whistle']:.1f})")
        print(lines[-1], flush=True)

    x, onsets = dataset.clap_stream(rng, src, "val", 60)
    rep = [t for t, label in reports(params, x) if label == "clap"]
    delays, missed = [], 0
    for onset in onsets:
        later = [t - onset for t in rep if onset <= t < onset + 1.0]
        if later:
            delays.append(later[0])
        else:
            missed += 1
    delays = np.array(delays)
    lines.append(f"claps in held-out rooms: {len(onsets) - missed}/{len(onsets)} reported; delay "
                 f"onset->window end median {np.median(delays) * 1000:.0f} ms, worst "
                 f"{delays.max() * 1000:.0f} ms")
    print(lines[-1])
    with open(os.path.join(HERE, "cache", "evaluation.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")

    os.makedirs(BENCH_DATA, exist_ok=True)
    x, onsets = dataset.clap_stream(rng, src, "val", 12)
    write_wav(os.path.join(BENCH_DATA, "claps_16k.wav"), x)
    with open(os.path.join(BENCH_DATA, "claps_16k.json"), "w") as f:
        json.dump({"onsets": onsets}, f, indent=1)
    bg = np.concatenate([dataset.stream(rng, src, "val", 10, [k]) for k in
                         ("speech", "music", "noise")])
    write_wav(os.path.join(BENCH_DATA, "background_16k.wav"), bg)


if __name__ == "__main__":
    main()
