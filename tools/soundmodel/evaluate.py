#!/usr/bin/python3
"""Scores the classifier by source; writes cache/evaluation.txt (and, with --bench, the benchmark
clips in bench/data/).

Figures, counted as the recognizer reports (a window whose top label is "clap" at >= 0.999999
or "whistle" above 0.8; reports less than 2 s apart are one alarm):
- recall of every clap and whistle source, and the delay from the target's onset to the first
  report (at the end of the 48 kHz microphone buffer that completes the window);
- false alarms per hour of every negative category, for clap and for whistle.

Leave-one-source-out (default): for every clap source, whistle source and negative category in
turn, a network is trained without any window in which it is heard, calibrated on the
validation scenes of the other sources, and scored on the held-out one. --folds K holds them
out K folds at a time instead (each source still scored by a network that never heard it). --test scores the
shipped model (or --model PATH) on the two test banks (never used in training or calibration)
and on the validation scenes; --val on the validation scenes only (to choose between trained
networks without looking at the test banks, with the offset each validation negative category
alone would allow, a model's own offsets being 0); --curve the validation recall at other false-alarm
budgets than one per hour (with --test: the test banks' recall at those offsets, to see how
far off they are, not to choose anything); --loudest GROUP,GROUP the windows of those
validation negative categories that the model takes most for each label, with the clips heard
in them (which sounds hold an offset back). --only NAME runs one fold, --fold I (with --folds
K) the I-th of the K (to run them side by side, each with its own --out); --epochs N sets the
folds' training length; --hard A.snsc,B.snsc trains the folds as train.py does with those
mining networks, --history N with that history.

Run corpus.py first; nice -n 19, OMP_NUM_THREADS=2.
"""
import json
import os
import pickle
import sys
import time

import numpy as np

import dataset as D
import features as F
import model as M

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
MODEL = os.path.join(ROOT, "resources", "MySoundClassifier24.snsc")
BENCH_DATA = os.path.join(ROOT, "bench", "data")
LABEL_INDEX = {"clap": 0, "whistle": 1}


def load_corpus():
    import corpus as C
    return C.load()


def label_of(name):
    return "whistle" if "whistle" in name or "call" in name else "clap"


def kind_of(source):
    """What a target source's clips count towards: "claps", "whistles" or "clap trains"."""
    return "clap trains" if source.endswith(" train") else label_of(source) + "s"


