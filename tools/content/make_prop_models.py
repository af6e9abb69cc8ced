#!/usr/bin/env python3
"""Writes the models of the levels' moving props, assets/Resources/Models/Trolley.glb and
Forklift.glb, and of their scenery (Roof, BarrierPost, StairTower, Tree, Ship, Crane, DockBumper,
WarehouseRoof), with the stdlib glTF writer of tools/models:

    tools/content/make_prop_models.py          # write the models
    tools/content/make_prop_models.py --check  # fail if a committed model differs from what this
                                               # script makes, or leaves its collider box

Each prop is drawn by the very object that carries its collider, its OnHitEffect and its
animation (level_kit.trolley_run and forklift_run), so a model's origin is the middle of that box
(PROPS below: the box's size) and the model stays inside it: what the player sees is what the car
hits. Both are small enough to read from the chase camera: a few hundred triangles, one opaque
vertex-coloured material for most parts, plus what has to differ (the trolley's see-through wire
basket, the forklift's paint and its lamps).

  Trolley   a shopping trolley rolling along its long axis, x (it rolls back and forth across
            an aisle): wire basket tapering towards the nose (+x), child-seat flap, red push
            handle at -x, chassis with a bottom tray and four castors.
  Forklift  a counterbalance forklift driving towards its +z: yellow body and counterweight,
            overhead guard, seat and wheel, the mast with its fork carriage lowered, two forks,
            headlamps and an amber beacon that glow (the yard is dark).
  Roof      a gable roof filling the unit box (ridge along x), scaled to a house and painted by
            its renderer's material.
  BarrierPost  a barrier's drive cabinet filling the unit box, scaled to the post.
  StairTower  the roof deck's stair tower filling the unit box, scaled to the tower.
  Ship      the container ship at the quay, hull, deck cargo and bridge, at its true size.
  Crane     the harbour's container crane at its true size from its foot; only its legs are within
            the car's reach, and those stay inside the legs' colliders.
  DockBumper  a loading bay's rubber bumper filling the unit box, scaled to the bumper.
  WarehouseRoof  level 12's warehouse roof at its true size about its middle.
  Tree      a broadleaf tree drawn at its true size from its foot, its crown about 2 m round
            between 3 and 6.3 m up; its collider is the trunk's capsule on the object that
            plants it."""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "models"))
from glb import Model, Primitive, box, cylinder, png, srgb  # noqa: E402
from level_kit import PROPS  # noqa: E402

REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
MODELS = os.path.join(REPO, "assets", "Resources", "Models")
GENERATOR = "tools/content/make_prop_models.py"


def quad(material, corners, normal, uv_scale=(1, 1), color=None):
    """A flat four-cornered face (any shape, corners in order round it) facing `normal`."""
    uv = [(0, uv_scale[1]), (uv_scale[0], uv_scale[1]), (uv_scale[0], 0), (0, 0)]
    return Primitive(material, list(corners), [normal] * 4, uv, [0, 1, 2, 0, 2, 3],
                     [color] * 4 if color else None)


def merged(primitives):
    """The primitives of each material as one, so a model is one part per material."""
    out = {}
    for p in primitives:
        m = out.setdefault(p.material, Primitive(p.material, [], [], [], [], []))
        base = len(m.positions)
        m.positions += p.positions
        m.normals += p.normals
        m.uvs += p.uvs
        m.indices += [base + i for i in p.indices]
        m.colors += p.colors or [(1.0, 1.0, 1.0, 1.0)] * len(p.positions)
    return list(out.values())


def rod(a, b, thick, material, color):
    """A square bar from a to b along one axis."""
    centre = tuple((a[i] + b[i]) / 2 for i in range(3))
    size = tuple(abs(b[i] - a[i]) or thick for i in range(3))
    return box(centre, size, material, color=color)


def wire_picture():
    """16x16: a wire every four pixels each way, clear between."""
    px = bytearray()
    for y in range(16):
        for x in range(16):
            wire = x % 4 == 0 or y % 4 == 0
            px += bytes([235, 238, 242, 255]) if wire else bytes([0, 0, 0, 0])
    return png(16, 16, px)


STEEL = (0.80, 0.82, 0.85, 1.0)
DARK = (0.10, 0.10, 0.11, 1.0)
RED = (0.80, 0.12, 0.10, 1.0)


