#!/usr/bin/python3
"""Folds networks of the same features and shape into one model file whose logits are the mean
of theirs (the networks side by side as groups of its layers), then calibrates it as train.py
does. Usage: ensemble.py --out PATH A.snsc B.snsc [...]. Run with nice -n 19, OMP_NUM_THREADS=2."""
import sys

import numpy as np

import evaluate as E
import features as F
import model as M


def fold(models):
    """One model of networks of the same features, structure and widths: its layers after the
    first are the networks side by side (groups), its logits the mean of theirs."""
    first = models[0]
    for p in models:
        assert np.array_equal(p["mean"], first["mean"]) and np.array_equal(p["std"], first["std"]), \
            "standardisations differ"
        assert all(p.get(k) == first.get(k) for k in F.STRUCTURE), "structures differ"
        assert p.get("groups", 1) == 1, "a model of several networks already"
        assert all(p[k].shape == first[k].shape for k in F.tensor_names(first)), "widths differ"
    later = len(first.get("layers", [(1, 1)]))
    out = {"mean": first["mean"], "std": first["std"],
           "w1": np.concatenate([p["w1"] for p in models], axis=1),
           "b1": np.concatenate([p["b1"] for p in models])}
    for name in [F.layer_name(prefix, i) for i in range(later) for prefix in ("w", "b")] + ["w3", "b3"]:
        out[name] = (np.concatenate if name.startswith("b") else np.stack)([p[name] for p in models])
    out["w4"] = (np.concatenate([p["w4"] for p in models], axis=0) / len(models)).astype(np.float32)
    out["b4"] = (sum(p["b4"] for p in models) / len(models)).astype(np.float32)
    return {**out, **F.structure_of({**first, "groups": len(models)})}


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
