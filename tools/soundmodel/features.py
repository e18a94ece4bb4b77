"""Log-mel features, the network and the model file of the find-my-phone sound classifier.

The C++ runtime (platform/media/SoundClassifierModel and StreamAnalyzer) computes exactly the
same features and network; both follow the constants and the file format below (README.md).
"""
import json
import struct
import zlib

import numpy as np

SAMPLE_RATE = 16000
WINDOW = 8000          # samples per analysis window (0.5 s)
HOP = 1600             # samples between window starts (0.1 s)
FRAME = 512            # FFT frame length
FRAME_HOP = 160        # samples between frames
MELS = 40
FMIN = 50.0
FMAX = 8000.0
LOG_FLOOR = 1e-6
CONTEXT = 5            # frames seen by one position of the first layer
LABELS = ["clap", "whistle", "background"]
MAGIC = b"SNSC"
VERSION = 6           # 6 adds "history"; 5 "layers", "poolAll" and "groups"; 4 "continuityFloor";
                      # 3 the tonal features ("tonal"); 2 "tensorsCrc32". A model is written with
                      # the lowest version that holds it.
# The seconds before a window: the positions of the last layer that start on the HISTORY frames
# before the window's first, pooled (maximum and mean) beside the window's own (a drum loop's
# back beat has drums before it, a lone clap has not). Positions before the stream's start do
# not exist: the pooling takes those that do (0 when none does).
HISTORY = 200
# Tonal features appended to the mel bands of every frame, from its linear power spectrum: the
# strongest partial between TONAL_LOW and TONAL_HIGH Hz and
#   purity      log of its power (bins within TONAL_HALF of the peak) over the power between
#               TONAL_SPAN_LOW and TONAL_SPAN_HIGH Hz: near 0 for a pure tone, far below for noise,
#               chords and harmonic stacks;
#   pitch       log2 of its frequency / 1 kHz (parabolic interpolation of the log power);
#   harmonics   log of the power around twice its frequency over its own (0 when twice is above
#               Nyquist); a human whistle is nearly a sine, flutes and pea whistles are not;
#   continuity  how far the pitch moved since the frame before in the stream, in octaves,
#               at most 1 (0 for the stream's first frame): whistles glide, birds sweep. A
#               model with "continuityFloor" e (version 4) reads log(continuity + e) instead:
#               a held human whistle wavers by a few thousandths of an octave from frame to
#               frame, a synthetic tone by nothing, and on the plain scale both are next to 0.
TONAL = 4
TONAL_LOW, TONAL_HIGH = 500.0, 4500.0
TONAL_SPAN_LOW, TONAL_SPAN_HIGH = 250.0, 6000.0
TONAL_HALF = 2  # bins on each side of the peak
FEATURES = MELS + TONAL  # values per frame
CONTINUITY = MELS + 3  # where the continuity lies in a frame
CONTINUITY_FLOOR = 1e-4  # of the networks trained now (0: the plain scale)


def frame_count(window=WINDOW):
    return 1 + (window - FRAME) // FRAME_HOP


def hann():
    n = np.arange(FRAME, dtype=np.float64)
    return (0.5 - 0.5 * np.cos(2.0 * np.pi * n / FRAME)).astype(np.float32)


def mel_filterbank():
    def hz_to_mel(f):
        return 2595.0 * np.log10(1.0 + f / 700.0)

    def mel_to_hz(m):
        return 700.0 * (10.0 ** (m / 2595.0) - 1.0)

    bins = FRAME // 2 + 1
    freqs = np.arange(bins) * SAMPLE_RATE / FRAME
    edges = mel_to_hz(np.linspace(hz_to_mel(FMIN), hz_to_mel(FMAX), MELS + 2))
    fb = np.zeros((MELS, bins), dtype=np.float64)
    for m in range(MELS):
        lo, mid, hi = edges[m], edges[m + 1], edges[m + 2]
        up = (freqs - lo) / (mid - lo)
        down = (hi - freqs) / (hi - mid)
        fb[m] = np.maximum(0.0, np.minimum(up, down))
    return fb.astype(np.float32)


_HANN = hann()
_FB = mel_filterbank()


def _bin(hz):
    return int(round(hz * FRAME / SAMPLE_RATE))


