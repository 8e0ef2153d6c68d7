"""Station props: kitchen tools, moulds, freezer, shaping machines, sauce bottles, fruit."""
import math

from svgkit import (PAL, INK, SAUCES, add, sprite, circle, ellipse, rect, path, line, g, shine, star, rad_grad,
                    shape_d, heart_d, defs, lin_grad, f)

# ---------------------------------------------------------------- kitchen

def jug():
    gf, go = "#DDF1FF", "#6FA9D6"
    body = "M30 40 L110 40 Q116 40 116 48 L112 150 Q111 162 98 162 L42 162 Q29 162 28 150 L24 48 Q24 40 30 40 Z"
    spout = "M30 40 L8 26 Q4 24 8 20 L34 24 Z"
    handle = "M112 62 Q146 64 144 100 Q142 132 110 136 L111 118 Q128 114 128 100 Q128 82 113 80 Z"
    water = "M28 84 Q70 76 114 84 L112 150 Q111 160 98 160 L42 160 Q30 160 29 150 Z"
    return (path(handle, "#9ED8FF", go, 4) + path(body, gf, go, 5, 'fill-opacity="0.9"')
            + path(water, "#7FC4F5", extra='opacity="0.75"') + path("M28 84 Q70 76 114 84", "none", "#FFFFFF", 3, 'opacity="0.8"')
            + path(spout, gf, go, 4) + path(body, "none", go, 5)
            + rect(40, 52, 10, 90, 5, "#FFFFFF", extra='opacity="0.65"')
            + rect(22, 32, 96, 14, 7, "#9ED8FF", go, 4))


@sprite("kitchen/jug_upright", 150, 170, "water jug standing, spout to the left (`G_items[67]` picture)")
def _jug_up():
    return g(jug(), "translate(2 2)")


@sprite("kitchen/jug_pouring", 210, 170, "water jug tipped left to pour (`G_items[66]` picture); stream comes out at the top-left")
def _jug_pour():
    return g(jug(), "translate(106 80) rotate(-38) translate(-76 -92)")


def bowl_back():
    return (ellipse(150, 46, 136, 26, "#CFEAFF", "#6FA9D6", 4, 'fill-opacity="0.8"'))


def bowl_front():
    d = "M14 46 Q18 140 150 144 Q282 140 286 46 Q220 72 150 72 Q80 72 14 46 Z"
    return (path(d, "#BFE3FF", "#6FA9D6", 5, 'fill-opacity="0.72"')
            + path("M44 74 Q60 118 120 126", "none", "#FFFFFF", 7, 'opacity="0.6"')
            + ellipse(150, 46, 136, 26, "none", "#6FA9D6", 5) + path("M30 44 Q150 8 270 44", "none", "#FFFFFF", 3, 'opacity="0.7"'))


@sprite("kitchen/bowl", 300, 150, "glass bowl that catches the ice pieces and carries them to the machine")
def _bowl():
    return bowl_back() + bowl_front()


def ice_lump(cx, cy, rx, ry):
    return (ellipse(cx, cy, rx, ry, "#EAF7FF", "#86BFE6", 4) + ellipse(cx - rx * 0.3, cy - ry * 0.35, rx * 0.35, ry * 0.22, "#FFFFFF", extra='opacity="0.85"')
            + star(cx + rx * 0.4, cy - ry * 0.1, 5, 2, "#FFFFFF", n=4, rot=0))


@sprite("kitchen/bowl_ice", 90, 60, "one portion of shaped ice lying in the bowl (`iceInBowl[0..4]`)")
def _bowl_ice():
    return ice_lump(45, 32, 40, 24)


@sprite("kitchen/cone_ice", 110, 70, "one portion of ice on the cone (`IceAtCone[0..4]`), stack them upwards")
def _cone_ice():
    return (path("M8 52 Q6 20 40 14 Q56 2 74 14 Q104 18 102 52 Q80 64 55 60 Q30 64 8 52 Z", "#EAF7FF", "#86BFE6", 4)
            + ellipse(38, 28, 14, 6, "#FFFFFF", extra='opacity="0.85"') + star(76, 30, 6, 2.2, "#FFFFFF", n=4, rot=0))


@sprite("kitchen/spoon", 90, 220, "serving spoon, bowl of the spoon at the top (tag \"spoon\", `G_items[35]`)")
def _spoon():
    return (rect(36, 80, 18, 132, 9, "#FFB38A", "#D07A4E", 4) + rect(40, 92, 5, 100, 2.5, "#FFFFFF", extra='opacity="0.6"')
            + ellipse(45, 50, 38, 44, "#E4ECF5", "#8D9BB3", 5) + ellipse(45, 54, 26, 30, "#C9D4E2")
            + ellipse(34, 38, 10, 14, "#FFFFFF", extra='opacity="0.8"'))


@sprite("kitchen/spoon_scoop", 80, 55, "the scoop of ice on the spoon (`G_items[34]`); sits on the spoon's bowl")
def _scoop():
    return ice_lump(40, 30, 34, 22)


