#!/usr/bin/env python3
"""Renders the introduction videos to resources/videos/OnbPhone1..4.mp4 and OnbPad1..4.mp4.

Four seamless loops (charger removal, pocket, motion, the alarm), drawn frame by frame as SVG
with the shared palette and pictograms, rasterised by rsvg-convert and encoded by ffmpeg as
H.264 (yuv420p, no sound). The picture sits in the upper part of the frame over the interface's
blue gradient; the lower part stays plain for the page's title and description.

Usage: tools/artwork/build_videos.py [--only OnbPhone1 ...]
Needs rsvg-convert (librsvg2-bin) and ffmpeg (Debian packages in scripts/packages-tools.txt).
"""

import argparse
import math
import pathlib
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import glyphs as G  # noqa: E402
from svg import ALERT, WHITE, YELLOW, Style, Svg, arc, circle, group, path, place, rect  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
FPS, SECONDS = 30, 4
FRAMES = FPS * SECONDS

# Frame sizes (even, as H.264 wants) and the band the illustration may use: below it the page
# puts its title and description.
DEVICES = {
    "Phone": {"size": (390, 844), "band": (60, 470)},
    "Pad": {"size": (820, 1180), "band": (90, 690)},
}

PALE = "#A9CEFF"
RED_SCREEN = [(0, "#FF7A7C"), (1, ALERT)]


def ease(x):
    x = min(1.0, max(0.0, x))
    return x * x * (3 - 2 * x)


def window(p, start, end, fade=0.06):
    """1 inside [start, end], easing in and out over `fade` at both ends, 0 outside."""
    return ease((p - start) / fade) * (1 - ease((p - end + fade) / fade))


def device(s, cx, cy, u, angle, alarm, content=None):
    """The phone, centred at (cx, cy), 2.4u high, turned by `angle`; red screen while alarmed."""
    screen = s.linear(RED_SCREEN) if alarm else s.brand()
    parts = [place(G.phone(Style(WHITE, PALE, WHITE, 0, WHITE), screen=screen), cx - 1.2 * u, cy - 1.2 * u, 2.4 * u)]
    if content:
        parts += content
    return group(parts, transform=f"rotate({angle:.2f} {cx:.1f} {cy:.1f})")


def bell_on_screen(cx, cy, u, swing=0.0):
    bell = G.bell(Style(WHITE, "#FFE1E1", WHITE))
    return [place([group(bell, transform=f"rotate({swing:.1f} 50 20)")], cx - 0.4 * u, cy - 0.45 * u, 0.8 * u)]


def bolt_on_screen(cx, cy, u, pulse=1.0):
    size = 0.8 * u * pulse
    return [place(G.bolt(Style(YELLOW, YELLOW, YELLOW)), cx - size / 2, cy - size / 2, size)]


def alarm_waves(s, cx, cy, u, p, strength):
    """Rings that spread from the phone, two per second, fading as they grow."""
    if strength <= 0:
        return
    for k in range(3):
        f = (p * SECONDS * 2 / 3 + k / 3) % 1.0
        s.add(circle(cx, cy, (1.3 + 1.4 * f) * u, stroke=WHITE, width=0.07 * u, fill=None, opacity=strength * (1 - f) * 0.9))


def side_arcs(s, cx, cy, u, strength):
    if strength <= 0:
        return
    for a0, a1 in ((-35, 35), (145, 215)):
        for r, w in ((1.55, 0.1), (1.9, 0.07)):
            s.add(path(arc(cx, cy, r * u, a0, a1), stroke=WHITE, width=w * u, opacity=strength))


def charge(s, cx, cy, u, p):
    pull = ease((p - 0.25) / 0.12) * (1 - ease((p - 0.82) / 0.12))
    alarm = window(p, 0.38, 0.84)
    py = cy - 0.35 * u
    bottom = py + 1.06 * u
    gap = pull * 1.3 * u
    plug_size = 1.1 * u
    top = bottom - 0.28 * plug_size + gap
    cable = s.linear([(0, PALE), (1, PALE, 0)])
    s.add(rect(cx - 0.05 * u, top + 0.66 * plug_size, 0.1 * u, 2.4 * u, fill=cable))
    s.add(place(G.plug(Style(WHITE, PALE, WHITE, 0, "#277DFF")), cx - plug_size / 2, top, plug_size))
    alarm_waves(s, cx, py, u, p, alarm)
    pulse = 1 + 0.08 * math.sin(2 * math.pi * 2 * p)
    content = bell_on_screen(cx, py, u, 14 * math.sin(2 * math.pi * 8 * p)) if alarm > 0.5 else bolt_on_screen(cx, py, u, pulse)
    s.add(device(s, cx, py, u, 0, alarm > 0.5, content))
    spark = window(p, 0.33, 0.45, 0.03)
    if spark > 0:
        for dx, dy in ((-0.5, 0.15), (0.5, 0.15), (-0.3, 0.45), (0.3, 0.45)):
            x, y = cx + dx * u, bottom + 0.1 * u
            s.add(path(f"M{x:.1f} {y:.1f}l{dx * 0.5 * u:.1f} {dy * 0.5 * u:.1f}", stroke=YELLOW, width=0.08 * u, opacity=spark))


