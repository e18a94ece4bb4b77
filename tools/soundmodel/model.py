"""The network in torch (training), its export to the model file, scoring of long recordings as
the recognizer runs them, calibration against a false-alarm budget, and the figures.

The network is the one features.forward and the C++ runtime compute: per-band standardisation,
a 5-frame convolution, a 1x1 layer, maximum and mean over the window, a dense layer, 3 logits.
"""
import os

import numpy as np
import torch
from torch import nn

import features as F
from features import FRAME, FRAME_HOP, HOP, SAMPLE_RATE, WINDOW

CERTAIN = 0.999999  # the recognizer's clap level
WHISTLE = 0.8       # the recognizer's whistle level
MERGE = 2.0         # reports within this of an alarm add none (the find screen stops at one)
THREADS = int(os.environ.get("OMP_NUM_THREADS", "2"))
torch.set_num_threads(THREADS)
FRAMES_PER_HOP = HOP // FRAME_HOP


class Net(nn.Module):
    def __init__(self, mean, std, h1=64, h2=64, h3=64, floor=0.0, layers=((1, 1),),
                 pool_all=False, groups=1, history=0):
        """mean and std have one value per frame feature the network reads: the first
        len(mean) of every frame (a network without the tonal features reads the mel bands);
        with floor, the continuity on the log scale (features.scaled). layers: (taps, dilation)
        of each layer after the first, a convolution over the positions of the layer before;
        pool_all: the head pools every one of those layers, not the last alone; groups: the
        layers after the first are that many networks side by side (an ensemble's file);
        history: the positions of the last layer on that many frames before the window are
        pooled too (features.HISTORY)."""
        super().__init__()
        self.floor = floor if len(mean) > F.CONTINUITY else 0.0
        self.register_buffer("mean", torch.tensor(mean, dtype=torch.float32))
        self.register_buffer("std", torch.tensor(std, dtype=torch.float32))
        self.inputs = len(mean)
        self.layers = [tuple(int(v) for v in layer) for layer in layers]
        self.pool_all, self.groups, self.history = bool(pool_all), groups, int(history)
        self.c1 = nn.Conv1d(self.inputs, h1, F.CONTEXT)
        self.later = nn.ModuleList(
            [nn.Conv1d(h1 if i == 0 else h2, h2, taps, dilation=dilation, groups=groups)
             for i, (taps, dilation) in enumerate(self.layers)])
        self.spans = list(np.cumsum([F.CONTEXT] + [(t - 1) * d for t, d in self.layers])[1:])
        self.pooled = self.spans if self.pool_all else self.spans[-1:]
        self.d3 = nn.Conv1d(2 * h2 * (len(self.pooled) + (1 if history else 0)), h3, 1,
                            groups=groups)
        self.d4 = nn.Linear(h3, len(F.LABELS))

    def levels(self, frames):
        """(B, T, features) frames -> the pooled layers' outputs, (B, h2, T - span + 1) each
        (the last layer last)."""
        x = frames[..., :self.inputs]
        if self.floor:
            x = torch.cat([x[..., :F.CONTINUITY], torch.log(x[..., F.CONTINUITY:F.CONTINUITY + 1] + self.floor),
                           x[..., F.CONTINUITY + 1:]], dim=-1)
        h = torch.relu(self.c1(((x - self.mean) / self.std).transpose(1, 2)))
        out = []
        for layer in self.later:
            h = torch.relu(layer(h))
            out.append(h)
        return out if self.pool_all else out[-1:]

    def head(self, pooled):
        """pooled: per level (maxima, means), each (B, h2, windows), then those of the history
        -> (B, windows, labels), the rows of each group together (the file's order)."""
        g = self.groups
        rows = torch.cat([torch.stack([m.unflatten(1, (g, -1)), a.unflatten(1, (g, -1))], dim=2)
                          for m, a in pooled], dim=2)  # (B, g, 2 * levels, h2 / g, windows)
        h = torch.relu(self.d3(rows.flatten(1, 3)))
        return self.d4(h.transpose(1, 2))

    def forward(self, frames, available=None):
        """Logits of windows (B, frames, features): the window's frames, after as many history
        frames as the network reads (more are let go); `available` (B,): how many of those
        history frames lie in the stream (all when None)."""
        frames = frames[:, frames.shape[1] - self.history - F.frame_count():]
        levels = self.levels(frames)
        h = self.history
        pooled = [(v[..., h:].amax(dim=2, keepdim=True), v[..., h:].mean(dim=2, keepdim=True))
                  for v in levels]
        if h:
            past = levels[-1][..., :h]
            count = torch.full((len(frames),), float(h))
            if available is not None:
                count = available.float()
                past = past * (torch.arange(h)[None, :] >= h - available[:, None])[:, None]
            pooled.append((past.amax(dim=2, keepdim=True),
                           (past.sum(dim=2) / count.clamp(min=1)[:, None])[..., None]))
        return self.head(pooled)[:, 0]

    def stream_logits(self, frames):
        """Logits of every window of a recording from its frames (T, features): the window
        starting at sample HOP*w sees frames FRAMES_PER_HOP*w onwards."""
        with torch.no_grad():
            levels = self.levels(torch.from_numpy(np.asarray(frames, np.float32))[None])
            pooled = []
            for h, span in zip(levels, self.pooled):
                per = F.frame_count() - span + 1
                pooled.append((nn.functional.max_pool1d(h, per, FRAMES_PER_HOP),
                               nn.functional.avg_pool1d(h, per, FRAMES_PER_HOP)))
            if self.history:  # positions before the stream's start are absent: a zero
                k = self.history  # (at most every value's floor) that no mean counts
                past = nn.functional.pad(levels[-1], (k, 0))
                windows = pooled[0][0].shape[2]
                count = torch.clamp(FRAMES_PER_HOP * torch.arange(windows), min=1, max=k)
                pooled.append((nn.functional.max_pool1d(past, k, FRAMES_PER_HOP)[..., :windows],
                               nn.functional.avg_pool1d(past, k, FRAMES_PER_HOP)[..., :windows]
                               * k / count))
            return self.head(pooled)[0].numpy().astype(np.float64)

    def export(self, bias=(0.0, 0.0, 0.0)):
        """Tensors of the model file, with the calibration offsets folded into the last layer."""
        t = {k: v.detach().numpy().astype(np.float32) for k, v in self.state_dict().items()}
        g = self.groups
        out = {"mean": t["mean"], "std": t["std"],
               "w1": t["c1.weight"].transpose(2, 1, 0).reshape(F.CONTEXT * self.inputs, -1).copy(),
               "b1": t["c1.bias"]}
        for i, (taps, _) in enumerate(self.layers):
            w = t[f"later.{i}.weight"]  # (h2, h/g, taps): rows tap by tap, each group's own
            w = w.reshape(g, -1, w.shape[1], taps).transpose(0, 3, 2, 1)
            out[F.layer_name("w", i)] = (w.reshape(-1, w.shape[3]) if g == 1
                                         else w.reshape(g, -1, w.shape[3])).copy()
            out[F.layer_name("b", i)] = t[f"later.{i}.bias"]
        w3 = t["d3.weight"][:, :, 0].reshape(g, -1, t["d3.weight"].shape[1]).transpose(0, 2, 1)
        out["w3"] = (w3[0] if g == 1 else w3).copy()
        out.update({"b3": t["d3.bias"], "w4": t["d4.weight"].T.copy(),
                    "b4": (t["d4.bias"] + np.asarray(bias, np.float32)).astype(np.float32)})
        return {**out, **F.structure(self.floor, self.layers, self.pool_all, g, self.history)}


