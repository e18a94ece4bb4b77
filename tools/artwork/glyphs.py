"""Pictograms, each drawn in a 100 x 100 box from the shared primitives.

A glyph takes a `Style` (body colour, detail colour, outline) and returns a list of SVG
elements. `sticker()` draws a glyph over a white silhouette of itself, the look used where a
picture stands on both a blue card and a white header.
"""

from svg import (
    ALERT,
    GREY_OFF,
    INK,
    WHITE,
    YELLOW,
    Style,
    arc,
    circle,
    ellipse,
    group,
    line,
    outline,
    path,
    poly,
    rect,
)


def _m(st):
    return dict(fill=st.main, stroke=st.line if st.line_width else None, width=st.line_width)


def _d(st):
    return dict(fill=st.detail, stroke=st.line if st.line_width else None, width=st.line_width)


def _g(st):
    return dict(fill=st.glow, stroke=st.line if st.line_width else None, width=st.line_width)


def _ink(st):
    return INK if st.line_width < 6 else st.line


def dog(st):
    return [
        ellipse(22, 46, 11, 24, **_d(st)).replace("/>", ' transform="rotate(18 22 46)"/>'),
        ellipse(78, 46, 11, 24, **_d(st)).replace("/>", ' transform="rotate(-18 78 46)"/>'),
        ellipse(50, 52, 29, 30, **_m(st)),
        ellipse(50, 70, 17, 13, **_g(st)),
        circle(39, 47, 4.2, fill=_ink(st)),
        circle(61, 47, 4.2, fill=_ink(st)),
        ellipse(50, 62, 7, 5, fill=_ink(st)),
        path("M41 73 Q50 84 59 73Z", fill=_ink(st)),
        path("M46 77 Q50 83 54 77Z", fill=ALERT if st.line_width < 6 else st.line),
    ]


def cat(st):
    return [
        poly([(22, 50), (24, 14), (48, 32)], **_m(st)),
        poly([(78, 50), (76, 14), (52, 32)], **_m(st)),
        poly([(28, 40), (29, 24), (40, 33)], **_d(st)),
        poly([(72, 40), (71, 24), (60, 33)], **_d(st)),
        ellipse(50, 58, 32, 28, **_m(st)),
        ellipse(39, 54, 4, 6, fill=_ink(st)),
        ellipse(61, 54, 4, 6, fill=_ink(st)),
        poly([(45, 64), (55, 64), (50, 69)], **_d(st)),
        path("M50 69Q46 74 42 72M50 69Q54 74 58 72", stroke=_ink(st), width=2),
        path("M30 64L10 60M30 69L11 71M70 64L90 60M70 69L89 71", stroke=st.detail, width=2.2),
    ]


def police_car(st):
    return [
        rect(44, 16, 12, 10, 3, fill=ALERT if st.line_width < 6 else st.line),
        rect(50, 16, 6, 10, 0, fill=st.detail if st.line_width < 6 else st.line),
        path("M26 52L33 30Q35 26 40 26H60Q65 26 67 30L74 52Z", **_m(st)),
        path("M36 49L40 33Q41 31 43 31H49V49ZM64 49L60 33Q59 31 57 31H51V49Z", **_g(st)),
        rect(8, 48, 84, 28, 10, **_m(st)),
        rect(8, 58, 84, 7, 0, **_d(st)),
        circle(16, 54, 3.5, fill=YELLOW if st.line_width < 6 else st.line),
        circle(84, 54, 3.5, fill=YELLOW if st.line_width < 6 else st.line),
        circle(28, 78, 10, fill=_ink(st)),
        circle(72, 78, 10, fill=_ink(st)),
        circle(28, 78, 4, fill=GREY_OFF if st.line_width < 6 else st.line),
        circle(72, 78, 4, fill=GREY_OFF if st.line_width < 6 else st.line),
    ]