def pocket(s, cx, cy, u, p):
    rise = ease((p - 0.12) / 0.22) * (1 - ease((p - 0.8) / 0.14))
    alarm = window(p, 0.36, 0.8)
    py = cy + 0.2 * u - rise * 1.5 * u
    angle = 8 * rise
    glow_r = 2.2 * u
    s.add(circle(cx, cy - 0.6 * u, glow_r, fill=s.radial([(0, WHITE, 0.45 * rise), (1, WHITE, 0)])))
    alarm_waves(s, cx, py, u, p, alarm)
    content = bell_on_screen(cx, py, u, 14 * math.sin(2 * math.pi * 8 * p)) if alarm > 0.5 else []
    s.add(device(s, cx, py, u, angle, alarm > 0.5, content))
    s.add(place(G.pocket(Style("#1D4ED8", "#93C5FD", WHITE)), cx - 1.45 * u, cy - 0.1 * u, 2.9 * u))


def motion(s, cx, cy, u, p):
    shake = window(p, 0.12, 0.5, 0.05)
    alarm = window(p, 0.42, 0.86)
    angle = 16 * shake * math.sin(2 * math.pi * 10 * p)
    dx = 0.25 * u * shake * math.sin(2 * math.pi * 5 * p)
    side_arcs(s, cx, cy, u, shake)
    alarm_waves(s, cx, cy, u, p, alarm)
    content = bell_on_screen(cx + dx, cy, u, 14 * math.sin(2 * math.pi * 8 * p)) if alarm > 0.5 else []
    s.add(device(s, cx + dx, cy, u, angle, alarm > 0.5, content))


def alert(s, cx, cy, u, p):
    alarm_waves(s, cx, cy, u, p, 1.0)
    side_arcs(s, cx, cy, u, 0.6 + 0.4 * math.sin(2 * math.pi * 4 * p))
    jiggle = 3 * math.sin(2 * math.pi * 16 * p)
    s.add(device(s, cx, cy, u, jiggle, True, bell_on_screen(cx, cy, u, 16 * math.sin(2 * math.pi * 8 * p))))


SCENES = [charge, pocket, motion, alert]


def frame(scene, device_name, i):
    (w, h), (top, bottom) = DEVICES[device_name]["size"], DEVICES[device_name]["band"]
    s = Svg(w, h)
    s.add(rect(0, 0, w, h, fill=s.brand()))
    cx, cy = w / 2, (top + bottom) / 2
    u = min(w / 3.3, (bottom - top) / 4.6)
    s.add(circle(cx, cy, 2.4 * u, fill=s.radial([(0, WHITE, 0.28), (1, WHITE, 0)])))
    scene(s, cx, cy, u, i / FRAMES)
    return s.text().encode()


def rasterise(doc):
    return subprocess.run(["rsvg-convert", "-f", "png"], input=doc, capture_output=True, check=True).stdout


def encode(name, scene, device_name, out):
    with ThreadPoolExecutor() as pool:
        pngs = list(pool.map(lambda i: rasterise(frame(scene, device_name, i)), range(FRAMES)))
    cmd = [
        "ffmpeg", "-v", "error", "-y", "-f", "image2pipe", "-framerate", str(FPS), "-i", "-",
        "-c:v", "libx264", "-preset", "veryslow", "-tune", "animation", "-crf", "20",
        "-pix_fmt", "yuv420p", "-profile:v", "high", "-movflags", "+faststart", "-an",
        "-metadata", f"title={name}", str(out),
    ]  # fmt: skip
    subprocess.run(cmd, input=b"".join(pngs), check=True)
    print(f"wrote {out} ({out.stat().st_size // 1024} KB)")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--only", nargs="*", help="names to render, e.g. OnbPhone1")
    ap.add_argument("--still", help="write one frame as PNG instead: NAME:FRAME:PATH")
    args = ap.parse_args()
    jobs = {f"Onb{d}{i + 1}": (scene, d) for d in DEVICES for i, scene in enumerate(SCENES)}
    if args.still:
        name, index, target = args.still.split(":")
        scene, d = jobs[name]
        pathlib.Path(target).write_bytes(rasterise(frame(scene, d, int(index))))
        return
    out_dir = ROOT / "resources" / "videos"
    out_dir.mkdir(parents=True, exist_ok=True)
    for name, (scene, d) in jobs.items():
        if not args.only or name in args.only:
            encode(name, scene, d, out_dir / f"{name}.mp4")


if __name__ == "__main__":
    main()