@sprite("kitchen/cone_holder", 200, 140, "cone stand for the cone stations; the cone tip sits in the ring")
def _holder():
    return (rect(20, 100, 160, 30, 12, "#C9A7F5", "#8C67CC", 4) + rect(88, 40, 24, 66, 8, "#D9C2FA", "#8C67CC", 4)
            + ellipse(100, 38, 56, 16, "#EBDCFF", "#8C67CC", 4) + ellipse(100, 36, 34, 8, "#8C67CC", extra='opacity="0.5"')
            + rect(32, 106, 60, 6, 3, "#FFFFFF", extra='opacity="0.5"'))


@sprite("kitchen/worktop", 563, 220, "worktop strip in front of the stations (place at the bottom of the screen)")
def _worktop():
    tiles = "".join(rect(x, 60, 46, 160, 0, "#FFE3EE" if (x // 47) % 2 else "#FFF1F6") for x in range(0, 563, 47))
    return (tiles + rect(-10, 20, 583, 48, 14, "#FFB7D0", "#D9668F", 4) + rect(10, 30, 543, 8, 4, "#FFFFFF", extra='opacity="0.55"')
            + rect(0, 68, 563, 10, 0, "#000000", extra='opacity="0.06"'))


# ---------------------------------------------------------------- moulds

MOULDS = [("heart", "pink"), ("star", "butter"), ("flower", "mint"), ("fish", "lilac")]
CAV_X = [-135, -45, 45, 135]
TW, TH = 400, 170
WW = 100  # width of a water layer's strip, one cavity wide


def cavity(kind, i, s=31):
    return shape_d(kind, 200 + CAV_X[i], 90, s)


def tray(m):
    kind, col = MOULDS[m]
    fill, ol = PAL[col]
    out = rect(10, 28, 380, 126, 34, ol) + rect(10, 18, 380, 126, 34, fill, ol, 5)
    out += rect(30, 26, 340, 10, 5, "#FFFFFF", extra='opacity="0.5"')
    for i in range(4):
        out += path(cavity(kind, i, 34), ol, extra='opacity="0.35"')
        out += path(cavity(kind, i), ol, ol, 4, 'fill-opacity="0.45"')
        out += path(cavity(kind, i), "none", "#000000", 3, 'opacity="0.12" transform="translate(0 3)"')
    return out


def water(m, i):
    kind, _ = MOULDS[m]
    uid = f"w{m}{i}"
    clip = f'<clipPath id="{uid}"><path d="{cavity(kind, i)}"/></clipPath>'
    cx = 200 + CAV_X[i]
    wave = f"M{cx - 40} 74 Q{cx - 20} 66 {cx} 74 Q{cx + 20} 82 {cx + 40} 74 L{cx + 40} 140 L{cx - 40} 140 Z"
    return (defs(clip) + g(path(wave, "#4FA8EE", extra='opacity="0.92"')
                           + path(f"M{cx - 40} 74 Q{cx - 20} 66 {cx} 74 Q{cx + 20} 82 {cx + 40} 74", "none", "#FFFFFF", 4, 'opacity="0.8"')
                           + ellipse(cx - 10, 100, 5, 9, "#FFFFFF", extra='opacity="0.5"'),
                           extra=f'clip-path="url(#{uid})"')
            + path(cavity(kind, i), "none", "#3F8FD0", 3, 'opacity="0.6"'))


def ice_fill(d, cx, cy, s, uid):
    gr = lin_grad(uid, [(0, "#FFFFFF"), (0.55, "#E4F5FF"), (1, "#B5DEF8")], 0, 0, 0.6, 1)
    return (defs(gr) + path(d, f"url(#{uid})", "#4E9ED6", 4)
            + path(f"M{f(cx - s * 0.45)} {f(cy - s * 0.2)} Q{f(cx - s * 0.3)} {f(cy - s * 0.5)} {f(cx)} {f(cy - s * 0.45)}",
                   "none", "#FFFFFF", 5, 'opacity="0.9"')
            + star(cx + s * 0.35, cy + s * 0.15, s * 0.22, s * 0.08, "#FFFFFF", n=4, rot=0))


def ice_layer(m, i):
    kind, _ = MOULDS[m]
    return ice_fill(cavity(kind, i), 200 + CAV_X[i], 90, 31, f"il{m}{i}")


def piece(m, i):
    kind, _ = MOULDS[m]
    tilt = [-8, 6, -3, 10][i]
    return g(ice_fill(shape_d(kind, 40, 40, 32), 40, 40, 32, f"p{m}{i}"), f"rotate({tilt} 40 40)")


def mould_button(m):
    return (rect(8, 12, 134, 134, 28, "#D9C2E8") + rect(8, 6, 134, 134, 28, "#FFFFFF", "#C7A6DA", 5)
            + g(piece(m, 0), "translate(40 14) scale(0.88)")
            + g(tray(m), "translate(75 112) scale(0.27) translate(-200 -86)"))


# ---------------------------------------------------------------- freezer

@sprite("freezer/body", 420, 560, "freezer cabinet with its open interior and shelf (door slides over it)")
def _freezer_body():
    return (rect(10, 20, 400, 532, 40, "#8FB8DE") + rect(10, 10, 400, 532, 40, "#E6F4FF", "#6F9FCB", 6)
            + rect(40, 70, 340, 440, 22, "#5E7FB8", "#4A6699", 5) + rect(52, 82, 316, 416, 16, "#7FA2D9")
            + rect(52, 300, 316, 14, 7, "#C9DDF5", "#4A6699", 3)
            + "".join(circle(x, 40, 9, c, "#6F9FCB", 3) for x, c in [(330, "#8FE3C8"), (362, "#FF9EC4")])
            + rect(60, 32, 120, 16, 8, "#C9DDF5") + path("M70 100 Q100 90 120 110", "none", "#FFFFFF", 6, 'opacity="0.3"'))


@sprite("freezer/door", 420, 560, "freezer door with frosty window and handle; slides along x to open")
def _freezer_door():
    return (rect(10, 20, 400, 532, 40, "#8FB8DE") + rect(10, 10, 400, 532, 40, "#D7ECFF", "#6F9FCB", 6)
            + rect(50, 64, 320, 300, 28, "#A9D4F5", "#6F9FCB", 5)
            + path("M80 120 L150 80 M80 190 L230 96 M100 260 L300 120", "none", "#FFFFFF", 10, 'opacity="0.55"')
            + rect(340, 380, 24, 130, 12, "#FF9EC4", "#D9668F", 4) + rect(345, 392, 8, 100, 4, "#FFFFFF", extra='opacity="0.6"')
            + "".join(star(x, y, 14, 5, "#FFFFFF", n=6, rot=0, extra='opacity="0.9"') for x, y in [(110, 420), (170, 470), (240, 430)])
            + rect(30, 30, 360, 14, 7, "#FFFFFF", extra='opacity="0.6"'))


def frost(upper):
    """Frost creeping in from the window's top (or bottom) edge: soft blobs that fade out before the
    sprite's border, so no straight edge shows, with a few crystals in the thick of it."""
    blobs = [(95, 78, 95, 70), (200, 66, 112, 62), (292, 82, 88, 72), (150, 132, 78, 52), (262, 138, 80, 52)]
    crystals = [(80, 70), (205, 56), (315, 88), (160, 120), (255, 128)]
    flip = (lambda y: y) if upper else (lambda y: 240 - y)
    out = defs(rad_grad("rime", [(0, "#FFFFFF", 0.85), (0.55, "#FFFFFF", 0.6), (1, "#FFFFFF", 0)]))
    out += "".join(ellipse(x, flip(y), rx, ry, "url(#rime)") for x, y, rx, ry in blobs)
    out += "".join(star(x, flip(y), 15, 5, "#FFFFFF", n=6, rot=0, extra='opacity="0.9"') for x, y in crystals)
    return out


def dial(face_col, icon):
    fill, ol = PAL[face_col]
    ticks = "".join(line(60, 12, 60, 20, ol, 3, f'transform="rotate({a} 60 60)"') for a in range(0, 360, 30))
    return (circle(60, 64, 52, ol) + circle(60, 60, 52, fill, ol, 5) + circle(60, 60, 38, "#FFFFFF", ol, 3) + ticks
            + icon + path("M60 14 L68 34 L52 34 Z", "#FF6F91", "#C8436A", 3) + shine(44, 40, 14, 7))


def hand(col):
    return (path("M50 8 L58 50 Q50 58 42 50 Z", col, INK, 3) + circle(50, 50, 9, INK) + circle(50, 50, 4, "#FFFFFF"))


# ---------------------------------------------------------------- machines

MACH = [("soft-serve machine", "pink"), ("shaved-ice crusher", "mint"), ("ice-roll plate", "lilac")]


def machine(m):
    fill, ol = PAL[MACH[m][1]]
    base = rect(20, 470, 320, 40, 16, ol) + rect(20, 460, 320, 40, 16, fill, ol, 5)
    if m == 0:
        return (base + rect(50, 60, 260, 410, 40, fill, ol, 6) + rect(70, 80, 60, 370, 20, "#FFFFFF", extra='opacity="0.35"')
                + rect(90, 110, 180, 90, 20, "#FFF6E6", ol, 4) + circle(140, 155, 18, "#8FE3C8", "#3FA985", 3)
                + circle(220, 155, 18, "#FFE08A", "#D9A93A", 3)
                + rect(140, 200, 80, 60, 14, "#E6ECF5", "#8D9BB3", 4) + path("M160 258 L200 258 L186 292 L174 292 Z", "#E6ECF5", "#8D9BB3", 4)
                + rect(220, 20, 20, 120, 10, "#C9CBD6", "#8D9BB3", 4) + circle(230, 24, 18, "#FF6F91", "#C8436A", 4)
                + rect(100, 400, 160, 20, 10, "#E6ECF5", "#8D9BB3", 4))
    if m == 1:
        return (base + rect(60, 190, 240, 280, 36, fill, ol, 6) + rect(80, 210, 50, 240, 18, "#FFFFFF", extra='opacity="0.35"')
                + path("M90 30 L270 30 L240 190 L120 190 Z", "#DDF1FF", "#6FA9D6", 5, 'fill-opacity="0.85"')
                + path("M110 60 L140 170", "none", "#FFFFFF", 8, 'opacity="0.6"')
                + circle(310, 280, 14, "#FFE08A", "#D9A93A", 4) + rect(296, 270, 50, 14, 7, "#FFE08A", "#D9A93A", 4)
                + circle(348, 277, 12, "#FF6F91", "#C8436A", 4)
                + rect(120, 300, 120, 60, 18, "#FFF6E6", ol, 4) + star(180, 330, 16, 7, "#8FE3C8", "#3FA985", 3, n=6, rot=0)
                + rect(110, 400, 140, 20, 10, "#E6ECF5", "#8D9BB3", 4))
    return (base + rect(40, 220, 280, 250, 36, fill, ol, 6) + rect(60, 240, 50, 210, 18, "#FFFFFF", extra='opacity="0.35"')
            + rect(30, 150, 300, 80, 26, "#E6ECF5", "#8D9BB3", 6) + rect(60, 166, 240, 46, 18, "#BFE3FF", "#6FA9D6", 4)
            + "".join(star(x, 189, 9, 3.5, "#FFFFFF", n=6, rot=0) for x in (100, 180, 260))
            + rect(110, 300, 140, 60, 18, "#FFF6E6", ol, 4) + circle(150, 330, 14, "#8FE3C8", "#3FA985", 3)
            + circle(210, 330, 14, "#FF9EC4", "#D9668F", 3) + rect(110, 400, 140, 20, 10, "#E6ECF5", "#8D9BB3", 4))


def machine_part(m):
    fill, ol = PAL[MACH[m][1]]
    if m == 0:
        return rect(20, 30, 160, 80, 30, "#FFF6E6", ol, 5) + star(100, 70, 22, 10, fill, ol, 3)
    if m == 1:
        return rect(20, 40, 160, 70, 26, "#FFF6E6", ol, 5) + circle(100, 75, 20, fill, ol, 3)
    return rect(20, 40, 160, 70, 26, "#FFF6E6", ol, 5) + heart_small(100, 75, 20, fill, ol)


def heart_small(cx, cy, s, fill, ol):
    return path(heart_d(cx, cy, s), fill, ol, 3)


def cup(col):
    fill, ol = PAL[col]
    d = "M30 80 L170 80 L150 150 Q148 156 140 156 L60 156 Q52 156 50 150 Z"
    return (path(d, fill, ol, 5) + rect(22, 70, 156, 22, 11, "#FFFFFF", ol, 4)
            + path("M70 100 L80 144", "none", "#FFFFFF", 6, 'opacity="0.5"'))


def product(m):
    if m == 0:
        swirl = (rect(40, 120, 120, 40, 20, "#FFF6E6", "#D9C2A0", 4) + rect(56, 90, 88, 36, 18, "#FFF6E6", "#D9C2A0", 4)
                 + rect(72, 62, 56, 32, 16, "#FFF6E6", "#D9C2A0", 4) + path("M100 20 Q110 40 126 52 Q132 62 124 66 L76 66 Q68 56 84 48 Q96 40 100 20 Z", "#FFF6E6", "#D9C2A0", 4))
        return g(cup("pink"), "translate(0 24)") + g(swirl, "translate(0 -10)")
    if m == 1:
        mound = path("M30 108 Q40 40 100 36 Q160 40 170 108 Z", "#F4FBFF", "#86BFE6", 4)
        flecks = "".join(circle(x, y, 3, "#FFFFFF", "#B9DDF5", 1) for x, y in [(70, 70), (100, 56), (130, 74), (86, 92), (118, 96), (150, 94), (56, 96)])
        return g(cup("mint"), "translate(0 24)") + mound + flecks
    rolls = "".join(g(ellipse(0, 0, 22, 30, "#FFF6E6", "#D9C2A0", 4) + path("M0 -18 Q12 -10 10 2 Q6 14 -4 10 Q-12 4 -6 -4 Q0 -8 4 -2", "none", "#FFB7D0", 4),
                      f"translate({x} 86)") for x in (58, 100, 142))
    return g(cup("lilac"), "translate(0 24)") + rolls


# ---------------------------------------------------------------- sauce, fruit

def bottle(k):
    sf, so, _ = SAUCES[k]
    return (path("M46 8 L64 8 L60 40 L50 40 Z", "#FFFFFF", "#8D9BB3", 4)
            + rect(30, 36, 50, 26, 10, "#FFFFFF", "#8D9BB3", 4)
            + rect(14, 58, 82, 154, 30, sf, so, 5) + rect(24, 72, 12, 120, 6, "#FFFFFF", extra='opacity="0.45"')
            + circle(55, 136, 28, "#FFFFFF", so, 4)
            + path("M55 118 Q70 136 68 144 Q64 156 55 156 Q46 156 42 144 Q40 136 55 118 Z", sf, so, 3))


def bottle_none():
    """The bottle picture before any sauce is chosen: an empty bottle, dashed, with a question mark."""
    ol = "#B9A7CC"
    return (path("M46 8 L64 8 L60 40 L50 40 Z", "#FFFFFF", ol, 4)
            + rect(30, 36, 50, 26, 10, "#FFFFFF", ol, 4)
            + rect(14, 58, 82, 154, 30, "#FFFFFF", ol, 5, 'fill-opacity="0.7" stroke-dasharray="14 9"')
            + path("M42 118 Q42 100 55 100 Q68 100 68 114 Q68 124 58 129 Q55 131 55 138 L55 142", "none", ol, 8)
            + circle(55, 160, 6, ol))


def gauge(k):
    sf, so, _ = SAUCES[k]
    return (rect(2, 2, 56, 356, 28, sf, so, 4) + rect(12, 20, 10, 320, 5, "#FFFFFF", extra='opacity="0.45"'))


def stream(k):
    sf, so, _ = SAUCES[k]
    return path("M12 0 L28 0 Q30 60 26 120 Q24 170 30 186 Q20 204 10 186 Q16 170 14 120 Q10 60 12 0 Z", sf, so, 3)


FRUITS = ["strawberry", "cherries", "kiwi slice", "blueberries"]


def fruit(k):
    if k == 0:
        seeds = "".join(ellipse(x, y, 2, 3, "#FFF1A8") for x, y in [(26, 30), (40, 28), (52, 34), (32, 42), (46, 44), (38, 56), (28, 52)])
        return (path("M10 26 Q12 14 36 16 Q60 14 62 28 Q60 48 36 66 Q12 48 10 26 Z", "#FF6F7E", "#C8434F", 4) + seeds
                + path("M22 16 L30 6 L36 14 L44 4 L48 16 Q36 24 22 16 Z", "#73D38F", "#3A9C59", 3)
                + ellipse(22, 30, 5, 8, "#FFFFFF", extra='opacity="0.5"'))
    if k == 1:
        return (path("M24 46 Q30 20 40 8 Q46 24 50 44", "none", "#3A9C59", 4) + path("M40 8 Q54 2 60 12 Q50 16 40 8 Z", "#73D38F", "#3A9C59", 3)
                + circle(22, 50, 15, "#FF4F6A", "#B8233C", 4) + circle(50, 50, 15, "#FF4F6A", "#B8233C", 4)
                + circle(17, 45, 4, "#FFFFFF", extra='opacity="0.7"') + circle(45, 45, 4, "#FFFFFF", extra='opacity="0.7"'))
    if k == 2:
        ring = [(35 + 14 * math.cos(a * math.pi / 4), 35 + 14 * math.sin(a * math.pi / 4), a * 45 + 90) for a in range(8)]
        seeds = "".join(ellipse(x, y, 2, 3.5, INK, extra=f'transform="rotate({r} {f(x)} {f(y)})"') for x, y, r in ring)
        return (circle(35, 35, 31, "#B07A4A", "#7A5230", 3) + circle(35, 35, 27, "#9BE36E", "#5EA83A", 2)
                + circle(35, 35, 9, "#F2FFD9") + seeds)
    berries = [(22, 44), (48, 44), (35, 24)]
    out = ""
    for x, y in berries:
        out += circle(x, y, 15, "#6F7CE8", "#3E47A8", 4) + circle(x - 5, y - 5, 4, "#FFFFFF", extra='opacity="0.6"')
        out += star(x, y - 1, 4, 1.8, "#3E47A8", n=5)
    return out


def register():
    for m, (kind, col) in enumerate(MOULDS):
        add(f"mould/mould_{m}", TW, TH, f"mould {m}: empty {col} tray with four {kind} cavities in a row (`mould_selected[{m}]`)",
            lambda m=m: tray(m))
        for i in range(4):
            add(f"mould/mould_{m}_water_{i}", WW, TH, f"mould {m} water layer {i}: water in cavity {i}, on a {WW} px strip centred on that cavity (`mouldData[{m}].waterLayers[{i}]`, placed at the cavity)",
                lambda m=m, i=i: g(water(m, i), f"translate({WW // 2 - 200 - CAV_X[i]} 0)"))
        for i in range(4):
            add(f"mould/mould_{m}_ice_{i}", TW, TH, f"mould {m} ice layer {i}: frozen {kind} in cavity {i} only, tray canvas (`mouldData[{m}].iceLayers[{i}]`)",
                lambda m=m, i=i: ice_layer(m, i))
        for i in range(4):
            add(f"mould/mould_{m}_piece_{i}", 80, 80, f"mould {m} ice piece {i}: a {kind} of ice knocked out of the tray (mould child {4 + i})",
                lambda m=m, i=i: piece(m, i))
        add(f"mould/button_{m}", 150, 150, f"mould choice button {m}: a big {kind} of ice over a small tray, on a card (`SelectButton({m})`)",
            lambda m=m: mould_button(m))
    add("freezer/frost_0", 380, 240, "frost overlay for the upper half of the freezer window (`G_items[10]`, faded in while freezing)", lambda: frost(True))
    add("freezer/frost_1", 380, 240, "frost overlay for the lower half (`G_items[11]`)", lambda: frost(False))
    add("freezer/dial_panel", 340, 200, "panel behind the two dials (`G_items[6]`); dial centres at (-80, 10) and (80, 10) px from its centre",
        lambda: rect(6, 12, 328, 184, 34, "#8FB8DE") + rect(6, 6, 328, 184, 34, "#F2F8FF", "#6F9FCB", 5)
        + circle(90, 106, 62, "#DCEBFA") + circle(250, 106, 62, "#DCEBFA") + rect(30, 16, 280, 10, 5, "#FFFFFF", extra='opacity="0.7"'))
    add("freezer/dial_time", 120, 120, "time dial (`G_items[7]`): clock face knob with a pink pointer; turns clockwise",
        lambda: dial("butter", circle(60, 60, 16, "none", "#D9A93A", 4) + path("M60 50 L60 60 L68 64", "none", "#D9A93A", 4)))
    add("freezer/dial_temp", 120, 120, "temperature dial (`G_items[8]`): snowflake knob with a pink pointer",
        lambda: dial("sky", star(60, 60, 18, 6, "#4E9ED6", n=6, rot=0)))
    add("freezer/display", 300, 140, "display with two round gauges for the hands; gauge centres at (-75, 0) and (75, 0) px from its centre",
        lambda: rect(4, 8, 292, 128, 30, "#4A6699") + rect(4, 4, 292, 128, 30, "#5E7FB8", "#4A6699", 5)
        + circle(75, 70, 50, "#FFFFFF", "#4A6699", 4) + circle(225, 70, 50, "#FFFFFF", "#4A6699", 4)
        + "".join(line(75, 26, 75, 34, "#C9A7F5", 3, f'transform="rotate({a} 75 70)"') + line(225, 26, 225, 34, "#9ED8FF", 3, f'transform="rotate({a} 225 70)"') for a in range(-150, 1, 30)))
    add("freezer/hand_time", 100, 100, "display hand for time, pivot at the sprite centre, points up at 0 degrees (`G_items[15]`)", lambda: hand("#FFE08A"))
    add("freezer/hand_temp", 100, 100, "display hand for temperature, pivot at the centre, points up (`G_items[16]`)", lambda: hand("#9ED8FF"))
    add("freezer/start_button", 130, 130, "round blue start button with a snowflake (`OnfreezerButton`)",
        lambda: circle(65, 70, 56, "#3F7FD0") + circle(65, 64, 56, "#7FB8FF", "#3F7FD0", 5) + star(65, 64, 30, 10, "#FFFFFF", n=6, rot=0) + shine(46, 40, 18, 9))
    add("freezer/progress_frame", 360, 60, "freezing progress bar frame (grandparent of the freezer `slider`)",
        lambda: rect(4, 6, 352, 50, 25, "#4A6699") + rect(4, 4, 352, 48, 24, "#E6F4FF", "#4A6699", 5) + star(28, 28, 14, 5, "#7FB8FF", n=6, rot=0))
    add("freezer/progress_fill", 340, 40, "freezing progress fill, icy blue (freezer `slider`, horizontal fill)",
        lambda: rect(2, 2, 336, 36, 18, "#7FC4F5", "#3F8FD0", 3) + rect(12, 8, 316, 8, 4, "#FFFFFF", extra='opacity="0.6"'))
    add("freezer/snowflake", 90, 90, "snowflake badge shown while freezing (`G_items[44]`)",
        lambda: circle(45, 45, 40, "#E6F4FF", "#6F9FCB", 4) + star(45, 45, 28, 9, "#7FB8FF", "#3F7FD0", 3, n=6, rot=0))
    for m, (what, col) in enumerate(MACH):
        add(f"machine/machine_{m}", 360, 520, f"machine {m}: the {what} (child {m} of `panelScenes[5]`)", lambda m=m: machine(m))
        add(f"machine/machine_{m}_part", 200, 140, f"machine {m}: cover sent off screen when the ice is in (`G_items[{60 + m}]`)", lambda m=m: machine_part(m))
        add(f"machine/machine_{m}_output", 200, 180, f"machine {m}: empty output cup (`G_items[{56 + m}]`)",
            lambda m=m, col=col: g(cup(col), "translate(0 20)"))
        add(f"machine/machine_{m}_product", 200, 180, f"machine {m}: the product in its cup ({['soft-serve swirl', 'shaved-ice mound', 'ice rolls'][m]}; `G_items[{[29, 30, 24][m]}]`)",
            lambda m=m: product(m))
        add(f"machine/choice_{m}", 180, 220, f"machine choice card {m} (`MachineSelection({m})`)",
            lambda m=m: rect(8, 14, 164, 200, 30, "#D9C2E8") + rect(8, 8, 164, 200, 30, "#FFFFFF", "#C7A6DA", 5)
            + g(machine(m), "translate(90 110) scale(0.33) translate(-180 -265)"))
    add("machine/machine_1_lid", 220, 110, "machine 1's hopper lid that moves up when the ice is in (`G_items[59]`)",
        lambda: rect(10, 40, 200, 40, 20, "#8FE3C8", "#3FA985", 5) + rect(90, 10, 40, 36, 14, "#FFE08A", "#D9A93A", 4) + rect(24, 48, 120, 8, 4, "#FFFFFF", extra='opacity="0.5"'))
    add("machine/button_hold", 140, 140, "press-and-hold run button for machines 0 and 1: red dome with a power sign",
        lambda: circle(70, 76, 58, "#C8436A") + circle(70, 70, 58, "#FF7A9C", "#C8436A", 5)
        + path("M52 52 A26 26 0 1 0 88 52", "none", "#FFFFFF", 9) + line(70, 40, 70, 70, "#FFFFFF", 9) + shine(48, 44, 16, 8))
    add("machine/button_start", 140, 140, "machine 2 start button: green dome with a play triangle (`Machine3Start`)",
        lambda: circle(70, 76, 58, "#3A9C59") + circle(70, 70, 58, "#73D38F", "#3A9C59", 5)
        + path("M58 46 L96 70 L58 94 Z", "#FFFFFF", "#FFFFFF", 6) + shine(48, 44, 16, 8))
    for k in range(4):
        name = SAUCES[k][2]
        add(f"sauce/bottle_{k}", 110, 220, f"squeeze bottle of {name} sauce, nozzle up (`BottleSprites[{k}]`, bottle choice {k})", lambda k=k: bottle(k))
        add(f"sauce/gauge_{k}", 60, 360, f"canvas: sauce gauge fill in {name} colour, vertical fill (`bottleColor[{k}]`)", lambda k=k: gauge(k))
        add(f"sauce/stream_{k}", 40, 200, f"pour stream of {name} sauce, falls downward (pour object `T_items[13]`)", lambda k=k: stream(k))
    add("sauce/bottle_none", 110, 220, "empty bottle with a question mark: no sauce chosen yet (the chosen-bottle picture `T_items[11]` at scene start)", bottle_none)
    add("sauce/gauge_frame", 80, 380, "canvas: frame and track behind the sauce gauge",
        lambda: rect(4, 4, 72, 372, 36, "#FFFFFF", "#C7A6DA", 6, 'fill-opacity="0.75"'))
    for k in range(4):
        add(f"fruit/fruit_{k}", 70, 70, f"fruit {k}: {FRUITS[k]} (`ConeFruit[{k}]`)", lambda k=k: fruit(k))


@sprite("topping/stand", 300, 120, "stand the treat sits on in the topping scene: put its top (y 30 px) under the cone tip")
def _stand():
    return (ellipse(150, 96, 130, 20, "#000000", extra='opacity="0.12"')
            + rect(40, 60, 220, 40, 20, "#C9A7F5", "#8C67CC", 5) + rect(100, 24, 100, 44, 14, "#EBDCFF", "#8C67CC", 5)
            + ellipse(150, 26, 40, 10, "#8C67CC", extra='opacity="0.45"') + rect(56, 68, 90, 8, 4, "#FFFFFF", extra='opacity="0.5"'))


@sprite("cone/reshape_tool", 120, 220, "spatula used on the reshaping panel (`G_items[32]`)")
def _spatula():
    return (rect(48, 110, 24, 104, 12, "#FF9EC4", "#D9668F", 4) + rect(53, 122, 6, 80, 3, "#FFFFFF", extra='opacity="0.6"')
            + path("M30 18 Q60 4 90 18 L84 104 Q60 116 36 104 Z", "#E6ECF5", "#8D9BB3", 5)
            + path("M44 30 L44 92", "none", "#FFFFFF", 6, 'opacity="0.7"'))


# ---------------------------------------------------------------- piping bag and shop toys

@sprite("kitchen/piping_bag", 120, 220, "cream piping bag, nozzle tip at the bottom centre (x 60, y 212): the `DragDrop2D` of the reshaping station")
def _piping_bag():
    bag = "M14 22 Q60 6 106 22 L70 170 Q60 178 50 170 Z"
    cream = "M22 30 Q60 18 98 30 Q92 40 84 36 Q72 46 60 38 Q48 46 36 36 Q28 40 22 30 Z"
    return (path(bag, "#FFFFFF", "#9BB0CC", 5, 'fill-opacity="0.92"')
            + path("M30 40 L58 160", "none", "#E6EEF8", 8) + path(cream, "#FFF6E6", "#D9C2A0", 3)
            + path("M36 54 L56 150", "none", "#FFFFFF", 6, 'opacity="0.9"')
            + rect(8, 12, 104, 20, 10, "#FF9EC4", "#D9668F", 4)
            + path("M46 164 L74 164 L68 196 L64 210 L60 214 L56 210 L52 196 Z", "#C9CBD6", "#8D90A3", 4)
            + path("M52 176 L68 176 M53 188 L67 188", "none", "#8D90A3", 3))


@sprite("shop/chalkboard_sign", 150, 170, "small chalkboard sign on the shop wall: tap it to open the board")
def _chalk_sign():
    return (path("M20 160 L40 30 M130 160 L110 30", "none", "#C58A3C", 10)
            + rect(14, 14, 122, 100, 14, "#3E5A52", "#C58A3C", 8)
            + path("M34 50 Q48 36 60 52 Q72 68 84 50", "none", "#FFFFFF", 4, 'opacity="0.85"')
            + star(106, 46, 10, 4, "#FFE08A", n=5) + path("M32 86 L118 86", "none", "#FFFFFF", 3, 'opacity="0.6"')
            + circle(75, 98, 6, "#FF9EC4"))


@sprite("shop/chalkboard", 480, 600, "the open chalkboard: a wooden frame round a dark green board to draw on (`DrawLine` of the shop)")
def _chalkboard():
    return (rect(8, 8, 464, 584, 30, "#F4C57E", "#C58A3C", 8) + rect(36, 36, 408, 528, 16, "#3E5A52", "#2E443E", 4)
            + path("M60 520 Q140 500 220 524", "none", "#FFFFFF", 3, 'opacity="0.15"'))


@sprite("shop/chalk_tray", 500, 96, "the wooden shelf under the open chalkboard that holds the chalk pieces and the sponge")
def _chalk_tray():
    return (rect(40, 70, 26, 24, 6, "#C58A3C") + rect(434, 70, 26, 24, 6, "#C58A3C")
            + rect(6, 8, 488, 46, 14, "#F4C57E", "#C58A3C", 6) + path("M24 22 L476 22", "none", "#FFFFFF", 4, 'opacity="0.35"')
            + rect(6, 42, 488, 34, 12, "#E0A95E", "#C58A3C", 6))


CHALKS = [("white", "#F4F1E8", "#BDB59F", "#FFFFFF"), ("pink", "#FF9EC4", "#D9668F", "#FFC4DA"),
          ("blue", "#9ED8FF", "#4E9ED6", "#C8EAFF")]


def _chalk_piece(fill, edge, end):
    def body():
        specks = "".join(circle(x, y, 1.6, edge, extra='opacity="0.35"') for x, y in [(22, 18), (38, 27), (52, 17), (62, 28), (30, 30)])
        return (ellipse(44, 38, 36, 4, "#000000", extra='opacity="0.2"')
                + path("M16 10 L74 10 L74 34 L16 34 Q6 34 6 22 Q6 10 16 10 Z", fill, edge, 3) + specks
                + rect(16, 14, 46, 3, 1.5, "#FFFFFF", extra='opacity="0.35"')
                + ellipse(74, 22, 8, 12, end, edge, 3))
    return body


for _i, (_name, _fill, _edge, _end) in enumerate(CHALKS):
    add("shop/chalk_%d" % _i, 88, 44, "a stick of %s chalk on the board's shelf: tap it to draw in %s" % (_name, _name),
        _chalk_piece(_fill, _edge, _end))


@sprite("shop/chalk_pick", 112, 72, "a ring of light round the picked chalk piece")
def _chalk_pick():
    return (defs(rad_grad("cg", [(0, "#FFF6C2", 0.7), (0.7, "#FFE08A", 0.35), (1, "#FFE08A", 0)]))
            + ellipse(56, 36, 55, 35, "url(#cg)") + rect(8, 10, 96, 52, 22, "none", "#FFFFFF", 5, 'opacity="0.95"'))


@sprite("shop/sponge", 130, 70, "the chalkboard's sponge on its shelf: tap it to wipe the board")
def _sponge():
    holes = "".join(circle(x, y, r, "#E8B64A") for x, y, r in
                    [(28, 22, 5), (52, 30, 4), (76, 20, 6), (100, 28, 4), (40, 40, 3.5), (90, 42, 5), (64, 44, 3)])
    return (ellipse(65, 62, 56, 6, "#000000", extra='opacity="0.18"')
            + rect(8, 8, 114, 46, 14, "#FFE08A", "#D9A93A", 4) + holes
            + rect(8, 42, 114, 18, 8, "#6CC59A", "#3FA985", 4)
            + rect(18, 13, 40, 5, 2.5, "#FFFFFF", extra='opacity="0.6"'))


@sprite("shop/pinwheel", 140, 140, "a pinwheel on the counter that the player turns by circling a finger round it (`DragRotation`)")
def _pinwheel():
    cols = ["#FF9EC4", "#8FE3C8", "#FFE08A", "#9ED8FF"]
    outl = ["#D9668F", "#3FA985", "#D9A93A", "#4E9ED6"]
    out = ""
    for k in range(4):
        out += g(path("M70 70 L70 8 Q112 14 70 70 Z", cols[k], outl[k], 4), "rotate(%d 70 70)" % (90 * k))
    return out + circle(70, 70, 10, "#FFFFFF", "#8C67CC", 4)