def bell(st):
    return [
        circle(50, 15, 6, **_d(st)),
        path("M50 18C31 18 27 36 27 50V62L19 72H81L73 62V50C73 36 69 18 50 18Z", **_m(st)),
        path("M35 48C35 36 40 28 48 26", stroke=st.glow, width=4, opacity=0.7),
        rect(17, 70, 66, 8, 4, **_d(st)),
        circle(50, 84, 8, **_d(st)),
    ]


def bells(st):
    back = group(bell(st), transform="translate(30 4) scale(0.62) rotate(14 50 50)")
    front = group(bell(st), transform="translate(2 24) scale(0.72) rotate(-12 50 50)")
    return [back, front, path("M84 40L94 36M82 50L94 52M80 30L88 22", stroke=st.detail, width=4)]


def hand(st):
    fingers = [(-30, 14, 46), (-11, 6, 50), (8, 6, 50), (27, 14, 44)]
    parts = [
        rect(45, y, 11, h, 5.5, **_m(st)).replace("/>", f' transform="rotate({a} 50.5 84)"/>')
        for a, y, h in fingers
    ]
    parts += [
        rect(24, 50, 12, 32, 6, **_m(st)).replace("/>", ' transform="rotate(-40 30 80)"/>'),
        circle(50, 72, 22, **_m(st)),
        path("M41 76Q50 81 59 76", stroke=st.detail, width=3),
    ]
    return parts


def hello(st):
    return [
        group(hand(st), transform="translate(0 4) rotate(-14 50 60)"),
        path(arc(40, 60, 50, -62, -40), stroke=st.detail, width=5),
        path(arc(40, 60, 62, -56, -38), stroke=st.detail, width=5),
    ]


def laughing(st):
    return [
        circle(50, 50, 40, **_m(st)),
        path("M28 40Q35 30 42 40M58 40Q65 30 72 40", stroke=_ink(st), width=4.5),
        path("M26 54H74Q72 82 50 82Q28 82 26 54Z", fill=_ink(st)),
        path("M36 74Q50 64 64 74Q58 82 50 82Q42 82 36 74Z", fill=ALERT if st.line_width < 6 else st.line),
        path("M29 56H71V61H29Z", fill=WHITE if st.line_width < 6 else st.line),
        path("M14 44Q8 54 14 58Q20 54 14 44Z", **_d(st)),
        path("M86 44Q80 54 86 58Q92 54 86 44Z", **_d(st)),
    ]


def alarm_clock(st):
    return [
        path("M12 30A16 16 0 0 1 34 12Z", **_d(st)),
        path("M88 30A16 16 0 0 0 66 12Z", **_d(st)),
        line(30, 82, 22, 92, stroke=st.detail, width=6),
        line(70, 82, 78, 92, stroke=st.detail, width=6),
        circle(50, 55, 34, **_m(st)),
        circle(50, 55, 26, **_g(st)),
        path("M50 55V38M50 55L62 63", stroke=_ink(st), width=4.5),
        circle(50, 55, 3.5, fill=_ink(st)),
        rect(45, 14, 10, 8, 2, **_d(st)),
    ]


def piano(st):
    parts = [rect(8, 24, 84, 56, 8, **_m(st)), rect(14, 36, 72, 38, 3, **_g(st))]
    for i in range(1, 6):
        x = 14 + i * 12
        parts.append(line(x, 36, x, 74, stroke=st.main, width=2))
    for i in (1, 2, 4, 5):
        x = 14 + i * 12
        parts.append(rect(x - 3.5, 36, 7, 22, 1.5, fill=_ink(st)))
    parts.append(rect(14, 28, 72, 4, 2, **_d(st)))
    return parts


