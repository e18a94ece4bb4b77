"""Every image asset of the interface: its name, its size and how it is drawn.

`ASSETS` maps each asset name (spelled exactly as the code asks for it) to a function that
returns the finished SVG document. Pictures are composed from the pictograms in glyphs.py
with the palette of svg.py.
"""

import glyphs as G
from svg import (
    ACCENT,
    ACTIVE,
    ACTIVE_TRACK,
    ALERT,
    BLUE_SOFT,
    DEEP,
    GREY_BORDER,
    GREY_OFF,
    INK,
    LIGHT,
    NIGHT,
    NIGHT_2,
    PURPLE,
    PURPLE_FIELD,
    TINT,
    TINT_2,
    WHITE,
    YELLOW,
    Light,
    Style,
    Svg,
    arc,
    circle,
    group,
    path,
    place,
    rect,
    rgb,
)

ASSETS = {}


def asset(*names):
    def register(fn):
        for n in names:
            ASSETS[n] = (lambda n=n: fn(n)) if fn.__code__.co_argcount else fn
        return fn

    return register


def on_white(svg):
    """Accent pictogram on a light surface."""
    return Style(ACCENT, DEEP, INK, 0, WHITE)


def brand_style(svg):
    """Blue-gradient pictogram, for stickers that stand on white and on blue."""
    grad = svg.linear([(0, LIGHT), (1, DEEP)], 0, 0, 0, 100, units="userSpaceOnUse")
    return Style(grad, DEEP, INK, 0, WHITE)


def on_blue(svg):
    """White pictogram on the blue gradient."""
    return Style(WHITE, "#A9CEFF", INK, 0, ACCENT)


def on_dark(svg):
    """Purple-to-blue pictogram on the dark flows' background. The gradient runs down the box: one
    across it costs the raster its arithmetic at every pixel of the shape, twice as much."""
    grad = svg.linear([(0, PURPLE), (1, BLUE_SOFT)], 0, 0, 0, 100, units="userSpaceOnUse")
    return Style(grad, WHITE, WHITE, 0, NIGHT_2)


def fit(w, h, margin=0.0):
    """Size and origin of the largest centred square inside a w x h box, less a margin."""
    size = min(w, h) * (1 - 2 * margin)
    return (w - size) / 2, (h - size) / 2, size


# --- Alarm sounds and find types: row picture, selected picture, full-size picture -------------

SOUND_ASSETS = [
    # glyph, row picture, selected picture, full-size picture, selected size
    ("dog", "dog.image", "dog.selected.image", "dog.activated.full", (119, 77)),
    ("cat", "cat.image", "cat.selected.image", "cat.activated.full", (79, 81)),
    ("police", "police.image", "police.selected.image", "police.activated.full", (100, 77)),
    ("bells", "bells.image", "bells.selected.image", "bells.activated.full", (91, 82)),
    ("hello", "hello.image", "hellow.selected.image", "hello.activated.full", (110, 82)),
    ("laughing", "lauthing.image", "laughing.selected.image", "lauthing.activated.full", (95, 84)),
    ("clock", "alarm.image", "alarm.selected.image", "clock.activated.full", (110, 92)),
    ("piano", "piano.image", "piano.selected.image", "piano.activated.full", (38, 84)),
    ("train", "train.image", "train.selected.image", "train.activated.full", (117, 86)),
    ("whistle", "whistle.image", "whistle.selected.image", "whistle.activated.full", (97, 71)),
    ("clap", "clap.type.image", "clap.type.selected", "clap.type.activated.full", (89, 98)),
    ("whistle", "whistle.type.image", "whistle.type.selected.image", "whistle.type.activated.full", (89, 70)),
]


def glyph_for(key, st, rotate_piano=False):
    parts = G.SOUNDS[key](st)
    if key == "piano" and rotate_piano:
        parts = [group(parts, transform="rotate(90 50 50)")]
    return parts


def row_picture(key):
    """The card's right end: a pale accent panel with the pictogram (117 x 59)."""
    s = Svg(117, 59)
    s.add(rect(0, 0, 117, 59, fill=s.linear([(0, TINT), (1, TINT_2)], 0, 0, 1, 1)))
    s.add(circle(70, 29.5, 26, fill=WHITE, opacity=0.75))
    s.add(place(glyph_for(key, on_white(s)), 48, 7.5, 44))
    return s.text()


