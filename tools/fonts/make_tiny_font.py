#!/usr/bin/env python3
"""Writes tests/fixtures/fonts/tiny.ttf: a TrueType font of three glyphs ('A' a square, 'B' a
triangle, 'C' a square with a square hole), the smallest file that exercises every table the font
reader uses. It seeds the font fuzzer, which mutates it a thousand times faster than a real face.

Usage: tools/fonts/make_tiny_font.py [OUTPUT]"""
import struct
import sys
from pathlib import Path

UNITS = 1000
ASCENT, DESCENT = 800, -200

# Each glyph: a list of closed contours of on-curve points (x, y) in font units.
GLYPHS = {
    "A": [[(100, 0), (100, 700), (600, 700), (600, 0)]],
    "B": [[(50, 0), (350, 700), (650, 0)]],
    "C": [[(100, 0), (100, 700), (700, 700), (700, 0)],
          [(250, 150), (550, 150), (550, 550), (250, 550)]],
}
ADVANCE = 750


def glyph_data(contours):
    points = [p for c in contours for p in c]
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    out = struct.pack(">hhhhh", len(contours), min(xs), min(ys), max(xs), max(ys))
    end = -1
    for c in contours:
        end += len(c)
        out += struct.pack(">H", end)
    out += struct.pack(">H", 0)  # no instructions
    out += bytes([0x01] * len(points))  # on curve, 16-bit coordinates
    px = py = 0
    for x, _ in points:
        out += struct.pack(">h", x - px)
        px = x
    for _, y in points:
        out += struct.pack(">h", y - py)
        py = y
    return out + b"\0" * (-len(out) % 4)


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def build():
    order = sorted(GLYPHS)
    glyf, loca = b"", [0]
    for name in order:
        glyf += glyph_data(GLYPHS[name])
        loca.append(len(glyf))
    loca = [0] + loca  # glyph 0, .notdef, is empty
    count = len(order) + 1
    first = ord(order[0])
    tables = {
        b"head": struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x000B,
                             UNITS, 0, 0, 0, DESCENT, ADVANCE, ASCENT, 0, 8, 2, 0, 0),
        b"hhea": struct.pack(">IhhhHhhhhhh4hhH", 0x00010000, ASCENT, DESCENT, 0, ADVANCE, 0, 0,
                             ADVANCE, 1, 0, 0, 0, 0, 0, 0, 0, count),
        b"maxp": struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, count, 8, 2, 0, 0, 2, 0, 0, 0, 0, 0,
                             0, 0, 0),
        b"hmtx": struct.pack(">Hh", 500, 0) + b"".join(
            struct.pack(">Hh", ADVANCE, min(x for c in GLYPHS[n] for x, _ in c)) for n in order),
        b"loca": b"".join(struct.pack(">H", o // 2) for o in loca),
        b"glyf": glyf,
        b"name": struct.pack(">HHH", 0, 0, 6),
        b"post": struct.pack(">IIhhIIIII", 0x00030000, 0, -100, 50, 0, 0, 0, 0, 0),
    }
    segments = [(first, first + len(order) - 1, (1 - first) & 0xFFFF), (0xFFFF, 0xFFFF, 1)]
    seg2 = len(segments) * 2
    sub = struct.pack(">HHHHHHH", 4, 16 + 8 * len(segments), 0, seg2, 4, 1, 0)
    sub += b"".join(struct.pack(">H", e) for _, e, _ in segments) + b"\0\0"
    sub += b"".join(struct.pack(">H", s) for s, _, _ in segments)
    sub += b"".join(struct.pack(">H", d) for _, _, d in segments)
    sub += b"\0\0" * len(segments)
    tables[b"cmap"] = struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub

    tags = sorted(tables)
    offset = 12 + 16 * len(tags)
    directory = struct.pack(">IHHHH", 0x00010000, len(tags), 128, 3, len(tags) * 16 - 128)
    body = b""
    for tag in tags:
        data = tables[tag]
        directory += tag + struct.pack(">III", checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    return directory + body


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else (
        Path(__file__).resolve().parents[2] / "tests" / "fixtures" / "fonts" / "tiny.ttf")
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_bytes(build())
    print(f"wrote {out} ({out.stat().st_size} bytes)")


if __name__ == "__main__":
    main()
