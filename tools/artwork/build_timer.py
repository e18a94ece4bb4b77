#!/usr/bin/env python3
"""Writes resources/timer.json: the three-second arming countdown as a vector animation.

A 120 x 120 picture: a pale track ring, an accent ring that empties clockwise over three
seconds, and the digits 3, 2 and 1, one per second, each popping in. 60 frames a second,
180 frames in all. Standard library only.
"""

import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from svg import ACCENT, TINT_2  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
FPS, SECONDS, SIZE = 60, 3, 120
# rlottie counts the frames from ip to op inclusive and reports (op - ip) / fr as the duration,
# so the last frame, 180, is the moment the countdown reaches zero.
FRAMES = FPS * SECONDS
# rlottie takes "op" as one past the last frame and reports (op - 1 - ip) / fr as the duration:
# frames 0 to 180 make exactly three seconds, the last one showing the ring empty.
END = FRAMES + 1
RING, RING_WIDTH = 98, 9


def rgba(hex_colour):
    h = hex_colour.lstrip("#")
    return [round(int(h[i : i + 2], 16) / 255, 4) for i in (0, 2, 4)] + [1]


def still(v):
    return {"a": 0, "k": v}


def moving(keys):
    """Keyframes [(frame, value), ...] with ease-out timing; the last one only holds."""
    out = []
    for (t, v), (_, nxt) in zip(keys, keys[1:]):
        out.append({"t": t, "s": v, "e": nxt, "o": {"x": [0.2], "y": [0.6]}, "i": {"x": [0.4], "y": [1]}})
    out.append({"t": keys[-1][0], "s": keys[-1][1]})
    return {"a": 1, "k": out}


def linear(keys):
    anim = moving(keys)
    for k in anim["k"][:-1]:
        k["o"], k["i"] = {"x": [0], "y": [0]}, {"x": [1], "y": [1]}
    return anim


def transform(scale=None, rotation=0):
    return {
        "o": still(100),
        "r": still(rotation),
        "p": still([SIZE / 2, SIZE / 2, 0]),
        "a": still([0, 0, 0]),
        "s": scale or still([100, 100, 100]),
    }


def group_transform():
    return {"ty": "tr", "p": still([0, 0]), "a": still([0, 0]), "s": still([100, 100]), "r": still(0), "o": still(100)}


def stroke(colour, width):
    return {"ty": "st", "c": still(rgba(colour)), "o": still(100), "w": still(width), "lc": 2, "lj": 2}


def layer(index, name, shapes, start=0, end=END, ks=None):
    return {
        "ddd": 0,
        "ind": index,
        "ty": 4,
        "nm": name,
        "sr": 1,
        "ks": ks or transform(),
        "ao": 0,
        "shapes": shapes,
        "ip": start,
        "op": end,
        "st": 0,
        "bm": 0,
    }


def ring(trim=None, colour=ACCENT):
    items = [{"ty": "el", "d": 1, "p": still([0, 0]), "s": still([RING, RING])}, stroke(colour, RING_WIDTH), group_transform()]
    shapes = [{"ty": "gr", "nm": "ring", "it": items}]
    if trim:
        shapes.append({"ty": "tm", "s": still(0), "e": trim, "o": still(0), "m": 1})
    return shapes


# Digits as stroked outlines, about 26 x 44 units, centred on the origin:
# (vertex, in-tangent, out-tangent) triples, tangents relative to their vertex.
DIGITS = {
    3: [
        ((-11, -14), (0, 0), (3, -5)),
        ((0, -21), (-7, 0), (7, 0)),
        ((11, -11), (0, -6), (0, 6)),
        ((-1, -1), (7, 0), (0, 0)),
        ((-1, -1), (0, 0), (8, 0)),
        ((12, 10), (0, -7), (0, 7)),
        ((0, 21), (7, 0), (-7, 0)),
        ((-12, 14), (3, 5), (0, 0)),
    ],
    2: [
        ((-11, -10), (0, 0), (1, -7)),
        ((0, -21), (-7, 0), (7, 0)),
        ((11, -9), (0, -7), (0, 6)),
        ((-12, 21), (0, 0), (0, 0)),
        ((13, 21), (0, 0), (0, 0)),
    ],
    1: [
        ((-8, -13), (0, 0), (0, 0)),
        ((3, -21), (0, 0), (0, 0)),
        ((3, 21), (0, 0), (0, 0)),
    ],
}


def digit(n):
    pts = DIGITS[n]
    shape = {
        "ty": "sh",
        "ks": still(
            {
                "c": False,
                "v": [list(p[0]) for p in pts],
                "i": [list(p[1]) for p in pts],
                "o": [list(p[2]) for p in pts],
            }
        ),
    }
    return [{"ty": "gr", "nm": f"digit {n}", "it": [shape, stroke(ACCENT, 8), group_transform()]}]


def animation():
    layers = []
    for i, n in enumerate((3, 2, 1)):
        start = i * FPS
        pop = moving([(start, [60, 60, 100]), (start + 12, [100, 100, 100])])
        end = start + FPS if n > 1 else END
        layers.append(layer(len(layers) + 1, f"digit {n}", digit(n), start, end, transform(pop)))
    # The accent ring empties clockwise from twelve o'clock, evenly over the three seconds.
    layers.append(layer(len(layers) + 1, "progress", ring(linear([(0, [100]), (FRAMES, [0])]))))
    layers.append(layer(len(layers) + 1, "track", ring(colour=TINT_2)))
    return {
        "v": "5.5.2",
        "fr": FPS,
        "ip": 0,
        "op": END,
        "w": SIZE,
        "h": SIZE,
        "nm": "timer",
        "ddd": 0,
        "assets": [],
        "layers": layers,
    }


def main():
    out = ROOT / "resources" / "timer.json"
    out.write_text(json.dumps(animation(), separators=(",", ":")) + "\n", encoding="utf-8")
    print(f"wrote {out}")


if __name__ == "__main__":
    main()
