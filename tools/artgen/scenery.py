"""Backgrounds, the main menu's title and machine pieces, the splash logo and the shop."""
import math
import random
from svgkit import (PAL, INK, add, circle, ellipse, rect, path, line, g, shine, star, heart_d,
                    defs, lin_grad, rad_grad, f)
import treat

LOBSTER = "/usr/share/fonts/opentype/lobster/lobster.otf"
COMFORTAA = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"  # the game's "ui" font
_fonts = {}


def glyphs(font=LOBSTER):
    if font not in _fonts:
        from fontTools.ttLib import TTFont
        _fonts[font] = TTFont(font)
    return _fonts[font].getGlyphSet(), _fonts[font].getBestCmap()


def word_paths(text, font=LOBSTER):
    """Outline of text in a font (Lobster unless told), font units, baseline y = 0 (y up). Returns (d, xmin, xmax)."""
    from fontTools.pens.boundsPen import BoundsPen
    from fontTools.pens.svgPathPen import SVGPathPen
    from fontTools.pens.transformPen import TransformPen
    gs, cmap = glyphs(font)
    pen, bounds = SVGPathPen(gs), BoundsPen(gs)
    x = 0
    for ch in text:
        name = cmap[ord(ch)]
        gs[name].draw(TransformPen(pen, (1, 0, 0, 1, x, 0)))
        gs[name].draw(TransformPen(bounds, (1, 0, 0, 1, x, 0)))
        x += gs[name].width
    return pen.getCommands(), bounds.bounds[0], bounds.bounds[2]


def candy_text(text, cx, baseline, height, fill, outline="#8C4A78", inner="#FFFFFF", width_max=None):
    d, x0, x1 = word_paths(text)
    w = x1 - x0
    s = height / 750
    if width_max and w * s > width_max:
        s = width_max / w
    tx = cx - (x0 + w / 2) * s
    tr = f"translate({f(tx)} {f(baseline)}) scale({s:.4f} {-s:.4f})"
    sw = 1 / s
    return g(path(d, outline, outline, 16 * sw) + path(d, inner, inner, 9 * sw) + path(d, fill)
             + path(d, "#FFFFFF", extra='opacity="0.25" transform="translate(0 40)"'), tr)


# ---------------------------------------------------------------- menu

TITLE = "ICESTAND"
TITLE_COLS = ["#FF86B5", "#8FE3C8", "#FFD35C", "#9ED8FF", "#C9A7F5", "#FF9E7A", "#7FDDBE", "#FF86B5"]


def title_plate():
    cx, cy, rx, ry = 300, 118, 258, 76
    scallop = ""
    for i in range(16):
        a = 2 * math.pi * i / 16
        scallop += circle(cx + rx * math.cos(a), cy + ry * math.sin(a), 32, "#FFC6DC", "#D9668F", 5)
    return (ellipse(cx, cy + 8, rx + 30, ry + 30, "#D9668F") + scallop + ellipse(cx, cy, rx, ry, "#FFC6DC")
            + ellipse(cx, cy, rx - 30, ry - 18, "#FFE6F1") + "".join(circle(x, y, 4, c) for x, y, c in
              [(120, 80, "#8FE3C8"), (180, 150, "#FFD35C"), (420, 84, "#9ED8FF"), (470, 150, "#C9A7F5"), (300, 170, "#FF86B5")]))


def control_label(text, w, h):
    """A world control's caption in the ui font, plum on a white rim, drawn at twice the size it shows."""
    d, x0, x1 = word_paths(text, COMFORTAA)
    s = min(58 / 1000, (w - 28) / (x1 - x0))
    tx = w / 2 - (x0 + (x1 - x0) / 2) * s
    tr = f"translate({f(tx)} {f(h * 0.7)}) scale({s:.4f} {-s:.4f})"
    return g(path(d, "#FFFFFF", "#FFFFFF", 16 / s) + path(d, "#7A3B69"), tr)


def word_badge(text, col):
    fill, ol = PAL[col]
    return (rect(6, 14, 228, 60, 30, ol) + rect(6, 8, 228, 60, 30, fill, ol, 5)
            + candy_text(text, 120, 60, 46, "#FFFFFF", outline=ol, inner=ol, width_max=190))


