#!/usr/bin/python3
"""Folds networks of the same features into one model file whose logits are the mean of theirs
(the hidden layers side by side, the later ones block-diagonal), then calibrates it as train.py
does. Usage: ensemble.py --out PATH A.snsc B.snsc [...]. Run with nice -n 19, OMP_NUM_THREADS=2."""
import sys

import numpy as np

import evaluate as E
import features as F
import model as M


def fold(models):
    mean, std = models[0]["mean"], models[0]["std"]
    for p in models[1:]:
        assert np.array_equal(p["mean"], mean) and np.array_equal(p["std"], std), "standardisations differ"
        assert p.get("continuityFloor") == models[0].get("continuityFloor"), "continuity scales differ"
    n = len(models)
    h1 = [p["w1"].shape[1] for p in models]
    h2 = [p["w2"].shape[1] for p in models]
    h3 = [p["w3"].shape[1] for p in models]
    w2 = np.zeros((sum(h1), sum(h2)), np.float32)
    w3 = np.zeros((2 * sum(h2), sum(h3)), np.float32)
    r1 = r2 = r3 = 0
    for p, a, b, c in zip(models, h1, h2, h3):
        w2[r1:r1 + a, r2:r2 + b] = p["w2"]
        # pooled rows: the maxima of every hidden unit, then their means
        w3[r2:r2 + b, r3:r3 + c] = p["w3"][:b]
        w3[sum(h2) + r2:sum(h2) + r2 + b, r3:r3 + c] = p["w3"][b:]
        r1, r2, r3 = r1 + a, r2 + b, r3 + c
    return {"mean": mean, "std": std,
            "w1": np.concatenate([p["w1"] for p in models], axis=1),
            "b1": np.concatenate([p["b1"] for p in models]),
            "w2": w2, "b2": np.concatenate([p["b2"] for p in models]),
            "w3": w3, "b3": np.concatenate([p["b3"] for p in models]),
            "w4": (np.concatenate([p["w4"] for p in models], axis=0) / n).astype(np.float32),
            "b4": (sum(p["b4"] for p in models) / n).astype(np.float32),
            **({"continuityFloor": models[0]["continuityFloor"]} if models[0].get("continuityFloor") else {})}


def main():
    args = sys.argv[1:]
    out = args[args.index("--out") + 1]
    paths = [a for i, a in enumerate(args) if a != "--out" and (i == 0 or args[i - 1] != "--out")]
    params = fold([F.load_model(p)[1] for p in paths])
    corpus = E.load_corpus()
    net = M.from_params(params)
    negatives = E.calibration_set(net, corpus["val"])
    bias = M.calibrate(negatives)
    print(f"{len(paths)} networks; offsets {bias}", flush=True)
    params["b4"] = (params["b4"] + np.asarray(bias, np.float32)).astype(np.float32)
    F.save_model(out, params)


if __name__ == "__main__":
    main()
