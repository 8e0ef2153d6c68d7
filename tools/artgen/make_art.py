#!/usr/bin/python3
"""Writes every sprite SVG under assets/art/ and the sprite manifest.

Authoring tool, not part of the build: the build rasterizes the committed SVGs.
Usage: tools/artgen/make_art.py [ART_DIR]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import svgkit  # noqa: E402
import treat  # noqa: E402

MODULES = [treat]
for extra in ("props", "ui", "scenery"):
    try:
        MODULES.append(__import__(extra))
    except ModuleNotFoundError:
        pass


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
    print(f"{len(svgkit.REG)} sprites")


if __name__ == "__main__":
    main()