def selected_picture(key, w, h):
    """The larger picture standing out of the blue card and beside the header's switch."""
    s = Svg(w, h)
    st = brand_style(s)
    tall = h > w * 1.6
    if tall:
        size = w * 2.0
        halo = G.sticker(glyph_for(key, st, rotate_piano=True), WHITE, 5)
        s.add(place(halo, (w - size) / 2, (h - size) / 2, size))
        return s.text()
    size = min(h, w) * 0.9
    x = (w - size) / 2
    if w > h * 1.25:
        notes = G.sticker(G.note(Style(WHITE, WHITE, INK, 0, WHITE)), ACCENT, 6)
        n = h * 0.34
        s.add(place(notes, 2, h * 0.08, n, rotate=-14))
        s.add(place(notes, w - n - 2, h * 0.52, n * 0.8, rotate=12))
    s.add(place(G.sticker(glyph_for(key, st), WHITE, 5), x, (h - size) / 2, size))
    return s.text()


def full_picture(key):
    """Inside the active switch's dark green track (354 x 72); the thumb covers the right end."""
    s = Svg(354, 72)
    s.add(rect(0, 0, 354, 72, fill=ACTIVE_TRACK))
    for r, o in ((150, 0.05), (110, 0.07), (74, 0.1), (44, 0.14)):
        s.add(circle(62, 36, r, fill=ACTIVE, opacity=o))
    st = Style(WHITE, ACTIVE, ACTIVE_TRACK, 0, "#D9F5E1")
    s.add(place(glyph_for(key, st), 30, 4, 64))
    for i, r in enumerate((52, 72, 92, 112)):
        s.add(path(arc(62, 36, r, -24, 24), stroke=ACTIVE, width=5, opacity=1 - i * 0.2))
    return s.text()


for key, row, sel, full, (w, h) in SOUND_ASSETS:
    ASSETS[row] = lambda key=key: row_picture(key)
    ASSETS[sel] = lambda key=key, w=w, h=h: selected_picture(key, w, h)
    ASSETS[full] = lambda key=key: full_picture(key)


# --- Tab bar -------------------------------------------------------------------------------------

TABS = [
    ("one", G.shield, (14, 15)),
    ("two", G.history, (16, 18)),
    ("three", G.magnifier, (14, 14)),
    ("four", G.gear, (14, 16)),
]


def tab_icon(fn, w, h, selected):
    s = Svg(w, h)
    if selected:
        grad = s.linear([(0, LIGHT), (1, DEEP)], 0, 0, 0, 100, units="userSpaceOnUse")
        st = Style(grad, WHITE, INK, 0, WHITE)
    else:
        st = Style(GREY_TITLE_ICON, WHITE, INK, 0, WHITE)
    x, y, size = fit(w, h)
    s.add(place(fn(st), x, y, size))
    return s.text()


GREY_TITLE_ICON = "#A1A1A1"
for n, fn, (w, h) in TABS:
    ASSETS[f"tab.bar.{n}.icon"] = lambda fn=fn, w=w, h=h: tab_icon(fn, w, h, False)
    ASSETS[f"tab.bar.{n}.selected.icon"] = lambda fn=fn: tab_icon(fn, 28, 28, True)


# --- Screens and controls ------------------------------------------------------------------------


@asset("splash.alarm.image")
def splash():
    s = Svg(356, 356)
    for r, o in ((170, 0.08), (140, 0.1), (110, 0.12)):
        s.add(circle(178, 178, r, fill=WHITE, opacity=o))
    for a0, a1 in ((-50, 50), (130, 230)):
        for r in (100, 124):
            s.add(path(arc(178, 178, r, a0 + 15, a1 - 15), stroke=WHITE, width=9, opacity=0.85))
    s.add(place(G.phone(Style(WHITE, "#A9CEFF", INK, 0, WHITE), screen=s.brand()), 78, 58, 200))
    s.add(place(G.shield(Style(WHITE, "#A9CEFF", INK, 0, ACCENT)), 138, 120, 80))
    s.add(place(G.bell(Style(YELLOW, "#F2A900", INK, 0, WHITE)), 190, 200, 44, rotate=18))
    return s.text()


@asset("back.icon")
def back_icon():
    s = Svg(24, 24)
    s.add(place(G.chevron_left(Style(INK, INK, INK)), 4, 3, 18))
    return s.text()


@asset("white.button.back")
def white_button():
    s = Svg(292, 49)
    s.add(rect(0, 0, 292, 49, 24.5, fill=s.linear([(0, WHITE), (1, "#EEF4FF")])))
    return s.text()


