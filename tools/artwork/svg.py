"""Palette and drawing primitives shared by every generated picture.

Everything here returns SVG text. A picture is an `Svg` canvas: shapes are appended to its
body, gradients and filters to its defs, and `Svg.text()` gives the finished document.
Change a colour here and every picture, video frame and contact sheet follows.
"""

import base64
import math
import re
import struct
import xml.etree.ElementTree as ET
import zlib
from dataclasses import dataclass

# The interface's own colours.
ACCENT = "#277DFF"
DEEP = "#0057FF"
LIGHT = "#3EA2FF"
WHITE = "#FFFFFF"
BLACK = "#000000"
INK = "#101426"  # near-black for outlines on light pictures
GREY_TITLE = "#A1A1A1"  # tab titles, how-to links
GREY_BORDER = "#BCBCBC"  # unselected find cards
GREY_OFF = "#CECECE"  # switch off
GREY_DARK = "#777777"  # dark flows' descriptions and row borders
TINT = "#EAF2FF"  # pale accent behind row pictures
TINT_2 = "#CFE2FF"
ACTIVE_TRACK = "#0E4219"  # active switch track
ACTIVE = "#47CA64"  # active switch thumb and border
ORANGE = "#FF8A01"  # find switch scheme
PURPLE = "#BE6CE4"  # dark flows' selected gradient, left
PURPLE_FIELD = "#BC56E3"  # dark flows' pass-code field border
BLUE_SOFT = "#5099FD"  # dark flows' selected gradient, right
NIGHT = "#0C0B14"  # dark flows' background
NIGHT_2 = "#1A1830"
ALERT = "#FF4D4F"  # alarm accents (waves, badges)
YELLOW = "#FFC83D"  # charging bolt, torch light, sun

FONT = "Onest, 'DejaVu Sans', sans-serif"


def fmt(v):
    """Numbers without trailing zeros, so documents stay small and diffs stable."""
    if isinstance(v, float):
        s = f"{v:.2f}".rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s
    return str(v)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        out.append(f'{k.rstrip("_").replace("_", "-")}="{fmt(v)}"')
    return " ".join(out)


def paint(fill=None, stroke=None, width=None, opacity=None, join="round", cap="round", extra=None):
    kw = {"fill": fill if fill is not None else "none"}
    if stroke:
        kw.update(stroke=stroke, stroke_width=width or 1, stroke_linejoin=join, stroke_linecap=cap)
    if opacity is not None:
        # A shape with one paint takes its opacity in that paint; only a filled and stroked shape
        # needs the whole-element opacity, which costs a layer of its own on every raster.
        if stroke and kw["fill"] != "none":
            kw["opacity"] = opacity
        elif stroke:
            kw["stroke_opacity"] = opacity
        else:
            kw["fill_opacity"] = opacity
    if extra:
        kw.update(extra)
    return attrs(**kw)


def rect(x, y, w, h, r=0, **p):
    return f"<rect {attrs(x=x, y=y, width=w, height=h, rx=r or None)} {paint(**p)}/>"


def circle(cx, cy, r, **p):
    return f"<circle {attrs(cx=cx, cy=cy, r=r)} {paint(**p)}/>"


def ellipse(cx, cy, rx, ry, **p):
    return f"<ellipse {attrs(cx=cx, cy=cy, rx=rx, ry=ry)} {paint(**p)}/>"


def path(d, **p):
    return f'<path d="{d}" {paint(**p)}/>'


def line(x1, y1, x2, y2, stroke, width, **p):
    return path(f"M{fmt(x1)} {fmt(y1)}L{fmt(x2)} {fmt(y2)}", stroke=stroke, width=width, **p)


def poly(points, closed=True, **p):
    d = "M" + "L".join(f"{fmt(x)} {fmt(y)}" for x, y in points) + ("Z" if closed else "")
    return path(d, **p)