def trolley(sx, sy, sz):
    m = Model()
    # Vertex colours carry the parts' colours (display colours: the factor stays white).
    metal = m.material("Frame", metallic=0.6, roughness=0.35)
    basket = m.material("Basket", texture=wire_picture(), blend=True, double_sided=True,
                        metallic=0.6, roughness=0.35)
    g = -sy / 2  # the ground
    parts = []
    # Four castors, axles across (z), and their forks.
    for x in (-0.42, 0.44):
        for z in (-0.24, 0.24):
            parts.append(cylinder((x, g + 0.065, z), 0.065, 0.05, "z", metal, segments=8,
                                  color=DARK))
            parts.append(box((x, g + 0.15, z), (0.05, 0.08, 0.07), metal, color=STEEL))
    # The chassis: two rails, a bottom tray of wire and the uprights to the handle.
    floor = g + 0.2
    for z in (-0.25, 0.25):
        parts.append(rod((-0.47, floor, z), (0.5, floor, z), 0.035, metal, STEEL))
        parts.append(rod((-0.47, floor, z), (-0.47, g + 1.0, z), 0.035, metal, STEEL))
    parts.append(rod((0.5, floor, -0.25), (0.5, floor, 0.25), 0.035, metal, STEEL))
    parts.append(quad(basket, [(-0.47, floor, 0.25), (0.5, floor, 0.25), (0.5, floor, -0.25),
                               (-0.47, floor, -0.25)], (0, 1, 0), (3, 2)))
    # The basket: wider and deeper at the handle end, a solid rim round its top.
    back, nose = -0.5, 0.58
    top = g + 0.98
    bb, bn = g + 0.5, g + 0.58  # its bottom at the back and at the nose
    wb, wn = 0.3, 0.22          # half its width at the back and at the nose
    corners = {
        "bl": (back, bb, -wb), "br": (back, bb, wb), "nl": (nose, bn, -wn), "nr": (nose, bn, wn),
        "tbl": (back, top, -wb), "tbr": (back, top, wb), "tnl": (nose, top, -wn),
        "tnr": (nose, top, wn)}
    c = corners
    parts += [
        quad(basket, [c["bl"], c["nl"], c["tnl"], c["tbl"]], (0, 0, -1), (5, 3)),
        quad(basket, [c["nr"], c["br"], c["tbr"], c["tnr"]], (0, 0, 1), (5, 3)),
        quad(basket, [c["nl"], c["nr"], c["tnr"], c["tnl"]], (1, 0, 0), (3, 2)),
        quad(basket, [c["br"], c["bl"], c["tbl"], c["tbr"]], (-1, 0, 0), (3, 3)),
        quad(basket, [c["bl"], c["br"], c["nr"], c["nl"]], (0, -1, 0), (5, 3)),
    ]
    for a, b in (("tbl", "tnl"), ("tbr", "tnr"), ("tnl", "tnr"), ("tbl", "tbr")):
        parts.append(bar(c[a], c[b], 0.03, metal, STEEL))
    for a, b in (("bl", "nl"), ("br", "nr"), ("nl", "nr"), ("bl", "br"),
                 ("bl", "tbl"), ("br", "tbr"), ("nl", "tnl"), ("nr", "tnr")):
        parts.append(bar(c[a], c[b], 0.02, metal, STEEL))
    # The basket hangs on the uprights.
    for z in (-0.25, 0.25):
        parts.append(rod((-0.47, bb, z), (back, bb, z), 0.03, metal, STEEL))
    # The child seat's red flap folded against the back, and the red push handle.
    parts.append(box((back + 0.03, top - 0.12, 0), (0.02, 0.16, 0.4), metal, color=RED))
    parts.append(cylinder((-0.555, top + 0.03, 0), 0.03, 0.6, "z", metal, segments=8, color=RED))
    for z in (-0.25, 0.25):
        parts.append(bar((-0.47, g + 1.0, z), (-0.555, top + 0.03, z), 0.03, metal, STEEL))
    mesh = m.mesh("Trolley", merged(parts))
    check_inside("Trolley", parts, (sx, sy, sz))
    return m, [m.node("Trolley", mesh=mesh)]


def bar(a, b, thick, material, color):
    """A square bar between any two points (its cross-section turned with it)."""
    d = [b[i] - a[i] for i in range(3)]
    length = sum(v * v for v in d) ** 0.5
    f = [v / length for v in d]
    # Two directions across the bar.
    up = (0, 1, 0) if abs(f[1]) < 0.9 else (1, 0, 0)
    s = cross(f, up)
    s = [v / (sum(w * w for w in s) ** 0.5) for v in s]
    t = cross(s, f)
    h = thick / 2
    ring = [[(s[i] * u + t[i] * v) * h for i in range(3)] for u, v in
            ((-1, -1), (1, -1), (1, 1), (-1, 1))]
    pos, nor, idx = [], [], []
    for k in range(4):
        p, q = ring[k], ring[(k + 1) % 4]
        n = [(p[i] + q[i]) for i in range(3)]
        ln = sum(v * v for v in n) ** 0.5
        n = tuple(v / ln for v in n)
        base = len(pos)
        pos += [tuple(a[i] + p[i] for i in range(3)), tuple(b[i] + p[i] for i in range(3)),
                tuple(b[i] + q[i] for i in range(3)), tuple(a[i] + q[i] for i in range(3))]
        nor += [n] * 4
        idx += [base, base + 1, base + 2, base, base + 2, base + 3]
    return Primitive(material, pos, nor, [(0, 0)] * len(pos), idx, [color] * len(pos))


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


YELLOW = (0.94, 0.70, 0.12, 1.0)
GREY = (0.22, 0.23, 0.25, 1.0)
TYRE = (0.07, 0.07, 0.08, 1.0)
HUB = (0.55, 0.56, 0.58, 1.0)
SEAT = (0.12, 0.12, 0.13, 1.0)


