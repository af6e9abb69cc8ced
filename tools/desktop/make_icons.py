#!/usr/bin/env python3
"""Draws the game's icon: a parking sign ("P" on a blue rounded square) over a bay's line.

Writes packaging/icons/hicolor/<N>x<N>/apps/com.vornhallow.game.png for the desktop's icon theme
and assets/Icons/vornhallow.png (128 px) for the window. Pure standard library, so the icons
come out byte-identical on every machine: run it again after changing the drawing.
"""
import math
import os
import struct
import sys
import zlib

SIZES = [16, 24, 32, 48, 64, 128, 256, 512]
WINDOW_SIZE = 128
SUPERSAMPLE = 4
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

BLUE_TOP = (0x3A, 0x7F, 0xC8)
BLUE_BOTTOM = (0x1C, 0x4A, 0x82)
WHITE = (0xF4, 0xF1, 0xEA)
YELLOW = (0xF2, 0xC2, 0x2E)


def rounded_box(x, y, cx, cy, hw, hh, r):
    """Signed distance to a rounded rectangle (negative inside)."""
    qx = abs(x - cx) - hw + r
    qy = abs(y - cy) - hh + r
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def letter_p(x, y):
    """Inside the "P": a stem and a bowl (ring) on its upper right, in unit coordinates."""
    stem = rounded_box(x, y, 0.37, 0.46, 0.07, 0.27, 0.015) <= 0
    # The bowl: a ring centred right of the stem, cut to the stem's right side.
    bx, by, outer, inner = 0.50, 0.355, 0.165, 0.085
    d = math.hypot(x - bx, y - by)
    bowl = inner <= d <= outer and x >= 0.37
    bar = 0.37 <= x <= 0.50 and (by - outer <= y <= by - inner or by + inner <= y <= by + outer)
    return stem or bowl or bar


def sample(x, y):
    """Colour and coverage at a point of the unit square (y down)."""
    if rounded_box(x, y, 0.5, 0.5, 0.47, 0.47, 0.16) > 0:
        return None
    # The bay's line under the sign.
    if rounded_box(x, y, 0.5, 0.83, 0.25, 0.03, 0.02) <= 0:
        return YELLOW
    if letter_p(x, y):
        return WHITE
    t = y
    return tuple(round(a + (b - a) * t) for a, b in zip(BLUE_TOP, BLUE_BOTTOM))


def render(size):
    rows = []
    n = SUPERSAMPLE
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = a = 0
            for sy in range(n):
                for sx in range(n):
                    c = sample((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size)
                    if c is None:
                        continue
                    r += c[0]
                    g += c[1]
                    b += c[2]
                    a += 1
            if a:
                row += bytes((r // a, g // a, b // a, round(255 * a / (n * n))))
            else:
                row += b"\0\0\0\0"
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    print(os.path.relpath(path, ROOT))


def main():
    for size in SIZES:
        data = png(size, render(size))
        write(os.path.join(ROOT, "packaging", "icons", "hicolor", "%dx%d" % (size, size), "apps",
                           "com.vornhallow.game.png"), data)
        if size == WINDOW_SIZE:
            write(os.path.join(ROOT, "assets", "Icons", "vornhallow.png"), data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
