#!/usr/bin/env python3
"""Writes every image asset to resources/images/<asset name>.svg and renders the contact sheet.

Usage: tools/artwork/build_images.py [--sheet docs/contact-sheet.png] [--no-sheet]
Needs rsvg-convert (librsvg2-bin) for the contact sheet. Standard library only otherwise.
"""

import argparse
import base64
import pathlib
import shutil
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from assets import ASSETS  # noqa: E402
from svg import GREY_DARK, Svg, rect, text  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
CELL_W, CELL_H, BOX, COLUMNS = 384, 166, 118, 5
BACKGROUNDS = ("#FFFFFF", "brand", "#1C1C1E")


def size_of(doc):
    head = doc[: doc.index(">")]
    w = float(head.split('width="')[1].split('"')[0])
    h = float(head.split('height="')[1].split('"')[0])
    return w, h


def contact_sheet(docs):
    rows = (len(docs) + COLUMNS - 1) // COLUMNS
    s = Svg(CELL_W * COLUMNS, CELL_H * rows + 40)
    s.add(rect(0, 0, s.width, s.height, fill="#F4F5F7"))
    title = f"Sentrova image assets ({len(docs)}), each on white, on the interface blue and on dark"
    s.add(text(16, 28, title, 20, "#222222", anchor="start"))
    for i, (name, doc) in enumerate(docs):
        x0, y0 = (i % COLUMNS) * CELL_W, 40 + (i // COLUMNS) * CELL_H
        w, h = size_of(doc)
        scale = min(1.0, BOX / w, BOX / h) if max(w, h) > BOX else min(BOX / w, BOX / h, 3.0)
        dw, dh = w * scale, h * scale
        uri = "data:image/svg+xml;base64," + base64.b64encode(doc.encode()).decode()
        for j, bg in enumerate(BACKGROUNDS):
            bg = s.brand() if bg == "brand" else bg
            bx = x0 + 10 + j * (BOX + 6)
            s.add(rect(bx, y0 + 6, BOX, BOX, 8, fill=bg, stroke="#D0D4DA", width=1))
            s.add(
                f'<image x="{bx + (BOX - dw) / 2:.1f}" y="{y0 + 6 + (BOX - dh) / 2:.1f}" width="{dw:.1f}"'
                f' height="{dh:.1f}" href="{uri}"/>'
            )
        s.add(text(x0 + CELL_W / 2, y0 + BOX + 24, name, 12.5, "#222222", weight=600))
        s.add(text(x0 + CELL_W / 2, y0 + BOX + 40, f"{w:g} x {h:g}", 11, GREY_DARK, weight=400))
    return s.text()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=str(ROOT / "resources" / "images"))
    ap.add_argument("--sheet", default=str(ROOT / "docs" / "contact-sheet.png"))
    ap.add_argument("--no-sheet", action="store_true")
    args = ap.parse_args()

    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    wanted = {f"{n}.svg" for n in ASSETS}
    for old in out.glob("*.svg"):
        if old.name not in wanted:
            old.unlink()
    docs = []
    for name in sorted(ASSETS):
        doc = ASSETS[name]()
        (out / f"{name}.svg").write_text(doc, encoding="utf-8")
        docs.append((name, doc))
    print(f"wrote {len(docs)} images to {out}")

    if args.no_sheet:
        return
    if not shutil.which("rsvg-convert"):
        sys.exit("rsvg-convert not found: install librsvg2-bin (scripts/packages-tools.txt)")
    sheet = pathlib.Path(args.sheet)
    sheet.parent.mkdir(parents=True, exist_ok=True)
    subprocess.run(["rsvg-convert", "-o", str(sheet)], input=contact_sheet(docs).encode(), check=True)
    print(f"wrote {sheet}")


if __name__ == "__main__":
    main()