def stream_frames(x):
    """Frame features of a whole recording, every FRAME_HOP samples, as the runtime computes
    them (chunked to bound memory; each chunk after the first starts one frame early, the frame
    before its own first one)."""
    count = F.frame_count(len(x)) if len(x) >= FRAME else 0
    out = np.zeros((count, F.FEATURES), np.float32)
    step = 4096
    for i in range(0, count, step):
        k = min(step, count - i)
        lead = 1 if i else 0
        seg = x[(i - lead) * FRAME_HOP:(i + k - 1) * FRAME_HOP + FRAME]
        out[i:i + k] = F.logmel(seg, lead=bool(lead))
    return out


def window_ends(frames):
    """End sample (16 kHz) of every window of a recording with these frames."""
    count = (len(frames) - F.frame_count()) // FRAMES_PER_HOP + 1
    return HOP * np.arange(max(0, count)) + WINDOW


def report_times(ends):
    """When the recognizer sees each window: at the end of the 1024-frame 48 kHz buffer that
    completes it."""
    return np.ceil(ends * 3 / 1024.0) * 1024 / 48000.0


def train(pool_feats, labels, mask, mean, std, epochs, seed, width=64, log=print,
          sample_weights=None, floor=0.0, layers=((1, 1),), pool_all=False, history=0,
          partial=0.1):
    """Adam on class-balanced cross-entropy over the windows selected by mask; a window with a
    sample weight w counts w times (hard negatives). With a history, a share `partial` of the
    windows sees only part of it (as at the start of a stream)."""
    torch.manual_seed(seed)
    rng = np.random.default_rng(seed)
    idx = np.nonzero(mask)[0]
    y = labels[idx]
    counts = np.bincount(y, minlength=len(F.LABELS))
    weights = torch.tensor(len(y) / (len(F.LABELS) * np.maximum(counts, 1)), dtype=torch.float32)
    if sample_weights is None:
        sample_weights = np.ones(len(labels), np.float32)
    net = Net(mean, std, width, width, width, floor, layers, pool_all, history=history)
    opt = torch.optim.Adam(net.parameters(), lr=3e-3, weight_decay=1e-5)
    batch = 256
    steps = epochs * (len(idx) // batch)
    sched = torch.optim.lr_scheduler.OneCycleLR(opt, 3e-3, total_steps=max(1, steps))
    loss_fn = nn.CrossEntropyLoss(weight=weights, reduction="none")
    for epoch in range(epochs):
        order = idx[rng.permutation(len(idx))]
        total = 0.0
        for i in range(0, len(order) - batch + 1, batch):
            b = np.sort(order[i:i + batch])
            xb = torch.from_numpy(pool_feats[b].astype(np.float32))
            yb = torch.from_numpy(labels[b])
            wb = torch.from_numpy(sample_weights[b].astype(np.float32))
            available = None
            if history:
                cut = rng.random(len(b)) < partial
                available = torch.from_numpy(np.where(cut, rng.integers(0, history + 1, len(b)),
                                                      history))
            loss = (loss_fn(net(xb, available), yb) * wb).sum() / (weights[yb] * wb).sum()
            opt.zero_grad()
            loss.backward()
            opt.step()
            sched.step()
            total += float(loss) * batch
        log(f"  epoch {epoch + 1}/{epochs}: loss {total / max(1, len(order) // batch * batch):.4f}")
    net.eval()
    return net


# ---- decisions, alarms and calibration -------------------------------------------------------

def decide(z, bias):
    """What the recognizer reports per window: 0 clap, 1 whistle, -1 nothing."""
    z = z + np.asarray(bias)
    z = z - z.max(axis=1, keepdims=True)
    p = np.exp(z)
    p /= p.sum(axis=1, keepdims=True)
    top = p.argmax(1)
    out = np.full(len(z), -1)
    out[(top == 0) & (p[:, 0] >= CERTAIN)] = 0
    out[(top == 1) & (p[:, 1] > WHISTLE)] = 1
    return out


def alarms(times):
    """Reports counted as alarms: a report less than MERGE s after the last alarm adds none (the
    find screen stops at its first report); reports every 0.1 s for a minute are 30 alarms, not
    one."""
    count, last = 0, -np.inf
    for t in times:
        if t - last >= MERGE:
            count, last = count + 1, t
    return count


def false_alarms(streams, bias, label):
    """Alarms of `label` over recordings without a target: streams = [(logits, times)]."""
    return sum(alarms(t[decide(z, bias) == label]) for z, t in streams)


BUDGET = 2.0  # alarms per hour that no negative category may exceed, for either label


def calibrate(categories, budget=BUDGET):
    """Offsets of the clap and whistle logits: for each label the largest that keeps its false
    alarms over every negative category's validation streams, each category counted on its own,
    at or below `budget` per hour. categories = [(streams, hours)], one entry per category."""
    allowed = [int(np.floor(budget * hours + 1e-9)) for _, hours in categories]
    bias = np.zeros(3)
    for _ in range(2):
        for label in (1, 0):
            lo, hi = -60.0, 60.0
            for _ in range(40):
                mid = (lo + hi) / 2
                trial = bias.copy()
                trial[label] = mid
                if all(false_alarms(streams, trial, label) <= limit
                       for (streams, _), limit in zip(categories, allowed)):
                    lo = mid
                else:
                    hi = mid
            bias[label] = lo - 0.01  # clear of the edge, where float32 rounding in the file flips
    return bias


def target_results(clips, bias, label):
    """Per clip with one target: (reported, delay from onset to the first report or nan). A clap
    counts when reported by `end` (onset + 1 s), a whistle by 0.5 s after its end."""
    out = []
    late = 0.5 if label == 1 else 0.0
    for z, times, onset, end in clips:
        hit = times[(decide(z, bias) == label) & (times >= onset) & (times <= end + late)]
        out.append((len(hit) > 0, hit[0] - onset if len(hit) else np.nan))
    return out


def summary(results):
    hits = np.array([r[0] for r in results], bool)
    delays = np.array([r[1] for r in results if r[0]])
    if len(delays) == 0:
        return f"recall {hits.mean():.3f} ({hits.sum()}/{len(hits)})"
    return (f"recall {hits.mean():.3f} ({hits.sum()}/{len(hits)}); delay median "
            f"{np.median(delays) * 1000:.0f} ms, 95% {np.percentile(delays, 95) * 1000:.0f} ms, "
            f"worst {delays.max() * 1000:.0f} ms")


def from_params(params):
    """A Net holding the tensors of a model file (calibration already in its last layer)."""
    layers = [tuple(layer) for layer in params.get("layers", [(1, 1)])]
    g = params.get("groups", 1)
    h1, h3 = params["w1"].shape[1], params["b3"].shape[0]
    h2 = params["b2"].shape[0]
    net = Net(params["mean"], params["std"], h1, h2, h3, params.get("continuityFloor", 0.0),
              layers, params.get("poolAll", False), g, params.get("history", 0))
    state = {"mean": params["mean"], "std": params["std"],
             "c1.weight": params["w1"].reshape(F.CONTEXT, len(params["mean"]), h1).transpose(2, 1, 0),
             "c1.bias": params["b1"], "d3.bias": params["b3"],
             "d4.weight": params["w4"].T, "d4.bias": params["b4"]}
    for i, (taps, _) in enumerate(layers):
        w = params[F.layer_name("w", i)].reshape(g, taps, -1, h2 // g)  # (g, taps, in/g, h2/g)
        state[f"later.{i}.weight"] = w.transpose(0, 3, 2, 1).reshape(h2, -1, taps)
        state[f"later.{i}.bias"] = params[F.layer_name("b", i)]
    w3 = params["w3"].reshape(g, -1, h3 // g)  # (g, rows, h3/g)
    state["d3.weight"] = w3.transpose(0, 2, 1).reshape(h3, -1)[:, :, None]
    net.load_state_dict({k: torch.tensor(np.ascontiguousarray(v)) for k, v in state.items()})
    net.eval()
    return net


def load(path):
    """The Net of a model file."""
    return from_params(F.load_model(path)[1])


def scored(net, scenes):
    """Logits and report times of stored scenes: target clips (frames, onset, end) become
    (logits, times, onset, end); a negative stream's frames become (logits, times)."""
    if isinstance(scenes, np.ndarray):
        return net.stream_logits(scenes), report_times(window_ends(scenes))
    return [(net.stream_logits(f), report_times(window_ends(f)), onset, end)
            for f, onset, end in scenes]


def hours_of(frames):
    return len(frames) * FRAME_HOP / SAMPLE_RATE / 3600.0