def forklift(sx, sy, sz):
    m = Model()
    # A faint glow of its own keeps the paint yellow in the dark yard.
    paint = m.material("Paint", color=srgb(0.94, 0.70, 0.12), emissive=srgb(0.23, 0.16, 0.0)[:3],
                       metallic=0.1, roughness=0.45)
    dark = m.material("Parts", metallic=0.3, roughness=0.6)
    lamp = m.material("Lamps", color=(1, 1, 1, 1), emissive=srgb(1.0, 0.93, 0.78)[:3])
    beacon = m.material("Beacon", color=srgb(1.0, 0.55, 0.1),
                        emissive=srgb(1.0, 0.5, 0.05)[:3])
    g = -sy / 2
    hx, hz = sx / 2, sz / 2
    parts = []
    # Wheels: big ones under the mast, smaller steered ones under the counterweight.
    for x in (-hx + 0.13, hx - 0.13):
        parts.append(cylinder((x, g + 0.3, 0.3), 0.3, 0.24, "x", dark, segments=12, color=TYRE))
        parts.append(cylinder((x * 1.03, g + 0.3, 0.3), 0.15, 0.2, "x", dark, segments=8,
                              color=HUB))
        parts.append(cylinder((x, g + 0.24, -0.72), 0.24, 0.22, "x", dark, segments=10,
                              color=TYRE))
        parts.append(cylinder((x * 1.03, g + 0.24, -0.72), 0.12, 0.18, "x", dark, segments=8,
                              color=HUB))
    body = hx - 0.27  # the body's half width, between the wheels
    parts += [
        # The chassis between the wheels and the mudguards over them.
        box((0, g + 0.42, -0.25), (2 * body, 0.5, 1.4), paint),
        box((0, g + 0.72, -0.25), (sx - 0.04, 0.1, 1.5), paint),
        # The counterweight at the back, rounded by a second, narrower block.
        box((0, g + 0.62, -hz + 0.28), (sx - 0.06, 0.9, 0.52), paint),
        box((0, g + 0.62, -hz + 0.03), (sx - 0.26, 0.8, 0.06), paint),
        box((0, g + 0.22, -hz + 0.06), (sx - 0.1, 0.14, 0.12), dark, color=SEAT),  # bumper
        # The hood over the engine, the seat and its back, the steering column and wheel.
        box((0, g + 0.88, -0.55), (2 * body, 0.22, 0.8), paint),
        box((0, g + 1.05, -0.5), (0.5, 0.1, 0.45), dark, color=SEAT),
        box((0, g + 1.3, -0.74), (0.5, 0.45, 0.1), dark, color=SEAT),
        box((0, g + 1.0, 0.28), (0.12, 0.45, 0.12), dark, color=SEAT),
        cylinder((0, g + 1.25, 0.22), 0.17, 0.04, "y", dark, segments=10, color=SEAT),
        # The dashboard in front of the driver.
        box((0, g + 0.9, 0.3), (2 * body, 0.3, 0.3), paint),
    ]
    # The overhead guard: four posts and a roof of slats.
    roof = g + sy - 0.16
    for x in (-hx + 0.12, hx - 0.12):
        for z in (0.38, -0.82):
            parts.append(rod((x, g + 0.77, z), (x, roof, z), 0.07, dark, GREY))
    parts.append(box((0, roof, -0.22), (sx - 0.2, 0.06, 1.3), dark, color=GREY))
    for x in (-0.25, 0, 0.25):
        parts.append(box((x, roof + 0.045, -0.22), (0.06, 0.03, 1.26), dark, color=GREY))
    # The mast: two uprights with cross-members, the fork carriage lowered to drive.
    mast = 0.66
    for x in (-0.36, 0.36):
        parts.append(box((x, g + (sy - 0.02) / 2, mast), (0.1, sy - 0.02, 0.12), dark, color=GREY))
    for y in (0.85, sy - 0.1):
        parts.append(box((0, g + y, mast), (0.82, 0.08, 0.08), dark, color=GREY))
    parts.append(box((0, g + 0.5, mast + 0.08), (0.9, 0.36, 0.05), dark, color=GREY))
    # The forks: their shanks on the carriage and their blades reaching forward.
    for x in (-0.26, 0.26):
        parts.append(box((x, g + 0.38, mast + 0.13), (0.1, 0.6, 0.05), dark, color=GREY))
        parts.append(box((x, g + 0.1, (mast + 0.13 + hz) / 2), (0.1, 0.05, hz - mast - 0.13),
                         dark, color=GREY))
    # Headlamps on the front posts, the beacon on the roof.
    for x in (-hx + 0.12, hx - 0.12):
        parts.append(box((x, g + 1.55, 0.45), (0.1, 0.1, 0.06), lamp))
    parts.append(cylinder((0, roof + 0.08, -0.7), 0.07, 0.1, "y", beacon, segments=8))
    check_inside("Forklift", parts, (sx, sy, sz))
    mesh = m.mesh("Forklift", merged(parts))
    return m, [m.node("Forklift", mesh=mesh)]


def check_inside(name, parts, size, centre=(0.0, 0.0, 0.0)):
    for p in parts:
        for v in p.positions:
            for i in range(3):
                if abs(v[i] - centre[i]) > size[i] / 2 + 1e-6:
                    raise SystemExit("%s: a vertex %s outside its %s box" % (name, v, size))


def roof(sx, sy, sz):
    """A gable roof filling the unit box, its ridge along x on top, the eaves at the bottom
    along z = +-0.5; a house scales it to its walls and paints it."""
    m = Model()
    tiles = m.material("Roof", roughness=0.8)
    lo, hi = -sy / 2, sy / 2
    hx, hz = sx / 2, sz / 2
    slope = (hi - lo, hz)  # a slope's normal, (y, z) before normalising
    n = (slope[0] ** 2 + slope[1] ** 2) ** 0.5
    front = (0.0, slope[1] / n, -slope[0] / n)
    back = (0.0, slope[1] / n, slope[0] / n)
    parts = [
        quad(tiles, [(-hx, lo, -hz), (hx, lo, -hz), (hx, hi, 0), (-hx, hi, 0)], front, (4, 2)),
        quad(tiles, [(hx, lo, hz), (-hx, lo, hz), (-hx, hi, 0), (hx, hi, 0)], back, (4, 2)),
        quad(tiles, [(-hx, lo, hz), (hx, lo, hz), (hx, lo, -hz), (-hx, lo, -hz)], (0, -1, 0)),
    ]
    for x, nx in ((-hx, -1.0), (hx, 1.0)):
        parts.append(Primitive(tiles, [(x, lo, -hz), (x, lo, hz), (x, hi, 0)], [(nx, 0, 0)] * 3,
                               [(0, 1), (1, 1), (0.5, 0)], [0, 1, 2]))
    check_inside("Roof", parts, (sx, sy, sz))
    return m, [m.node("Roof", mesh=m.mesh("Roof", merged(parts)))]


def _unit(v):
    n = sum(c * c for c in v) ** 0.5
    return tuple(c / n for c in v)


def _wobble(v, seed):
    """A repeatable number in [-1, 1] for a point, so the clumps are lumpy but the same each run."""
    h = (int(round(v[0] * 997)) * 73856093) ^ (int(round(v[1] * 991)) * 19349663) ^ \
        (int(round(v[2] * 983)) * 83492791) ^ (seed * 2654435761)
    return ((h & 0xFFFF) / 32767.5) - 1.0


def _ball():
    """A once-subdivided icosahedron: 80 faces, the unit sphere's points."""
    t = (1 + 5 ** 0.5) / 2
    pts = [_unit(p) for p in ((-1, t, 0), (1, t, 0), (-1, -t, 0), (1, -t, 0), (0, -1, t),
                              (0, 1, t), (0, -1, -t), (0, 1, -t), (t, 0, -1), (t, 0, 1),
                              (-t, 0, -1), (-t, 0, 1))]
    faces = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4),
             (11, 10, 2), (10, 7, 6), (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8),
             (3, 8, 9), (4, 9, 5), (2, 4, 11), (6, 2, 10), (8, 6, 7), (9, 8, 1)]
    out = []
    for a, b, c in faces:
        pa, pb, pc = pts[a], pts[b], pts[c]
        ab = _unit([(pa[i] + pb[i]) / 2 for i in range(3)])
        bc = _unit([(pb[i] + pc[i]) / 2 for i in range(3)])
        ca = _unit([(pc[i] + pa[i]) / 2 for i in range(3)])
        out += [(pa, ab, ca), (ab, pb, bc), (ca, bc, pc), (ab, bc, ca)]
    return out