def arc(cx, cy, r, a0, a1):
    """Path data of a circular arc from angle a0 to a1 (degrees, clockwise from 3 o'clock)."""
    import math

    x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
    x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
    large = 1 if (a1 - a0) % 360 > 180 else 0
    return f"M{fmt(x0)} {fmt(y0)}A{fmt(r)} {fmt(r)} 0 {large} 1 {fmt(x1)} {fmt(y1)}"


def group(children, transform=None, opacity=None, clip=None, filter_=None, mask=None):
    a = attrs(transform=transform, opacity=opacity, clip_path=clip, filter_=filter_, mask=mask)
    return f"<g {a}>" + "".join(children) + "</g>"


def place(children, x, y, size, box=100, rotate=0):
    """Puts a drawing made in a `box` x `box` square into a `size` square at (x, y)."""
    s = size / box
    t = f"translate({fmt(float(x))} {fmt(float(y))}) scale({fmt(round(s, 4))})"
    if rotate:
        t += f" rotate({fmt(rotate)} {box / 2} {box / 2})"
    return group(children, transform=t)


_SHAPES = {"rect", "circle", "ellipse", "path", "line", "polygon", "polyline"}


def _scale_of(transform):
    """How much a transform attribute scales lengths (translations and rotations keep them)."""
    factor = 1.0
    for kind, args in re.findall(r"(\w+)\(([^)]*)\)", transform or ""):
        values = [float(v) for v in re.split(r"[\s,]+", args.strip())]
        if kind == "scale":
            sx, sy = values[0], values[1] if len(values) > 1 else values[0]
            factor *= math.sqrt(abs(sx * sy))
        elif kind not in ("translate", "rotate"):
            raise ValueError(f"outline: cannot measure the transform {transform!r}")
    return factor


def _closed(d):
    """Path data with every subpath closed, as its fill is; only absolute moves are understood."""
    if "m" in d:
        raise ValueError(f"outline: relative move in a filled path {d!r}")
    pieces = [p.strip() for p in re.split(r"(?=M)", d) if p.strip()]
    return "".join(p if p.rstrip().endswith(("Z", "z")) else p + "Z" for p in pieces)


def _outline_of(node, colour, width):
    """The copies of one element that cover it and a band `width` / 2 around it, in `colour`."""
    if node.tag == "g":
        inner = width / _scale_of(node.get("transform"))
        kids = [copy for child in node for copy in _outline_of(child, colour, inner)]
        if not kids:
            return []
        g = ET.Element("g", {k: v for k, v in node.attrib.items() if k in ("transform", "opacity")})
        g.extend(kids)
        return [g]
    if node.tag not in _SHAPES:
        raise ValueError(f"outline: cannot outline <{node.tag}>")
    width /= _scale_of(node.get("transform"))
    filled = node.get("fill", "black") != "none"
    stroked = node.get("stroke", "none") != "none"
    keep = {k: v for k, v in node.attrib.items() if not k.startswith(("fill", "stroke"))}
    # The copies are filled and stroked at once: a paint's own opacity becomes the element's.
    faded = node.get("fill-opacity") or node.get("stroke-opacity")
    if faded and "opacity" not in keep:
        keep["opacity"] = faded
    copies = []
    if filled:
        area = ET.Element(node.tag, keep)
        if node.tag == "path":
            area.set("d", _closed(node.get("d")))
        area.attrib.update({"fill": colour, "stroke": colour, "stroke-width": fmt(round(width, 3))})
        area.attrib.update({"stroke-linejoin": "round", "stroke-linecap": "round"})
        copies.append(area)
    if stroked and not (filled and node.tag != "path"):
        # An open stroke reaches past its own ends; a closed shape's border lies in its filled copy.
        line = ET.Element(node.tag, keep)
        own = float(node.get("stroke-width", "1"))
        line.attrib.update({"fill": "none", "stroke": colour, "stroke-width": fmt(round(own + width, 3))})
        for k in ("stroke-linejoin", "stroke-linecap", "stroke-dasharray"):
            if node.get(k):
                line.set(k, node.get(k))
        copies.append(line)
    elif stroked and filled:
        copies[0].set("stroke-width", fmt(round(float(node.get("stroke-width", "1")) + width, 3)))
    return copies


