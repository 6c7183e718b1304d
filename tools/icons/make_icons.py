#!/usr/bin/env python3
"""Draws the home-screen icons of the web build: the player's hole with its white rim
and a figure of the first level tipping into it, in that level's colour.

    python3 tools/icons/make_icons.py ASSETS_DIR OUT_DIR

Writes icon-192.png, icon-512.png (purpose "any"), icon-maskable-512.png (the picture
inside the round safe zone phones cut masks from) and apple-touch-icon.png (180).
Standard library only; the same inputs give the same bytes.
"""
import json
import math
import os
import struct
import sys
import zlib

# The hole's look, as the game draws it (app/prefabs/HolePrefab.cpp): a dark pit and a
# white rim at 0.85 opacity, 0.08 of the radius wide.
RIM = (255, 255, 255, 0.85)
RIM_WIDTH = 0.08
PIT = (8, 8, 14)
BACKGROUND = (16, 16, 24)      # the page's theme colour
GROUND = (44, 52, 76)

SIZES = [("icon-192.png", 192, False), ("icon-512.png", 512, False),
         ("icon-maskable-512.png", 512, True), ("apple-touch-icon.png", 180, False)]


def figure_colour(assets):
    """The first level's first figure material, the colour a new player sees first."""
    path = os.path.join(assets, "levels", "level01.json")
    with open(path, encoding="utf-8") as f:
        level = json.load(f)
    try:
        text = level["targtsParameters"][0]["materials"][0]
    except (KeyError, IndexError, TypeError):
        raise SystemExit(f"make_icons: {path}: targtsParameters[0].materials[0] is missing")
    if not (isinstance(text, str) and len(text) == 7 and text[0] == "#"):
        raise SystemExit(f"make_icons: {path}: targtsParameters[0].materials[0] is not #rrggbb")
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def shapes(colour):
    """(signed distance in picture units, rgb, opacity) for each layer, back to front."""
    cx, cy, rx, ry = 0.5, 0.64, 0.34, 0.15

    def ellipse(x, y, grow=0.0):
        # Distance to an ellipse, close enough for edges one pixel wide.
        k = math.hypot((x - cx) / (rx + grow), (y - cy) / (ry + grow))
        return (k - 1.0) * (ry + grow)

    rim = RIM_WIDTH * rx
    shade = tuple(int(c * 0.72) for c in colour)
    head = (0.615, 0.255, 0.075)
    return [
        (lambda x, y: math.hypot(x - 0.5, y - 0.5) - 0.47, GROUND, 1.0),
        (lambda x, y: abs(ellipse(x, y, rim / 2)) - rim / 2, RIM[:3], RIM[3]),
        (lambda x, y: ellipse(x, y), PIT, 1.0),
        # The figure, body and head, leaning over the rim on its way in.
        (lambda x, y: segment_distance(x, y, 0.47, 0.56, 0.575, 0.36) - 0.062, shade, 1.0),
        (lambda x, y: segment_distance(x, y, 0.47, 0.56, 0.575, 0.36) - 0.05, colour, 1.0),
        (lambda x, y: math.hypot(x - head[0], y - head[1]) - head[2], colour, 1.0),
    ]


def draw(size, colour, safe_zone):
    # A maskable icon keeps its picture inside the middle 80 % circle.
    scale = 0.78 if safe_zone else 1.0
    layers = shapes(colour)
    rows = []
    for j in range(size):
        row = bytearray([0])  # filter: none
        for i in range(size):
            x = ((i + 0.5) / size - 0.5) / scale + 0.5
            y = ((j + 0.5) / size - 0.5) / scale + 0.5
            r, g, b = BACKGROUND
            for dist, rgb, opacity in layers:
                cover = max(0.0, min(1.0, 0.5 - dist(x, y) * size * scale)) * opacity
                if cover:
                    r += (rgb[0] - r) * cover
                    g += (rgb[1] - g) * cover
                    b += (rgb[2] - b) * cover
            row += bytes((round(r), round(g), round(b), 255))
        rows.append(bytes(row))
    return png(size, size, b"".join(rows))


def png(width, height, raw):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    assets, out = argv[1], argv[2]
    colour = figure_colour(assets)
    os.makedirs(out, exist_ok=True)
    for name, size, safe_zone in SIZES:
        data = draw(size, colour, safe_zone)
        path = os.path.join(out, name)
        tmp = path + ".tmp"
        with open(tmp, "wb") as f:
            f.write(data)
        os.replace(tmp, path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
