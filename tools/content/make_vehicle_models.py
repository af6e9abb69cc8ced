#!/usr/bin/env python3
"""Writes the five vehicle models assets/Resources/Models/<Name>.glb (glTF 2.0 binary) from the data
sheet in vehicle_sheet.py, with nothing but the Python standard library:

    tools/content/make_vehicle_models.py          # write the models
    tools/content/make_vehicle_models.py --check  # fail if a committed model differs from the sheet

Each model is in the vehicle's own frame (metres, y up, +z forward, origin on the ground under the
middle of the car) and has these named nodes, which the templates draw one by one:
  Body           the painted body with its arches, bumpers, grille, plates, mirrors, lenses and an
                 interior, and the glass (a blended material);
  Wheel          one wheel centred on its axle, the axle along x (tyre, rim with spokes, both faces);
                 WheelFR, WheelRL, WheelRR place the same mesh for a whole-model view;
  HeadLights, BrakeLights, ReverseLights
                 the glowing parts (emissive), switched on and off as objects.
The body is lofted: cross-sections along the car's length, each a rounded octagon, whose bottom
rises over the wheels to cut the arches and whose top follows the bonnet and boot line."""
import json
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generated  # noqa: E402
from generated import HandWritten, marker, write_bytes  # noqa: E402
from vehicle_sheet import VEHICLES, geometry, settings  # noqa: E402

GENERATOR = "make_vehicle_models.py"


def hex_colour(h, alpha=None):
    h = h.lstrip("#")
    c = [int(h[i:i + 2], 16) / 255 for i in (0, 2, 4)]
    a = int(h[6:8], 16) / 255 if len(h) >= 8 else 1.0
    return [round(v, 4) for v in c] + [round(alpha if alpha is not None else a, 4)]


def to_linear(c):
    """glTF colour factors are linear; the colours below are written as they should look."""
    return round(c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4, 4)


def linear(mats):
    for m in mats.values():
        pbr = m["pbrMetallicRoughness"]
        pbr["baseColorFactor"] = [to_linear(c) for c in pbr["baseColorFactor"][:3]] + \
            pbr["baseColorFactor"][3:]
        if "emissiveFactor" in m:
            m["emissiveFactor"] = [to_linear(c) for c in m["emissiveFactor"]]
    return mats


# Parts drawn with a vertex-coloured material instead of their own: by mesh, which material
# each part's colour goes to.
DETAILS = {m: "Details" for m in ("Trim", "Interior", "Chrome", "Plate", "HeadLens", "TailLens")}
WHEEL = {m: "WheelPaint" for m in ("Tyre", "Trim", "Rim")}
MERGED = ("Details", "WheelPaint")


