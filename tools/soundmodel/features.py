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
VERSION = 2           # 2 adds "tensorsCrc32" to the header; 1 (without it) is still read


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


def logmel(window_samples):
    """(..., WINDOW) float32 samples -> (..., frames, MELS) float32 log-mel energies."""
    x = np.asarray(window_samples, dtype=np.float32)
    t = frame_count(x.shape[-1])
    idx = np.arange(t)[:, None] * FRAME_HOP + np.arange(FRAME)[None, :]
    frames = x[..., idx] * _HANN
    spectrum = np.fft.rfft(frames, axis=-1)
    power = (spectrum.real ** 2 + spectrum.imag ** 2).astype(np.float32)
    mel = power @ _FB.T
    return np.log(mel + np.float32(LOG_FLOOR)).astype(np.float32)


def context_rows(feats):
    """(B, T, M) -> (B, T-CONTEXT+1, CONTEXT*M): each row holds CONTEXT consecutive frames."""
    t = feats.shape[1]
    return np.concatenate([feats[:, i:t - CONTEXT + 1 + i, :] for i in range(CONTEXT)], axis=2)


def forward(params, feats, keep=False):
    """Network on (B, T, M) log-mel features -> logits (B, labels)."""
    x = (feats - params["mean"]) / params["std"]
    x = context_rows(x)
    a1 = x @ params["w1"] + params["b1"]
    h1 = np.maximum(a1, 0)
    a2 = h1 @ params["w2"] + params["b2"]
    h2 = np.maximum(a2, 0)
    pooled = np.concatenate([h2.max(axis=1), h2.mean(axis=1)], axis=1)
    a3 = pooled @ params["w3"] + params["b3"]
    h3 = np.maximum(a3, 0)
    z = h3 @ params["w4"] + params["b4"]
    if keep:
        return z, dict(x=x, a1=a1, h1=h1, a2=a2, h2=h2, pooled=pooled, a3=a3, h3=h3)
    return z


def softmax(z):
    z = z - z.max(axis=1, keepdims=True)
    e = np.exp(z)
    return e / e.sum(axis=1, keepdims=True)


TENSORS = ["mean", "std", "w1", "b1", "w2", "b2", "w3", "b3", "w4", "b4"]


def save_model(path, params):
    """Writes the model file: magic, version, header length, JSON header, float32 tensors."""
    tensors = [("window", _HANN), ("melFilterbank", _FB)] + [(n, params[n]) for n in TENSORS]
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
        "context": CONTEXT,
        "tensors": [{"name": n, "shape": list(np.asarray(t).shape)} for n, t in tensors],
        "tensorsCrc32": zlib.crc32(data),
    }
    blob = json.dumps(header, separators=(",", ":")).encode("utf-8")
    with open(path, "wb") as f:
        f.write(MAGIC + struct.pack("<II", VERSION, len(blob)) + blob + data)


def load_model(path):
    with open(path, "rb") as f:
        data = f.read()
    assert data[:4] == MAGIC
    version, length = struct.unpack("<II", data[4:12])
    assert version in (1, VERSION)
    header = json.loads(data[12:12 + length])
    pos = 12 + length
    if version >= 2:
        assert zlib.crc32(data[pos:]) == header["tensorsCrc32"], "model weights damaged"
    params = {}
    for t in header["tensors"]:
        count = int(np.prod(t["shape"]))
        params[t["name"]] = np.frombuffer(data, "<f4", count, pos).reshape(t["shape"]).copy()
        pos += 4 * count
    return header, params


def classify_stream(params, samples):
    """Runs the windows of a 16 kHz stream as the runtime does: yields (end_sample, probs)."""
    starts = list(range(0, len(samples) - WINDOW + 1, HOP))
    for i in range(0, len(starts), 256):
        chunk = starts[i:i + 256]
        wins = np.stack([samples[s:s + WINDOW] for s in chunk])
        probs = softmax(forward(params, logmel(wins)).astype(np.float64))
        for s, p in zip(chunk, probs):
            yield s + WINDOW, p