def outline(children, colour, radius):
    """A silhouette of `children` grown by `radius` units on every side, in one colour, to lie
    beneath them: each shape again, filled with `colour` and stroked with it twice the radius wide
    (round joins and caps), every stroke widened by the same amount. Drawn as plain shapes it costs
    no more than the picture itself, where a dilating filter costs tens of milliseconds a raster."""
    root = ET.fromstring("<g>" + "".join(children) + "</g>")
    out = [copy for child in root for copy in _outline_of(child, colour, 2.0 * radius)]
    return [ET.tostring(e, encoding="unicode", short_empty_elements=True).replace(" />", "/>") for e in out]


def rgb(colour):
    """The channels of "#RRGGBB", each 0 to 1."""
    return tuple(int(colour[i : i + 2], 16) / 255 for i in (1, 3, 5))


@dataclass
class Light:
    """A round light: `colour` at `strength` (its opacity) in the centre, fading evenly to nothing
    at radius r, as a radial gradient from (0, colour, strength) to (1, colour, 0) paints it."""

    cx: float
    cy: float
    r: float
    colour: str
    strength: float

    def alpha(self, x, y):
        return self.strength * max(0.0, 1 - math.hypot(x - self.cx, y - self.cy) / self.r)

    def box(self):
        return self.cx - self.r, self.cy - self.r, self.cx + self.r, self.cy + self.r


def over(top, alpha, below):
    """`top` (channels 0 to 1) at `alpha` over the opaque `below`."""
    return tuple(t * alpha + b * (1 - alpha) for t, b in zip(top, below))


def png(width, height, rows, alpha):
    """A PNG file of 8-bit RGB (or RGBA) rows, each a bytes-like of width * 3 (or 4) values."""
    step = 4 if alpha else 3
    raw, previous = bytearray(), bytes(width * step)
    for row in rows:
        # Each row as its difference from the row above ("up"), which a smooth picture packs well.
        raw.append(2)
        raw.extend((v - p) & 255 for v, p in zip(row, previous))
        previous = row

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    head = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")


# Units between two samples of a soft picture, at most.
SOFT_STEP = 8


def _samples(lo, hi, through):
    """Sample positions that cover lo..hi, at most SOFT_STEP apart, with a sample on each of the
    (at most two) coordinates `through`: between samples a soft picture is interpolated in straight
    lines, so the peak of a light and the edge of a fade come out sharp there."""
    through = sorted(through) or [lo]
    if len(through) > 2:
        raise ValueError("soft: a sample grid goes through two coordinates at most")
    step = SOFT_STEP
    if len(through) == 2 and through[1] > through[0]:
        span = through[1] - through[0]
        step = span / math.ceil(span / SOFT_STEP)
    first = through[0] - math.ceil((through[0] - lo) / step - 1e-9) * step
    count = math.ceil((hi - first) / step - 1e-9) + 1
    return [first + i * step for i in range(max(2, count))], step


def soft(x0, y0, x1, y1, colour_at, opaque, xs=(), ys=()):
    """A smooth paint over the box (x0, y0)-(x1, y1) drawn as a small picture of itself, stretched:
    `colour_at(x, y)` gives (r, g, b, a), each 0 to 1, sampled at most SOFT_STEP units apart and
    on the coordinates `xs` and `ys` (see `_samples`); the picture reaches half a step past the
    samples at its sides. A radial gradient costs the raster its own arithmetic at every pixel,
    some ten times a stretched picture, so the soft lights and the backgrounds under them are
    drawn this way, within 2 of 255 of the gradients that would draw them exactly."""
    columns, dx = _samples(x0, x1, xs)
    rows, dy = _samples(y0, y1, ys)
    lines = []
    for y in rows:
        line = bytearray()
        for x in columns:
            r, g, b, a = colour_at(x, y)
            line.extend(round(v * 255) for v in ((r, g, b) if opaque else (r, g, b, a)))
        lines.append(bytes(line))
    uri = "data:image/png;base64," + base64.b64encode(png(len(columns), len(rows), lines, not opaque)).decode()
    left, top = columns[0] - dx / 2, rows[0] - dy / 2
    box = attrs(x=float(left), y=float(top), width=float(len(columns) * dx), height=float(len(rows) * dy))
    return f'<image {box} preserveAspectRatio="none" href="{uri}"/>'


