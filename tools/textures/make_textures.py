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
siding      64x64    eight painted weatherboards across, each shading the one under it
brick       128x128  32 courses of stretcher bond in mortar, the bricks' shade varying
window      64x64    a white frame and a cross of glazing bars, sky and a glint in the panes
level_sign  128x80   a garage's level sign: "LEVEL" over a big "-1", white on blue, framed
door        32x64    a panelled front door: four sunk panels and a brass knob at mid height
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


def siding():
    """Weatherboards across a house wall (multiply with the paint): each board lit along its
    lower edge, the lap under it in shadow; the same either way up but for that shading."""
    rng = random.Random(21)

    def px(x, y):
        phase = (y % 8) / 8
        v = 0.86 + 0.1 * phase + rng.uniform(-0.025, 0.025)
        if y % 8 == 0:
            v = 0.55
        return (255 * v, 255 * v, 255 * v, 255)
    write("siding", 64, 64, px)


def brick():
    """Stretcher bond: bricks 16 pixels long and 4 high, every other course shifted by half a
    brick, in pale mortar; each brick its own shade (multiply with the brick colour)."""
    rng = random.Random(22)
    shades = [[rng.uniform(0.78, 1.0) for _ in range(8)] for _ in range(32)]

    def px(x, y):
        course = y // 4
        shift = 8 if course % 2 else 0
        if y % 4 == 3 or (x + shift) % 16 == 15:
            return (232, 226, 214, 255)
        k = shades[course][((x + shift) % 128) // 16] * rng.uniform(0.95, 1.0)
        return (255 * k, 255 * k, 255 * k, 255)
    write("brick", 128, 128, px)


def window():
    """A sash window: a white frame and a cross of glazing bars, sky blue panes a little
    darker towards the middle and a pale diagonal glint."""
    rng = random.Random(23)

    def px(x, y):
        frame = x < 5 or x > 58 or y < 5 or y > 58 or 30 <= x <= 33 or 30 <= y <= 33
        if frame:
            v = 236 + rng.uniform(-6, 6)
            return (v, v, v * 0.98, 255)
        glint = abs((x % 32) - (y % 32)) < 3
        d = abs(x - 31.5) + abs(y - 31.5)
        k = 0.55 + 0.006 * d + (0.3 if glint else 0.0)
        return (120 * k, 150 * k, 175 * k, 255)
    write("window", 64, 64, px)


def door():
    """A panelled door (multiply with its paint): a raised frame round four sunk panels, two
    up and two down, and a brass knob at mid height by one edge."""
    rng = random.Random(24)

    def px(x, y):
        if (x - 26) ** 2 + (y - 32) ** 2 <= 5:
            return (235, 190, 70, 255)  # the knob
        panel = (4 <= x <= 14 or 17 <= x <= 27) and (5 <= y <= 29 or 35 <= y <= 58)
        edge = panel and (x in (4, 17) or y in (5, 35))
        shadow = panel and (x in (14, 27) or y in (29, 58))
        v = 0.82 if panel else 1.0
        if edge:
            v = 0.6
        elif shadow:
            v = 1.08
        v *= rng.uniform(0.96, 1.0)
        return (min(255, 255 * v), min(255, 235 * v), min(255, 215 * v), 255)
    write("door", 32, 64, px)


# 5x7 letters for the signs, a row of five pixels each, top row first.
GLYPHS = {
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
}


def lettering(lines, w, h):
    """The set pixels of centred lines of (text, scale, top row)."""
    on = set()
    for text, k, top in lines:
        width = len(text) * 6 * k - k
        left = (w - width) // 2
        for i, ch in enumerate(text):
            for row, bits in enumerate(GLYPHS[ch]):
                for col, bit in enumerate(bits):
                    if bit == "1":
                        for dy in range(k):
                            for dx in range(k):
                                on.add((left + i * 6 * k + col * k + dx, top + row * k + dy))
    return on


def level_sign():
    """The lower deck's level sign, the picture the right way up as the box shows it."""
    text = lettering([("LEVEL", 3, 8), ("-1", 6, 34)], 128, 80)

    def px(x, y):
        edge = x < 4 or x > 123 or y < 4 or y > 75
        if edge or (x, y) in text:
            return (245, 247, 250, 255)
        return (31, 95, 176, 255)
    write("level_sign", 128, 80, px)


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
    siding()
    brick()
    window()
    door()
    level_sign()