def tonal(power):
    """(..., frames, FRAME/2+1) power spectra -> (..., frames, TONAL): purity, pitch, harmonics
    and continuity (the first frame's continuity is 0: it has no frame before it here)."""
    p = power.astype(np.float64)
    bins = p.shape[-1]
    lo, hi = _bin(TONAL_LOW), _bin(TONAL_HIGH)
    peak = lo + np.argmax(p[..., lo:hi + 1], axis=-1)
    floor = LOG_FLOOR
    csum = np.concatenate([np.zeros(p.shape[:-1] + (1,)), np.cumsum(p, axis=-1)], axis=-1)

    def around(centre):  # power of the bins within TONAL_HALF of centre (clipped to the spectrum)
        a = np.clip(centre - TONAL_HALF, 0, bins)
        b = np.clip(centre + TONAL_HALF + 1, 0, bins)
        return np.take_along_axis(csum, b[..., None], -1)[..., 0] - \
            np.take_along_axis(csum, a[..., None], -1)[..., 0]

    own = around(peak)
    span = csum[..., _bin(TONAL_SPAN_HIGH) + 1] - csum[..., _bin(TONAL_SPAN_LOW)]
    purity = np.log((own + floor) / (span + floor))
    lp = np.log(p + floor)
    left = np.take_along_axis(lp, (peak - 1)[..., None], -1)[..., 0]
    mid = np.take_along_axis(lp, peak[..., None], -1)[..., 0]
    right = np.take_along_axis(lp, (peak + 1)[..., None], -1)[..., 0]
    curve = left - 2 * mid + right
    shift = np.where(curve < 0, 0.5 * (left - right) / np.where(curve < 0, curve, -1.0), 0.0)
    shift = np.clip(shift, -0.5, 0.5)
    pitch = np.log2((peak + shift) * SAMPLE_RATE / FRAME / 1000.0)
    double = 2 * peak
    harmonics = np.where(double - TONAL_HALF < bins,
                         np.log((around(double) + floor) / (own + floor)), 0.0)
    moved = np.zeros_like(pitch)
    moved[..., 1:] = np.minimum(np.abs(np.diff(pitch, axis=-1)), 1.0)
    return np.stack([purity, pitch, harmonics, moved], axis=-1).astype(np.float32)


def power_spectra(samples):
    x = np.asarray(samples, dtype=np.float32)
    t = frame_count(x.shape[-1])
    idx = np.arange(t)[:, None] * FRAME_HOP + np.arange(FRAME)[None, :]
    spectrum = np.fft.rfft(x[..., idx] * _HANN, axis=-1)
    return (spectrum.real ** 2 + spectrum.imag ** 2).astype(np.float32)


def logmel(samples, lead=False):
    """(..., n) float32 samples -> (..., frames, FEATURES) float32: the log-mel energies and the
    tonal features of every frame. With lead, the first frame only serves as the frame before
    the others (its continuity) and is left out."""
    power = power_spectra(samples)
    mel = np.log(power @ _FB.T + np.float32(LOG_FLOOR)).astype(np.float32)
    out = np.concatenate([mel, tonal(power)], axis=-1)
    return out[..., 1:, :] if lead else out


def context_rows(feats):
    """(B, T, F) -> (B, T-CONTEXT+1, CONTEXT*F): each row holds CONTEXT consecutive frames."""
    t = feats.shape[1]
    return np.concatenate([feats[:, i:t - CONTEXT + 1 + i, :] for i in range(CONTEXT)], axis=2)


def scaled(feats, floor):
    """Frame features as a network with this continuity floor reads them (a copy if changed)."""
    if not floor or feats.shape[-1] <= CONTINUITY:
        return feats
    out = np.array(feats, dtype=np.float32)
    out[..., CONTINUITY] = np.log(out[..., CONTINUITY] + np.float32(floor))
    return out


def layer_name(prefix, i):
    """Tensor names of the layers after the first: "w2", "b2", then "w2.1", "b2.1", ..."""
    return f"{prefix}2" if i == 0 else f"{prefix}2.{i}"


def structure(floor=0.0, layers=((1, 1),), pool_all=False, groups=1, history=0):
    """The header entries of a network's shape that differ from the plain network's."""
    layers = [list(map(int, layer)) for layer in layers]
    return {**({"continuityFloor": float(floor)} if floor else {}),
            **({"layers": layers} if layers != [[1, 1]] else {}),
            **({"poolAll": True} if pool_all else {}),
            **({"groups": int(groups)} if groups != 1 else {}),
            **({"history": int(history)} if history else {})}


STRUCTURE = ["continuityFloor", "layers", "poolAll", "groups", "history"]


def structure_of(params):
    """structure() of a model's parameters."""
    return structure(params.get("continuityFloor", 0.0), params.get("layers", [(1, 1)]),
                     params.get("poolAll", False), params.get("groups", 1),
                     params.get("history", 0))