@asset("slider.icon")
def slider_thumb():
    s = Svg(28, 28)
    s.add(circle(14, 14, 11, fill=WHITE, stroke=ACCENT, width=3, extra={"filter": s.shadow(1, 1.2, 0.3)}))
    s.add(circle(14, 14, 4, fill=ACCENT))
    return s.text()


@asset("continue.next.icon")
def next_icon():
    s = Svg(44, 21, view=(0, 20, 100, 60))
    s.add(path("M8 50H86M62 28L88 50L62 72", stroke=ACCENT, width=10))
    return s.text()


@asset("button.dark.gradiet.color")
def dark_button():
    s = Svg(330, 60)
    s.add(rect(0, 0, 330, 60, fill=s.linear([(0, PURPLE), (1, BLUE_SOFT)], 0, 0, 1, 0)))
    s.add(rect(0, 0, 330, 30, fill=s.linear([(0, WHITE, 0.22), (1, WHITE, 0)])))
    return s.text()


def round_button(glyph, selected):
    s = Svg(31, 31)
    s.add(circle(15.5, 15.5, 15.5, fill=WHITE if selected else ACCENT))
    s.add(place(glyph(Style(ACCENT if selected else WHITE, WHITE, INK)), 7.5, 7.5, 16))
    return s.text()


ASSETS["play.button.clear.back.icon"] = lambda: round_button(G.play, False)
ASSETS["play.button.selected.back.icon"] = lambda: round_button(G.play, True)
ASSETS["stop.button.clear.back.icon"] = lambda: round_button(G.stop, False)
ASSETS["stop.button.selected.back.icon"] = lambda: round_button(G.stop, True)


@asset("find.button.gradient.image")
def find_button():
    s = Svg(354, 52)
    s.add(rect(0, 0, 354, 52, fill=s.brand(vertical=False)))
    for cx, cy, r in ((30, 60, 44), (330, -6, 38), (300, 58, 22)):
        s.add(circle(cx, cy, r, fill=WHITE, opacity=0.1))
    return s.text()


@asset("find.buttton.icon")
def find_icon():
    s = Svg(26, 26)
    st = Style(WHITE, WHITE, INK, 0, WHITE)
    s.add(place(G.phone(st, screen=ACCENT), -1, 0, 26))
    s.add(place(G.waves(Style(WHITE, WHITE, WHITE)), 10, 1, 22))
    return s.text()


def checkbox_round(size, selected, ring, fill_on, mark):
    s = Svg(size, size)
    c = size / 2
    if selected:
        s.add(circle(c, c, c, fill=fill_on))
        s.add(place(G.check(Style(mark, mark, mark)), size * 0.22, size * 0.22, size * 0.56))
    else:
        w = max(1.5, size / 14)
        s.add(circle(c, c, c - w / 2, stroke=ring, width=w, fill=None))
    return s.text()


ASSETS["find.selected.checkbox.type.icon"] = lambda: checkbox_round(31, True, WHITE, WHITE, ACCENT)
ASSETS["find.unselected.checkbox.type.icon"] = lambda: checkbox_round(31, False, GREY_BORDER, None, None)
ASSETS["onboarding.checkbox.icon"] = lambda: checkbox_round(26, False, WHITE, None, None)
ASSETS["onboarding.checkbox.selected.icon"] = lambda: checkbox_round(26, True, WHITE, WHITE, ACCENT)


@asset("history.delete.icon")
def delete_icon():
    s = Svg(41, 41)
    s.add(place(G.trash(Style(WHITE, ACCENT, INK)), 11.5, 11, 18))
    return s.text()


def settings_checkbox(selected):
    s = Svg(16, 16)
    if selected:
        s.add(rect(0, 0, 16, 16, 5, fill=ACCENT))
        s.add(place(G.check(Style(WHITE, WHITE, WHITE)), 3, 3, 10))
    else:
        s.add(rect(0.75, 0.75, 14.5, 14.5, 4.5, stroke=GREY_OFF, width=1.5, fill=WHITE))
    return s.text()


ASSETS["checkbox.icon"] = lambda: settings_checkbox(False)
ASSETS["checkbox.selected.icon"] = lambda: settings_checkbox(True)


# --- Introduction flows: full-page pictures over the blue gradient --------------------------------


def glow(s, cx, cy, r, colour=WHITE, strength=0.35):
    s.add(s.light(Light(cx, cy, r, colour, strength)))


