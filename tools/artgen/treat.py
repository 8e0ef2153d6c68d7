"""Treat layers on the shared 300 x 480 treat canvas: cones, ice shapes, sauces, faces, ribbons."""
from svgkit import (PAL, INK, SAUCES, add, circle, ellipse, rect, path, line, g, shine, star,
                    heart_d, defs, lin_grad, f, rounded_poly, star_pts)

W, H = 300, 480
CONE_BODY = "M62 268 L238 268 L160 458 Q150 478 140 458 Z"
RIM = (50, 244, 200, 32, 16)

CONE_STYLES = ["waffle", "chocolate-dipped waffle", "pink wafer", "rainbow sugar cone"]
ICE_SHAPES = ["round double scoop", "soft swirl", "star", "heart"]


def waffle_grid(color, op=0.55, step=26):
    lines = []
    for k in range(-12, 14):
        x = 150 + k * step
        lines.append(line(x - 220, 268 - 0, x + 220, 268 + 440, color, 3, f'opacity="{op}"'))
        lines.append(line(x + 220, 268 - 0, x - 220, 268 + 440, color, 3, f'opacity="{op}"'))
    return "".join(lines)


def cone(style, uid="c"):
    """Cone layer of style 0..3, or 'plain'."""
    clip = f'<clipPath id="{uid}body"><path d="{CONE_BODY}"/></clipPath>'
    x, y, w, h, r = RIM
    if style == "plain":
        fill, ol = PAL["waffle"]
        inside = waffle_grid(ol, 0.4)
        rim = rect(x + 6, y + 6, w - 12, h - 8, r - 3, "#F8D59A", ol, 4)
    elif style == 0:
        fill, ol = PAL["waffle"]
        inside = waffle_grid(ol)
        rim = rect(x, y, w, h, r, "#F7CF8D", ol, 4) + rect(x + 14, y + 8, w - 28, 6, 3, "#FFF1D6", extra='opacity="0.8"')
    elif style == 1:
        fill, ol = PAL["waffle"]
        cf, co = PAL["choco"]
        drips = ("M40 268 L260 268 L260 318 "
                 "Q246 318 240 330 Q234 356 222 330 Q212 312 196 318 Q184 322 180 340 Q174 368 162 340 "
                 "Q154 320 138 322 Q124 324 120 344 Q114 362 104 336 Q96 316 80 318 Q60 320 40 312 Z")
        inside = waffle_grid(ol) + path(drips, cf, co, 4) + shine(200, 290, 22, 6, -8, 0.35)
        rim = rect(x, y, w, h, r, cf, co, 4) + rect(x + 14, y + 8, w - 28, 6, 3, "#C98B6B", extra='opacity="0.9"')
    elif style == 2:
        fill, ol = PAL["pink"]
        stripes = "".join(rect(0, yy, W, 10, 0, "#FFC6DC") for yy in range(282, 470, 30))
        dots = "".join(circle(cx, cy, 4, "#FFFFFF", extra='opacity="0.85"')
                       for cx, cy in [(110, 300), (180, 300), (146, 330), (125, 362), (168, 362), (150, 400)])
        inside = stripes + dots
        rim = rect(x, y, w, h, r, "#FF86B5", ol, 4) + rect(x + 14, y + 8, w - 28, 6, 3, "#FFD3E5", extra='opacity="0.9"')
    elif style == 3:
        fill, ol = "#FFF4E0", "#C99A6B"
        cols = ["#FF9EC4", "#FFE08A", "#8FE3C8", "#9ED8FF", "#C9A7F5"]
        bands = "".join(path(f"M{-200 + i * 36} 268 l36 0 l200 200 l-36 0 Z", cols[i % 5]) for i in range(14))
        inside = bands
        rim = rect(x, y, w, h, r, PAL["lilac"][0], PAL["lilac"][1], 4) + rect(x + 14, y + 8, w - 28, 6, 3, "#EBDCFF", extra='opacity="0.9"')
    else:
        raise ValueError(style)
    body = (defs(clip) + path(CONE_BODY, fill) + g(inside, extra=f'clip-path="url(#{uid}body)"')
            + g(path("M170 268 L238 268 L160 458 Q154 468 150 470 Z", "#000000", extra='opacity="0.07"'),
                extra=f'clip-path="url(#{uid}body)"')
            + path(CONE_BODY, "none", ol, 5) + rim)
    return body