LEAF_DARK = (0.13, 0.30, 0.12)
LEAF_LIGHT = (0.30, 0.52, 0.20)
BARK = (0.36, 0.26, 0.18, 1.0)


def clump(material, centre, radius, seed):
    """A lumpy ball of leaves: faceted, each face its own shade of green, darker underneath
    (where the crown shades itself) and lighter on top."""
    pos, nor, col, idx = [], [], [], []
    for face in _ball():
        corners = []
        for v in face:
            r = radius * (1 + 0.16 * _wobble(v, seed))
            corners.append(tuple(centre[i] + v[i] * r * (0.9 if i == 1 else 1.0)
                                 for i in range(3)))
        mid = _unit([sum(v[i] for v in face) for i in range(3)])
        e1 = [corners[1][i] - corners[0][i] for i in range(3)]
        e2 = [corners[2][i] - corners[0][i] for i in range(3)]
        flat = _unit(cross(e1, e2))
        if sum(flat[i] * mid[i] for i in range(3)) < 0:
            flat = tuple(-c for c in flat)
        # Half the face's own normal, half the ball's: facets show, the clump still reads round.
        n = _unit([flat[i] + mid[i] for i in range(3)])
        light = 0.5 + 0.5 * mid[1]
        k = min(1.0, max(0.0, 0.25 + 0.6 * light + 0.2 * _wobble(mid, seed + 7)))
        shade = tuple(LEAF_DARK[i] + (LEAF_LIGHT[i] - LEAF_DARK[i]) * k for i in range(3))
        base = len(pos)
        pos += corners
        nor += [n] * 3
        col += [shade + (1.0,)] * 3
        idx += [base, base + 1, base + 2]
    return Primitive(material, pos, nor, [(0, 0)] * len(pos), idx, col)


def trunk(material, height, r0, r1, segments=6):
    """A tapering six-sided trunk from the ground up into the crown."""
    pos, nor, idx = [], [], []
    for k in range(segments):
        a0, a1 = 2 * math.pi * k / segments, 2 * math.pi * (k + 1) / segments
        am = (a0 + a1) / 2
        n = (math.sin(am), 0.12, math.cos(am))
        base = len(pos)
        pos += [(math.sin(a0) * r0, 0.0, math.cos(a0) * r0),
                (math.sin(a1) * r0, 0.0, math.cos(a1) * r0),
                (math.sin(a1) * r1, height, math.cos(a1) * r1),
                (math.sin(a0) * r1, height, math.cos(a0) * r1)]
        nor += [_unit(n)] * 4
        idx += [base, base + 1, base + 2, base, base + 2, base + 3]
    return Primitive(material, pos, nor, [(0, 0)] * len(pos), idx, [BARK] * len(pos))


# The crown's clumps (centre, radius), about 4.6 m up.
CLUMPS = [((0.0, 4.75, 0.0), 1.35), ((0.75, 4.2, 0.35), 1.0), ((-0.65, 4.3, -0.5), 1.0),
          ((-0.2, 5.35, 0.15), 0.9)]


def tree(sx, sy, sz):
    """A broadleaf tree standing on its origin (the ground at its trunk): a tapering trunk and
    a crown of four leafy clumps, one vertex-coloured material, about 350 triangles, since the
    lot and the streets plant a dozen of them."""
    m = Model()
    leaves = m.material("Tree", roughness=0.9)
    parts = [trunk(leaves, 4.4, 0.3, 0.15)]
    parts += [clump(leaves, c, r, i + 1) for i, (c, r) in enumerate(CLUMPS)]
    # A branch to each side clump, so they hang on the trunk.
    for c, _ in CLUMPS[1:3]:
        parts.append(bar((0, 3.2, 0), (c[0] * 0.8, c[1] - 0.2, c[2] * 0.8), 0.12, leaves,
                         BARK))
    shifted = [Primitive(p.material, [(v[0], v[1] - sy / 2, v[2]) for v in p.positions],
                         p.normals, p.uvs, p.indices, p.colors) for p in parts]
    check_inside("Tree", shifted, (sx, sy, sz))
    return m, [m.node("Tree", mesh=m.mesh("Tree", merged(parts)))]


POST_BODY = (0.93, 0.74, 0.16, 1.0)
POST_TRIM = (0.16, 0.16, 0.17, 1.0)
POST_LAMP = (1.0, 0.45, 0.1, 1.0)


def barrier_post(sx, sy, sz):
    """A barrier's drive cabinet filling the unit box (scaled to the post): a dark plinth, a
    yellow cabinet with a dark hatch on each side, a dark cap with the hinge boss the arm turns
    on, and an amber lamp on top."""
    m = Model()
    paint = m.material("BarrierPost", metallic=0.2, roughness=0.5)
    lo, hi = -sy / 2, sy / 2
    parts = [
        box((0, lo + 0.04, 0), (sx, 0.08, sz), paint, color=POST_TRIM),
        box((0, 0.0, 0), (sx * 0.86, sy - 0.16, sz * 0.86), paint, color=POST_BODY),
        box((0, hi - 0.05, 0), (sx, 0.06, sz), paint, color=POST_TRIM),
        box((0, hi - 0.012, 0), (sx * 0.4, 0.024, sz * 0.4), paint, color=POST_LAMP),
    ]
    # Hatches on all four faces, standing just proud of the cabinet.
    for x, z, w, d in ((0.44, 0, 0.02, 0.6), (-0.44, 0, 0.02, 0.6), (0, 0.44, 0.6, 0.02),
                       (0, -0.44, 0.6, 0.02)):
        parts.append(box((x, -0.08, z), (w, 0.5, d), paint, color=POST_TRIM))
    check_inside("BarrierPost", parts, (sx, sy, sz))
    return m, [m.node("BarrierPost", mesh=m.mesh("BarrierPost", merged(parts)))]


# The glowing parts' colours (display colours), one texel each of the lights' emissive picture,
# so every light of a model, whatever its colour, is one material and one draw.
GLOWS = {"window": (0.9, 0.78, 0.5), "lamp": (1.0, 0.95, 0.8), "red": (1.0, 0.12, 0.06),
         "green": (0.05, 1.0, 0.2)}


def lights_material(m, name):
    px = bytearray()
    for c in GLOWS.values():
        px += bytes(round(v * 255) for v in c) + b"\xff"
    return m.material(name, emissive_texture=png(len(GLOWS), 1, px))