def standardisation(pool, floor=0.0):
    """Mean and spread of every frame feature over a sample of the pool's windows, as a network
    with this continuity floor reads them."""
    sample = F.scaled(pool["feats"][:: max(1, len(pool["feats"]) // 20000), -F.frame_count():]
                      .astype(np.float32), floor)
    return sample.mean(axis=(0, 1)), sample.std(axis=(0, 1)) + 1e-3


def calibration_set(net, val, left_out=()):
    """Per negative category of the validation scenes (but those left out): ([scored stream],
    hours), as model.calibrate counts them."""
    return [([M.scored(net, frames)], M.hours_of(frames)) for g, frames in val["negative"].items()
            if g not in left_out]


def target_line(name, net, bias, clips):
    res = M.target_results(M.scored(net, clips), bias, LABEL_INDEX[label_of(name)])
    return f"{name:22s} {M.summary(res)}", res


def negative_line(group, net, bias, frames):
    streams = [M.scored(net, frames)]
    hours = M.hours_of(frames)
    clap = M.false_alarms(streams, bias, 0) / hours
    whistle = M.false_alarms(streams, bias, 1) / hours
    return (f"{group:22s} false alarms per hour: clap {clap:.1f}, whistle {whistle:.1f} "
            f"({hours * 60:.0f} min)"), (clap, whistle)


def fold(corpus, held, epochs, mean, std, hard=None, history=0):
    """Trains without any window in which a group of `held` is heard, calibrates without them,
    scores each of them. With hard (model files, as train.py --hard), the training recipe of
    train.py with the hard negatives of other categories than the held-out ones (the mining
    networks themselves heard every group). With a history, the networks read it."""
    import train as T
    if hard:
        feats, labels, mask, weights = T.training_set(corpus, T.CLEAR_DB, hard, T.HARD_COUNT,
                                                      T.HARD_WEIGHT, frozenset(held), history)
        net = M.train(feats, labels, mask, mean, std, epochs, seed=11, width=T.WIDTH,
                      sample_weights=weights, log=lambda s: None, floor=F.CONTINUITY_FLOOR,
                      layers=T.layers_of(T.LAYERS), history=history)
    else:
        pool = corpus["pool"]
        mask = np.array([not (h & held) for h in pool["heard"]])
        net = M.train(pool["feats"], pool["labels"], mask, mean, std, epochs, seed=11,
                      log=lambda s: None, floor=F.CONTINUITY_FLOOR, layers=T.layers_of(T.LAYERS),
                      history=history)
    bias = M.calibrate(calibration_set(net, corpus["val"], held))
    lines = [f"fold without {', '.join(sorted(held))} (trained on {mask.sum()} windows, "
             f"offsets clap {bias[0]:.2f} whistle {bias[1]:.2f}):"]
    for g in sorted(held):
        if g in corpus["loso"]["target"]:
            lines.append("    " + target_line(g, net, bias, corpus["loso"]["target"][g])[0])
        else:
            lines.append("    " + negative_line(g, net, bias, corpus["loso"]["negative"][g])[0])
    return lines


def folds(corpus, count):
    """Every clap source, whistle source and negative category held out in one of `count`
    folds, dealt in turn so that each fold keeps most of every kind."""
    order = (sorted(g for g in corpus["loso"]["target"] if label_of(g) == "clap") +
             sorted(g for g in corpus["loso"]["target"] if label_of(g) == "whistle") +
             sorted(corpus["loso"]["negative"]))
    return [set(order[i::count]) for i in range(count)]


def test(corpus, path=MODEL, parts=("test", "val")):
    return report(corpus, M.load(path), np.zeros(3), path, parts)


def report(corpus, net, bias, name, parts=("test", "val")):
    """Recall and delay of every target source, false alarms of every negative category, of a
    network with these offsets on the test banks and/or the validation scenes."""
    lines = []
    for part in parts:
        lines.append(f"{name}, " + ("test banks (never heard, never used to choose anything):"
                                    if part == "test" else
                                    "validation scenes (the calibration's own data):"))
        allres = {"claps": [], "whistles": [], "clap trains": []}
        for source, clips in corpus[part]["target"].items():
            line, res = target_line(source, net, bias, clips)
            allres[kind_of(source)] += res
            lines.append("  " + line)
        for kind, res in allres.items():
            if res:
                lines.append(f"  {'all ' + kind:22s} {M.summary(res)}")
        for group, frames in corpus[part]["negative"].items():
            lines.append("  " + negative_line(group, net, bias, frames)[0])
    print("\n".join(lines), flush=True)
    return lines


def binding(corpus, net, name):
    """The offsets that each validation negative category alone would allow at the budget (the
    lowest of them is the calibration's): which categories hold each label back."""
    lines = [f"{name}: offsets that each validation negative category alone allows, clap / whistle"]
    for group, frames in sorted(corpus["val"]["negative"].items()):
        bias = M.calibrate([([M.scored(net, frames)], M.hours_of(frames))])
        lines.append(f"  {group:22s} {bias[0]:7.2f} / {bias[1]:7.2f}")
    print("\n".join(lines), flush=True)
    return lines


def curve(corpus, net, name, budgets=(1, 2, 3, 10, 30, 100), part="val"):
    """Recall on the validation (or test-bank) clips with the offsets calibrated to other
    false-alarm budgets (alarms per hour of any one validation negative category): how far
    apart the classes are, whatever the operating point."""
    negatives = calibration_set(net, corpus["val"])
    clips = {source: M.scored(net, c) for source, c in corpus[part]["target"].items()
             if not source.endswith(" train")}
    lines = [f"{name}: {'validation' if part == 'val' else 'test-bank'} recall at other "
             "false-alarm budgets (per hour, per label, on the validation negatives)"]
    for budget in budgets:
        bias = M.calibrate(negatives, budget=budget)
        recall = {}
        for source, scored in clips.items():
            label = label_of(source)
            recall.setdefault(label, []).extend(
                M.target_results(scored, bias, LABEL_INDEX[label]))
        lines.append(f"  budget {budget:5.1f}/h: " + ", ".join(
            f"{label} {np.mean([r[0] for r in res]):.3f}" for label, res in recall.items()))
        print(lines[-1], flush=True)
    return lines


def loudest(path, groups, count=12):
    """The windows of each named validation negative category that the model takes most for a
    clap and for a whistle (margins as mine.py counts them; 13.8 is the clap level, 1.4 the
    whistle level before the model's own offsets), each with the clips heard in it: the
    category's validation stream made again as corpus.py makes it, with its seed."""
    import corpus as C
    with open(os.path.join(HERE, "cache", "sources.pkl"), "rb") as f:
        src = pickle.load(f)
    order = C.validation_groups(src)
    net = M.load(path)
    lines = []
    for group in groups:
        rng = np.random.default_rng(C.VAL_SEED + order.index(group))
        spans = []
        frames = M.stream_frames(C.negative_scene(src, group, "val", rng, C.VAL_MINUTES * 60, spans))
        z, times = M.scored(net, frames)
        for label, name in ((0, "clap"), (1, "whistle")):
            others = np.delete(z, label, axis=1)
            margin = z[:, label] - np.logaddexp(others[:, 0], others[:, 1])
            lines.append(f"{path}: {group}, the windows it takes most for a {name}")
            shown = []
            for k in np.argsort(-margin):
                if len(shown) == count:
                    break
                if any(abs(times[k] - t) < M.MERGE for t in shown):
                    continue
                shown.append(times[k])
                heard = [f"{n}#{i}" for a, b, n, i in spans if a - 0.5 <= times[k] <= b + 0.6]
                lines.append(f"  {margin[k]:7.2f} at {times[k]:7.1f} s  {' '.join(heard)}")
            print("\n".join(lines[-len(shown) - 1:]), flush=True)
    return lines


def bench_clips():
    """bench/data/claps_16k.wav and whistles_16k.wav: targets of the test banks in rooms, one
    every 2 s (onsets, and for whistles the end of the time a report may take, in the .json
    files), and background_16k.wav: test-bank drums and music, validation speech and noise."""
    with open(os.path.join(HERE, "cache", "sources.pkl"), "rb") as f:
        src = pickle.load(f)
    from train import write_wav
    rng = np.random.default_rng(99)
    beds = D.Pool(src, [n for n, s in src.items() if not s["test"]], "val")
    os.makedirs(BENCH_DATA, exist_ok=True)
    for label in ("clap", "whistle"):
        pool = D.Pool(src, [n for n, s in src.items() if s["test"] and s["label"] == label], "all")
        x, onsets, ends = np.zeros(0, np.float32), [], []
        for i in range(12):
            clip, onset, end, _ = D.target_clip(rng, pool, label, beds, lead=1.0)
            at = len(x) / F.SAMPLE_RATE
            onsets.append(round(at + onset, 4))
            ends.append(round(at + min(end + 0.5, 2.0), 4))
            x = np.concatenate([x, clip[:2 * F.SAMPLE_RATE]])
        write_wav(os.path.join(BENCH_DATA, label + "s_16k.wav"), x)
        spans = {"onsets": onsets} if label == "clap" else {"onsets": onsets, "ends": ends}
        with open(os.path.join(BENCH_DATA, label + "s_16k.json"), "w") as f:
            json.dump(spans, f, indent=1)
    parts = []
    for group, test_bank in (("drums", True), ("music", True), ("speech", False), ("noise", False)):
        pool = D.Pool(src, [n for n, s in src.items() if s["group"] == group and s["test"] ==
                            test_bank], "all" if test_bank else "val")
        parts.append(D.negative_stream(rng, pool, group, 8))
    write_wav(os.path.join(BENCH_DATA, "background_16k.wav"), np.concatenate(parts))


def out_path(default):
    """Where --out says, else the default's name in the cache."""
    return sys.argv[sys.argv.index("--out") + 1] if "--out" in sys.argv else os.path.join(
        HERE, "cache", default)


def main():
    if "--bench" in sys.argv:
        bench_clips()
        return
    if "--loudest" in sys.argv:
        path = sys.argv[sys.argv.index("--model") + 1] if "--model" in sys.argv else MODEL
        lines = loudest(path, sys.argv[sys.argv.index("--loudest") + 1].split(","))
        with open(out_path("loudest.txt"), "w") as f:
            f.write("\n".join(lines) + "\n")
        return
    corpus = load_corpus()
    mode = next((m for m in ("--curve", "--test", "--val") if m in sys.argv), None)
    out = out_path({"--test": "evaluation.txt", "--val": "validation.txt", "--curve": "curve.txt",
                    None: "loso.txt"}[mode])
    if "--curve" in sys.argv:
        path = sys.argv[sys.argv.index("--model") + 1] if "--model" in sys.argv else MODEL
        lines = curve(corpus, M.load(path), path,
                      part="test" if "--test" in sys.argv else "val")
    elif "--test" in sys.argv or "--val" in sys.argv:
        path = sys.argv[sys.argv.index("--model") + 1] if "--model" in sys.argv else MODEL
        lines = test(corpus, path, ("val",) if "--val" in sys.argv else ("test", "val"))
        if "--val" in sys.argv:
            lines += binding(corpus, M.load(path), path)
    else:
        epochs = int(sys.argv[sys.argv.index("--epochs") + 1]) if "--epochs" in sys.argv else 4
        count = int(sys.argv[sys.argv.index("--folds") + 1]) if "--folds" in sys.argv else 0
        hard = sys.argv[sys.argv.index("--hard") + 1] if "--hard" in sys.argv else None
        history = int(sys.argv[sys.argv.index("--history") + 1]) if "--history" in sys.argv else 0
        mean, std = standardisation(corpus["pool"], F.CONTINUITY_FLOOR)
        held = folds(corpus, count) if count else [{g} for g in sorted(folds(corpus, 1)[0])]
        if "--fold" in sys.argv:
            held = [held[int(sys.argv[sys.argv.index("--fold") + 1])]]
        if "--only" in sys.argv:
            held = [{sys.argv[sys.argv.index("--only") + 1]}]
        lines = [f"Leave-one-source-out, {epochs} epochs per fold:"]
        for h in held:
            start = time.time()
            lines += ["  " + line for line in fold(corpus, h, epochs, mean, std, hard, history)]
            print("\n".join(lines[-len(h) - 1:]), f"({time.time() - start:.0f} s)", flush=True)
            with open(out, "w") as f:
                f.write("\n".join(lines) + "\n")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
