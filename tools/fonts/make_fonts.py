#!/usr/bin/python3
"""Makes the font faces in resources/fonts from the npm packages @fontsource/onest and
@fontsource/barlow-condensed (both SIL Open Font License 1.1).

The packages ship WOFF subsets per script (latin, latin-ext, cyrillic, ...). Pango does not read
WOFF, so each face is made by merging its subsets into one TrueType file. The condensed
extra-bold face is registered under the PostScript name the interface asks for; it has Latin
letters only, so Onest ExtraBold's Cyrillic, narrowed to the condensed width, is merged into it
(translated button titles may be Russian).

Needs npm and Debian's python3-fonttools. Run: /usr/bin/python3 tools/fonts/make_fonts.py
"""

import pathlib
import shutil
import subprocess
import tarfile
import tempfile

from fontTools.merge import Merger
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "resources" / "fonts"

PACKAGES = {
    "onest": "@fontsource/onest@5.3.1",
    "barlow-condensed": "@fontsource/barlow-condensed@5.3.0",
}

# (package, weight, subsets, PostScript name, family name, style name)
FACES = [
    ("onest", 900, ["latin", "latin-ext", "cyrillic", "cyrillic-ext"], "Onest-Black", "Onest Black", "Regular"),
    ("onest", 700, ["latin", "latin-ext", "cyrillic", "cyrillic-ext"], "Onest-Bold", "Onest Bold", "Regular"),
    ("onest", 800, ["latin", "latin-ext", "cyrillic", "cyrillic-ext"], "Onest-ExtraBold", "Onest ExtraBold", "Regular"),
    ("onest", 500, ["latin", "latin-ext", "cyrillic", "cyrillic-ext"], "Onest-Medium", "Onest Medium", "Regular"),
    ("onest", 400, ["latin", "latin-ext", "cyrillic", "cyrillic-ext"], "Onest-Regular", "Onest Regular", "Regular"),
    ("barlow-condensed", 800, ["latin", "latin-ext"], "ProximaNovaExCn-Extrabld", "ProximaNovaExCn Extrabld", "Regular"),
]


def fetch(work: pathlib.Path) -> dict:
    dirs = {}
    for key, package in PACKAGES.items():
        out = subprocess.run(["npm", "pack", package, "--silent"], cwd=work, check=True,
                             capture_output=True, text=True).stdout.strip().splitlines()[-1]
        target = work / key
        with tarfile.open(work / out) as tar:
            tar.extractall(target)
        dirs[key] = target / "package"
    return dirs


def set_names(font: TTFont, ps_name: str, family: str, style: str) -> None:
    name = font["name"]
    full = f"{family}" if style == "Regular" else f"{family} {style}"
    for rec in list(name.names):
        if rec.nameID in (1, 2, 3, 4, 6, 16, 17):
            name.removeNames(nameID=rec.nameID)
    for platform, enc, lang in ((3, 1, 0x409), (1, 0, 0)):
        name.setName(family, 1, platform, enc, lang)
        name.setName(style, 2, platform, enc, lang)
        name.setName(f"{ps_name};sentrova", 3, platform, enc, lang)
        name.setName(full, 4, platform, enc, lang)
        name.setName(ps_name, 6, platform, enc, lang)


# Onest ExtraBold's Cyrillic narrowed to Barlow Condensed's width (their "n" and "o" compare as
# about 0.7), for the condensed face.
CONDENSED_CYRILLIC = (800, ["cyrillic", "cyrillic-ext"], 0.7)


def narrowed(src: pathlib.Path, out: pathlib.Path, scale: float) -> str:
    font = TTFont(src, recalcTimestamp=False)
    font.flavor = None
    glyphs = font.getGlyphSet()
    drawn = {}
    for name in font.getGlyphOrder():
        pen = TTGlyphPen(glyphs)
        glyphs[name].draw(TransformPen(pen, (scale, 0, 0, 1, 0, 0)))
        drawn[name] = pen.glyph()
    glyf = font["glyf"]
    for name, glyph in drawn.items():
        glyf[name] = glyph
    for name in font.getGlyphOrder():
        advance, _ = font["hmtx"][name]
        glyph = glyf[name]
        glyph.recalcBounds(glyf)
        lsb = glyph.xMin if glyph.numberOfContours else 0
        font["hmtx"][name] = (round(advance * scale), lsb)
    for table in ("GPOS", "GSUB", "GDEF", "STAT"):  # kerning and variants at the old width
        if table in font:
            del font[table]
    font.save(out)
    return str(out)


def make_face(pkg: pathlib.Path, work: pathlib.Path, weight, subsets, ps_name, family, style,
              extra=()):
    stem = pkg.parent.name
    parts = []
    for subset in subsets:
        src = pkg / "files" / f"{stem}-{subset}-{weight}-normal.woff"
        font = TTFont(src, recalcTimestamp=False)
        font.flavor = None
        ttf = work / f"{stem}-{subset}-{weight}.ttf"
        font.save(ttf)
        parts.append(str(ttf))
    first = TTFont(parts[0], recalcTimestamp=False)
    parts += list(extra)
    merged = Merger().merge(parts) if len(parts) > 1 else first
    # Line metrics stay the face's own, whatever the merged-in glyphs would ask for.
    for attr in ("ascent", "descent", "lineGap"):
        setattr(merged["hhea"], attr, getattr(first["hhea"], attr))
    for attr in ("sTypoAscender", "sTypoDescender", "sTypoLineGap", "usWinAscent", "usWinDescent"):
        setattr(merged["OS/2"], attr, getattr(first["OS/2"], attr))
    set_names(merged, ps_name, family, style)
    merged["head"].created = first["head"].created  # the same sources make the same files
    merged["head"].modified = first["head"].modified
    merged.recalcTimestamp = False
    merged.save(OUT / f"{ps_name}.ttf")


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        work = pathlib.Path(tmp)
        dirs = fetch(work)
        weight, subsets, scale = CONDENSED_CYRILLIC
        cyrillic = [
            narrowed(dirs["onest"] / "files" / f"onest-{subset}-{weight}-normal.woff",
                     work / f"onest-{subset}-{weight}-narrow.ttf", scale)
            for subset in subsets
        ]
        for key, weight, subsets, ps_name, family, style in FACES:
            extra = cyrillic if ps_name == "ProximaNovaExCn-Extrabld" else ()
            make_face(dirs[key], work, weight, subsets, ps_name, family, style, extra)
        shutil.copy(dirs["onest"] / "LICENSE", OUT / "Onest-OFL.txt")
        shutil.copy(dirs["barlow-condensed"] / "LICENSE", OUT / "BarlowCondensed-OFL.txt")


if __name__ == "__main__":
    main()