def train(st):
    return [
        path("M30 86L22 96M70 86L78 96", stroke=_ink(st), width=5),
        rect(20, 8, 60, 74, 16, **_m(st)),
        rect(28, 18, 44, 26, 6, **_g(st)),
        rect(40, 11, 20, 4, 2, **_d(st)),
        rect(20, 52, 60, 6, 0, **_d(st)),
        circle(32, 68, 6, fill=YELLOW if st.line_width < 6 else st.line),
        circle(68, 68, 6, fill=YELLOW if st.line_width < 6 else st.line),
        rect(42, 64, 16, 8, 3, **_d(st)),
    ]


def whistle(st):
    return [
        path("M20 34A10 10 0 1 1 30 44", stroke=st.detail, width=4),
        path("M36 34H88Q92 34 92 38V48Q92 52 88 52H62", **_m(st)),
        circle(42, 58, 26, **_m(st)),
        path("M36 34H88Q92 34 92 38V48Q92 52 88 52H60", **_m(st)),
        rect(56, 34, 10, 8, 2, fill=_ink(st)),
        circle(42, 58, 12, **_g(st)),
        circle(42, 58, 5, **_d(st)),
    ]


def _palm(st):
    return [
        rect(34, 10, 9, 36, 4.5, **_m(st)),
        rect(44, 6, 9, 40, 4.5, **_m(st)),
        rect(54, 9, 9, 38, 4.5, **_m(st)),
        rect(64, 16, 8, 32, 4, **_m(st)),
        rect(32, 36, 40, 50, 16, **_m(st)),
        rect(22, 44, 11, 26, 5.5, **_m(st)).replace("/>", ' transform="rotate(-30 27 57)"/>'),
        path("M44 40V30M54 40V30M63 42V32", stroke=st.detail, width=2),
    ]


def clap(st):
    return [
        group(_palm(st), transform="translate(12 12) rotate(-22 50 60) scale(0.86)"),
        group(_palm(st), transform="translate(100 12) scale(-0.86 0.86) rotate(-22 50 60)"),
        path("M50 4V12M34 8L38 15M66 8L62 15M24 18L30 22M76 18L70 22", stroke=st.detail, width=4),
    ]


# The top and the bottom of the phone's screen.
PHONE_SCREEN = (13, 85)


def phone(st, screen=None):
    return [
        rect(26, 6, 48, 88, 10, **_m(st)),
        rect(30, 13, 40, 72, 5, fill=screen or st.glow),
        rect(43, 9, 14, 3, 1.5, fill=st.detail),
        rect(44, 88, 12, 2.6, 1.3, fill=st.detail),
    ]


def bolt(st):
    return [poly([(56, 6), (24, 56), (46, 56), (40, 94), (76, 40), (53, 40)], **_m(st))]


def plug(st):
    return [
        path("M50 66V96", stroke=st.detail, width=7),
        rect(30, 30, 40, 40, 10, **_m(st)),
        rect(37, 10, 7, 22, 3, **_d(st)),
        rect(56, 10, 7, 22, 3, **_d(st)),
        group(bolt(Style(st.glow, st.glow, st.glow)), transform="translate(38 36) scale(0.24)"),
    ]


def pocket(st):
    return [
        path("M8 22H92V58Q92 90 50 94Q8 90 8 58Z", **_m(st)),
        path("M14 28H86V56Q86 84 50 88Q14 84 14 56Z", stroke=st.detail, width=2.5, extra={"stroke-dasharray": "5 4"}),
        path("M8 22Q50 48 92 22", stroke=st.detail, width=3),
    ]


def shield(st, check=True):
    parts = [path("M50 6L86 20V46Q86 76 50 94Q14 76 14 46V20Z", **_m(st))]
    parts.append(path("M50 16L76 26V46Q76 69 50 83Z", fill=st.detail, opacity=0.35))
    if check:
        parts.append(path("M34 50L46 62L68 38", stroke=st.glow, width=8))
    return parts


def speaker(st):
    return [
        path("M14 38H30L52 20V80L30 62H14Z", **_m(st)),
        path(arc(52, 50, 16, -45, 45), stroke=st.detail, width=6),
        path(arc(52, 50, 30, -45, 45), stroke=st.detail, width=6),
    ]


