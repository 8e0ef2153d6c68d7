"""Small SVG toolkit shared by the sprite makers: palette, shapes and the sprite registry."""
import math

# Pastel palette: name -> (fill, outline). Outlines are a deeper shade of the fill.
PAL = {
    "pink":   ("#FF9EC4", "#D9668F"),
    "rose":   ("#FF7A9C", "#C94468"),
    "mint":   ("#8FE3C8", "#3FA985"),
    "butter": ("#FFE08A", "#D9A93A"),
    "lilac":  ("#C9A7F5", "#8C67CC"),
    "sky":    ("#9ED8FF", "#4E9ED6"),
    "peach":  ("#FFC09E", "#DB8660"),
    "choco":  ("#A8684A", "#6E3F2A"),
    "waffle": ("#F4C57E", "#C58A3C"),
    "cream":  ("#FFF6E6", "#D9C2A0"),
    "red":    ("#FF7A85", "#D0455A"),
    "green":  ("#73D38F", "#3A9C59"),
    "blue":   ("#7FB8FF", "#3F7FD0"),
    "grey":   ("#C9CBD6", "#8D90A3"),
    "white":  ("#FFFFFF", "#B9C3D6"),
    "ice":    ("#E8F6FF", "#86BFE6"),
    "gold":   ("#FFD35C", "#D19A1E"),
}
INK = "#4A2E3F"      # eyes, mouths, small dark details
SHINE = "#FFFFFF"

# Sauce k: chocolate, strawberry, caramel, blueberry.
SAUCES = [("#8B5A3C", "#5E3722", "chocolate"), ("#FF6F91", "#C8436A", "strawberry"),
          ("#F2A541", "#B8741A", "caramel"), ("#8583E6", "#5553B8", "blueberry")]

REG = []  # (key, width, height, description, body-function)


def add(key, w, h, desc, fn):
    REG.append((key, w, h, desc, fn))


def sprite(key, w, h, desc):
    def wrap(fn):
        add(key, w, h, desc, fn)
        return fn
    return wrap