def turned_phone(s, x, y, size, turn):
    """The white phone with the interface's blue on its screen, turned by `turn` degrees; the
    screen's gradient still runs down the picture (Svg.brand)."""
    white = Style(WHITE, "#A9CEFF", INK, 0, WHITE)
    return place(G.phone(white, screen=s.brand(upright=(*G.PHONE_SCREEN, turn))), x, y, size, rotate=turn)


def intro_charge(s, cx, cy, u):
    glow(s, cx, cy, 2.4 * u)
    s.add(turned_phone(s, cx - 1.2 * u, cy - 1.5 * u, 2.4 * u, -8))
    s.add(place(G.bolt(Style(YELLOW, YELLOW, INK)), cx - 0.42 * u, cy - 0.75 * u, 0.84 * u, rotate=-8))
    s.add(place(G.plug(Style(WHITE, "#A9CEFF", INK, 0, ACCENT)), cx + 0.45 * u, cy + 0.75 * u, 1.4 * u, rotate=-150))
    x, y = cx + 0.62 * u, cy + 0.95 * u
    for dx, dy in ((-0.35, 0.05), (-0.05, -0.3), (-0.3, -0.22)):
        s.add(path(f"M{x + dx * u} {y + dy * u}l{dx * 0.5 * u} {dy * 0.5 * u}", stroke=YELLOW, width=0.08 * u))


def intro_pocket(s, cx, cy, u):
    glow(s, cx, cy, 2.4 * u)
    s.add(turned_phone(s, cx - 0.8 * u, cy - 1.95 * u, 1.9 * u, 10))
    s.add(place(G.pocket(Style("#1D4ED8", "#93C5FD", INK)), cx - 1.3 * u, cy - 0.6 * u, 2.6 * u))
    for dx, top in ((-1.05, -1.2), (1.15, -1.0)):
        x = cx + dx * u
        s.add(path(f"M{x} {cy + top * u}v{-0.5 * u}", stroke=WHITE, width=0.08 * u, opacity=0.8))


def intro_motion(s, cx, cy, u):
    glow(s, cx, cy, 2.4 * u)
    s.add(turned_phone(s, cx - 1.2 * u, cy - 1.2 * u, 2.4 * u, 18))
    for sign in (-1, 1):
        a0, a1 = (200, 250) if sign < 0 else (20, 70)
        s.add(path(arc(cx, cy, 1.55 * u, a0, a1), stroke=WHITE, width=0.1 * u))
        s.add(path(arc(cx, cy, 1.9 * u, a0 + 8, a1 - 8), stroke=WHITE, width=0.07 * u, opacity=0.6))


def intro_alert(s, cx, cy, u):
    for i, r in enumerate((2.3, 1.85, 1.4)):
        s.add(circle(cx, cy, r * u, fill=WHITE, opacity=0.08 + i * 0.05))
    white = Style(WHITE, "#A9CEFF", INK, 0, WHITE)
    s.add(place(G.phone(white, screen=s.linear([(0, "#FF7A7C"), (1, ALERT)])), cx - 1.2 * u, cy - 1.2 * u, 2.4 * u))
    s.add(place(G.bell(Style(WHITE, "#FFE1E1", INK)), cx - 0.45 * u, cy - 0.55 * u, 0.9 * u))
    for a0, a1 in ((-40, 40), (140, 220)):
        s.add(path(arc(cx, cy, 1.6 * u, a0, a1), stroke=WHITE, width=0.1 * u))


INTRO = {"charge": intro_charge, "pocket": intro_pocket, "motion": intro_motion, "alert": intro_alert}


def intro_picture(kind, long):
    w, h = (390, 844) if long else (375, 667)
    s = Svg(w, h)
    top = 40 if long else 20
    bottom = h - (330 if long else 290)
    INTRO[kind](s, w / 2, (top + bottom) / 2, min(w / 3.3, (bottom - top) / 4.4))
    return s.text()


for kind, prefix in (("charge", "paywall"), ("pocket", "paywall"), ("motion", "paywall"), ("alert", "pawall")):
    ASSETS[f"{prefix}.{kind}.image"] = lambda kind=kind: intro_picture(kind, False)
    ASSETS[f"{prefix}.{kind}.long.image"] = lambda kind=kind: intro_picture(kind, True)


@asset("close.icon")
def close_icon():
    s = Svg(38, 38)
    s.add(circle(19, 19, 19, fill=WHITE, opacity=0.2))
    s.add(place(G.cross(Style(WHITE, WHITE, WHITE)), 11, 11, 16))
    return s.text()


# --- Question flows --------------------------------------------------------------------------------