def note(st):
    return [
        rect(36, 20, 7, 56, 3.5, **_m(st)),
        rect(76, 10, 7, 56, 3.5, **_m(st)),
        path("M36 20L83 8V24L36 36Z", **_m(st)),
        ellipse(30, 76, 13, 10, **_m(st)),
        ellipse(70, 66, 13, 10, **_m(st)),
    ]


def sun(st):
    rays = "".join(
        f"M{50 + 30 * c:.1f} {50 + 30 * s:.1f}L{50 + 42 * c:.1f} {50 + 42 * s:.1f}"
        for c, s in [(1, 0), (0.71, 0.71), (0, 1), (-0.71, 0.71), (-1, 0), (-0.71, -0.71), (0, -1), (0.71, -0.71)]
    )
    return [path(rays, stroke=st.detail, width=7), circle(50, 50, 20, **_m(st))]


def moon(st):
    return [path("M62 10A40 40 0 1 0 90 62A32 32 0 1 1 62 10Z", **_m(st)), circle(72, 28, 3, fill=st.detail)]


def hourglass(st):
    return [
        rect(20, 6, 60, 9, 4, **_d(st)),
        rect(20, 85, 60, 9, 4, **_d(st)),
        path("M26 15H74Q74 38 56 50Q74 62 74 85H26Q26 62 44 50Q26 38 26 15Z", **_m(st)),
        path("M34 24H66Q64 36 50 44Q36 36 34 24Z", fill=st.glow),
        path("M50 56Q36 66 34 80H66Q64 66 50 56Z", fill=st.glow),
    ]


def stopwatch(st):
    return [
        rect(42, 4, 16, 10, 3, **_d(st)),
        line(78, 22, 84, 16, stroke=st.detail, width=7),
        circle(50, 56, 38, **_m(st)),
        circle(50, 56, 29, **_g(st)),
        path("M50 56L" + arc(50, 56, 29, -90, 10)[1:] + "Z", fill=st.detail, opacity=0.6),
        line(50, 56, 50, 34, stroke=_ink(st), width=4),
        circle(50, 56, 4, fill=_ink(st)),
    ]


BEAM = "#FFF2B8"


def torch(st):
    return [
        poly([(36, 44), (64, 44), (96, 4), (4, 4)], fill=BEAM, opacity=0.35),
        poly([(40, 44), (60, 44), (78, 4), (22, 4)], fill=BEAM, opacity=0.45),
        poly([(30, 40), (70, 40), (62, 58), (38, 58)], **_m(st)),
        rect(30, 38, 40, 6, 3, **_d(st)),
        rect(39, 56, 22, 40, 5, **_m(st)),
        rect(45, 66, 10, 12, 3, fill=st.detail),
    ]


def vibration(st):
    z = "l-6 -7l6 -7l-6 -7l6 -7l-6 -7"
    return [
        group(phone(st), transform="translate(15 10) scale(0.7)"),
        path(f"M20 69{z}", stroke=st.detail, width=4.5),
        path(f"M86 69{z}", stroke=st.detail, width=4.5),
        path(f"M10 62{z[:-14]}", stroke=st.detail, width=3.5),
        path(f"M96 62{z[:-14]}", stroke=st.detail, width=3.5),
    ]


def eye(st, closed=False):
    parts = [
        path("M6 50Q50 6 94 50Q50 94 6 50Z", **_m(st)),
        circle(50, 50, 17, fill=st.detail),
        circle(50, 50, 7, fill=st.glow),
    ]
    if closed:
        parts.append(line(18, 86, 82, 14, stroke=st.glow, width=12))
        parts.append(line(18, 86, 82, 14, stroke=st.main, width=6))
    return parts


