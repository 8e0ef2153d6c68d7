#!/usr/bin/env python3
"""Cross-promotion demo: a local server with a data file and pictures of three made-up games.

Pictures are posters drawn here from the game's own baked art (build the game first); the data
file also lists the game itself, which the game skips. Serves on 127.0.0.1 only.

    python3 tools/crosspromo/serve.py [--port 8765] [--sprites build/release/assets/sprites]
    ./run play --settings tools/crosspromo/settings.json
"""
import argparse
import base64
import functools
import http.server
import json
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]

# The maker's other games: store identifier, title, tag line, colours, art.
GAMES = [
    ("com.icestand.frostycones", "Frosty Cones", "Stack them high!", "#FF9CCB", "#FFE3F0",
     ["menu/cone_0", "menu/cone_2", "menu/cone_3"]),
    ("com.icestand.berrydrop", "Berry Drop", "Catch every berry", "#8FD3FF", "#E4F6FF",
     ["fruit/fruit_0", "fruit/fruit_1", "fruit/fruit_2"]),
    ("com.icestand.freezerrush", "Freezer Rush", "Beat the clock", "#B9A6FF", "#EEE9FF",
     ["menu/machine_0", "menu/machine_1", "menu/machine_2"]),
]
SELF = "com.icestand.game"  # the game itself: listed, and skipped by it


def data_uri(png):
    return "data:image/png;base64," + base64.b64encode(png.read_bytes()).decode()


def poster(width, height, title, tagline, deep, light, art, sprites):
    """An SVG poster: soft gradient, the game's art in a row, title and a play badge."""
    banner = height < 200
    art_size = height * (0.8 if banner else 0.3)
    title_size = min(height * (0.32 if banner else 0.085), width * 0.11)
    items = []
    count = 1 if banner else len(art)
    for i in range(count):
        if banner:
            x, y = height * 0.1, height * 0.1
        else:
            step = width / (count + 1)
            x, y = step * (i + 1) - art_size / 2, height * (0.38 if height > width else 0.30)
        items.append(f'<image x="{x:.0f}" y="{y:.0f}" width="{art_size:.0f}" height="{art_size:.0f}" '
                     f'href="{data_uri(sprites / (art[i] + ".png"))}" preserveAspectRatio="xMidYMid meet"/>')
    if banner:
        text = (f'<text x="{height * 1.05:.0f}" y="{height * 0.48:.0f}" font-family="Lobster, Comfortaa" '
                f'font-size="{title_size:.0f}" fill="#4A2E5C">{title}</text>'
                f'<text x="{height * 1.05:.0f}" y="{height * 0.82:.0f}" font-family="Comfortaa" '
                f'font-size="{height * 0.2:.0f}" fill="#6B4C7E">{tagline}</text>')
        badge_w, badge_h = height * 1.5, height * 0.56
        bx, by = width - badge_w - height * 0.2, (height - badge_h) / 2
    else:
        text = (f'<text x="{width / 2:.0f}" y="{height * 0.2:.0f}" text-anchor="middle" '
                f'font-family="Lobster, Comfortaa" font-size="{title_size:.0f}" fill="#4A2E5C">{title}</text>'
                f'<text x="{width / 2:.0f}" y="{height * 0.28:.0f}" text-anchor="middle" font-family="Comfortaa" '
                f'font-size="{title_size * 0.45:.0f}" fill="#6B4C7E">{tagline}</text>')
        badge_w, badge_h = min(width * 0.42, height * 0.45), min(height * 0.09, width * 0.16)
        bx, by = (width - badge_w) / 2, height * (0.8 if height > width else 0.78)
    badge = (f'<rect x="{bx:.0f}" y="{by:.0f}" width="{badge_w:.0f}" height="{badge_h:.0f}" rx="{badge_h / 2:.0f}" '
             f'fill="#FFFFFF" stroke="{deep}" stroke-width="{max(2, badge_h * 0.06):.0f}"/>'
             f'<text x="{bx + badge_w / 2:.0f}" y="{by + badge_h * 0.66:.0f}" text-anchor="middle" '
             f'font-family="Comfortaa" font-weight="bold" font-size="{badge_h * 0.45:.0f}" fill="#4A2E5C">Play free</text>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">'
            f'<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{light}"/><stop offset="1" stop-color="{deep}"/></linearGradient></defs>'
            f'<rect width="{width}" height="{height}" rx="{min(width, height) * 0.06:.0f}" fill="url(#g)"/>'
            + "".join(items) + text + badge + '</svg>')


def render(svg_text, out):
    svg = out.with_suffix(".svg")
    svg.write_text(svg_text)
    subprocess.run(["rsvg-convert", "-o", str(out), str(svg)], check=True)
    svg.unlink()


def build_site(site, sprites, base):
    interstitial, banner = [], []
    entries = [(SELF, "Ice Stand", "", "#FFD54A", "#FFF6D6", GAMES[0][5])] + GAMES
    for n, (store_id, title, tagline, deep, light, art) in enumerate(entries):
        if store_id != SELF:
            render(poster(540, 960, title, tagline, deep, light, art, sprites), site / f"portrait{n}.png")
            render(poster(960, 540, title, tagline, deep, light, art, sprites), site / f"landscape{n}.png")
            render(poster(640, 100, title, tagline, deep, light, art, sprites), site / f"banner{n}.png")
        interstitial.append({"storeID": store_id, "portraitImagePath": f"{base}/portrait{n}.png",
                             "landscapeImagePath": f"{base}/landscape{n}.png"})
        banner.append({"storeID": store_id, "portraitImagePath": f"{base}/banner{n}.png",
                       "landscapeImagePath": f"{base}/banner{n}.png"})
    data = {"interstitialGamesList": {"interstitialDataList": interstitial},
            "bannerGamesList": {"bannerRefreshTime": 4, "bannerDataList": banner}}
    (site / "crosspromotion.json").write_text(json.dumps(data, indent=2))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8765)
    parser.add_argument("--sprites", type=pathlib.Path, default=ROOT / "build/release/assets/sprites")
    args = parser.parse_args()
    if not (args.sprites / "menu/cone_0.png").exists():
        sys.exit(f"serve.py: no baked art in {args.sprites}; build the game first (./run build)")
    base = f"http://127.0.0.1:{args.port}"
    with tempfile.TemporaryDirectory(prefix="icestand-crosspromo-") as tmp:
        site = pathlib.Path(tmp)
        build_site(site, args.sprites, base)
        handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=str(site))
        with http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler) as server:
            print(f"Cross-promotion data at {base}/crosspromotion.json (Ctrl+C stops)", flush=True)
            print("Play with: ./run play --settings tools/crosspromo/settings.json", flush=True)
            try:
                server.serve_forever()
            except KeyboardInterrupt:
                pass


if __name__ == "__main__":
    main()