# Ice shapes: silhouette pieces (drawn in order, each outlined) and detail strokes.
def lip(y=236):
    """Scalloped rim of ice where it sits on the cone (a silhouette piece)."""
    d = f"M64 {y} L236 {y} L236 {y + 14} "
    xs = [236 - i * 172 / 6 for i in range(7)]
    for i in range(6):
        xm = (xs[i] + xs[i + 1]) / 2
        d += f"Q{f(xm)} {y + 44} {f(xs[i + 1])} {y + 14} "
    return f'<path d="{d}Z"/>'


def scoop_d(cx, base, r, bumps=5, depth=0.3):
    """A scoop of ice: a half dome over y = base, with a frilly scalloped edge hanging below it."""
    d = f"M{f(cx - r)} {f(base)} A{f(r)} {f(r)} 0 0 1 {f(cx + r)} {f(base)} "
    w = 2 * r / bumps
    for i in range(bumps):
        x1 = cx + r - (i + 1) * w
        d += f"Q{f(x1 + w / 2)} {f(base + 2 * depth * r)} {f(x1)} {f(base)} "
    return f'<path d="{d}Z"/>'


def ice_pieces(shape):
    if shape == 0:
        return ([scoop_d(150, 248, 100), scoop_d(150, 160, 76)],
                [])
    if shape == 1:
        return ([lip(238), '<rect x="42" y="192" width="216" height="74" rx="37"/>',
                 '<rect x="68" y="134" width="164" height="70" rx="35"/>',
                 '<rect x="94" y="84" width="112" height="60" rx="30"/>',
                 '<path d="M150 22 Q168 46 196 62 Q212 78 196 94 L104 94 Q86 74 112 60 Q142 48 150 22 Z"/>'],
                ["M60 230 Q150 250 240 230", "M86 176 Q150 194 214 176", "M110 124 Q150 136 190 124"])
    if shape == 2:
        return ([lip(), f'<path d="{rounded_poly(star_pts(150, 146, 126, 62), 0.3)}"/>'],
                ["M150 120 L150 150"])
    if shape == 3:
        return ([f'<path d="{heart_d(150, 160, 112)}"/>'], ["M150 104 Q150 120 150 128"])
    raise ValueError(shape)


SAUCE_LEVEL = [178, 150, 140, 150]
GLOSS = [(118, 110), (128, 112), (126, 104), (96, 98)]              # sauce highlight per shape
SPRINKLES = [[(140, 104), (172, 124), (150, 142)], [(132, 112), (170, 118), (150, 100)],
             [(146, 84), (168, 118), (130, 128)], [(120, 116), (178, 104), (150, 136)]]


def drip_d(level, seed):
    lens = [20, 46, 14, 58, 24, 40, 12, 52, 30]
    n = len(lens)
    d = f"M-10 -10 L310 -10 L310 {level} "
    for i in range(n):
        x0 = 310 - i * 320 / n
        x1 = 310 - (i + 1) * 320 / n
        xm = (x0 + x1) / 2
        ln = lens[(i + seed) % n]
        d += (f"Q{f(x0 - 4)} {level} {f(xm + 9)} {level + 4} "
              f"Q{f(xm + 8)} {level + ln} {f(xm)} {level + ln} Q{f(xm - 8)} {level + ln} {f(xm - 9)} {level + 4} "
              f"Q{f(x1 + 4)} {level} {f(x1)} {level} ")
    return d + "Z"