def menu_machine():
    fill, ol = PAL["pink"]
    return (rect(20, 330, 220, 36, 16, ol) + rect(20, 322, 220, 36, 16, fill, ol, 5)
            + rect(36, 40, 188, 290, 36, fill, ol, 6) + rect(52, 56, 40, 250, 16, "#FFFFFF", extra='opacity="0.35"')
            + rect(70, 70, 120, 70, 18, "#FFF6E6", ol, 4) + circle(104, 105, 14, "#8FE3C8", "#3FA985", 3) + circle(156, 105, 14, "#FFE08A", "#D9A93A", 3)
            + rect(60, 170, 140, 130, 22, "#C2447A", ol, 3, 'opacity="0.25"') + rect(80, 290, 100, 14, 7, "#E6ECF5", "#8D9BB3", 3))


def machine_sign():
    return (rect(6, 12, 188, 62, 28, "#D9A93A") + rect(6, 6, 188, 62, 28, "#FFE08A", "#D9A93A", 5)
            + "".join(circle(x, 37, 8, c, "#FFFFFF", 3) for x, c in [(40, "#FF86B5"), (80, "#8FE3C8"), (120, "#9ED8FF"), (160, "#C9A7F5")]))


def nozzle():
    return (rect(18, 6, 54, 40, 14, "#E6ECF5", "#8D9BB3", 4) + path("M26 44 L64 44 L52 84 L38 84 Z", "#E6ECF5", "#8D9BB3", 4)
            + rect(26, 14, 10, 24, 5, "#FFFFFF", extra='opacity="0.8"'))


def piece_scoop(col):
    fill, ol = PAL[col]
    return (path("M10 60 Q6 14 55 10 Q104 14 100 60 Q90 52 80 62 Q68 52 55 62 Q42 52 30 62 Q20 52 10 60 Z", fill, ol, 5)
            + shine(36, 30, 14, 8) + "".join(rect(x, y, 10, 4, 2, c, extra=f'transform="rotate({r} {x} {y})"')
                                             for x, y, c, r in [(60, 24, "#FFFFFF", 30), (74, 40, "#FFFFFF", -20)]))


def piece_cherry():
    return (path("M44 40 Q50 16 70 8", "none", "#3A9C59", 5) + circle(42, 56, 26, "#FF4F6A", "#B8233C", 5) + circle(32, 46, 7, "#FFFFFF", extra='opacity="0.7"'))


def piece_wafer():
    return g(rect(32, 4, 26, 82, 8, "#F4C57E", "#C58A3C", 4) + "".join(line(34, y, 56, y, "#C58A3C", 3) for y in range(18, 80, 14)), "rotate(20 45 45)")


def piece_drip():
    return path("M6 30 Q45 0 84 30 L84 44 Q76 44 74 58 Q70 72 64 58 Q60 46 50 48 Q44 50 42 66 Q38 80 32 64 Q30 48 20 48 Q10 50 6 44 Z", "#8B5A3C", "#5E3722", 5) + shine(30, 24, 12, 5)


def piece_heart():
    return path(heart_d(45, 46, 38), "#FF9EC4", "#D9668F", 5) + "".join(
        rect(x, y, 9, 3.5, 1.75, c, extra=f'transform="rotate({r} {x} {y})"')
        for x, y, c, r in [(30, 32, "#FFFFFF", 20), (52, 28, "#FFE08A", -30), (44, 52, "#8FE3C8", 60), (58, 48, "#9ED8FF", 10), (34, 56, "#FFFFFF", -40)])


def logo():
    return (circle(180, 96, 84, "#D9668F") + circle(180, 90, 84, "#FFE6F1", "#D9668F", 6)
            + g(treat.treat(0, 0, 1, "lg") + treat.face(0), "translate(144 18) scale(0.24)")
            + candy_text("Pelmora", 180, 222, 56, "#FF86B5", width_max=300))


# ---------------------------------------------------------------- shop

SKIN = ["#FFD9C2", "#F2C2A0", "#FFE3D1", "#F7C98F"]


