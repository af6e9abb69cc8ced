#!/usr/bin/env python3
"""Draws the dialogs' sprites: the coin of the daily reward and the coin burst, the claimed tick,
and the three reward pictures. The coin and the tick are white, tinted by each Image's colour;
the reward pictures carry their own colours. Plain Python (zlib), 3x3 samples per pixel.

Run from the repository root: tools/menus/make_dialog_sprites.py
"""
import math
import struct
import zlib
from pathlib import Path

OUT = Path("assets/Resources/Sprites/Dialogs")


def png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                     + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def inside_polygon(x, y, pts):
    c = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            c = not c
        j = i
    return c


def seg_dist(x, y, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - ax - t * dx, y - ay - t * dy)


def draw(name, size, layers):
    """layers: list of (test(x, y) -> bool, (r, g, b, a)); later layers paint over earlier."""
    n = 3
    px = []
    for y in range(size):
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    fx, fy = x + (sx + 0.5) / n, y + (sy + 0.5) / n
                    col = None
                    for test, c in layers:
                        if test(fx, fy):
                            col = c
                    if col:
                        a = col[3] / 255
                        for k in range(3):
                            acc[k] += col[k] * a
                        acc[3] += a
            a = acc[3] / (n * n)
            if a > 0:
                px += [round(acc[k] / acc[3]) for k in range(3)] + [round(a * 255)]
            else:
                px += [0, 0, 0, 0]
    png(OUT / f"{name}.png", size, size, px)
    print("wrote", OUT / f"{name}.png")


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def poly(pts):
    return lambda x, y: inside_polygon(x, y, pts)


def line(pts, width):
    segs = list(zip(pts, pts[1:]))
    return lambda x, y: any(seg_dist(x, y, a, b) <= width / 2 for a, b in segs)


def star(cx, cy, r_out, r_in):
    pts = []
    for i in range(10):
        r = r_out if i % 2 == 0 else r_in
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


WHITE = (255, 255, 255, 255)
SHADE = (200, 200, 200, 255)

if __name__ == "__main__":
    OUT.mkdir(parents=True, exist_ok=True)
    draw("coin", 96, [(disc(48, 48, 45), WHITE), (ring(48, 48, 30, 36), SHADE)])
    draw("tick", 96, [(line([(16, 50), (38, 74), (80, 24)], 14), WHITE)])
    draw("reward_star", 320, [(poly(star(160, 168, 152, 64)), (184, 134, 11, 255)),
                              (poly(star(160, 168, 132, 54)), (255, 201, 64, 255))])
    draw("reward_medal", 320, [(poly([(96, 8), (160, 128), (224, 8), (256, 8), (184, 152),
                                      (136, 152), (64, 8)]), (60, 154, 95, 255)),
                               (disc(160, 212, 100), (140, 106, 18, 255)),
                               (disc(160, 212, 84), (224, 179, 58, 255)),
                               (disc(160, 212, 48), (255, 243, 196, 255))])
    draw("reward_diamond", 320, [(poly([(160, 304), (16, 120), (80, 24), (240, 24), (304, 120)]),
                                  (31, 111, 153, 255)),
                                 (poly([(160, 280), (36, 120), (88, 40), (232, 40), (284, 120)]),
                                  (91, 192, 235, 255)),
                                 (line([(36, 120), (284, 120)], 6), (223, 246, 255, 255))])