def scene(w, h, items, dark=False):
    """Pictograms laid out in a w x h picture: items are (glyph, cx, cy, size) in 0-1 units of w/h."""
    s = Svg(w, h)
    st = on_dark(s) if dark else on_blue(s)
    if dark:
        glow(s, w / 2, h / 2, min(w, h) * 0.5, PURPLE, 0.35)
    else:
        glow(s, w / 2, h / 2, min(w, h) * 0.5, WHITE, 0.3)
    for fn, cx, cy, size, *rest in items:
        px = size * min(w, h)
        style = rest[0](s) if rest else st
        s.add(place(fn(style), cx * w - px / 2, cy * h - px / 2, px))
    return s.text()


def tinted(main, detail=None):
    return lambda s: Style(main, detail or main, INK, 0, WHITE)


QUESTIONS = {
    "1.1.1.image": (315, 144, [(G.phone, 0.14, 0.5, 0.8), (G.tablet, 0.38, 0.5, 0.95), (G.watch, 0.6, 0.52, 0.7), (G.laptop, 0.84, 0.52, 0.95)]),
    "1.1.2.image": (405, 290, [(G.person, 0.13, 0.3, 0.26), (G.person, 0.87, 0.3, 0.26), (G.person, 0.16, 0.78, 0.22), (G.person, 0.84, 0.78, 0.22), (G.shield, 0.5, 0.5, 0.8)]),
    "1.1.3.image": (200, 179, [(G.phone, 0.5, 0.5, 0.9), (G.bolt, 0.18, 0.3, 0.3, tinted(YELLOW)), (lambda st: G.waves(st), 0.82, 0.45, 0.4)]),
    "1.1.4.image": (330, 196, [(G.speaker, 0.5, 0.5, 0.85), (G.note, 0.18, 0.35, 0.32), (G.note, 0.82, 0.7, 0.28), (G.dog, 0.13, 0.78, 0.3), (G.police_car, 0.86, 0.28, 0.3)]),
    "1.1.5.image": (322, 172, [(G.vibration, 0.5, 0.5, 1.0)]),
    "1.1.6.image": (393, 393, [(G.torch, 0.5, 0.5, 0.8)]),
    "1.2.3": (181, 185, [(G.alarm_clock, 0.5, 0.55, 0.8), (G.sun, 0.15, 0.15, 0.3, tinted(YELLOW, YELLOW)), (G.moon, 0.86, 0.15, 0.26)]),
    "1.2.4": (153, 170, [(G.shield, 0.5, 0.5, 0.9)]),
    "1.2.5": (160, 177, [(G.bell, 0.5, 0.52, 0.85), (lambda st: [circle(50, 50, 40, fill=ALERT)], 0.78, 0.22, 0.24)]),
    "1.2.8": (159, 159, [(G.stopwatch, 0.5, 0.5, 0.85)]),
    "2.1.1.image": (121, 260, [(G.phone, 0.5, 0.5, 2.0)]),
    "2.1.2.image": (167, 260, [(G.shield, 0.5, 0.38, 0.9), (G.lock, 0.5, 0.78, 0.45)]),
    "2.1.3.image": (250, 230, [(G.moon, 0.36, 0.42, 0.6), (G.sun, 0.7, 0.68, 0.45)]),
    "2.1.4.image": (185, 230, [(G.bell, 0.5, 0.5, 0.9), (lambda st: [circle(50, 50, 40, fill=ALERT)], 0.8, 0.3, 0.2)]),
    "2.1.5.image": (182, 260, [(G.phone, 0.5, 0.55, 1.3), (G.bolt, 0.5, 0.5, 0.5, tinted(YELLOW))]),
    "2.1.6.image": (172, 240, [(G.speaker, 0.5, 0.62, 0.8), (G.note, 0.5, 0.22, 0.5)]),
    "2.1.7.image": (313, 166, [(G.vibration, 0.5, 0.5, 1.0)]),
    "2.1.8.image": (185, 230, [(G.torch, 0.5, 0.5, 0.95)]),
    "2.1.9.image": (120, 260, [(G.hourglass, 0.5, 0.5, 1.5)]),
}

for name, (w, h, items) in QUESTIONS.items():
    ASSETS[name] = lambda w=w, h=h, items=items, dark=name.startswith("2."): scene(w, h, items, dark)


