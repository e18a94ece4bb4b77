#!/usr/bin/python3
"""Makes the font faces in resources/fonts from the npm packages @fontsource/onest and
@fontsource/barlow-condensed (both SIL Open Font License 1.1).

The packages ship WOFF subsets per script (latin, latin-ext, cyrillic, ...). Pango does not read
WOFF, so each face is made by merging its subsets into one TrueType file. The condensed
extra-bold face is registered under the PostScript name the interface asks for.

Needs npm and Debian's python3-fonttools. Run: /usr/bin/python3 tools/fonts/make_fonts.py
"""

import pathlib
import shutil
import subprocess
import tarfile
import tempfile

from fontTools.merge import Merger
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
    for key, spec in PACKAGES.items():
        out = subprocess.run(["npm", "pack", spec, "--silent"], cwd=work, check=True,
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


def make_face(pkg: pathlib.Path, work: pathlib.Path, weight, subsets, ps_name, family, style):
    stem = pkg.parent.name
    parts = []
    for subset in subsets:
        src = pkg / "files" / f"{stem}-{subset}-{weight}-normal.woff"
        font = TTFont(src)
        font.flavor = None
        ttf = work / f"{stem}-{subset}-{weight}.ttf"
        font.save(ttf)
        parts.append(str(ttf))
    merged = Merger().merge(parts) if len(parts) > 1 else TTFont(parts[0])
    set_names(merged, ps_name, family, style)
    merged.save(OUT / f"{ps_name}.ttf")


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        work = pathlib.Path(tmp)
        dirs = fetch(work)
        for key, weight, subsets, ps_name, family, style in FACES:
            make_face(dirs[key], work, weight, subsets, ps_name, family, style)
        shutil.copy(dirs["onest"] / "LICENSE", OUT / "Onest-OFL.txt")
        shutil.copy(dirs["barlow-condensed"] / "LICENSE", OUT / "BarlowCondensed-OFL.txt")


if __name__ == "__main__":
    main()
