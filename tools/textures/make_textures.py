#!/usr/bin/env python3
"""Writes the small tiling pictures of the parking lots into assets/Resources/Textures/.

    python3 tools/textures/make_textures.py        # from the repository root

asphalt     128x128  dark grey grain with lighter stones and a few tar patches
concrete    128x128  pale slabs with joints on the picture's edges (one slab per repeat)
paint       64x64    worn white road paint (multiply with the line colour)
kerb        64x32    a kerb stone: the top face light, the joints dark
arrow       64x128   a white arrow pointing up the picture on clear ground (a floor decal)
facade      128x128  two by two office windows in a concrete frame
facade_glow 128x128  the same windows lit for the night (for emissionMap), the frame black
container   64x64    corrugated steel, ribs running up the picture (multiply with the paint)
stripes     64x16    a barrier arm's red and white bands, two across the picture
hedge       64x64    clipped privet: small leaves in light and shade
shutter     32x64    a roller door's slats running across the picture (multiply with the paint)
fence       32x32    four weathered boards up the picture, dark gaps between, two rails across
Each tiles seamlessly; the values are seeded, so a run writes the same bytes.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "models"))
from glb import png  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "assets", "Resources", "Textures")


def periodic_noise(size, cells, rng):
    """Value noise that wraps at the picture's edges: `cells` random values a side, smoothed."""
    grid = [[rng.random() for _ in range(cells)] for _ in range(cells)]

    def at(x, y):
        gx, gy = x / size * cells, y / size * cells
        x0, y0 = int(gx) % cells, int(gy) % cells
        x1, y1 = (x0 + 1) % cells, (y0 + 1) % cells
        fx, fy = gx - int(gx), gy - int(gy)
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        a = grid[y0][x0] + (grid[y0][x1] - grid[y0][x0]) * fx
        b = grid[y1][x0] + (grid[y1][x1] - grid[y1][x0]) * fx
        return a + (b - a) * fy
    return at


def write(name, w, h, pixel):
    data = bytearray()
    for y in range(h):
        for x in range(w):
            data += bytes(max(0, min(255, int(round(c)))) for c in pixel(x, y))
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name + ".png"), "wb") as f:
        f.write(png(w, h, data))


def asphalt():
    rng = random.Random(11)
    big, small = periodic_noise(128, 8, rng), periodic_noise(128, 32, rng)
    stones = {(rng.randrange(128), rng.randrange(128)) for _ in range(420)}

    def px(x, y):
        # Kept soft: a repeat every 4 m seen from a car's height must read as tarmac, not gravel.
        v = 92 + 18 * (big(x, y) - 0.5) + 14 * (small(x, y) - 0.5) + rng.uniform(-5, 5)
        if (x, y) in stones:
            v += 22
        return (v, v, v * 1.03, 255)
    write("asphalt", 128, 128, px)


def concrete():
    rng = random.Random(12)
    big, fine = periodic_noise(128, 4, rng), periodic_noise(128, 64, rng)

    def px(x, y):
        v = 178 + 16 * (big(x, y) - 0.5) + 12 * (fine(x, y) - 0.5) + rng.uniform(-5, 5)
        if x in (0, 127) or y in (0, 127):
            v -= 60
        return (v, v * 0.99, v * 0.96, 255)
    write("concrete", 128, 128, px)


def paint():
    rng = random.Random(13)
    wear = periodic_noise(64, 16, rng)

    def px(x, y):
        v = 250 - (70 if wear(x, y) > 0.72 else 0) - rng.uniform(0, 12)
        return (v, v, v, 255)
    write("paint", 64, 64, px)


def kerb():
    rng = random.Random(14)
    grain = periodic_noise(64, 16, rng)

    def px(x, y):
        v = 200 + 20 * (grain(x, y) - 0.5) + rng.uniform(-6, 6)
        if x in (0, 63):
            v = 90
        elif y < 10:
            v -= 35  # the face that looks at the road
        return (v, v, v * 0.97, 255)
    write("kerb", 64, 32, px)


