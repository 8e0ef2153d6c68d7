#!/usr/bin/env python3
"""Fails when an #include runs against the layers: from a lower engine layer to a higher one,
between two engine backends, from game/ into a backend or SDL, or between two game/ folders
both ways (directly or round a longer loop). One line per fault, then status 1.

usage: check_includes.py SOURCE_DIR
"""
import os
import re
import sys

# The engine's folders from the bottom up: each may include its own and those below it.
# Backends on a floor do not include each other. Recording builds on the runner (a recording is a
# runner script); the window shows replays through the runner and records, and the web backend
# builds on SDL's.
ENGINE_FLOORS = [
    ["engine/services"],
    ["engine/core"],
    ["engine/input"],
    ["engine/view", "engine/physics"],
    ["engine/ui"],
    ["engine/media"],
    ["engine/routing"],
    ["engine/behaviours"],
    ["engine/render"],
    ["engine/platform/testads"],
    ["engine/platform"],
    ["engine/platform/headless", "engine/platform/curl"],
    ["engine/platform/recording"],
    ["engine/platform/sdl"],
    ["engine/platform/web"],
]
# What the game may not see: the platform's backends (the binary's main picks them) and SDL.
GAME_MAY_NOT = ["engine/platform/sdl", "engine/platform/web", "engine/platform/curl",
                "engine/platform/recording", "SDL2/"]
# For main only: the host, the runner and the renderer (the game's library does not link them).
GAME_ROOT_ONLY = ["engine/platform/headless", "engine/platform/Host.h", "engine/render/"]
ALLOWED = set()  # (file, include) pairs known and left; none today

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)


def floor_of(folder):
    for i, names in enumerate(ENGINE_FLOORS):
        if folder in names:
            return i
    return None


def sources(root, top):
    for folder, _, files in os.walk(os.path.join(root, top)):
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                path = os.path.join(folder, name)
                yield os.path.relpath(path, root).replace(os.sep, "/")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    faults = []
    game_edges = {}
    for top in ("engine", "game"):
        for path in sources(root, top):
            here = os.path.dirname(path)
            with open(os.path.join(root, path), encoding="utf-8") as f:
                includes = INCLUDE.findall(f.read())
            for inc in includes:
                there = os.path.dirname(inc)
                if (path, inc) in ALLOWED or there == here:
                    continue
                if top == "engine" and inc.startswith("engine/"):
                    a, b = floor_of(here), floor_of(there)
                    if a is None or b is None:
                        faults.append(f"{path}: {inc}: a folder with no floor (add it to the list)")
                    elif b > a or (b == a and here != there):
                        faults.append(f"{path}: includes {inc}, above it or beside it")
                if top == "game":
                    if any(inc.startswith(p) for p in GAME_MAY_NOT):
                        faults.append(f"{path}: includes {inc}: the game sees only engine/")
                    if here != "game" and any(inc.startswith(p) for p in GAME_ROOT_ONLY):
                        faults.append(f"{path}: includes {inc}: for main only (the game library does not link it)")
                    if inc.startswith("game/"):
                        game_edges.setdefault(here, {}).setdefault(there, []).append(f"{path} -> {inc}")
    faults += game_loops(game_edges)
    for line in faults:
        print(line)
    if faults:
        print(f"{len(faults)} include(s) against the layers (see docs/architecture.md)")
    return 1 if faults else 0


def game_loops(edges):
    """One line for each group of game/ folders that reach each other, with the includes inside it."""
    def reach(start):
        seen, todo = set(), [start]
        while todo:
            for nxt in edges.get(todo.pop(), {}):
                if nxt not in seen:
                    seen.add(nxt)
                    todo.append(nxt)
        return seen

    reaches = {n: reach(n) for n in edges}
    faults, done = [], set()
    for n in sorted(edges):
        group = sorted(m for m in reaches[n] if m in reaches and n in reaches[m])
        if n not in group or n in done:
            continue
        done.update(group)
        inside = [edges[a][b][0] for a in group for b in edges.get(a, {}) if b in group]
        faults.append("game folders in a loop: " + ", ".join(group) + " (" + "; ".join(inside) + ")")
    return faults


if __name__ == "__main__":
    sys.exit(main())
