"""The menu scene's pictures, drawn here: a rounded tile, a padlock, a star and a coin, white on
transparent so the scene tints them. Each PNG carries a "generated" text chunk naming this file,
and an existing PNG without it (drawn by hand) is never overwritten."""
import math
import os
import struct
import zlib

from generated import ASSETS, HandWritten, marker

MARK = b"generated\x00" + marker("menu_sprites.py").encode("utf-8")


def png(width, height, pixels):
    """`pixels(x, y)` gives an alpha 0..1 for white; rows from the top."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            a = max(0.0, min(1.0, pixels(x + 0.5, y + 0.5)))
            raw += bytes((255, 255, 255, int(round(a * 255))))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"tEXt", MARK) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def write_png(rel, data):
    path = os.path.join(ASSETS, rel)
    if os.path.exists(path):
        with open(path, "rb") as f:
            if b"tEXtgenerated" not in f.read():
                raise HandWritten("%s was not written by menu_sprites.py: not overwriting" % path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def rounded_box(px, py, x0, y0, x1, y1, r):
    """Coverage of a rounded rectangle, with one pixel of soft edge."""
    cx = min(max(px, x0 + r), x1 - r)
    cy = min(max(py, y0 + r), y1 - r)
    d = math.hypot(px - cx, py - cy) - r
    return 0.5 - d


def tile(x, y):
    return rounded_box(x, y, 1, 1, 95, 95, 22)


def ring(x, y):
    outer = rounded_box(x, y, 1, 1, 95, 95, 22)
    inner = rounded_box(x, y, 9, 9, 87, 87, 15)
    return min(outer, 1 - max(0.0, min(1.0, inner)))


def lock(x, y):
    body = rounded_box(x, y, 14, 30, 50, 58, 6)
    # The shackle: a half ring above the body.
    d = math.hypot(x - 32, y - 30)
    shackle = 0.0
    if y <= 31:
        shackle = min(0.5 - (d - 14), 0.5 + (d - 8))
    elif y <= 34:
        shackle = min(0.5 - (abs(x - 32) - 14), 0.5 + (abs(x - 32) - 8))
    keyhole = 0.5 - (math.hypot(x - 32, y - 42) - 4)
    return max(0.0, min(1.0, max(body, shackle)) - max(0.0, min(1.0, keyhole)))


def star(x, y):
    px, py = x - 32, 34 - y
    ang = math.atan2(py, px)
    r = math.hypot(px, py)
    # A five-pointed star: radius swings between the points and the notches.
    k = math.cos(5 * (ang - math.pi / 2)) * 0.5 + 0.5
    edge = 12 + 17 * k ** 2.2
    return 0.5 - (r - edge)


def coin(x, y):
    d = math.hypot(x - 32, y - 32)
    outer = 0.5 - (d - 29)
    groove = 1 - max(0.0, min(1.0, 1 - abs(d - 22) * 0.7))
    return max(0.0, min(1.0, outer)) * (0.55 + 0.45 * groove)


def write_all():
    write_png("Resources/Sprites/Menu/tile.png", png(96, 96, tile))
    write_png("Resources/Sprites/Menu/tile_ring.png", png(96, 96, ring))
    write_png("Resources/Sprites/Menu/lock.png", png(64, 64, lock))
    write_png("Resources/Sprites/Menu/star.png", png(64, 64, star))
    write_png("Resources/Sprites/Menu/coin.png", png(64, 64, coin))
    for name in ("tile", "tile_ring"):
        path = os.path.join(ASSETS, "Resources/Sprites/Menu/%s.sprite.json" % name)
        with open(path, "w") as f:
            f.write('{ "border": [26, 26, 26, 26] }\n')


if __name__ == "__main__":
    write_all()