def materials(paint):
    return linear({
        "Paint": {"pbrMetallicRoughness": {"baseColorFactor": hex_colour(paint), "metallicFactor": 0.4,
                                           "roughnessFactor": 0.35}},
        # Opaque: tinted glass hides the cabin anyway, and opaque parts of every car on screen
        # share one draw call where blended ones would each cost their own.
        "Glass": {"pbrMetallicRoughness": {"baseColorFactor": [0.1, 0.14, 0.19, 1],
                                           "metallicFactor": 0.5, "roughnessFactor": 0.05}},
        # The small parts of the body and the wheel, each one material whose vertex colours
        # carry the parts' own colours (one draw call for all of them).
        "Details": {"pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1],
                                             "metallicFactor": 0.2, "roughnessFactor": 0.5}},
        "WheelPaint": {"pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1],
                                                "metallicFactor": 0.3, "roughnessFactor": 0.7}},
        "Trim": {"pbrMetallicRoughness": {"baseColorFactor": [0.07, 0.07, 0.08, 1],
                                          "metallicFactor": 0.0, "roughnessFactor": 0.8}},
        "Interior": {"pbrMetallicRoughness": {"baseColorFactor": [0.11, 0.1, 0.1, 1],
                                              "metallicFactor": 0.0, "roughnessFactor": 0.9}},
        "Chrome": {"pbrMetallicRoughness": {"baseColorFactor": [0.75, 0.76, 0.78, 1],
                                            "metallicFactor": 0.9, "roughnessFactor": 0.25}},
        "Plate": {"pbrMetallicRoughness": {"baseColorFactor": [0.92, 0.92, 0.88, 1],
                                           "metallicFactor": 0.0, "roughnessFactor": 0.6}},
        "HeadLens": {"pbrMetallicRoughness": {"baseColorFactor": [0.78, 0.8, 0.82, 1],
                                              "metallicFactor": 0.2, "roughnessFactor": 0.2}},
        "TailLens": {"pbrMetallicRoughness": {"baseColorFactor": [0.45, 0.04, 0.04, 1],
                                              "metallicFactor": 0.0, "roughnessFactor": 0.3}},
        "Tyre": {"pbrMetallicRoughness": {"baseColorFactor": [0.06, 0.06, 0.06, 1],
                                          "metallicFactor": 0.0, "roughnessFactor": 0.95}},
        "Rim": {"pbrMetallicRoughness": {"baseColorFactor": [0.7, 0.71, 0.73, 1],
                                         "metallicFactor": 0.8, "roughnessFactor": 0.3}},
        "HeadGlow": {"pbrMetallicRoughness": {"baseColorFactor": [1, 0.98, 0.9, 1]},
                     "emissiveFactor": [1, 0.96, 0.82]},
        "BrakeGlow": {"pbrMetallicRoughness": {"baseColorFactor": [1, 0.1, 0.08, 1]},
                      "emissiveFactor": [1, 0.05, 0.03]},
        "ReverseGlow": {"pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1]},
                        "emissiveFactor": [0.95, 0.95, 0.95]},
    })


# Geometry -------------------------------------------------------------------------------------

