#!/usr/bin/python3
"""Trains the sound classifier, calibrates its confidence, evaluates it on the held-out split
and writes resources/MySoundClassifier24.snsc plus the test fixture of the C++ runtime.

Run render_sources.py first. Deterministic for a given numpy version (fixed seeds).
"""
import os

# Worker processes share the cores; one BLAS thread each is much faster than oversubscribing.
os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")

import json  # noqa: E402
import pickle  # noqa: E402
import sys  # noqa: E402
import wave  # noqa: E402

import numpy as np  # noqa: E402

import dataset  # noqa: E402
import features as F  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
MODEL = os.path.join(ROOT, "resources", "MySoundClassifier24.snsc")
FIXTURES = os.path.join(ROOT, "tests", "fixtures", "sound")
CERTAIN = 0.999999
WHISTLE = 0.8


def init(rng, mean, std):
    def dense(i, o):
        return (rng.standard_normal((i, o)) * np.sqrt(2.0 / i)).astype(np.float32), \
            np.zeros(o, np.float32)
    p = {"mean": mean, "std": std}
    p["w1"], p["b1"] = dense(F.CONTEXT * F.MELS, 64)
    p["w2"], p["b2"] = dense(64, 64)
    p["w3"], p["b3"] = dense(128, 64)
    p["w4"], p["b4"] = dense(64, len(F.LABELS))
    return p


def flat(a):
    return a.reshape(-1, a.shape[-1])


def grads(p, feats, y, weights):
    z, c = F.forward(p, feats, keep=True)
    prob = F.softmax(z)
    b = len(y)
    loss = -np.sum(weights[y] * np.log(prob[np.arange(b), y] + 1e-12)) / b
    dz = prob.copy()
    dz[np.arange(b), y] -= 1
    dz *= weights[y][:, None] / b
    g = {"w4": c["h3"].T @ dz, "b4": dz.sum(0)}
    da3 = (dz @ p["w4"].T) * (c["a3"] > 0)
    g["w3"], g["b3"] = c["pooled"].T @ da3, da3.sum(0)
    dpool = da3 @ p["w3"].T
    h2 = c["h2"]
    t = h2.shape[1]
    k = h2.shape[2]
    dh2 = np.broadcast_to(dpool[:, None, k:] / t, h2.shape).copy()
    arg = h2.argmax(axis=1)
    bi, ki = np.meshgrid(np.arange(b), np.arange(k), indexing="ij")
    dh2[bi, arg, ki] += dpool[:, :k]
    da2 = dh2 * (c["a2"] > 0)
    g["w2"] = flat(c["h1"]).T @ flat(da2)
    g["b2"] = da2.sum((0, 1))
    da1 = (da2 @ p["w2"].T) * (c["a1"] > 0)
    g["w1"] = flat(c["x"]).T @ flat(da1)
    g["b1"] = da1.sum((0, 1))
    return loss, g


_DATA = {}


def _shard_grads(args):
    p, idx = args
    loss, g = grads(p, _DATA["feats"][idx], _DATA["y"][idx], _DATA["weights"])
    return loss, g, len(idx)


