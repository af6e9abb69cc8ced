#!/usr/bin/env python3
"""Writes the models of the levels' moving props, assets/Resources/Models/Trolley.glb and
Forklift.glb, and the houses' gable roof Roof.glb, with the stdlib glTF writer of tools/models:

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
            its renderer's material."""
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


def check_inside(name, parts, size):
    for p in parts:
        for v in p.positions:
            for i in range(3):
                if abs(v[i]) > size[i] / 2 + 1e-6:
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


MAKERS = {"Trolley": trolley, "Forklift": forklift, "Roof": roof}
# Scenery drawn at its object's scale: the model fills the unit box.
UNIT = {"Roof": (1.0, 1.0, 1.0)}


def main(argv):
    """Writes the models, or with --check compares them with the committed files."""
    check = "--check" in argv
    problems = []
    for name, make in MAKERS.items():
        m, roots = make(*(PROPS.get(name) or UNIT[name]))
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