def glowing(parts, material):
    """The parts whose material is a kind of GLOWS, moved to the lights' `material`: their
    texture coordinates pick the kind's texel, their vertex colour is the kind's colour."""
    out = []
    kinds = list(GLOWS)
    for p in parts:
        if isinstance(p.material, str):
            u = (kinds.index(p.material) + 0.5) / len(kinds)
            p = Primitive(material, p.positions, p.normals, [(u, 0.5)] * len(p.positions),
                          p.indices, [GLOWS[p.material] + (1.0,)] * len(p.positions))
        out.append(p)
    return out


ANTIFOUL = (0.45, 0.12, 0.10, 1.0)
# A light steel blue: the quay's lamps barely reach the ship, and a dark hull vanished at night.
HULL = (0.30, 0.38, 0.48, 1.0)
SHEER = (0.85, 0.85, 0.82, 1.0)
DECK = (0.30, 0.32, 0.30, 1.0)
WHITE = (0.86, 0.87, 0.86, 1.0)
BOXES = [(0.62, 0.18, 0.13, 1.0), (0.16, 0.34, 0.58, 1.0), (0.2, 0.46, 0.28, 1.0),
         (0.85, 0.46, 0.12, 1.0), (0.7, 0.7, 0.68, 1.0)]
# The hull's stations from stern (+x) to bow (-x): x, half beam at the deck and at the keel.
STATIONS = [(45.0, 7.5, 5.5), (40.0, 9.0, 7.5), (-22.0, 9.0, 7.5), (-34.0, 7.5, 4.5),
            (-41.0, 4.5, 1.2), (-45.0, 0.6, 0.3)]


def hull_band(material, y0, y1, color):
    """The hull's sides between heights y0 and y1 (the hull from -5 to 5), lofted along the
    stations; the beam narrows towards the keel."""
    def beam(st, y):
        k = (y + 5) / 10
        return st[2] + (st[1] - st[2]) * k
    pos, nor, idx = [], [], []
    for a, b in zip(STATIONS, STATIONS[1:]):
        for side in (-1, 1):
            q = [(a[0], y0, side * beam(a, y0)), (b[0], y0, side * beam(b, y0)),
                 (b[0], y1, side * beam(b, y1)), (a[0], y1, side * beam(a, y1))]
            e1 = [q[1][i] - q[0][i] for i in range(3)]
            e2 = [q[3][i] - q[0][i] for i in range(3)]
            n = _unit(cross(e1, e2))
            if n[2] * side < 0:
                n = tuple(-c for c in n)
            base = len(pos)
            pos += q
            nor += [n] * 4
            idx += [base, base + 1, base + 2, base, base + 2, base + 3]
    return Primitive(material, pos, nor, [(0, 0)] * len(pos), idx, [color] * len(pos))


def ship(sx, sy, sz):
    """A container ship moored along the quay, its origin the middle of the hull's box
    (90 x 10 x 18 m, bow towards the world's -x): a lofted hull, dark above a red boot-top with
    a white line at the deck edge, containers stowed on deck, and aft the white bridge with its lit
    windows, wings and funnel (the bridge stands 8 m over the deck). At night it shows by its own
    lights (the levels' light slots are taken): the lit windows of the bridge on every deck, its
    navigation lights (red to port, +z; green to starboard; white on the masts and the stern),
    and a row of deck lamps along each side."""
    m = Model()
    # A faint glow of its own, as if the quay's floodlights caught it, keeps it off the dark water.
    paint = m.material("Ship", roughness=0.7, emissive=srgb(0.16, 0.17, 0.19)[:3])
    lit, lamps, port, starboard = "window", "lamp", "red", "green"
    parts = [hull_band(paint, -5.0, -3.6, ANTIFOUL), hull_band(paint, -3.6, 4.4, HULL),
             hull_band(paint, 4.4, 5.0, SHEER)]
    # The deck: a strip across each pair of stations, and the stern's transom.
    for a, b in zip(STATIONS, STATIONS[1:]):
        parts.append(quad(paint, [(a[0], 5.0, -a[1]), (b[0], 5.0, -b[1]), (b[0], 5.0, b[1]),
                                  (a[0], 5.0, a[1])], (0, 1, 0), color=DECK))
    st = STATIONS[0]
    parts.append(quad(paint, [(st[0], -5.0, -st[2]), (st[0], -5.0, st[2]), (st[0], 5.0, st[1]),
                              (st[0], 5.0, -st[1])], (1, 0, 0), color=HULL))
    # Containers: bays of three stacks two or three high between the bow and the bridge.
    k = 0
    for x in range(-30, 20, 7):
        for z in (-5.2, -2.6, 0.0, 2.6, 5.2):
            h = 2 + (k * 5) % 3 // 2
            parts.append(box((x, 5 + h * 1.3, z), (6.0, h * 2.6, 2.4), paint,
                             color=BOXES[k % len(BOXES)]))
            k += 1
    # The bridge: the block, its window band towards the bow and sides, the wings, the funnel.
    parts += [
        box((30.5, 7.0, 0), (9.0, 4.0, 13.0), paint, color=WHITE),
        box((30.0, 10.5, 0), (8.0, 3.0, 12.0), paint, color=WHITE),
        box((29.5, 12.9, 0), (7.0, 1.6, 18.0), paint, color=WHITE),
        box((33.5, 8.0, 0), (3.0, 6.0, 3.0), paint, color=WHITE),
        box((36.5, 8.5, 0), (3.0, 7.0, 3.4), paint, color=ANTIFOUL),
        box((36.5, 12.35, 0), (3.1, 0.7, 3.5), paint, color=(0.1, 0.1, 0.1, 1.0)),
        box((26.0, 12.9, 0), (0.1, 0.8, 14.0), lit),
        box((26.5, 10.5, 0), (0.1, 0.6, 10.0), lit),
        box((30.0, 12.9, -8.9), (5.0, 0.8, 0.1), lit),
        box((30.0, 12.9, 8.9), (5.0, 0.8, 0.1), lit),
        # The lower decks' windows, each side and towards the bow.
        box((25.95, 7.4, 0), (0.1, 0.6, 11.0), lit),
        box((30.5, 7.4, -6.55), (6.0, 0.6, 0.1), lit),
        box((30.5, 7.4, 6.55), (6.0, 0.6, 0.1), lit),
        box((30.0, 10.6, -6.05), (5.5, 0.6, 0.1), lit),
        box((30.0, 10.6, 6.05), (5.5, 0.6, 0.1), lit),
        # Side lights at the wings' ends, the masts' white lights, the stern light.
        box((28.0, 13.5, 8.75), (0.4, 0.4, 0.4), port),
        box((28.0, 13.5, -8.75), (0.4, 0.4, 0.4), starboard),
        box((29.5, 15.2, 0), (0.2, 2.2, 0.2), paint, color=WHITE),
        box((29.5, 16.5, 0), (0.45, 0.45, 0.45), lamps),
        box((-38.0, 8.5, 0), (0.25, 7.0, 0.25), paint, color=WHITE),
        box((-38.0, 12.2, 0), (0.45, 0.45, 0.45), lamps),
        box((44.9, 5.6, 0), (0.2, 0.4, 0.6), lamps),
    ]
    # Deck lamps along each side, just under the rail, shining out.
    for x in range(-20, 26, 7):
        for side in (-1, 1):
            z = side * 8.99  # the straight sides' beam up there is 8.93 to 8.97
            parts.append(quad(lamps, [(x - 0.3, 4.5, z), (x + 0.3, 4.5, z), (x + 0.3, 4.8, z),
                                      (x - 0.3, 4.8, z)], (0, 0, side)))
    # Drawn with x mirrored (the loader turns glTF's right-handed frame round), so the bridge
    # stands aft at the world's +x, where the quay's levels look past it.
    parts = [Primitive(p.material, [(-v[0], v[1], v[2]) for v in p.positions],
                       [(-n[0], n[1], n[2]) for n in p.normals], p.uvs, p.indices, p.colors)
             for p in parts]
    parts = glowing(parts, lights_material(m, "ShipLights"))
    check_inside("Ship", parts, (sx, sy + 24, sz))
    return m, [m.node("Ship", mesh=m.mesh("Ship", merged(parts)))]