def ice(shape, sauce=None, uid="i"):
    pieces, details = ice_pieces(shape)
    fill, ol = PAL["ice"]
    grad = lin_grad(f"{uid}g", [(0, "#FFFFFF"), (0.55, "#EAF7FF"), (1, "#C8E6FA")])
    clip = f'<clipPath id="{uid}sil">{"".join(pieces)}</clipPath>'
    out = ""
    for p in pieces:
        out += p.replace("/>", f' fill="url(#{uid}g)" stroke="{ol}" stroke-width="5" stroke-linejoin="round"/>')
    det = "".join(path(d, "none", ol, 4, 'opacity="0.8"') for d in details)
    sparkle = "".join(star(x, y, 7, 2.5, "#FFFFFF", n=4, rot=0) for x, y in [(112, 96), (196, 150), (92, 200), (178, 224)])
    frost = g(ellipse(112, 110, 26, 14, "#FFFFFF", extra='opacity="0.75" transform="rotate(-30 112 110)"'),
              extra=f'clip-path="url(#{uid}sil)"')
    out += det + frost + sparkle
    ds = [grad, clip]
    if sauce is not None:
        sf, so, _ = SAUCES[sauce]
        dd = drip_d(SAUCE_LEVEL[shape], shape + sauce)
        ds.append(f'<clipPath id="{uid}sr"><path d="{dd}"/></clipPath>')
        sauced = "".join(p.replace("/>", f' fill="{sf}" stroke="{so}" stroke-width="5" stroke-linejoin="round"/>') for p in pieces)
        sauced += "".join(path(d, "none", so, 4) for d in details)
        gx, gy = GLOSS[shape]
        gloss = (ellipse(gx, gy, 24, 9, "#FFFFFF", extra=f'opacity="0.45" transform="rotate(-28 {gx} {gy})"')
                 + ellipse(192, SAUCE_LEVEL[shape] - 24, 11, 5, "#FFFFFF", extra='opacity="0.35"'))
        sprink = ["#FFFFFF", "#FFE08A", "#8FE3C8", "#9ED8FF"]
        sprinkles = "".join(rect(x - 6, y - 2, 12, 4, 2, sprink[(i + sauce) % 4],
                                 extra=f'transform="rotate({(i * 55) % 180} {x} {y})"') for i, (x, y) in enumerate(SPRINKLES[shape]))
        out += g(g(sauced + gloss + sprinkles, extra=f'clip-path="url(#{uid}sr)"'), extra=f'clip-path="url(#{uid}sil)"')
        out += g(path(dd, "none", so, 5), extra=f'clip-path="url(#{uid}sil)"')
    return defs(*ds) + out


FACES = ["happy", "wink", "tongue out", "blushing cat"]


def eye(x, y):
    return circle(x, y, 9, INK) + circle(x + 3, y - 3, 3, "#FFFFFF")


# A light rim around the features, so a face reads on every cone, the dark chocolate dip too.
HALO = ('<filter id="halo" x="-20%" y="-40%" width="140%" height="180%">'
        '<feMorphology in="SourceAlpha" operator="dilate" radius="4" result="grown"/>'
        '<feFlood flood-color="#FFF8EE" flood-opacity="0.95"/><feComposite in2="grown" operator="in" result="rim"/>'
        '<feMerge><feMergeNode in="rim"/><feMergeNode in="SourceGraphic"/></feMerge></filter>')


def face(kind):
    blush = ellipse(114, 352, 11, 6, "#FF7A9C", extra='opacity="0.55"') + ellipse(186, 352, 11, 6, "#FF7A9C", extra='opacity="0.55"')
    return defs(HALO) + g(features(kind), extra='filter="url(#halo)"') + blush


def features(kind):
    if kind == 0:
        return eye(130, 330) + eye(170, 330) + path("M134 346 Q150 364 166 346", "none", INK, 5)
    if kind == 1:
        return (path("M120 332 Q130 322 140 332", "none", INK, 5) + eye(170, 330)
                + path("M132 344 Q150 368 168 344 Z", INK) + path("M140 352 Q150 360 160 352 Q150 366 140 352 Z", "#FF7A9C"))
    if kind == 2:
        return (eye(130, 328) + eye(170, 328)
                + path("M134 342 Q150 350 166 342", "none", INK, 5)
                + path("M142 344 L158 344 L158 358 Q150 370 142 358 Z", "#FF6F91", "#C8436A", 3)
                + line(150, 348, 150, 360, "#C8436A", 2))
    if kind == 3:
        wh = "".join(line(x1, y1, x2, y2, INK, 3) for x1, y1, x2, y2 in
                     [(104, 340, 124, 344), (104, 352, 124, 350), (196, 340, 176, 344), (196, 352, 176, 350)])
        return (path("M120 334 Q130 322 140 334", "none", INK, 5) + path("M160 334 Q170 322 180 334", "none", INK, 5)
                + path("M145 340 L155 340 L150 346 Z", "#FF7A9C", "#C94468", 2)
                + path("M138 350 Q144 358 150 350 Q156 358 162 350", "none", INK, 4) + wh)
    raise ValueError(kind)


RIBBONS = ["pink satin", "blue with white polka dots", "gold", "mint striped"]
RIB_COL = [("#FF86B5", "#C94468"), ("#7FB8FF", "#3F7FD0"), ("#FFD35C", "#C58E14"), ("#7FDDBE", "#2F9A76")]