class Mesh:
    """Triangles grouped by material; flat normals (every face its own vertices)."""

    def __init__(self):
        self.parts = {}

    def tri(self, mat, a, b, c):
        ux, uy, uz = b[0] - a[0], b[1] - a[1], b[2] - a[2]
        vx, vy, vz = c[0] - a[0], c[1] - a[1], c[2] - a[2]
        n = (uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx)
        length = math.sqrt(n[0] ** 2 + n[1] ** 2 + n[2] ** 2)
        if length < 1e-9:
            return
        n = tuple(v / length for v in n)
        self.parts.setdefault(mat, []).extend([(a, n), (b, n), (c, n)])

    def quad(self, mat, a, b, c, d):
        """Counter-clockwise seen from the front."""
        self.tri(mat, a, b, c)
        self.tri(mat, a, c, d)

    def box(self, mat, centre, size):
        cx, cy, cz = centre
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        p = [(cx + sx * hx, cy + sy * hy, cz + sz * hz)
             for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
        # index = 4 * (sx > 0) + 2 * (sy > 0) + (sz > 0)
        faces = [(4, 6, 7, 5), (0, 1, 3, 2), (2, 3, 7, 6), (0, 4, 5, 1), (1, 5, 7, 3), (0, 2, 6, 4)]
        for f in faces:
            self.quad(mat, *[p[i] for i in f])

    def loft(self, mat, rings, cap_start=True, cap_end=True):
        """Rings of points (same count, counter-clockwise seen from the front, +z) along +z."""
        # The faces point outwards only if every ring turns the right way and they go forwards.
        for r0, r1 in zip(rings, rings[1:]):
            assert r1[0][2] > r0[0][2], "loft stations must go forwards"
        for r in rings:
            area = sum(p[0] * q[1] - q[0] * p[1] for p, q in zip(r, r[1:] + r[:1]))
            assert area > -1e-9, "loft ring turns the wrong way"
        for r0, r1 in zip(rings, rings[1:]):
            n = len(r0)
            for i in range(n):
                j = (i + 1) % n
                self.quad(mat, r0[i], r0[j], r1[j], r1[i])
        if cap_start:
            self.fan(mat, list(reversed(rings[0])))
        if cap_end:
            self.fan(mat, rings[-1])

    def split(self, mats):
        """The parts of `mats` as a mesh of their own, and the rest."""
        a, b = Mesh(), Mesh()
        for mat, verts in self.parts.items():
            (a if mat in mats else b).parts[mat] = verts
        return a, b

    def moved(self, offset):
        """The same mesh in a frame whose origin is at `offset`."""
        out = Mesh()
        for mat, verts in self.parts.items():
            out.parts[mat] = [(tuple(p[i] - offset[i] for i in range(3)), n) for p, n in verts]
        return out

    def fan(self, mat, ring):
        cx = sum(p[0] for p in ring) / len(ring)
        cy = sum(p[1] for p in ring) / len(ring)
        cz = sum(p[2] for p in ring) / len(ring)
        for i in range(len(ring)):
            self.tri(mat, (cx, cy, cz), ring[i], ring[(i + 1) % len(ring)])


def section(z, bottom, top, half, round_=0.08, tuck=0.06):
    """A rounded octagon across the car at `z`, counter-clockwise seen from the front (+z)."""
    r = min(round_, (top - bottom) / 3)
    return [(half - tuck, bottom, z), (half, bottom + r, z), (half, top - r, z),
            (half - r, top, z), (-half + r, top, z), (-half, top - r, z), (-half, bottom + r, z),
            (-half + tuck, bottom, z)]


def smooth(x):
    x = max(0.0, min(1.0, x))
    return x * x * (3 - 2 * x)


SHAPES = {
    # Fractions of the length from the nose: where the windscreen starts and meets the roof, where
    # the roof ends and where the rear glass meets the body; bonnet and boot height as a share of
    # the way from the belt line up; the nose's drop.
    "hatchback": dict(ws0=0.30, ws1=0.46, roof1=0.86, rear1=0.97, bonnet=0.0, boot=0.0, nose=0.12),
    "saloon": dict(ws0=0.33, ws1=0.47, roof1=0.71, rear1=0.84, bonnet=0.0, boot=0.0, nose=0.12),
    "suv": dict(ws0=0.27, ws1=0.41, roof1=0.90, rear1=0.97, bonnet=0.0, boot=0.0, nose=0.08),
    "van": dict(ws0=0.10, ws1=0.24, roof1=0.985, rear1=0.99, bonnet=0.0, boot=0.0, nose=0.10),
    "coupe": dict(ws0=0.36, ws1=0.53, roof1=0.68, rear1=0.92, bonnet=0.0, boot=0.0, nose=0.16),
}


def body_mesh(c):
    g = geometry(c)
    s = settings(c)
    shape = SHAPES[c["kind"]]
    L, W, H = c["length"], c["width"], c["height"]
    half = W / 2
    front, rear = L / 2, -L / 2
    r = g["radius"]
    wheel_y = r  # wheel centres at rest
    axles = [g["front_axle"], g["rear_axle"]]
    arch_r = r + 0.06
    arch_top = wheel_y + r + 0.05
    clear = g["clearance"]
    belt = g["belt"]
    m = Mesh()

    # Stations along the length: dense over the arches and at the ends.
    zs = {rear, front}
    for k in range(1, 24):
        zs.add(rear + L * k / 24)
    for a in axles:
        for k in range(-6, 7):
            zs.add(a + arch_r * k / 6)
    for e in (0.04, 0.09, 0.16):
        zs.add(front - e)
        zs.add(rear + e)
    zs = sorted(z for z in zs if rear <= z <= front)

    def bottom_at(z):
        b = clear
        for a in axles:
            d = abs(z - a) / arch_r
            if d < 1:
                b = max(b, wheel_y + (arch_top - wheel_y) * math.sqrt(1 - d * d))
        # The ends sweep up a little, like a bumper's lower lip.
        end = max(0.0, 1 - min(front - z, z - rear) / 0.18)
        return b + 0.06 * end

    def top_at(z):
        t = belt
        from_nose = (front - z) / L
        t -= shape["nose"] * H * (1 - smooth(from_nose / 0.22))  # the bonnet falls to the nose
        t -= 0.04 * H * (1 - smooth((z - rear) / (0.1 * L)))      # and the tail a little
        return t

    def half_at(z):
        end = min(front - z, z - rear)
        return half - 0.08 * (1 - smooth(end / 0.45))  # the corners rounded in plan

    # Over the arches the wing keeps some metal above the tyre, even where the bonnet is lower.
    rings = [section(z, bottom_at(z), max(top_at(z), bottom_at(z) + 0.1), half_at(z)) for z in zs]
    m.loft("Paint", rings)

    # Greenhouse: a painted cabin whose faces carry glass panels; the paint left round each
    # panel makes the pillars and the roof.
    ws0 = front - shape["ws0"] * L
    ws1 = front - shape["ws1"] * L
    roof1 = front - shape["roof1"] * L
    rear1 = front - shape["rear1"] * L
    base = top_at(ws0) - 0.02
    rails = c["kind"] in ("suv", "van")
    roof = H - (0.055 if rails else 0)  # the quoted height is over the roof rails
    hb = half - 0.1                                            # at the belt line
    ht = half - (0.1 if c["kind"] == "van" else 0.24)          # at the roof
    # Stations from the back: (z, height, half width, is the side glazed up to the next one).
    st = [(rear1, base, hb, True), (roof1, roof, ht, True)]
    if c["kind"] == "van":
        st[1] = (roof1, roof, ht, False)  # the load box has no side windows
        st.append((ws1 - 0.75, roof, ht, True))  # the cab's door window
    else:
        st.append(((roof1 + ws1) / 2 - 0.05, roof, ht, True))  # the B-pillar
    st += [(ws1, roof, ht, False), (ws0, base, hb, False)]

    def ring(z, top, ht_):
        # Counter-clockwise seen from the front: belt right, roof right, roof left, belt left.
        return [(hb, base, z), (ht_, top, z), (-ht_, top, z), (-hb, base, z)]

    rings = [ring(z, top, hh) for z, top, hh, _ in st]
    m.loft("Paint", rings)

    def panel(quad, inset=0.07, lift=0.006):
        cx = sum(p[0] for p in quad) / 4
        cy = sum(p[1] for p in quad) / 4
        cz = sum(p[2] for p in quad) / 4
        u = [quad[1][i] - quad[0][i] for i in range(3)]
        v = [quad[3][i] - quad[0][i] for i in range(3)]
        n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
        ln = math.sqrt(sum(x * x for x in n)) or 1
        n = [x / ln for x in n]
        out = []
        for p in quad:
            d = [cx - p[0], cy - p[1], cz - p[2]]
            dl = math.sqrt(sum(x * x for x in d)) or 1
            k = min(inset / dl, 0.45)
            out.append(tuple(p[i] + d[i] * k + n[i] * lift for i in range(3)))
        m.quad("Glass", *out)

    for (r0, r1), (_, _, _, glazed) in zip(zip(rings, rings[1:]), st):
        if glazed:
            panel([r0[0], r0[1], r1[1], r1[0]])  # right side
            panel([r0[2], r0[3], r1[3], r1[2]])  # left side
    # The rear window and the windscreen span the top of the first and last faces.
    panel([rings[0][1], rings[0][2], rings[1][2], rings[1][1]], inset=0.08)
    panel([rings[-2][1], rings[-2][2], rings[-1][2], rings[-1][1]], inset=0.08)
    if rails:
        for x in (-1, 1):
            m.box("Trim", (x * (ht - 0.12), roof + 0.0275, (roof1 + ws1) / 2),
                  (0.05, 0.05, abs(ws1 - roof1) * 0.8))
    # Mirrors at the foot of the windscreen.
    for x in (-1, 1):
        m.box("Paint", (x * (half + 0.06), belt + 0.08, ws0 - 0.12), (0.14, 0.1, 0.16))

    # Bumpers, grille, plates.
    bumper_h = 0.2
    by = clear + 0.1 + bumper_h / 2
    m.box("Trim", (0, by, front - 0.03), (W - 0.06, bumper_h, 0.14))
    m.box("Trim", (0, by, rear + 0.03), (W - 0.06, bumper_h, 0.14))
    nose_top = top_at(front - 0.01)
    grille_y = (by + bumper_h / 2 + nose_top) / 2
    m.box("Trim", (0, grille_y, front + 0.003), (W * 0.42, max(0.06, nose_top - by - bumper_h / 2 - 0.06), 0.02))
    m.box("Plate", (0, by, front + 0.045), (0.52, 0.11, 0.02))
    m.box("Plate", (0, (by + top_at(rear + 0.01)) / 2 + 0.04, rear - 0.005), (0.52, 0.11, 0.02))

    # Lenses (always there) and the glowing parts (their own nodes).
    lamp_y = nose_top - 0.09
    tail_y = top_at(rear + 0.01) - 0.1
    head = Mesh()
    brake = Mesh()
    reverse = Mesh()
    for x in (-1, 1):
        hx = x * (half - 0.22)
        m.box("HeadLens", (hx, lamp_y, front - 0.02), (0.3, 0.09, 0.06))
        head.box("HeadGlow", (hx, lamp_y, front + 0.012), (0.26, 0.07, 0.01))
        tx = x * (half - 0.14)
        m.box("TailLens", (tx, tail_y, rear + 0.02), (0.24, 0.1, 0.06))
        brake.box("BrakeGlow", (tx, tail_y, rear - 0.012), (0.22, 0.08, 0.01))
        rx = x * (half - 0.33)
        m.box("HeadLens", (rx, tail_y, rear + 0.02), (0.08, 0.08, 0.06))
        reverse.box("ReverseGlow", (rx, tail_y, rear - 0.012), (0.07, 0.07, 0.01))
    paint, details = m.split({"Paint"})
    # Each light group in a frame of its own at the lamps' height and the car's end, so a
    # template object placed there carries the group's glow and its lamp (a spot light) together.
    lamps = {"HeadLights": (head, (0.0, lamp_y, front + 0.012)),
             "BrakeLights": (brake, (0.0, tail_y, rear - 0.012)),
             "ReverseLights": (reverse, (0.0, tail_y, rear - 0.012))}
    return paint, details, lamps


def wheel_mesh(c):
    g = geometry(c)
    r = g["radius"]
    width = c["tyre"][0] / 1000
    rim_r = c["tyre"][2] * 25.4 / 2 / 1000
    hw = width / 2
    n = 20
    m = Mesh()

    def ring(radius, x):
        return [(x, radius * math.cos(2 * math.pi * k / n), radius * math.sin(2 * math.pi * k / n))
                for k in range(n)]

    # The tread (rounded at the shoulders) and the sidewalls down to the rim.
    outer = [ring(r * 0.93, -hw), ring(r, -hw * 0.8), ring(r, hw * 0.8), ring(r * 0.93, hw)]
    for a, b in zip(outer, outer[1:]):
        for i in range(n):
            j = (i + 1) % n
            m.quad("Tyre", a[i], a[j], b[j], b[i])
    for x, sign in ((-hw, -1), (hw, 1)):
        o, inner = ring(r * 0.93, x), ring(rim_r, x * 0.9)
        for i in range(n):
            j = (i + 1) % n
            if sign > 0:
                m.quad("Tyre", o[i], o[j], inner[j], inner[i])
            else:
                m.quad("Tyre", o[i], inner[i], inner[j], o[j])
        # The rim: a dark well with five spokes and a hub, on both faces (one wheel mesh serves
        # both sides of the car).
        face = x * 0.9
        well = ring(rim_r, face - sign * 0.02)
        m.fan("Trim", well if sign > 0 else list(reversed(well)))
        for k in range(5):
            a0 = 2 * math.pi * k / 5
            spoke = []
            for rad, da in ((rim_r * 0.25, -0.3), (rim_r * 0.98, -0.13), (rim_r * 0.98, 0.13),
                            (rim_r * 0.25, 0.3)):
                spoke.append((face, rad * math.cos(a0 + da), rad * math.sin(a0 + da)))
            if sign < 0:
                spoke.reverse()
            m.quad("Rim", *spoke)
        hub = ring(rim_r * 0.28, face + sign * 0.005)
        m.fan("Rim", hub if sign > 0 else list(reversed(hub)))
        band_o, band_i = ring(rim_r, face), ring(rim_r * 0.9, face)
        for i in range(n):
            j = (i + 1) % n
            if sign > 0:
                m.quad("Rim", band_o[i], band_o[j], band_i[j], band_i[i])
            else:
                m.quad("Rim", band_o[i], band_i[i], band_i[j], band_o[j])
    return m


# glTF writing ---------------------------------------------------------------------------------

class Gltf:
    def __init__(self, mats, used):
        # Every material's colour stays at hand for the vertex colours of merged parts; only
        # `used` ones are written.
        self.colours = {name: m["pbrMetallicRoughness"]["baseColorFactor"][:3]
                        for name, m in mats.items()}
        mats = {name: m for name, m in mats.items() if name in used}
        self.bin = bytearray()
        self.doc = {"asset": {"version": "2.0", "generator": "tools/content/" + GENERATOR,
                              "extras": {"generated": marker(GENERATOR)}},
                    "scene": 0, "scenes": [{"nodes": []}], "nodes": [], "meshes": [],
                    "materials": [], "accessors": [], "bufferViews": [], "buffers": []}
        self.mat_index = {}
        for name, m in mats.items():
            self.mat_index[name] = len(self.doc["materials"])
            self.doc["materials"].append(dict({"name": name}, **m))

    def view(self, data, target):
        while len(self.bin) % 4:
            self.bin.append(0)
        self.doc["bufferViews"].append({"buffer": 0, "byteOffset": len(self.bin),
                                        "byteLength": len(data), "target": target})
        self.bin.extend(data)
        return len(self.doc["bufferViews"]) - 1

    def accessor(self, view, ctype, count, type_, mn=None, mx=None):
        a = {"bufferView": view, "componentType": ctype, "count": count, "type": type_}
        if mn is not None:
            a["min"], a["max"] = mn, mx
        self.doc["accessors"].append(a)
        return len(self.doc["accessors"]) - 1

    def mesh(self, name, mesh, merge=None):
        """`merge` maps part materials to the vertex-coloured material they are drawn with."""
        merge = merge or {}
        groups = {}
        for mat, verts in mesh.parts.items():
            target = merge.get(mat, mat)
            colour = tuple(self.colours[mat]) if target in MERGED else None
            groups.setdefault(target, []).extend((p, n, colour) for p, n in verts)
        prims = []
        for mat in sorted(groups, key=lambda k: self.mat_index[k]):
            verts = groups[mat]
            # Flat faces share no vertices; identical corners of one face group are merged.
            index, positions, normals, colours, indices = {}, [], [], [], []
            for p, n, col in verts:
                key = (tuple(round(v, 5) for v in p), tuple(round(v, 4) for v in n), col)
                if key not in index:
                    index[key] = len(positions)
                    positions.append(key[0])
                    normals.append(key[1])
                    colours.append(col)
                indices.append(index[key])
            pos_bytes = b"".join(struct.pack("<3f", *p) for p in positions)
            nrm_bytes = b"".join(struct.pack("<3f", *n) for n in normals)
            idx_bytes = b"".join(struct.pack("<H", i) for i in indices)
            mn = [min(p[k] for p in positions) for k in range(3)]
            mx = [max(p[k] for p in positions) for k in range(3)]
            pos = self.accessor(self.view(pos_bytes, 34962), 5126, len(positions), "VEC3",
                                [round(v, 5) for v in mn], [round(v, 5) for v in mx])
            nrm = self.accessor(self.view(nrm_bytes, 34962), 5126, len(normals), "VEC3")
            idx = self.accessor(self.view(idx_bytes, 34963), 5123, len(indices), "SCALAR")
            attributes = {"POSITION": pos, "NORMAL": nrm}
            if mat in MERGED:
                col_bytes = b"".join(struct.pack("<3f", *c) for c in colours)
                attributes["COLOR_0"] = self.accessor(self.view(col_bytes, 34962), 5126,
                                                      len(colours), "VEC3")
            prims.append({"attributes": attributes, "indices": idx,
                          "material": self.mat_index[mat], "mode": 4})
        self.doc["meshes"].append({"name": name, "primitives": prims})
        return len(self.doc["meshes"]) - 1

    def node(self, name, mesh=None, translation=None, children=None):
        n = {"name": name}
        if mesh is not None:
            n["mesh"] = mesh
        if translation is not None:
            n["translation"] = [round(v, 4) for v in translation]
        if children:
            n["children"] = children
        self.doc["nodes"].append(n)
        return len(self.doc["nodes"]) - 1

    def glb(self):
        self.doc["buffers"] = [{"byteLength": len(self.bin)}]
        js = json.dumps(self.doc, separators=(",", ":")).encode()
        js += b" " * (-len(js) % 4)
        bn = bytes(self.bin) + b"\0" * (-len(self.bin) % 4)
        total = 12 + 8 + len(js) + 8 + len(bn)
        return (struct.pack("<4sII", b"glTF", 2, total) + struct.pack("<I4s", len(js), b"JSON") + js +
                struct.pack("<I4s", len(bn), b"BIN\0") + bn)


def model(c):
    s = settings(c)
    paint, details, lamps = body_mesh(c)
    g = Gltf(materials(c["paint"]), ("Paint", "Glass", "HeadGlow", "BrakeGlow", "ReverseGlow")
             + MERGED)
    # The paint on its own, so a parked copy of the car can be painted another colour while its
    # glass, trim and lenses keep theirs.
    body_node = g.node("Body", g.mesh("Body", paint),
                       children=[g.node("Details", g.mesh("Details", details, DETAILS))])
    wheel = g.mesh("Wheel", wheel_mesh(c), WHEEL)
    pos = [w["position"] for w in s["wheels"]]
    r = s["wheels"][0]["radius"]
    wheels = [g.node(name, wheel, translation=[p[0], r, p[2]])
              for name, p in zip(("Wheel", "WheelFR", "WheelRL", "WheelRR"), pos)]
    lights = [g.node(name, g.mesh(name, m.moved(at)), translation=at)
              for name, (m, at) in lamps.items()]
    root = g.node(c["name"], children=[body_node, g.node("Wheels", children=wheels)] + lights)
    g.doc["scenes"][0]["nodes"] = [root]
    return g.glb()


# Reading back ---------------------------------------------------------------------------------

NODES = ("Body", "Details", "Wheel", "Wheels", "HeadLights", "BrakeLights", "ReverseLights")


def read_glb(data):
    """Parses a .glb back and checks what the game's loader relies on; returns the JSON."""
    magic, version, total = struct.unpack_from("<4sII", data, 0)
    assert magic == b"glTF" and version == 2 and total == len(data), "bad header"
    jlen, jtype = struct.unpack_from("<I4s", data, 12)
    assert jtype == b"JSON" and jlen % 4 == 0
    doc = json.loads(data[20:20 + jlen])
    off = 20 + jlen
    blen, btype = struct.unpack_from("<I4s", data, off)
    assert btype == b"BIN\0" and blen % 4 == 0
    binary = data[off + 8:off + 8 + blen]
    assert off + 8 + blen == total
    assert doc["buffers"][0]["byteLength"] <= blen
    names = [n.get("name") for n in doc["nodes"]]
    for n in NODES:
        assert names.count(n) == 1, "node %s" % n
    sizes = {5126: 4, 5123: 2, 5125: 4}
    counts = {"SCALAR": 1, "VEC3": 3}
    for m in doc["meshes"]:
        for p in m["primitives"]:
            assert p["mode"] == 4 and 0 <= p["material"] < len(doc["materials"])
            acc = {k: doc["accessors"][v] for k, v in p["attributes"].items()}
            acc["indices"] = doc["accessors"][p["indices"]]
            nverts = acc["POSITION"]["count"]
            assert acc["NORMAL"]["count"] == nverts
            for a in acc.values():
                v = doc["bufferViews"][a["bufferView"]]
                need = a["count"] * counts[a["type"]] * sizes[a["componentType"]]
                assert v["byteLength"] >= need and v["byteOffset"] + v["byteLength"] <= blen
                assert v["byteOffset"] % 4 == 0
            iv = doc["bufferViews"][acc["indices"]["bufferView"]]
            idx = struct.unpack_from("<%dH" % acc["indices"]["count"], binary, iv["byteOffset"])
            assert len(idx) % 3 == 0 and max(idx) < nverts
            pv = doc["bufferViews"][acc["POSITION"]["bufferView"]]
            pts = struct.unpack_from("<%df" % (3 * nverts), binary, pv["byteOffset"])
            for k in range(3):
                lo, hi = min(pts[k::3]), max(pts[k::3])
                assert abs(lo - acc["POSITION"]["min"][k]) < 1e-4
                assert abs(hi - acc["POSITION"]["max"][k]) < 1e-4
            nv = doc["bufferViews"][acc["NORMAL"]["bufferView"]]
            ns = struct.unpack_from("<%df" % (3 * nverts), binary, nv["byteOffset"])
            for i in range(nverts):
                assert abs(ns[3 * i] ** 2 + ns[3 * i + 1] ** 2 + ns[3 * i + 2] ** 2 - 1) < 1e-3
    return doc


def bounds(doc, node_name):
    """The box round a node and everything below it, in the model's frame (the nodes are only
    moved, never turned)."""
    lo, hi = [1e9] * 3, [-1e9] * 3
    parent = {c: i for i, n in enumerate(doc["nodes"]) for c in n.get("children", [])}

    def offset(i):
        t = doc["nodes"][i].get("translation", [0, 0, 0])
        up = offset(parent[i]) if i in parent else [0, 0, 0]
        return [a + b for a, b in zip(t, up)]

    def visit(i):
        node = doc["nodes"][i]
        if "mesh" in node:
            at = offset(i)
            for p in doc["meshes"][node["mesh"]]["primitives"]:
                a = doc["accessors"][p["attributes"]["POSITION"]]
                for k in range(3):
                    lo[k] = min(lo[k], a["min"][k] + at[k])
                    hi[k] = max(hi[k], a["max"][k] + at[k])
        for c in node.get("children", []):
            visit(c)

    visit(next(i for i, n in enumerate(doc["nodes"]) if n.get("name") == node_name))
    return lo, hi


def verify(c, data):
    """The model fits the car it is drawn for: the body the size of the data sheet, the wheel the
    tyre's size, the lights at the ends they belong to."""
    doc = read_glb(data)
    lo, hi = bounds(doc, "Body")
    length, width, height = hi[2] - lo[2], hi[0] - lo[0], hi[1] - lo[1]
    assert abs(length - c["length"]) < 0.12, (c["name"], "length", length)
    assert -0.05 < width - c["width"] < 0.3, (c["name"], "width", width)  # mirrors stick out
    assert abs(hi[1] - c["height"]) < 0.05, (c["name"], "height", hi[1])
    assert lo[1] > 0.05, (c["name"], "body touches the ground")
    r = settings(c)["wheels"][0]["radius"]
    for p, n in wheel_mesh(c).parts["Tyre"]:  # drawn from outside: every face looks away
        assert p[0] * n[0] + p[1] * n[1] + p[2] * n[2] > -1e-6, (c["name"], "tyre inside out")
    wlo, whi = bounds(doc, "Wheel")
    assert abs(whi[1] - wlo[1] - 2 * r) < 0.02, (c["name"], "wheel radius")
    assert abs((whi[1] + wlo[1]) / 2 - r) < 0.01, (c["name"], "wheel off the ground")
    assert abs(whi[0] - wlo[0] - c["tyre"][0] / 1000) < 0.01, (c["name"], "wheel width")
    assert bounds(doc, "HeadLights")[0][2] > c["length"] / 2 - 0.1
    assert bounds(doc, "BrakeLights")[1][2] < -c["length"] / 2 + 0.1
    assert bounds(doc, "ReverseLights")[1][2] < -c["length"] / 2 + 0.1
    return doc


def main(argv):
    generated.check = "--check" in argv
    for c in VEHICLES:
        data = model(c)
        verify(c, data)
        rel = "Resources/Models/%s.glb" % c["name"]
        write_bytes(rel, data)
        if not generated.check:
            print("%s: %d bytes" % (rel, len(data)))
    generated.finish(GENERATOR)


if __name__ == "__main__":
    try:
        main(sys.argv[1:])
    except HandWritten as e:
        sys.exit("make_vehicle_models.py: %s" % e)
