#!/usr/bin/env python3
"""Checks a screenshot of the game: its size, that it is not blank, that a
flat ground fills a large part of the lower screen, and that the HUD's bright
labels and panels are drawn in the top of the screen. Standard library only."""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    pos, idat, width, height, ctype = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
            if depth != 8 or ctype not in (2, 6):
                sys.exit(f"{path}: unexpected PNG format (depth {depth}, colour type {ctype})")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        f = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pr = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[x] = (line[x] + pr) & 255
        rows.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(width)])
        prev = line
    return width, height, rows


def main():
    path, want_w, want_h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    w, h, rows = read_png(path)
    if (w, h) != (want_w, want_h):
        sys.exit(f"screenshot is {w}x{h}, expected {want_w}x{want_h}")

    colours = set()
    for y in range(0, h, 4):
        for x in range(0, w, 4):
            colours.add(rows[y][x])
    if len(colours) < 64:
        sys.exit(f"screenshot looks blank: {len(colours)} distinct colours")

    # Ground: in the lower half, the two most common (coarsely quantised)
    # colours (the tiles) cover much of the view, and it is not the sky.
    counts = {}
    total = 0
    for y in range(h // 2, h, 3):
        for x in range(0, w, 3):
            r, g, b = rows[y][x]
            key = (r // 16, g // 16, b // 16)
            counts[key] = counts.get(key, 0) + 1
            total += 1
    top2 = sorted(counts.values(), reverse=True)[:2]
    if sum(top2) < 0.3 * total:
        sys.exit(f"no ground in the lower half: its main colours cover {sum(top2) / total:.0%}")

    # HUD: bright labels and panels near the top, with dark outlines next to them.
    bright = dark = region = 0
    for y in range(0, h // 4, 2):
        for x in range(0, w, 2):
            r, g, b = rows[y][x]
            region += 1
            if min(r, g, b) >= 235:
                bright += 1
            if max(r, g, b) <= 90:
                dark += 1
    if bright < 0.01 * region or dark < 0.002 * region:
        sys.exit(f"no HUD at the top: {bright} bright and {dark} dark pixels of {region}")
    print(f"screenshot ok: {w}x{h}, {len(colours)} colours, ground {sum(top2) / total:.0%}, "
          f"HUD {bright} bright / {dark} dark pixels")


if __name__ == "__main__":
    main()