def forward(params, feats, available=None):
    """Network on (B, T, FEATURES) frame features -> logits (B, labels): the reference of what
    the runtime computes (the file format in README.md). A model with a history reads its
    HISTORY frames before the window's first too (T = history + frame_count()), of which the
    last `available` (all when None) lie in the stream."""
    history = params.get("history", 0)
    feats = scaled(feats[..., :len(params["mean"])], params.get("continuityFloor", 0))
    h = np.maximum(context_rows((feats - params["mean"]) / params["std"]) @ params["w1"]
                   + params["b1"], 0)
    g = params.get("groups", 1)
    levels = []
    for i, (taps, dilation) in enumerate(params.get("layers", [(1, 1)])):
        w, b = params[layer_name("w", i)], params[layer_name("b", i)]
        w = w.reshape(g, taps, h.shape[2] // g, -1)
        t = h.shape[1] - (taps - 1) * dilation
        parts = [h[:, k * dilation:k * dilation + t].reshape(h.shape[0], t, g, -1)
                 for k in range(taps)]
        a = sum(np.einsum("btgi,gio->btgo", x, w[:, k]) for k, x in enumerate(parts))
        h = np.maximum(a.reshape(h.shape[0], t, -1) + b, 0)
        levels.append(h)
    pools = [(m[:, history:].max(axis=1), m[:, history:].mean(axis=1)) for m in
             (levels if params.get("poolAll") else levels[-1:])]
    if history:
        count = history if available is None else available
        past = levels[-1][:, history - count:history]
        none = np.zeros_like(levels[-1][:, 0])
        pools.append((past.max(axis=1) if count else none, past.mean(axis=1) if count else none))
    rows = np.concatenate([np.stack([m.reshape(len(m), g, -1), a.reshape(len(a), g, -1)], axis=2)
                           for m, a in pools], axis=2).reshape(len(feats), g, -1)
    w3 = params["w3"].reshape(g, rows.shape[2], -1)
    h3 = np.maximum(np.einsum("bgi,gio->bgo", rows, w3).reshape(len(feats), -1) + params["b3"], 0)
    return h3 @ params["w4"] + params["b4"]


def softmax(z):
    z = z - z.max(axis=1, keepdims=True)
    e = np.exp(z)
    return e / e.sum(axis=1, keepdims=True)


def tensor_names(params):
    later = len(params.get("layers", [(1, 1)]))
    return (["mean", "std", "w1", "b1"]
            + [layer_name(p, i) for i in range(later) for p in ("w", "b")]
            + ["w3", "b3", "w4", "b4"])


def save_model(path, params):
    """Writes the model file: magic, version, header length, JSON header, float32 tensors."""
    tensors = [("window", _HANN), ("melFilterbank", _FB)] + [(n, params[n]) for n in tensor_names(params)]
    data = b"".join(np.ascontiguousarray(t, dtype="<f4").tobytes() for _, t in tensors)
    header = {
        "labels": LABELS,
        "sampleRate": SAMPLE_RATE,
        "window": WINDOW,
        "hop": HOP,
        "frame": FRAME,
        "frameHop": FRAME_HOP,
        "mels": MELS,
        "logFloor": LOG_FLOOR,
        "tonal": TONAL,
        "tonalBand": [TONAL_LOW, TONAL_HIGH],
        "tonalSpan": [TONAL_SPAN_LOW, TONAL_SPAN_HIGH],
        "tonalHalfWidth": TONAL_HALF,
        "context": CONTEXT,
        **structure_of(params),
        "tensors": [{"name": n, "shape": list(np.asarray(t).shape)} for n, t in tensors],
        "tensorsCrc32": zlib.crc32(data),
    }
    blob = json.dumps(header, separators=(",", ":")).encode("utf-8")
    with open(path, "wb") as f:
        f.write(MAGIC + struct.pack("<II", VERSION if "history" in header else 5, len(blob))
                + blob + data)


def load_model(path):
    with open(path, "rb") as f:
        data = f.read()
    assert data[:4] == MAGIC
    version, length = struct.unpack("<II", data[4:12])
    assert version in (1, 2, 3, 4, 5, VERSION)
    header = json.loads(data[12:12 + length])
    pos = 12 + length
    if version >= 2:
        assert zlib.crc32(data[pos:]) == header["tensorsCrc32"], "model weights damaged"
    params = {}
    for t in header["tensors"]:
        count = int(np.prod(t["shape"]))
        params[t["name"]] = np.frombuffer(data, "<f4", count, pos).reshape(t["shape"]).copy()
        pos += 4 * count
    params.update({k: header[k] for k in STRUCTURE if k in header})
    return header, params


def classify_stream(params, samples):
    """Runs the windows of a 16 kHz stream as the runtime does (the frames of the whole stream,
    each window taking its own, and with a history the frames before it that the stream has):
    yields (end_sample, logits, window features)."""
    frames = logmel(samples)
    history = params.get("history", 0)
    for start in range(0, len(samples) - WINDOW + 1, HOP):
        first = start // FRAME_HOP
        a = min(first, history)
        seen = np.concatenate([np.zeros((history - a, frames.shape[1]), frames.dtype),
                               frames[first - a:first + frame_count()]])
        logits = forward(params, seen[None], a)[0].astype(np.float64)
        yield start + WINDOW, logits, frames[first:first + frame_count()]
