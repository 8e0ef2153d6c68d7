#!/usr/bin/python3
"""Writes every sprite SVG under assets/art/ and the sprite manifest.

Authoring tool, not part of the build: the build rasterizes the committed SVGs.
Usage: tools/artgen/make_art.py [ART_DIR]
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import props  # noqa: E402
import scenery  # noqa: E402
import svgkit  # noqa: E402
import treat  # noqa: E402
import ui  # noqa: E402

MODULES = [treat, props, ui, scenery]


HEADER = """# Sprite manifest

Every sprite is one SVG, `assets/art/<group>/<name>.svg`, rasterized at build time to
`<build>/assets/sprites/<group>/<name>.png`. The key is `<group>/<name>`; the sprite's name is `<name>`
(so `cone/cone_0` is named "cone_0"; names repeat across groups, keys never do).
The SVGs are written by `tools/artgen/make_art.py`; edit the maker and re-run it rather than the SVGs.

Sizes are PNG pixels. World sprites are drawn for 100 px = 1 world unit (the portrait screen is
5.625 x 10 units = 563 x 1000 px at scale 1). Pivots are sprite centres.
Screen images on the 1080 x 1920 canvas take their size from the image's `size` in canvas units; one
sprite pixel is 1.92 canvas units at native resolution, so the 460 x 600 `ui/panel` fills about
883 x 1152 canvas units. Any sprite can go on the canvas; those marked *canvas* were drawn with
extra resolution, for a size of 1 canvas unit per pixel.

**Treat canvas.** Every layer of a treat (cone/cone_*, cone/shape_*, topping/ice_*, face/*, ribbon/*)
is drawn on one 300 x 480 canvas, already in place: put the layers of a treat at the same position
and they line up. Draw order, back to front: cone, ice (plain or sauced), ribbon, face. The cone's rim
is at y 244-276 px and its tip at y 470; the ice sits above the rim; the face is on the cone body
around y 330; the ribbon's bow is at the rim. The hint bubble shows the same layers at a smaller scale.

**Order catalogue.** Order cone c = `cone/cone_c` (judged by name), order ice s = the ice shape s
with a sauce (`topping/ice_s_sauce_k`, judged by identity; the gameplay hint shows `topping/ice_s_sauce_k`
too), order ribbon r = `ribbon/ribbon_r` (judged by identity).

**Hints.** `ui/hand_point`, `ui/hand_drag`, `ui/arrow_*` and `ui/tap_ring` are the pointers that show a
new player what to press or drag; bounce or pulse them over the target.
"""

GROUP_TITLES = {
    "bg": "Backgrounds (full screen)", "ui": "Screen controls and hints", "menu": "Main menu and splash",
    "shop": "Shop", "kitchen": "Kitchen props (shared by the stations)",
    "mould": "Moulds (m = 0 heart, 1 star, 2 flower, 3 fish)", "freezer": "Freezer", "machine": "Shaping machines (m = 0 soft serve, 1 shaved ice, 2 ice rolls)",
    "cone": "Cones and cone-station shapes", "topping": "Ice on the cone (shape s, sauce k)", "face": "Faces",
    "ribbon": "Ribbons", "fruit": "Fruit", "sauce": "Sauces (k = 0 chocolate, 1 strawberry, 2 caramel, 3 blueberry)",
    "result": "Results", "fx": "Particles (white, tint them)", "fixture_a": "Test fixtures", "fixture_b": None,
}

GROUP_NOTES = {
    "bg": "Each background reaches past the 563 x 1000 design area in its middle (140 px more at each side, 157 px above and "
          "below), so screens from 3:4 to 9:21 show no edge of it.",
    "mould": "Ice layers share the tray's 400 x 170 canvas: put them at the tray's position; each water layer is a 100 px strip centred on its cavity: put it at the cavity. "
             "Cavity centres (the pour marks, mould children 0-3) are at x = -135, -45, 45, 135 px and y = -5 px "
             "from the tray's centre (y up), that is (-1.35, -0.05) ... (1.35, -0.05) world units at scale 1.",
    "freezer": "Body and door share one 420 x 560 outline; the door covers the body when closed.",
}


def write_manifest(out):
    groups = {}
    for key, w, h, desc, _fn in svgkit.REG:
        groups.setdefault(key.split("/")[0], []).append((key, w, h, desc))
    lines = [HEADER]
    order = list(GROUP_TITLES) + sorted(set(groups) - set(GROUP_TITLES))
    for grp in order:
        if grp not in groups:
            continue
        title = GROUP_TITLES.get(grp, grp)
        if title:
            lines.append(f"\n## {title}\n")
            if grp in GROUP_NOTES:
                lines.append(GROUP_NOTES[grp] + "\n")
            lines.append("| Key | Size | Shows |")
            lines.append("|---|---|---|")
        for key, w, h, desc in sorted(groups[grp], key=lambda r: natural(r[0])):
            lines.append(f"| {key} | {w}x{h} | {desc} |")
    lines.append(f"\n{len(svgkit.REG)} sprites.")
    with open(out, "w") as fh:
        fh.write("\n".join(lines) + "\n")


def natural(key):
    import re
    return [int(t) if t.isdigit() else t for t in re.split(r"(\d+)", key)]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    art = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets", "art")
    for m in MODULES:
        m.register()
    seen = set()
    for key, w, h, _desc, fn in svgkit.REG:
        if key in seen:
            raise SystemExit(f"duplicate sprite key {key}")
        seen.add(key)
        out = os.path.join(art, key + ".svg")
        os.makedirs(os.path.dirname(out), exist_ok=True)
        text = svgkit.doc(w, h, fn())
        old = open(out).read() if os.path.exists(out) else None
        if old != text:
            with open(out, "w") as fh:
                fh.write(text)
    write_manifest(os.path.join(art, "MANIFEST.md"))
    print(f"{len(svgkit.REG)} sprites")


if __name__ == "__main__":
    main()