def ribbon(kind, uid="r"):
    fill, ol = RIB_COL[kind]
    band = "M46 252 Q150 266 254 252 L254 274 Q150 288 46 274 Z"
    left = "M150 262 C120 236 92 222 84 238 C76 254 82 280 100 290 C116 298 136 282 150 266 Z"
    right = "M150 262 C180 236 208 222 216 238 C224 254 218 280 200 290 C184 298 164 282 150 266 Z"
    tails = ("M144 270 L118 316 L128 312 L132 324 L154 274 Z", "M156 270 L182 316 L172 312 L168 324 L146 274 Z")
    knot = rect(136, 248, 28, 32, 12, fill, ol, 4)
    parts = [band, tails[0], tails[1], left, right]
    if kind == 1:
        pat = f'<pattern id="{uid}dots" width="18" height="18" patternUnits="userSpaceOnUse"><rect width="18" height="18" fill="{fill}"/><circle cx="9" cy="9" r="3.5" fill="#FFFFFF"/></pattern>'
        pf = f"url(#{uid}dots)"
    elif kind == 3:
        pat = f'<pattern id="{uid}str" width="16" height="16" patternUnits="userSpaceOnUse" patternTransform="rotate(40)"><rect width="16" height="16" fill="{fill}"/><rect width="6" height="16" fill="#E6FFF5"/></pattern>'
        pf = f"url(#{uid}str)"
    else:
        pat, pf = "", fill
    out = defs(pat) if pat else ""
    out += "".join(path(d, pf, ol, 4) for d in parts) + knot
    out += (path("M100 246 Q110 240 122 246", "none", "#FFFFFF", 3, 'opacity="0.6"')
            + path("M178 246 Q190 240 200 246", "none", "#FFFFFF", 3, 'opacity="0.6"'))
    if kind == 2:
        out += star(150, 264, 8, 3.5, "#FFFFFF", n=4, rot=0, extra='opacity="0.9"')
    return out


def treat(cone_style, shape, sauce, uid):
    return cone(cone_style, uid + "c") + ice(shape, sauce, uid + "i")


def register():
    for s in range(4):
        add(f"cone/cone_{s}", W, H, f"treat canvas: cone style {s}, {CONE_STYLES[s]} (`coneSprites[{s}]`, `hintConeSprites[{s}]`, order cone {s})",
            lambda s=s: cone(s))
    add("cone/cone_plain", W, H, "treat canvas: plain waffle cone of the gameplay scene (filled cone, bowl-to-cone station)",
        lambda: cone("plain"))
    for s in range(4):
        add(f"cone/shape_{s}", W, H, f"treat canvas: plain cone carrying ice shape {s}, {ICE_SHAPES[s]} (cone station choice {s}, `coneShapes[{s}].coneRenderer`)",
            lambda s=s: cone("plain", "c") + ice(s, None, "i"))
    for s in range(4):
        add(f"topping/ice_{s}", W, H, f"treat canvas: plain ice, shape {s} {ICE_SHAPES[s]} (`coneIceShape[{s}]`)",
            lambda s=s: ice(s))
        for k in range(4):
            add(f"topping/ice_{s}_sauce_{k}", W, H,
                f"treat canvas: ice shape {s} ({ICE_SHAPES[s]}) with {SAUCES[k][2]} sauce (`flavours[{s}].falvourSprites[{k}]`)",
                lambda s=s, k=k: ice(s, k))
    for k in range(4):
        add(f"face/face_{k}", W, H, f"treat canvas: face {k} on the cone, {FACES[k]} (`coneFce[{k}]`)", lambda k=k: face(k))
    for k in range(4):
        add(f"ribbon/ribbon_{k}", W, H, f"treat canvas: bow ribbon {k} at the cone rim, {RIBBONS[k]} (`ConeRibbon[{k}]`, order ribbon {k})",
            lambda k=k: ribbon(k))
    menu = [(0, 0, 1, "strawberry double scoop on waffle"), (1, 1, 2, "caramel swirl on chocolate-dipped cone"),
            (2, 3, 3, "blueberry heart on pink wafer"), (3, 2, 0, "chocolate star on rainbow cone")]
    for i, (c, s, k, what) in enumerate(menu):
        add(f"menu/cone_{i}", 150, 240, f"menu ice cream {i} (`cones[{i}]`): {what}",
            lambda c=c, s=s, k=k, i=i: g(treat(c, s, k, f"m{i}"), "scale(0.5)"))