def night(s, w, h):
    """The dark flows' background: night with a purple light at the top left, a blue one at the
    bottom right."""
    lights = [Light(w * 0.1, h * 0.12, w * 0.9, PURPLE, 0.28), Light(w * 0.95, h * 0.85, w * 0.9, BLUE_SOFT, 0.22)]
    s.add(s.backdrop(lambda x, y: rgb(NIGHT), lights))


@asset("2.back.image")
def dark_back():
    s = Svg(390, 844)
    night(s, 390, 844)
    return s.text()


@asset("onboarding.type.one.first.image")
def blue_opening():
    s = Svg(390, 356)
    glow(s, 195, 178, 175)
    st = on_blue(s)
    s.add(place(G.phone(st, screen=s.brand()), 95, 28, 300 - 100))
    s.add(place(G.shield(Style(WHITE, "#A9CEFF", INK, 0, ACCENT)), 155, 85, 80))
    s.add(place(G.gear(Style(WHITE, ACCENT, INK)), 38, 60, 70))
    s.add(place(G.gear(Style("#A9CEFF", ACCENT, INK)), 290, 210, 60))
    s.add(place(G.bell(Style(YELLOW, "#F2A900", INK)), 286, 66, 56, rotate=16))
    return s.text()


@asset("onboarding.type.two.first.image")
def dark_opening():
    s = Svg(390, 480)
    # The page cuts the picture off at its bottom where the title begins (as high as 394 on the
    # classic phone): the glow and the rings fade out above that, so the cut shows no edge.
    fade = (325, 390)
    s.add(s.light(Light(195, 250, 220, PURPLE, 0.45), fade=fade))
    s.add(s.fading_rings(195, 250, (190, 130), BLUE_SOFT, 0.4, 1.5, fade))
    st = on_dark(s)
    s.add(place(G.phone(st, screen=NIGHT_2), 95, 120, 200))
    s.add(place(G.shield(Style(WHITE, PURPLE, INK, 0, PURPLE)), 160, 180, 70))
    for cx, cy, r in ((70, 150, 6), (320, 340, 8), (300, 120, 4), (90, 380, 5)):
        s.add(circle(cx, cy, r, fill=BLUE_SOFT))
    return s.text()


def show_hide(hidden):
    """The pass-code field's toggle, as wide as its button: an open eye offers to show the
    digits, a struck-out eye to hide them again. No words, so no font is needed to draw it."""
    w = 140 if hidden else 150
    s = Svg(w, 40)
    s.add(place(G.eye(Style(PURPLE_FIELD, WHITE, INK, 0, NIGHT), closed=hidden), w / 2 - 14, 6, 28))
    return s.text()


ASSETS["2.tf.show.image"] = lambda: show_hide(False)
ASSETS["2.tf.hide.image"] = lambda: show_hide(True)


@asset("1.final.back.image")
def blue_final():
    s = Svg(390, 844)
    # The interface's blue, light at the top and deep at the bottom, with a white light over it.
    light, deep = rgb(LIGHT), rgb(DEEP)
    brand = lambda x, y: tuple(a + (b - a) * y / 844 for a, b in zip(light, deep))  # noqa: E731
    s.add(s.backdrop(brand, [Light(195, 360, 200, WHITE, 0.3)]))
    s.add(place(G.shield(Style(WHITE, "#A9CEFF", INK, 0, ACCENT)), 95, 260, 200))
    confetti(s, 390, 844, (WHITE, YELLOW, "#A9CEFF"))
    return s.text()


@asset("2.final.back.image")
def dark_final():
    s = Svg(390, 844)
    night(s, 390, 844)
    # Two rings: a thin antialiased circle costs its raster about a quarter of a millisecond at
    # scale 2, in every row it crosses, whatever it covers.
    for r in (180, 128):
        s.add(circle(195, 360, r, stroke=BLUE_SOFT, width=1.5, fill=None, opacity=0.45))
    s.add(place(G.shield(on_dark(s)), 95, 260, 200))
    confetti(s, 390, 844, (PURPLE, BLUE_SOFT, WHITE))
    return s.text()


def confetti(s, w, h, colours):
    pts = [(60, 140), (330, 170), (40, 520), (350, 560), (110, 620), (280, 90), (200, 120), (320, 640), (70, 300), (340, 330)]
    for i, (x, y) in enumerate(pts):
        c = colours[i % len(colours)]
        if i % 2:
            s.add(circle(x, y, 5 + i % 3, fill=c, opacity=0.85))
        else:
            s.add(rect(x, y, 14, 6, 3, fill=c, opacity=0.85).replace("/>", f' transform="rotate({i * 37} {x} {y})"/>'))
