"""Palette and drawing primitives shared by every generated picture.

Everything here returns SVG text. A picture is an `Svg` canvas: shapes are appended to its
body, gradients and filters to its defs, and `Svg.text()` gives the finished document.
Change a colour here and every picture, video frame and contact sheet follows.
"""

import math
import re
import xml.etree.ElementTree as ET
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

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, units="objectBoundingBox"):
        """A linear gradient; stops are (offset, colour) or (offset, colour, opacity)."""
        gid = self._id("g")
        st = "".join(
            f'<stop offset="{fmt(s[0])}" stop-color="{s[1]}"'
            + (f' stop-opacity="{fmt(s[2])}"' if len(s) > 2 else "")
            + "/>"
            for s in stops
        )
        self.defs.append(
            f'<linearGradient id="{gid}" {attrs(x1=x1, y1=y1, x2=x2, y2=y2)} gradientUnits="{units}">{st}</linearGradient>'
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

    def brand(self, vertical=True):
        """The blue gradient of the interface: deep at the bottom (or left), light at the top (right)."""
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

    def fade_out(self, y0, y1):
        """A mask that keeps what lies above y0 whole and fades it out to nothing at y1."""
        fade = self.linear([(0, WHITE), (1, BLACK)], 0, y0, 0, y1, units="userSpaceOnUse")
        mid = self._id("m")
        self.defs.append(
            f'<mask id="{mid}" maskUnits="userSpaceOnUse" x="0" y="0" width="{fmt(self.width)}"'
            f' height="{fmt(self.height)}">{rect(0, 0, self.width, self.height, fill=fade)}</mask>'
        )
        return f"url(#{mid})"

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