TOWER = (0.64, 0.63, 0.60, 1.0)
TOWER_DARK = (0.42, 0.41, 0.40, 1.0)
DOOR_GREEN = (0.16, 0.36, 0.28, 1.0)
GLASS = (0.18, 0.24, 0.30, 1.0)


def stair_tower(sx, sy, sz):
    """The roof deck's stair tower filling the unit box (scaled to 6 x 8 x 6 m): a concrete
    block under a flat cap, and on the two faces towards the deck (the world's -z and +x) a
    green door with a canopy and a tall strip of stairwell windows over it."""
    m = Model()
    paint = m.material("StairTower", roughness=0.85)
    lo, hi = -sy / 2, sy / 2
    h = sx / 2
    parts = [
        box((0, -0.02, 0), (sx * 0.97, sy - 0.04, sz * 0.97), paint, color=TOWER),
        box((0, hi - 0.02, 0), (sx, 0.04, sz), paint, color=TOWER_DARK),
        box((0, lo + 0.01, 0), (sx, 0.02, sz), paint, color=TOWER_DARK),
    ]
    # In the frame of each deck-side face: u across it, the face's outward axis.
    # The model's -x is the world's +x (the loader turns glTF's right-handed frame round).
    for axis, sign in (("z", -1), ("x", -1)):
        def at(u, y, out, w, hgt, d):
            if axis == "z":
                return box((u, y, sign * out), (w, hgt, d), paint, color=None)
            return box((sign * out, y, u), (d, hgt, w), paint, color=None)
        pieces = [
            (at(0.12, lo + 0.13, 0.49, 0.22, 0.26, 0.02), DOOR_GREEN),       # the door
            (at(0.12, lo + 0.275, 0.48, 0.3, 0.02, 0.04), TOWER_DARK),       # its canopy
            (at(0.12, 0.08, 0.49, 0.12, 0.52, 0.02), GLASS),                 # stairwell glazing
            (at(-0.25, 0.1, 0.49, 0.18, 0.08, 0.02), GLASS),                 # a small window
        ]
        for p, colour in pieces:
            p.colors = [colour] * len(p.positions)
            parts.append(p)
    check_inside("StairTower", parts, (sx, sy, sz))
    return m, [m.node("StairTower", mesh=m.mesh("StairTower", merged(parts)))]