def doc(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n{body}\n</svg>\n')


def f(v):
    return f"{v:.1f}".rstrip("0").rstrip(".")


def st(fill="none", stroke=None, sw=0, extra=""):
    s = f'fill="{fill}"'
    if stroke and sw:
        s += f' stroke="{stroke}" stroke-width="{f(sw)}" stroke-linejoin="round" stroke-linecap="round"'
    return s + (" " + extra if extra else "")


def rect(x, y, w, h, r, fill, stroke=None, sw=0, extra=""):
    return f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" rx="{f(r)}" {st(fill, stroke, sw, extra)}/>'


def circle(cx, cy, r, fill, stroke=None, sw=0, extra=""):
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" {st(fill, stroke, sw, extra)}/>'


def ellipse(cx, cy, rx, ry, fill, stroke=None, sw=0, extra=""):
    return f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" {st(fill, stroke, sw, extra)}/>'


def path(d, fill, stroke=None, sw=0, extra=""):
    return f'<path d="{d}" {st(fill, stroke, sw, extra)}/>'


def line(x1, y1, x2, y2, stroke, sw, extra=""):
    return (f'<line x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}" stroke="{stroke}" '
            f'stroke-width="{f(sw)}" stroke-linecap="round" {extra}/>')


def g(body, transform="", extra=""):
    t = f' transform="{transform}"' if transform else ""
    return f"<g{t}{(' ' + extra) if extra else ''}>{body}</g>"


def shine(cx, cy, rx, ry, rot=-25, op=0.55):
    """Soft glossy highlight."""
    return ellipse(cx, cy, rx, ry, SHINE, extra=f'opacity="{op}" transform="rotate({rot} {f(cx)} {f(cy)})"')


def poly(pts, close=True):
    d = "M" + " L".join(f"{f(x)} {f(y)}" for x, y in pts)
    return d + (" Z" if close else "")


def star_pts(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180 / n)
        r = r1 if i % 2 == 0 else r2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rounded_poly(pts, t=0.2):
    """Closed polygon with every corner rounded off (t = share of each edge used by the curve)."""
    n = len(pts)
    d = ""
    for i in range(n):
        px, py = pts[i - 1]
        vx, vy = pts[i]
        nx, ny = pts[(i + 1) % n]
        a = (vx + (px - vx) * t, vy + (py - vy) * t)
        b = (vx + (nx - vx) * t, vy + (ny - vy) * t)
        d += ("M" if i == 0 else "L") + f"{f(a[0])} {f(a[1])} Q{f(vx)} {f(vy)} {f(b[0])} {f(b[1])} "
    return d + "Z"


def star(cx, cy, r1, r2, fill, stroke=None, sw=0, n=5, rot=-90, extra=""):
    return path(poly(star_pts(cx, cy, r1, r2, n, rot)), fill, stroke, sw, extra)


def heart_d(cx, cy, s):
    """Heart of width about 2s centred on (cx, cy)."""
    return (f"M{f(cx)} {f(cy + s * 0.95)} "
            f"C{f(cx - s * 0.2)} {f(cy + s * 0.7)} {f(cx - s)} {f(cy + s * 0.25)} {f(cx - s)} {f(cy - s * 0.25)} "
            f"C{f(cx - s)} {f(cy - s * 0.75)} {f(cx - s * 0.45)} {f(cy - s * 0.95)} {f(cx)} {f(cy - s * 0.5)} "
            f"C{f(cx + s * 0.45)} {f(cy - s * 0.95)} {f(cx + s)} {f(cy - s * 0.75)} {f(cx + s)} {f(cy - s * 0.25)} "
            f"C{f(cx + s)} {f(cy + s * 0.25)} {f(cx + s * 0.2)} {f(cy + s * 0.7)} {f(cx)} {f(cy + s * 0.95)} Z")


def flower_d(cx, cy, r, petals=5):
    """Flower outline with round petals."""
    d = ""
    inner, outer, spread = r * 0.45, r * 1.55, 0.62
    for i in range(petals):
        a0 = 2 * math.pi * i / petals - math.pi / 2
        a1 = 2 * math.pi * (i + 1) / petals - math.pi / 2
        am = (a0 + a1) / 2
        p0 = (cx + inner * math.cos(a0), cy + inner * math.sin(a0))
        p1 = (cx + inner * math.cos(a1), cy + inner * math.sin(a1))
        c1 = (cx + outer * math.cos(am - spread), cy + outer * math.sin(am - spread))
        c2 = (cx + outer * math.cos(am + spread), cy + outer * math.sin(am + spread))
        if i == 0:
            d += f"M{f(p0[0])} {f(p0[1])} "
        d += f"C{f(c1[0])} {f(c1[1])} {f(c2[0])} {f(c2[1])} {f(p1[0])} {f(p1[1])} "
    return d + "Z"


def fish_d(cx, cy, s):
    """Side-view fish facing left, about 2s wide."""
    return (f"M{f(cx - s)} {f(cy)} "
            f"C{f(cx - s * 0.6)} {f(cy - s * 0.75)} {f(cx + s * 0.25)} {f(cy - s * 0.7)} {f(cx + s * 0.5)} {f(cy - s * 0.1)} "
            f"L{f(cx + s)} {f(cy - s * 0.55)} "
            f"C{f(cx + s * 0.9)} {f(cy - s * 0.15)} {f(cx + s * 0.9)} {f(cy + s * 0.15)} {f(cx + s)} {f(cy + s * 0.55)} "
            f"L{f(cx + s * 0.5)} {f(cy + s * 0.1)} "
            f"C{f(cx + s * 0.25)} {f(cy + s * 0.7)} {f(cx - s * 0.6)} {f(cy + s * 0.75)} {f(cx - s)} {f(cy)} Z")


def shape_d(kind, cx, cy, s):
    if kind == "heart":
        return heart_d(cx, cy, s)
    if kind == "star":
        return rounded_poly(star_pts(cx, cy, s * 1.12, s * 0.55), 0.22)
    if kind == "flower":
        return flower_d(cx, cy, s * 0.82)
    if kind == "fish":
        return fish_d(cx, cy, s)
    raise ValueError(kind)


def lin_grad(gid, stops, x1=0, y1=0, x2=0, y2=1):
    """Linear gradient; stops are (offset, colour)."""
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def rad_grad(gid, stops, cx=0.5, cy=0.5, r=0.5):
    """Radial gradient; stops are (offset, colour, opacity)."""
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}">{s}</radialGradient>'


def defs(*items):
    return "<defs>" + "".join(items) + "</defs>"