def arrow():
    def inside(x, y):
        u, v = (x + 0.5) / 64, (y + 0.5) / 128  # v from the top
        if v < 0.42:  # head: a triangle pointing up
            half = (v - 0.06) / 0.36 * 0.42
            return v >= 0.06 and abs(u - 0.5) <= half
        return v <= 0.95 and abs(u - 0.5) <= 0.13

    def px(x, y):
        # Four samples a pixel give the edge a soft alpha.
        cover = sum(inside(x + dx, y + dy) for dx in (-0.25, 0.25) for dy in (-0.25, 0.25)) / 4
        return (255, 255, 255, 255 * cover)
    write("arrow", 64, 128, px)


def facade(glow):
    rng = random.Random(15)
    lit = [[rng.random() < 0.6 for _ in range(2)] for _ in range(2)]

    def px(x, y):
        cx, cy = x % 64, y % 64
        window = 10 <= cx < 54 and 12 <= cy < 50
        if not window:
            v = 0 if glow else 150 + rng.uniform(-8, 8)
            return (v, v, v, 255)
        on = lit[y // 64][x // 64]
        if glow:
            return (255, 214, 150, 255) if on else (0, 0, 0, 255)
        sky = 70 + cy * 0.8
        return (sky * 0.7, sky * 0.85, sky, 255) if not (cx in (31, 32)) else (60, 60, 60, 255)
    write("facade_glow" if glow else "facade", 128, 128, px)


def container():
    """Corrugated steel: four ribs across, lit on one flank and shaded on the other."""
    rng = random.Random(16)
    rust = periodic_noise(64, 8, rng)

    def px(x, y):
        phase = (x % 16) / 16
        v = 205 + 40 * math.sin(phase * 2 * math.pi) - 30 * max(0.0, rust(x, y) - 0.6)
        if y in (0, 63):
            v -= 70  # the frame rails at top and bottom
        v += rng.uniform(-4, 4)
        return (v, v, v, 255)
    write("container", 64, 64, px)


def stripes():
    """Red and white bands across a barrier arm (u along the arm), the paint a little worn."""
    rng = random.Random(17)

    def px(x, y):
        red = (x // 16) % 2 == 0
        c = (206, 40, 32) if red else (238, 236, 230)
        k = rng.uniform(0.94, 1.0) * (0.85 if y in (0, 15) else 1.0)
        return (c[0] * k, c[1] * k, c[2] * k, 255)
    write("stripes", 64, 16, px)


def hedge():
    """Leaves: two scales of noise, bright on top of each clump, dark in the gaps."""
    rng = random.Random(18)
    clumps = periodic_noise(64, 8, rng)
    leaves = periodic_noise(64, 32, rng)

    def px(x, y):
        v = 0.35 + 0.45 * clumps(x, y) + 0.35 * (leaves(x, y) - 0.5) + rng.uniform(-0.06, 0.06)
        v = max(0.12, min(1.0, v))
        return (150 * v + 30, 215 * v + 25, 120 * v + 20, 255)
    write("hedge", 64, 64, px)


def shutter():
    """Eight slats across: each lit on its upper curve and shaded in the groove under it."""
    rng = random.Random(19)

    def px(x, y):
        phase = (y % 8) / 8
        v = 215 + 30 * math.cos(phase * 2 * math.pi) - (70 if y % 8 == 7 else 0)
        v += rng.uniform(-4, 4)
        return (v, v, v, 255)
    write("shutter", 32, 64, px)


def fence():
    """Boards 8 pixels wide with a dark gap, grain along them; rails across a quarter from top
    and bottom (the same either way up)."""
    rng = random.Random(20)
    grain = periodic_noise(32, 4, rng)

    def px(x, y):
        if x % 8 == 7:
            v = 0.3
        elif y in (7, 8, 23, 24):
            v = 0.75
        else:
            v = 0.85 + 0.25 * (grain(x * 4 % 32, y) - 0.5) + rng.uniform(-0.04, 0.04)
        return (255 * v, 236 * v, 210 * v, 255)
    write("fence", 32, 32, px)


if __name__ == "__main__":
    asphalt()
    concrete()
    paint()
    kerb()
    arrow()
    facade(False)
    facade(True)
    container()
    stripes()
    hedge()
    shutter()
    fence()