def trash(st):
    return [
        rect(38, 8, 24, 10, 4, stroke=st.main, width=6),
        rect(14, 18, 72, 10, 5, **_m(st)),
        path("M22 32H78L72 90Q71 94 66 94H34Q29 94 28 90Z", **_m(st)),
        path("M40 44V82M60 44V82", stroke=st.detail, width=5),
    ]


def gear(st):
    teeth = "".join(
        f'<rect x="42" y="4" width="16" height="22" rx="4" transform="rotate({a} 50 50)" fill="{st.main}"/>'
        for a in range(0, 360, 45)
    )
    return [teeth, circle(50, 50, 32, **_m(st)), circle(50, 50, 13, fill=st.detail)]


def history(st):
    return [
        path(arc(50, 52, 36, 200, 520 - 60), stroke=st.main, width=10),
        poly([(6, 44), (26, 44), (14, 64)], fill=st.main),
        path("M50 32V54L64 62", stroke=st.main, width=9),
    ]


def magnifier(st):
    return [
        line(62, 62, 90, 90, stroke=st.main, width=14),
        circle(40, 40, 28, stroke=st.main, width=11, fill=st.detail),
    ]


def person(st):
    return [circle(50, 28, 18, **_m(st)), path("M14 94Q14 54 50 54Q86 54 86 94Z", **_m(st))]


def laptop(st):
    return [
        rect(16, 16, 68, 50, 6, **_m(st)),
        rect(22, 22, 56, 38, 2, fill=st.glow),
        path("M4 72H96L90 84H10Z", **_d(st)),
    ]


def watch(st):
    return [
        rect(34, 4, 32, 92, 10, **_d(st)),
        rect(22, 22, 56, 56, 16, **_m(st)),
        rect(29, 29, 42, 42, 10, fill=st.glow),
        path("M50 38V50L58 56", stroke=_ink(st), width=4),
    ]


def tablet(st):
    return [rect(12, 6, 76, 88, 10, **_m(st)), rect(18, 13, 64, 72, 4, fill=st.glow), circle(50, 89.5, 2.5, fill=st.detail)]


def check(st):
    return [path("M18 52L40 74L84 28", stroke=st.main, width=14)]


def cross(st):
    return [path("M22 22L78 78M78 22L22 78", stroke=st.main, width=12)]


def chevron_left(st):
    return [path("M64 14L28 50L64 86", stroke=st.main, width=12)]


def arrow_right(st):
    return [path("M10 50H86M60 22L88 50L60 78", stroke=st.main, width=12)]


def play(st):
    return [path("M34 22Q34 16 40 19L78 45Q84 50 78 55L40 81Q34 84 34 78Z", fill=st.main)]


def stop(st):
    return [rect(28, 28, 44, 44, 8, fill=st.main)]


def lock(st):
    return [
        path("M32 46V32A18 18 0 0 1 68 32V46", stroke=st.detail, width=9),
        rect(18, 44, 64, 50, 10, **_m(st)),
        circle(50, 64, 7, fill=st.glow),
        rect(47, 66, 6, 14, 3, fill=st.glow),
    ]


def waves(st, side="right"):
    sign = 1 if side == "right" else -1
    a0, a1 = (-40, 40) if sign > 0 else (140, 220)
    return [
        path(arc(50, 50, 18, a0, a1), stroke=st.detail, width=6),
        path(arc(50, 50, 32, a0, a1), stroke=st.detail, width=6),
        path(arc(50, 50, 46, a0, a1), stroke=st.detail, width=6),
    ]


def sticker(parts, halo=WHITE, radius=5):
    """The glyph over a halo of `halo`, `radius` units wide: readable on any background."""
    return outline(parts, halo, radius) + list(parts)


SOUNDS = {
    "dog": dog,
    "cat": cat,
    "police": police_car,
    "bells": bells,
    "hello": hello,
    "laughing": laughing,
    "clock": alarm_clock,
    "piano": piano,
    "train": train,
    "whistle": whistle,
    "clap": clap,
}