def customer(k):
    skin = SKIN[k]
    so = "#D69A7A"
    out = ""
    shirt, shirt_ol = [PAL["pink"], PAL["mint"], PAL["lilac"], PAL["butter"]][k]
    # legs and shoes
    out += rect(70, 280, 24, 60, 10, "#6B7BB8", "#48558C", 4) + rect(106, 280, 24, 60, 10, "#6B7BB8", "#48558C", 4)
    out += ellipse(80, 344, 20, 11, "#7A5A8C", "#4A3556", 4) + ellipse(120, 344, 20, 11, "#7A5A8C", "#4A3556", 4)
    # arms
    out += rect(32, 170, 26, 90, 13, shirt, shirt_ol, 4) + rect(142, 170, 26, 90, 13, shirt, shirt_ol, 4)
    out += circle(45, 262, 13, skin, so, 4) + circle(155, 262, 13, skin, so, 4)
    # body
    if k == 0:
        out += path("M56 160 L144 160 L162 296 L38 296 Z", shirt, shirt_ol, 5) + rect(56, 160, 88, 20, 10, "#FFFFFF", shirt_ol, 3)
    else:
        out += rect(50, 158, 100, 136, 34, shirt, shirt_ol, 5)
    if k == 1:
        out += star(100, 220, 20, 9, "#FFFFFF", shirt_ol, 3)
    if k == 2:
        out += "".join(circle(100, y, 5, "#FFFFFF", shirt_ol, 2) for y in (190, 220, 250))
    if k == 3:
        out += rect(74, 230, 52, 30, 12, shirt_ol, extra='opacity="0.35"')
    # head
    hx, hy = 100, 96
    hair = ["#8B5A3C", "#3E2E2E", "#DADDE8", "#FFA45C"][k]
    hair_ol = ["#5E3722", "#1E1616", "#9DA1B5", "#D9782E"][k]
    if k == 0:
        out += circle(100, 28, 24, hair, hair_ol, 4)
    if k == 2:
        out += circle(100, 30, 22, hair, hair_ol, 4)
    if k == 3:
        out += path("M48 70 L52 18 L88 44 Z", hair, hair_ol, 4) + path("M152 70 L148 18 L112 44 Z", hair, hair_ol, 4)
        out += path("M56 56 L58 30 L78 46 Z", "#FFB7C5") + path("M144 56 L142 30 L122 46 Z", "#FFB7C5")
    out += circle(hx, hy, 62, skin if k != 3 else hair, so if k != 3 else hair_ol, 5)
    if k in (0, 2):
        out += path("M40 96 Q38 34 100 34 Q162 34 160 96 Q146 64 100 62 Q56 64 40 96 Z", hair, hair_ol, 4)
    if k == 1:
        out += path("M40 80 Q44 30 100 30 Q156 30 160 80 Z", "#7FB8FF", "#3F7FD0", 5) + rect(100, 70, 84, 16, 8, "#7FB8FF", "#3F7FD0", 4)
    if k == 3:
        out += ellipse(100, 116, 40, 30, "#FFE3C6")
    # face
    out += circle(78, 100, 8, INK) + circle(122, 100, 8, INK) + circle(81, 97, 3, "#FFFFFF") + circle(125, 97, 3, "#FFFFFF")
    out += ellipse(66, 122, 10, 6, "#FF7A9C", extra='opacity="0.5"') + ellipse(134, 122, 10, 6, "#FF7A9C", extra='opacity="0.5"')
    if k == 3:
        out += path("M95 112 L105 112 L100 118 Z", "#FF7A9C") + path("M88 124 Q94 132 100 124 Q106 132 112 124", "none", INK, 4)
    else:
        out += path("M86 122 Q100 136 114 122", "none", INK, 5)
    if k == 2:
        out += circle(78, 100, 15, "none", "#8C67CC", 4) + circle(122, 100, 15, "none", "#8C67CC", 4) + line(93, 100, 107, 100, "#8C67CC", 4)
    return out