def train(p, feats, y, epochs, rng, workers=8):
    """Adam on class-balanced cross-entropy; each batch's gradient is computed in `workers`
    processes (shards of the batch) and summed."""
    import multiprocessing
    counts = np.bincount(y, minlength=len(F.LABELS))
    weights = (len(y) / (len(F.LABELS) * counts)).astype(np.float32)
    _DATA.update(feats=feats, y=y, weights=weights)
    names = ["w1", "b1", "w2", "b2", "w3", "b3", "w4", "b4"]
    m = {n: np.zeros_like(p[n]) for n in names}
    v = {n: np.zeros_like(p[n]) for n in names}
    step, batch = 0, 512
    with multiprocessing.Pool(workers) as pool:
        for epoch in range(epochs):
            lr = 3e-3 * (0.5 ** (epoch // 10))
            order = rng.permutation(len(y))
            total = 0.0
            for i in range(0, len(y) - batch + 1, batch):
                idx = order[i:i + batch]
                shards = np.array_split(idx, workers)
                done = pool.map(_shard_grads, [(p, s) for s in shards])
                g = {n: sum(d[1][n] * (d[2] / batch) for d in done) for n in names}
                loss = sum(d[0] * d[2] for d in done) / batch
                total += loss * batch
                step += 1
                for n in names:
                    if n.startswith("w"):
                        g[n] = g[n] + 1e-4 * p[n]
                    m[n] = 0.9 * m[n] + 0.1 * g[n]
                    v[n] = 0.999 * v[n] + 0.001 * g[n] ** 2
                    mh = m[n] / (1 - 0.9 ** step)
                    vh = v[n] / (1 - 0.999 ** step)
                    p[n] = (p[n] - lr * mh / (np.sqrt(vh) + 1e-8)).astype(np.float32)
            print(f"epoch {epoch + 1}: loss {total / (len(y) // batch * batch):.4f}", flush=True)
    return p


def calibrated(z, scale, bias):
    return F.softmax(z.astype(np.float64) * scale + bias)


def decisions(prob):
    """What the recognizer reports per window: 0 clap, 1 whistle, -1 nothing."""
    top = prob.argmax(1)
    conf = prob[np.arange(len(prob)), top]
    out = np.full(len(prob), -1)
    out[(top == 0) & (conf >= CERTAIN)] = 0
    out[(top == 1) & (conf > WHISTLE)] = 1
    return out


def margin(z, k):
    """How far label k's logit stands above the log-sum-exp of the others."""
    others = np.delete(z, k, axis=1)
    return z[:, k] - np.log(np.exp(others).sum(axis=1))


def calibrate(z, y):
    """Offsets of the clap and whistle logits (the model's own temperature kept), chosen on
    held-out windows: the most clap-like window that is not a clap sits ten times below the
    clap certainty in odds, and no more than one in 2000 background windows passes the whistle
    level."""
    z = z.astype(np.float64)
    certain = np.log(CERTAIN / (1 - CERTAIN))
    clap_bias = certain - (margin(z[y != 0], 0).max() + np.log(10.0))
    whistle_bias = np.log(WHISTLE / (1 - WHISTLE)) - np.percentile(margin(z[y == 2], 1), 99.95)
    return 1.0, np.array([clap_bias, whistle_bias, 0.0])


def report(title, d, y):
    lines = [title]
    for i, label in enumerate(F.LABELS[:2]):
        tp = np.sum((d == i) & (y == i))
        fp = np.sum((d == i) & (y != i))
        fn = np.sum((d != i) & (y == i))
        prec = tp / max(1, tp + fp)
        rec = tp / max(1, tp + fn)
        lines.append(f"  {label}: precision {prec:.4f} recall {rec:.4f} (n={np.sum(y == i)})")
    quiet = np.sum((d == -1) & (y == 2))
    lines.append(f"  background: precision {quiet / max(1, np.sum(d == -1)):.4f} "
                 f"recall {quiet / max(1, np.sum(y == 2)):.4f} (n={np.sum(y == 2)})")
    print("\n".join(lines))
    return lines


def write_wav(path, x):
    pcm = np.clip(np.round(x * 32767), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(F.SAMPLE_RATE)
        w.writeframes(pcm.tobytes())
    return pcm.astype(np.float32) / 32768.0


def main():
    quick = "--quick" in sys.argv
    with open(os.path.join(HERE, "cache", "sources.pkl"), "rb") as f:
        src = pickle.load(f)
    rng = np.random.default_rng(24)
    scale_n = 4 if quick else 1
    train_counts = [("clap", 12000 // scale_n), ("whistle", 9000 // scale_n),
                    ("background", 24000 // scale_n)]
    held_counts = [("clap", 2000 // scale_n), ("whistle", 2000 // scale_n),
                   ("background", 8000 // scale_n)]
    fs, ys = dataset.build_features(1000, src, "train", train_counts)
    fh, yh = dataset.build_features(2000, src, "val", held_counts)
    print("windows", fs.shape, fh.shape, flush=True)
    mean = fs.mean(axis=(0, 1)).astype(np.float32)
    std = (fs.std(axis=(0, 1)) + 1e-3).astype(np.float32)
    p = init(rng, mean, std)
    p = train(p, fs, ys, 8 if quick else 30, rng)
    np.savez(os.path.join(HERE, "cache", "raw.npz"), fh=fh, yh=yh, **p)
    finish(p, fh, yh, src)


def recalibrate():
    """Calibrates the last trained network again (after a change of the calibration only)."""
    saved = np.load(os.path.join(HERE, "cache", "raw.npz"))
    p = {n: saved[n] for n in F.TENSORS}
    with open(os.path.join(HERE, "cache", "sources.pkl"), "rb") as f:
        src = pickle.load(f)
    finish(p, saved["fh"], saved["yh"], src)


def finish(p, fh, yh, src):
    """Calibrates, writes the model and the fixture, reports on the held-out test half."""
    p = dict(p)
    zh = F.forward(p, fh)
    half = np.random.default_rng(25).permutation(len(yh))
    cal, test = half[: len(yh) // 2], half[len(yh) // 2:]
    scale, bias = calibrate(zh[cal], yh[cal])
    print("calibration: scale", scale, "bias", bias)
    # Fold the calibration into the last layer, so the runtime applies a plain softmax.
    p["w4"] = (p["w4"] * scale).astype(np.float32)
    p["b4"] = (p["b4"] * scale + bias).astype(np.float32)
    os.makedirs(os.path.dirname(MODEL), exist_ok=True)
    F.save_model(MODEL, p)

    prob = F.softmax(F.forward(p, fh[test]).astype(np.float64))
    lines = report("held-out windows (test half, not used for calibration):",
                   decisions(prob), yh[test])
    clap_conf = prob[yh[test] == 0, 0]
    lines.append(f"  clap windows at >= {CERTAIN}: {np.mean(clap_conf >= CERTAIN):.4f}; "
                 f"background max clap confidence {prob[yh[test] == 2, 0].max():.7f}")
    print(lines[-1])
    with open(os.path.join(HERE, "cache", "report.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    make_fixture(p, src)


def make_fixture(p, src):
    """A 1.5 s clip of a held-out clap in a quiet room, with the expected features and outputs
    of every window: the first held-out clap that the model is certain of."""
    for clap in src["clap"]["val"]:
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


if __name__ == "__main__":
    if "--recalibrate" in sys.argv:
        recalibrate()
    else:
        main()