def stripes_picture(a, b, size=32):
    """size x size: diagonal bands of colours a and b, a quarter of the picture wide; tiles."""
    px = bytearray()
    for y in range(size):
        for x in range(size):
            px += bytes(a if ((x + y) // (size // 4)) % 2 == 0 else b) + b"\xff"
    return png(size, size, px)


PAINTED = (1.0, 1.0, 1.0, 1.0)  # a part in its material's own colour
CRANE_WHITE = (0.88, 0.88, 0.86, 1.0)
CRANE_DARK = (0.20, 0.21, 0.23, 1.0)
CRANE_LOAD = (0.16, 0.34, 0.58, 1.0)
# The legs' boxes as the crane's object places them (centre, size), its colliders.
CRANE_LEGS = [((x, 12.0, z), (0.8, 24.0, 0.8)) for x in (-5.0, 5.0) for z in (-4.0, 4.0)]


def wedge(material, z0, z1, x0, x1, bottom0, bottom1, top, color=None):
    """A girder's tip: a box from z0 to z1 between x0 and x1 whose underside rises from
    bottom0 to bottom1 under a flat top."""
    c = [(x0, bottom0, z0), (x1, bottom0, z0), (x1, bottom1, z1), (x0, bottom1, z1),
         (x0, top, z0), (x1, top, z0), (x1, top, z1), (x0, top, z1)]
    slope = _unit((0.0, -(z1 - z0), bottom1 - bottom0))
    faces = [((0, 1, 2, 3), slope), ((4, 7, 6, 5), (0, 1, 0)), ((0, 3, 7, 4), (-1, 0, 0)),
             ((1, 5, 6, 2), (1, 0, 0)), ((3, 2, 6, 7), (0, 0, 1)), ((0, 4, 5, 1), (0, 0, -1))]
    return [quad(material, [c[i] for i in f], n, color=color) for f, n in faces]


def crane(sx, sy, sz):
    """A ship-to-shore container crane at its true size from its foot, its origin between the
    four legs (the boom reaches out over the water along +z): box legs banded yellow and black
    at their feet (they are the only part within the car's reach and their colliders are the
    crane's object's own), sills and portal beams, braced sides, a twin box-girder boom tapering
    to its tip with a machinery house at the back, an A-frame and its stays, the trolley
    lowering a container, the operator's cab with its lit windows, and red warning lamps at the
    boom's tip and the A-frame's top."""
    m = Model()
    # A faint glow of its own keeps the paint yellow in the dark harbour.
    paint = m.material("CranePaint", color=srgb(0.85, 0.63, 0.13),
                       emissive=srgb(0.16, 0.11, 0.0)[:3], metallic=0.2, roughness=0.55)
    parts_m = m.material("CraneParts", metallic=0.2, roughness=0.6)
    hazard = m.material("CraneHazard", texture=stripes_picture((230, 170, 30), (25, 25, 28)),
                        roughness=0.6)
    lit, beacon = "lamp", "red"
    parts = []
    foot = 2.6  # the banded part of each leg
    for (x, _, z), (w, h, d) in CRANE_LEGS:
        parts.append(box((x, foot / 2, z), (w, foot, d), hazard, uv_scale=(1, 3)))
        parts.append(box((x, foot + (h - foot) / 2, z), (w, h - foot, d), paint))
    for x in (-5.0, 5.0):
        parts.append(box((x, 9.0, 0), (0.6, 0.7, 7.2), paint))            # sill
        parts.append(bar((x, 9.35, -3.6), (x, 22.1, 3.6), 0.4, paint, PAINTED))  # brace
    for z in (-4.0, 4.0):
        parts.append(box((0, 22.6, z), (10.8, 1.0, 0.9), paint))          # portal beam
    # The boom: two box girders with the trolley's rails on top, tapering over the water.
    for x in (-0.7, 0.7):
        parts.append(box((x, 25.0, 6.0), (0.6, 1.6, 42.0), paint))
        parts += wedge(paint, 27.0, 35.0, x - 0.3, x + 0.3, 24.2, 25.2, 25.8)
        parts.append(rod((x, 25.9, -15.0), (x, 25.9, 35.0), 0.12, parts_m, CRANE_DARK))
    for z in (-14.0, 20.0, 34.0):
        parts.append(box((0, 24.4, z), (0.8, 0.3, 0.5), paint))           # ties
    parts.append(box((0, 27.1, -12.0), (3.4, 2.6, 5.0), parts_m, color=CRANE_WHITE))  # house
    # The A-frame over the landside legs and its stays to the boom's ends.
    apex = (0.0, 34.0, -4.0)
    for x in (-5.0, 5.0):
        parts.append(bar((x, 23.1, -4.0), (x * 0.08, 34.0, -4.0), 0.5, paint, PAINTED))
    parts.append(box((0, 34.0, -4.0), (1.4, 0.6, 0.6), paint))
    for x in (-0.5, 0.5):
        parts.append(bar((x, 33.8, -4.0), (x, 25.8, 34.0), 0.22, paint, PAINTED))
        parts.append(bar((x, 33.8, -4.0), (x, 25.8, -14.0), 0.22, paint, PAINTED))
    # The trolley under the boom lowering a container on its spreader.
    parts += [
        box((0, 23.7, 22.0), (2.6, 0.6, 2.4), parts_m, color=CRANE_DARK),
        box((-0.8, 19.2, 22.0), (0.06, 8.4, 0.06), parts_m, color=CRANE_DARK),
        box((0.8, 19.2, 22.0), (0.06, 8.4, 0.06), parts_m, color=CRANE_DARK),
        box((0, 14.8, 22.0), (2.6, 0.4, 6.2), paint),
        box((0, 13.3, 22.0), (2.4, 2.6, 6.0), parts_m, color=CRANE_LOAD),
    ]
    # The cab under the portal, its windows lit; floodlights under the boom; warning lamps.
    parts += [
        box((0, 23.5, 0), (3.0, 2.0, 3.0), parts_m, color=CRANE_WHITE),
        box((0, 23.6, 1.52), (2.6, 1.0, 0.04), lit),
        box((-1.52, 23.6, 0), (0.04, 1.0, 2.4), lit),
        box((1.52, 23.6, 0), (0.04, 1.0, 2.4), lit),
        box((0, 24.1, 12.0), (1.0, 0.16, 0.5), lit),
        box((0, 24.1, 28.0), (1.0, 0.16, 0.5), lit),
        box((0, 25.95, 34.6), (0.5, 0.5, 0.5), beacon),
        box((0, 34.55, -4.0), (0.4, 0.5, 0.4), beacon),
    ]
    parts = glowing(parts, lights_material(m, "CraneLights"))
    check_inside("Crane", parts, (sx, sy, sz), centre=(0.0, sy / 2, 10.0))
    # Whatever stands within the car's reach (below 3 m) is a leg, inside the leg's collider.
    for p in parts:
        for v in p.positions:
            if v[1] < 3.0 and not any(all(abs(v[i] - c[i]) <= s[i] / 2 + 1e-6 for i in range(3))
                                      for c, s in CRANE_LEGS):
                raise SystemExit("Crane: %s is within reach and outside the legs" % (v,))
    return m, [m.node("Crane", mesh=m.mesh("Crane", merged(parts)))]


RUBBER = (0.09, 0.09, 0.10, 1.0)
PLATE = (0.42, 0.43, 0.45, 1.0)
MARK = (0.95, 0.72, 0.10, 1.0)


def dock_bumper(sx, sy, sz):
    """A loading bay's dock bumper filling the unit box (scaled to 0.4 x 1 x 0.3 m), facing +z
    where the vans back onto it: a steel plate at the back, a rubber block of laminated layers in
    front with its face chamfered, a yellow marker band at the top so it shows in the dark."""
    m = Model()
    rubber = m.material("DockBumper", roughness=0.9)
    lo, hi = -sy / 2, sy / 2
    back = -sz / 2
    parts = [box((0, 0, back + 0.06), (sx, sy, 0.12), rubber, color=PLATE)]
    # The rubber layers, each chamfered at its front edges, with a dark seam between them.
    layers = 5
    pitch = (sy - 0.08) / layers
    for k in range(layers):
        y0 = lo + 0.04 + k * pitch
        y1 = y0 + pitch - 0.02
        z0, z1, zf = back + 0.12, sz / 2 - 0.02, sz / 2
        w, wf = sx * 0.42, sx * 0.34
        c = [(-w, y0, z0), (w, y0, z0), (w, y0, z1), (wf, y0, zf), (-wf, y0, zf), (-w, y0, z1)]
        top = [(v[0], y1, v[2]) for v in c]
        parts.append(Primitive(rubber, c, [(0, -1, 0)] * 6, [(0, 0)] * 6,
                               [0, 1, 2, 0, 2, 5, 5, 2, 3, 5, 3, 4], [RUBBER] * 6))
        parts.append(Primitive(rubber, top, [(0, 1, 0)] * 6, [(0, 0)] * 6,
                               [0, 1, 2, 0, 2, 5, 5, 2, 3, 5, 3, 4], [RUBBER] * 6))
        for a, b in ((1, 2), (2, 3), (3, 4), (4, 5), (5, 0)):
            n = _unit(cross([c[b][i] - c[a][i] for i in range(3)], [0, 1, 0]))
            parts.append(quad(rubber, [c[a], c[b], top[b], top[a]], n, color=RUBBER))
    parts.append(box((0, hi - 0.03, back + 0.17), (sx, 0.06, 0.1), rubber, color=MARK))
    for x in (-0.36, 0.36):
        for y in (lo + 0.12, hi - 0.16):
            parts.append(box((x * sx, y, back + 0.125), (0.05, 0.05 * sy / sx, 0.01), rubber,
                             color=PLATE))
    check_inside("DockBumper", parts, (sx, sy, sz))
    return m, [m.node("DockBumper", mesh=m.mesh("DockBumper", merged(parts)))]


def sheeting_picture():
    """32x32: trapezoidal steel sheeting, ribs across u, lit on one flank and shaded on the
    other."""
    px = bytearray()
    for y in range(32):
        for x in range(32):
            k = x % 8
            v = 150 if k in (0, 1) else 188 if k == 2 else 112 if k == 7 else 134
            px += bytes([v, v + 4, v + 8, 255])
    return png(32, 32, px)


def warehouse_roof(sx, sy, sz):
    """The warehouse's roof over its loading wall at its true size (25 x 0.4 x 3 m about its
    middle, the front towards +z): steel sheeting falling gently to the back, a painted fascia
    along the front with a gutter under its lip, flashing along each end."""
    m = Model()
    sheet = m.material("WarehouseRoof", texture=sheeting_picture(), roughness=0.5, metallic=0.3)
    trim = m.material("WarehouseTrim", roughness=0.6)
    hx, lo, hi, hz = sx / 2, -sy / 2, sy / 2, sz / 2
    fall = hi - 0.12
    n = _unit((0.0, sz, (hi - fall)))
    parts = [
        quad(sheet, [(-hx + 0.1, fall, -hz), (hx - 0.1, fall, -hz), (hx - 0.1, hi - 0.02, hz - 0.2),
                     (-hx + 0.1, hi - 0.02, hz - 0.2)], n, (sx / 1.0, 1)),
        quad(sheet, [(-hx + 0.1, lo + 0.12, hz - 0.2), (hx - 0.1, lo + 0.12, hz - 0.2),
                     (hx - 0.1, lo + 0.12, -hz), (-hx + 0.1, lo + 0.12, -hz)], (0, -1, 0),
             (sx / 4.0, 1)),
        # The fascia and its gutter; the back edge and the end flashings.
        box((0, 0.02, hz - 0.12), (sx, sy - 0.04, 0.16), trim, color=(0.74, 0.76, 0.78, 1.0)),
        box((0, lo + 0.07, hz - 0.05), (sx, 0.1, 0.1), trim, color=(0.30, 0.32, 0.34, 1.0)),
        box((0, fall - 0.12, -hz + 0.05), (sx - 0.2, 0.24, 0.1), trim,
            color=(0.30, 0.32, 0.34, 1.0)),
    ]
    for x in (-hx + 0.05, hx - 0.05):
        parts.append(box((x, 0.0, -0.1), (0.1, sy - 0.08, sz - 0.2), trim,
                         color=(0.74, 0.76, 0.78, 1.0)))
    check_inside("WarehouseRoof", parts, (sx, sy, sz))
    return m, [m.node("WarehouseRoof", mesh=m.mesh("WarehouseRoof", merged(parts)))]


MAKERS = {"Trolley": trolley, "Forklift": forklift, "Roof": roof, "Tree": tree,
          "BarrierPost": barrier_post, "Ship": ship,
          "StairTower": stair_tower, "Crane": crane, "DockBumper": dock_bumper,
          "WarehouseRoof": warehouse_roof}
# Scenery drawn at its object's scale: the model fills the unit box.
UNIT = {"Roof": (1.0, 1.0, 1.0), "BarrierPost": (1.0, 1.0, 1.0), "StairTower": (1.0, 1.0, 1.0),
        "DockBumper": (1.0, 1.0, 1.0)}
# Scenery drawn at its true size from its foot: the box it stays within (width, height, depth).
STANDING = {"Tree": (4.4, 6.4, 4.4)}
# Drawn at its true size about the middle of its hull's box (the bridge stands over it).
STANDING["Ship"] = (90.0, 10.0, 18.0)
# From its foot: across the legs, up to the A-frame's lamp, the boom's back end to its tip.
STANDING["Crane"] = (11.0, 35.0, 50.0)
STANDING["WarehouseRoof"] = (25.0, 0.4, 3.0)


def main(argv):
    """Writes the models, or with --check compares them with the committed files."""
    check = "--check" in argv
    problems = []
    for name, make in MAKERS.items():
        m, roots = make(*(PROPS.get(name) or UNIT.get(name) or STANDING[name]))
        path = os.path.join(MODELS, name + ".glb")
        if not check:
            m.save(path, roots, GENERATOR)
            print("wrote %s" % os.path.relpath(path, REPO))
            continue
        try:
            with open(path, "rb") as f:
                committed = f.read()
        except OSError:
            problems.append("%s: missing; run %s" % (path, GENERATOR))
            continue
        if committed != m.glb(roots, GENERATOR):
            problems.append("%s differs from what %s makes: run it" % (path, GENERATOR))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