def counter():
    # As wide as the backgrounds: its middle 563 px is the design area's width.
    return (rect(-140, 40, 843, 220, 0, "#FFC6DC") + "".join(rect(x, 60, 34, 200, 0, "#FFE6F1") for x in range(-140, 703, 70))
            + rect(-150, 10, 863, 44, 16, "#FF86B5", "#C94468", 5) + rect(-130, 20, 823, 8, 4, "#FFFFFF", extra='opacity="0.55"')
            + "".join(circle(x, 150, 18, "#FFFFFF", "#E0A3C8", 4) for x in (90, 280, 470))
            + "".join(star(x, 150, 10, 4, c, n=5) for x, c in [(90, "#FFD35C"), (280, "#8FE3C8"), (470, "#9ED8FF")]))


def awning():
    cols = ["#FF86B5", "#FFFFFF"]
    out = "".join(rect(x, 0, 47, 90, 0, cols[(x // 47) % 2]) for x in range(-188, 751, 47))
    out += "".join(path(f"M{x} 90 Q{x + 23.5} 140 {x + 47} 90 Z", cols[(x // 47) % 2], "#D9668F", 3) for x in range(-188, 751, 47))
    return out + rect(-144, 80, 851, 14, 0, "#D9668F", extra='opacity="0.35"') + rect(-144, 0, 851, 10, 0, "#C94468")


# ---------------------------------------------------------------- backgrounds

BW, BH = 563, 1000
# Backgrounds reach past the 9:16 design area so every screen from 3:4 (with a banner's strip, a
# little wider) to 9:21 is covered: MX more at each side, MY above and below. Their bodies are
# drawn in design coordinates (0..BW, 0..BH) and the margins lie at negative x and y and beyond.
MX, MY = 140, 157
X0, X1, Y0, Y1 = -MX, BW + MX, -MY, BH + MY


def sprinkles(n, seed, y0=0, y1=BH, op=0.9, x0=0, x1=BW):
    rnd = random.Random(seed)
    cols = ["#FF86B5", "#8FE3C8", "#FFD35C", "#9ED8FF", "#C9A7F5", "#FFFFFF"]
    out = ""
    for _ in range(n):
        x, y = rnd.uniform(x0, x1), rnd.uniform(y0, y1)
        out += rect(x - 7, y - 2.5, 14, 5, 2.5, rnd.choice(cols), extra=f'opacity="{op}" transform="rotate({rnd.randint(0, 179)} {f(x)} {f(y)})"')
    return out


def margin_sprinkles(n, seed, y0=0, y1=BH, op=0.9, top=True, bottom=True):
    """As many sprinkles per area in the margins as `n` puts in the design area between y0 and y1."""
    per_px = n / (BW * (y1 - y0))
    side = lambda x0, x1, ya, yb, k: sprinkles(round(per_px * (x1 - x0) * (yb - ya)), seed * 10 + k, ya, yb, op, x0, x1)
    out = side(X0, 0, y0, y1, 1) + side(BW, X1, y0, y1, 2)
    if top and y0 <= 0:
        out += side(X0, X1, Y0, 0, 3)
    if bottom and y1 >= BH:
        out += side(X0, X1, BH, Y1, 4)
    return out


def cloud(cx, cy, s, op=0.9):
    return g(circle(-30, 10, 26, "#FFFFFF") + circle(0, -6, 34, "#FFFFFF") + circle(34, 8, 24, "#FFFFFF") + rect(-56, 8, 112, 28, 14, "#FFFFFF"),
             f"translate({cx} {cy}) scale({s})", f'opacity="{op}"')


def bg_grad(gid, top, bottom):
    """The design area's gradient, held at its end colours through the margins."""
    grad = (f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="{BH}">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')
    return defs(grad) + rect(X0, Y0, X1 - X0, Y1 - Y0, 0, f"url(#{gid})")


def bg_splash():
    rnd = random.Random(3)
    bokeh = "".join(circle(rnd.uniform(0, BW), rnd.uniform(0, BH), rnd.uniform(20, 70), "#FFFFFF", extra=f'opacity="{rnd.uniform(0.12, 0.3):.2f}"') for _ in range(18))
    rnd = random.Random(31)
    around = [(rnd.uniform(X0, 0), rnd.uniform(Y0, Y1)) for _ in range(4)] + [(rnd.uniform(BW, X1), rnd.uniform(Y0, Y1)) for _ in range(4)]
    around += [(rnd.uniform(0, BW), rnd.uniform(Y0, 0)) for _ in range(3)] + [(rnd.uniform(0, BW), rnd.uniform(BH, Y1)) for _ in range(3)]
    bokeh += "".join(circle(x, y, rnd.uniform(20, 70), "#FFFFFF", extra=f'opacity="{rnd.uniform(0.12, 0.3):.2f}"') for x, y in around)
    return bg_grad("s", "#C9A7F5", "#FFB7D0") + bokeh + sprinkles(40, 1, op=0.7) + margin_sprinkles(40, 1, op=0.7)


def bg_menu():
    # The candy stripes run on down to the bottom margin at the same slant (60 px across per 240 down).
    stripes = "".join(path(f"M{x} 760 l40 0 l{-60 * (Y1 - 760) / 240:.1f} {Y1 - 760} l-40 0 Z", "#FFE6F1") for x in range(-200, 900, 80))
    return (bg_grad("m", "#A9DEFF", "#FFD6E8") + defs(rad_grad("sun", [(0, "#FFFFFF", 0.9), (1, "#FFFFFF", 0)])) + circle(420, 160, 170, "url(#sun)")
            + cloud(90, 140, 1.2) + cloud(430, 300, 0.9) + cloud(160, 520, 0.8, 0.7) + cloud(300, -70, 0.9, 0.8) + cloud(-60, 420, 0.8)
            + cloud(640, 90, 1.0)
            + path(f"M{X0} 720 Q{X0 + 70} 690 0 700 Q140 640 281 700 Q420 760 563 700 Q{BW + 70} 660 {X1} 700 L{X1} 1000 L{X0} 1000 Z", "#8FE3C8")
            + path(f"M{X0} 760 L{X1} 760 L{X1} {Y1} L{X0} {Y1} Z", "#FFC6DC") + stripes + rect(X0, 752, X1 - X0, 16, 0, "#FF9EC4")
            + sprinkles(30, 2, 0, 700, 0.8) + margin_sprinkles(30, 2, 0, 700, 0.8, bottom=False))


def bg_shop():
    wall = "".join(rect(x, Y0, 40, 760 - Y0, 0, "#FFEFD9" if (x // 40) % 2 else "#FFF6E9") for x in range(-160, X1, 40))
    window = (rect(60, 180, 220, 260, 30, "#FFFFFF", "#E0A3C8", 8) + rect(76, 196, 188, 228, 20, "#BFE6FF")
              + cloud(140, 280, 0.6) + line(170, 196, 170, 424, "#E0A3C8", 6) + line(76, 310, 264, 310, "#E0A3C8", 6))
    shelf = (rect(320, 250, 200, 16, 8, "#F4C57E", "#C58A3C", 4)
             + "".join(rect(x, 196, 40, 56, 12, c, "#FFFFFF", 4, 'fill-opacity="0.9"') for x, c in [(335, "#FF9EC4"), (390, "#8FE3C8"), (445, "#FFE08A")])
             + rect(320, 380, 200, 16, 8, "#F4C57E", "#C58A3C", 4)
             + "".join(g(treat.treat(c, s, k, f"sh{c}"), f"translate({x} 290) scale(0.19)") for x, c, s, k in [(335, 0, 0, 1), (395, 1, 1, 2), (455, 2, 3, 3)]))
    # A garland along the top margin, seen on tall screens.
    garland = "".join(path(f"M{x} {Y0 + 40} Q{x + 35} {Y0 + 90} {x + 70} {Y0 + 40}", "none", "#E0A3C8", 4)
                      + circle(x + 35, Y0 + 70, 9, ["#FF9EC4", "#8FE3C8", "#FFE08A", "#9ED8FF"][(x // 70) % 4]) for x in range(-140, X1, 70))
    floor = "".join(rect(x, 760, 70, Y1 - 760, 0, "#FFD6E8" if ((x // 70) % 2) else "#FFFFFF") for x in range(-140, X1, 70))
    floor += "".join(rect(x, 1000, 70, 70, 0, "#FFFFFF" if ((x // 70) % 2) else "#FFD6E8") for x in range(-140, X1, 70))  # the next row of tiles
    return wall + garland + window + shelf + floor + rect(X0, 752, X1 - X0, 14, 0, "#E0A3C8")


def bg_kitchen():
    tiles = "".join(rect(x + 3, y + 3, 64, 64, 10, "#E3FAF2") for x in range(-220, X1, 70) for y in range(-220, 800, 70))
    cupboards = "".join(rect(x, 830, 120, 150, 20, "#FFF1F6", "#F2BDD3", 4) + circle(x + 60, 850, 7, "#F2BDD3") for x in (-112, 20, 152, 284, 416, 548))
    drawers = "".join(rect(x, 1000, 120, 130, 20, "#FFF1F6", "#F2BDD3", 4) + rect(x + 40, 1016, 40, 10, 5, "#F2BDD3") for x in (-112, 20, 152, 284, 416, 548))
    return (rect(X0, Y0, X1 - X0, Y1 - Y0, 0, "#C4EEDF") + tiles
            + rect(X0, 60, X1 - X0, 20, 0, "#FFFFFF", extra='opacity="0.4"')
            + rect(380, 110, 150, 14, 7, "#F4C57E", "#C58A3C", 4)
            + "".join(rect(x, 70, 30, 42, 10, c, "#FFFFFF", 3) for x, c in [(392, "#FF9EC4"), (436, "#FFE08A"), (480, "#9ED8FF")])
            + rect(X0, 790, X1 - X0, Y1 - 790, 0, "#FFE3EE") + rect(X0 - 10, 770, X1 - X0 + 20, 40, 14, "#FFB7D0", "#D9668F", 4)
            + rect(X0 + 10, 780, X1 - X0 - 20, 8, 4, "#FFFFFF", extra='opacity="0.55"')
            + cupboards + drawers)


def bg_topping():
    return (bg_grad("t", "#FFE2CC", "#FFC6DC") + defs(rad_grad("spot", [(0, "#FFFFFF", 0.85), (1, "#FFFFFF", 0)]))
            + "".join(rect(x, 120, 150, 14, 7, "#F4C57E", "#C58A3C", 4) for x in (20, 393))
            + "".join(rect(x, 64, 34, 56, 12, c, "#FFFFFF", 3) for x, c in [(32, "#8B5A3C"), (76, "#FF6F91"), (120, "#F2A541"), (405, "#8583E6"), (449, "#8FE3C8"), (493, "#FFE08A")])
            + ellipse(281, 520, 260, 320, "url(#spot)") + path(f"M{X0} 800 L{X1} 800 L{X1} {Y1} L{X0} {Y1} Z", "#FF9EC4")
            + "".join(rect(x, 850, 40, Y1 - 850, 0, "#FFB7D0", extra='opacity="0.5"') for x in range(-140, X1, 80))  # the counter's front panels
            + rect(X0 - 10, 780, X1 - X0 + 20, 40, 14, "#FFB7D0", "#D9668F", 4) + ellipse(281, 800, 170, 26, "#D9668F", extra='opacity="0.25"')
            + sprinkles(24, 5, 160, 760, 0.6) + margin_sprinkles(24, 5, 160, 760, 0.6))


def bg_loading():
    return (bg_grad("l", "#FFB7D0", "#FF9EC4") + defs(rad_grad("glow", [(0, "#FFFFFF", 0.8), (1, "#FFFFFF", 0)]))
            + ellipse(281, 470, 300, 300, "url(#glow)") + sprinkles(90, 7, op=0.85) + margin_sprinkles(90, 7, op=0.85))


def register():
    backgrounds = [("splash", bg_splash, "splash: lilac-to-pink glow with bokeh and sprinkles; logo goes in the middle"),
                   ("menu", bg_menu, "main menu: sky with sun and clouds, mint hill, candy-striped floor from y 760 px"),
                   ("shop", bg_shop, "shop interior: striped wall, window, shelf of treats, tiled floor from y 760 px"),
                   ("kitchen", bg_kitchen, "station kitchen: mint tiles, small shelf top right, pink worktop at y 770-810 px and cupboards"),
                   ("topping", bg_topping, "topping bar: peach wall, sauce jars, spotlight on the middle, counter from y 780 px"),
                   ("loading", bg_loading, "loading screen: pink with sprinkles and a soft glow in the middle")]
    for name, fn, desc in backgrounds:
        add(f"bg/{name}", X1 - X0, Y1 - Y0, desc + f"; the 9:16 design area is its middle {BW} x {BH}",
            lambda fn=fn: g(fn(), f"translate({MX} {MY})"))
    add("menu/logo", 360, 240, "splash: studio logo, an ice cream in a pink circle over the word \"Pelmora\"", logo)
    add("menu/machine_0", 260, 370, "menu machine body (`machine[0]`, flies to (-1.92, -1.42))", menu_machine)
    add("menu/machine_1", 200, 80, "menu machine's sign with four lights (`machine[1]`, sits on top of the body)", machine_sign)
    add("menu/machine_2", 90, 90, "menu machine nozzle (`machine[2]`, under the sign)", nozzle)
    add("menu/machine_3", 150, 240, "cone with a mint swirl that slides in under the nozzle (`machine[3]`)",
        lambda: g(treat.treat(0, 1, None, "m3") + g(path(treat.drip_d(150, 1), "#8FE3C8", "#3FA985", 5), extra='clip-path="url(#m3isil)"'), "scale(0.5)"))
    add("menu/title_0", 600, 240, "title plate, a scalloped pink cloud (`title[0]`, parent of the letters)", title_plate)
    for i, ch in enumerate(TITLE):
        add(f"menu/title_{i + 1}", 90, 110, f"title letter \"{ch}\" (`title[{i + 1}]`)",
            lambda ch=ch, i=i: candy_text(ch, 45, 92, 80, TITLE_COLS[i], width_max=80))
    add("menu/title_9", 240, 80, "title word badge \"Sweet\" on mint (`title[9]`)", lambda: word_badge("Sweet", "mint"))
    add("menu/title_10", 240, 80, "title word badge \"Treats\" on lilac (`title[10]`)", lambda: word_badge("Treats", "lilac"))
    for key, text, slot in [("privacy", "Privacy", 3), ("more_games", "More games", 2), ("rate_us", "Rate us", 4)]:
        add(f"menu/label_{key}", 400, 84, f"caption \"{text}\" under the menu control `buttons[{slot}]`, drawn at twice its size: show it at scale 0.5",
            lambda text=text: control_label(text, 400, 84))
    for i, col in enumerate(["pink", "mint", "cream"]):
        add(f"menu/piece_{i}", 110, 70, f"cone piece (`cone1[{i}]`): a {['strawberry', 'mint', 'vanilla'][i]} scoop", lambda col=col: piece_scoop(col))
    pieces = [("cherry", piece_cherry), ("wafer stick", piece_wafer), ("chocolate drip cap", piece_drip), ("sprinkled heart", piece_heart)]
    for i, (what, fn) in enumerate(pieces):
        add(f"menu/piece_{3 + i}", 90, 90, f"cone piece (`cone2[{i}]`): {what}", fn)
    add("menu/loading_cone", 150, 240, "loading screen mascot: smiling strawberry cone",
        lambda: g(treat.treat(0, 0, 1, "lc") + treat.face(0) + treat.ribbon(0, "lr"), "scale(0.5)"))
    for k, what in enumerate(["girl with a bun, pink dress", "boy with a blue cap", "grandma with glasses", "cat kid in a yellow hoodie"]):
        add(f"shop/customer_{k}", 200, 360, f"customer {k}: {what}, facing front (`shopCharacters[{k}]`)", lambda k=k: customer(k))
    add("shop/counter", 843, 260, "shop counter front (foreground at the bottom of the shop), as wide as the backgrounds",
        lambda: g(counter(), "translate(140 0)"))
    add("shop/awning", 843, 140, "striped pink awning (top of the shop), as wide as the backgrounds", lambda: g(awning(), "translate(140 0)"))