def text(x, y, s, size, fill, weight=800, anchor="middle"):
    esc = s.replace("&", "&amp;").replace("<", "&lt;")
    return (
        f'<text {attrs(x=x, y=y, font_size=size, font_weight=weight, text_anchor=anchor, fill=fill)}'
        f' font-family="{FONT}">{esc}</text>'
    )


@dataclass
class Style:
    """Colours of a pictogram: its body, a second colour for details, and the outline."""

    main: str
    detail: str
    line: str
    line_width: float = 0.0
    glow: str = WHITE


class Svg:
    def __init__(self, width, height, view=None):
        self.width, self.height = width, height
        self.view = view or (0, 0, width, height)
        self.defs = []
        self.body = []
        self._next = 0

    def _id(self, kind):
        self._next += 1
        return f"{kind}{self._next}"

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, units="objectBoundingBox", transform=None):
        """A linear gradient; stops are (offset, colour) or (offset, colour, opacity)."""
        gid = self._id("g")
        st = "".join(
            f'<stop offset="{fmt(s[0])}" stop-color="{s[1]}"'
            + (f' stop-opacity="{fmt(s[2])}"' if len(s) > 2 else "")
            + "/>"
            for s in stops
        )
        self.defs.append(
            f'<linearGradient id="{gid}" {attrs(x1=x1, y1=y1, x2=x2, y2=y2, gradientTransform=transform)}'
            f' gradientUnits="{units}">{st}</linearGradient>'
        )
        return f"url(#{gid})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5):
        gid = self._id("r")
        st = "".join(
            f'<stop offset="{fmt(s[0])}" stop-color="{s[1]}"' + (f' stop-opacity="{fmt(s[2])}"' if len(s) > 2 else "") + "/>"
            for s in stops
        )
        self.defs.append(f'<radialGradient id="{gid}" {attrs(cx=cx, cy=cy, r=r)}>{st}</radialGradient>')
        return f"url(#{gid})"

    def brand(self, vertical=True, upright=None):
        """The blue gradient of the interface: deep at the bottom (or left), light at the top (right).
        `upright` = (y0, y1, turn) runs it down the picture from y0 to y1 of a drawing in a 100 x 100
        box that `place` turns by `turn` degrees: a gradient whose colour is the same along each
        row of pixels costs the raster one colour a row, one that a turn tilts its arithmetic at
        every pixel, eight times as much."""
        if upright:
            y0, y1, turn = upright
            return self.linear([(0, LIGHT), (1, DEEP)], 50, y0, 50, y1, "userSpaceOnUse", f"rotate({fmt(-turn)} 50 50)")
        if vertical:
            return self.linear([(0, LIGHT), (1, DEEP)], 0, 0, 0, 1)
        return self.linear([(0, DEEP), (1, LIGHT)], 0, 0, 1, 0)

    def shadow(self, dy=2, blur=2, opacity=0.25, colour=BLACK):
        fid = self._id("f")
        self.defs.append(
            f'<filter id="{fid}" x="-30%" y="-30%" width="160%" height="160%">'
            # Blur, offset, flood and merge rather than feDropShadow, which librsvg 2.54 draws as
            # nothing at all (the shadowed shape disappears with its shadow).
            f'<feGaussianBlur in="SourceAlpha" stdDeviation="{fmt(blur)}"/>'
            f'<feOffset dx="0" dy="{fmt(dy)}" result="offset"/>'
            f'<feFlood flood-color="{colour}" flood-opacity="{fmt(opacity)}"/>'
            '<feComposite in2="offset" operator="in" result="shadow"/>'
            '<feMerge><feMergeNode in="shadow"/><feMergeNode in="SourceGraphic"/></feMerge>'
            "</filter>"
        )
        return f"url(#{fid})"

    def clip(self, shape):
        cid = self._id("c")
        self.defs.append(f'<clipPath id="{cid}">{shape}</clipPath>')
        return f"url(#{cid})"

    def fading(self, colour, opacity, y0, y1):
        """A paint of `colour` at `opacity` down to y0 that fades out to nothing at y1: what a mask
        fading there does to a shape of that colour, without the two layers a mask costs."""
        return self.linear([(0, colour, opacity), (1, colour, 0)], 0, y0, 0, y1, units="userSpaceOnUse")

    def fading_rings(self, cx, cy, radii, colour, opacity, width, fade):
        """Circles' outlines of `colour` at `opacity` that fade out from y0 to nothing at y1
        (`fade` = (y0, y1)), as a mask fading there shows them, in two parts: above y0 in plain
        paint, across the fade in the `fading` paint, each clipped to its band. A gradient costs
        the raster its arithmetic over the whole box of the shape it paints, a mask two layers the
        size of the picture; clipping to a band costs next to nothing."""
        y0, y1 = fade
        vx, vy, vw, _ = self.view
        above = self.clip(rect(vx, vy, vw, y0 - vy, fill=BLACK))
        band = self.clip(rect(vx, y0, vw, y1 - y0, fill=BLACK))
        paint = self.fading(colour, opacity, y0, y1)
        plain = [circle(cx, cy, r, stroke=colour, width=width, fill=None, opacity=opacity) for r in radii]
        faded = [circle(cx, cy, r, stroke=paint, width=width, fill=None) for r in radii]
        return [group(plain, clip=above), group(faded, clip=band)]

    def light(self, light, fade=None):
        """A `Light` over what lies below, as a soft picture of the part of its box inside the
        picture; `fade` = (y0, y1) fades it out from y0 to nothing at y1, as `fading` does."""
        vx, vy, vw, vh = self.view
        x0, y0, x1, y1 = light.box()
        x0, y0, x1, y1 = max(x0, vx), max(y0, vy), min(x1, vx + vw), min(y1, vy + vh)
        if fade:
            y1 = min(y1, fade[1])
        colour = rgb(light.colour)

        def at(x, y):
            weaker = min(1.0, max(0.0, (fade[1] - y) / (fade[1] - fade[0]))) if fade else 1.0
            return (*colour, light.alpha(x, y) * weaker)

        return soft(x0, y0, x1, y1, at, opaque=False, xs=[light.cx], ys=[light.cy, fade[0]] if fade else [light.cy])

    def backdrop(self, colour_at, lights):
        """The whole picture's opaque background, `colour_at(x, y)` (r, g, b) with the lights over it,
        as one soft picture."""
        vx, vy, vw, vh = self.view

        def at(x, y):
            c = colour_at(x, y)
            for light in lights:
                c = over(rgb(light.colour), light.alpha(x, y), c)
            return (*c, 1.0)

        xs, ys = [light.cx for light in lights], [light.cy for light in lights]
        return soft(vx, vy, vx + vw, vy + vh, at, opaque=True, xs=xs, ys=ys)

    def add(self, *items):
        for it in items:
            if isinstance(it, (list, tuple)):
                self.body.extend(it)
            else:
                self.body.append(it)
        return self

    def text(self):
        vx, vy, vw, vh = self.view
        head = (
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{fmt(self.width)}" height="{fmt(self.height)}"'
            f' viewBox="{fmt(vx)} {fmt(vy)} {fmt(vw)} {fmt(vh)}">'
        )
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        return head + defs + "".join(self.body) + "</svg>\n"
