"""A small writer of glTF 2.0 binary models (.glb) for the content generators, Python stdlib only.

Build a model from boxes, cylinders and hand-made triangles, give each primitive a material
(base colour factor, an optional PNG picture, emission, transparency), arrange nodes in a tree
and save. Coordinates are glTF's: right-handed, y up, the model's front facing +z (the game turns
that into its own forward, +z). Colour factors are linear, as glTF defines them; `srgb()` turns
a colour picked on screen into one.

    from glb import Model, box, cylinder, srgb
    m = Model()
    red = m.material("Paint", color=srgb(0.8, 0.1, 0.1), roughness=0.3)
    body = m.mesh("Body", [box((0, 0.6, 0), (1.8, 0.8, 4.2), red)])
    wheel = m.mesh("Wheel", [cylinder((0, 0, 0), 0.35, 0.25, "x", tyre)])
    root = m.node("Car", mesh=body, children=[m.node("Wheel_FL", mesh=wheel, translation=(0.8, 0.35, 1.3))])
    m.save("assets/Resources/Models/Car.glb", roots=[root], generator="tools/models/make_car.py")
"""
import json
import math
import os
import struct
import zlib


def srgb(r, g, b, a=1.0):
    """A display colour (as picked on screen) as the linear factor glTF stores."""
    def lin(c):
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    return (lin(r), lin(g), lin(b), a)


def png(width, height, pixels):
    """PNG bytes of RGBA8 `pixels` (a bytes-like of width*height*4, top row first)."""
    rows = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


class Primitive:
    """Triangles with one material; mesh() winds each counter-clockwise around its normals, as
    glTF wants, so shapes only need normals that point out."""

    def __init__(self, material, positions, normals, uvs, indices, colors=None):
        self.material = material
        self.positions = positions
        self.normals = normals
        self.uvs = uvs
        self.indices = indices
        self.colors = colors


def box(center, size, material, uv_scale=(1, 1), color=None):
    """An axis-aligned box; each face maps the whole picture (times `uv_scale`)."""
    cx, cy, cz = center
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    faces = [  # normal, u axis, v axis
        ((1, 0, 0), (0, 0, -1), (0, 1, 0)), ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
        ((0, 1, 0), (1, 0, 0), (0, 0, -1)), ((0, -1, 0), (1, 0, 0), (0, 0, 1)),
        ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (-1, 0, 0), (0, 1, 0)),
    ]
    pos, nor, uv, idx = [], [], [], []
    for n, u, v in faces:
        base = len(pos)
        for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            p = [n[i] + u[i] * su + v[i] * sv for i in range(3)]
            pos.append((cx + p[0] * hx, cy + p[1] * hy, cz + p[2] * hz))
            nor.append(n)
            # glTF's v = 0 is the top of the picture.
            uv.append(((su + 1) / 2 * uv_scale[0], (1 - sv) / 2 * uv_scale[1]))
        idx += [base, base + 1, base + 2, base, base + 2, base + 3]
    colors = [color] * len(pos) if color else None
    return Primitive(material, pos, nor, uv, idx, colors)


def cylinder(center, radius, length, axis, material, segments=16, color=None):
    """A closed cylinder along `axis` ("x", "y" or "z") through `center`."""
    a = "xyz".index(axis)
    b, c = (a + 1) % 3, (a + 2) % 3
    pos, nor, uv, idx = [], [], [], []

    def point(along, angle, r):
        p = [0.0, 0.0, 0.0]
        p[a] = along
        p[b] = math.cos(angle) * r
        p[c] = math.sin(angle) * r
        return tuple(center[i] + p[i] for i in range(3))

    half = length / 2
    for i in range(segments + 1):
        t = 2 * math.pi * i / segments
        n = [0.0, 0.0, 0.0]
        n[b], n[c] = math.cos(t), math.sin(t)
        for s in (-1, 1):
            pos.append(point(s * half, t, radius))
            nor.append(tuple(n))
            uv.append((i / segments, 0 if s > 0 else 1))
    for i in range(segments):
        k = 2 * i
        idx += [k, k + 2, k + 1, k + 1, k + 2, k + 3]
    for s in (-1, 1):
        n = [0.0, 0.0, 0.0]
        n[a] = s
        centre = len(pos)
        pos.append(point(s * half, 0, 0))
        nor.append(tuple(n))
        uv.append((0.5, 0.5))
        for i in range(segments):
            t = 2 * math.pi * i / segments
            pos.append(point(s * half, t, radius))
            nor.append(tuple(n))
            uv.append((0.5 + math.cos(t) / 2, 0.5 + math.sin(t) / 2))
        for i in range(segments):
            j, k = centre + 1 + i, centre + 1 + (i + 1) % segments
            idx += [centre, j, k] if s > 0 else [centre, k, j]
    colors = [color] * len(pos) if color else None
    return Primitive(material, pos, nor, uv, idx, colors)


def _facing_out(pos, nor, indices):
    """The triangles turned so each winds counter-clockwise around its corners' normals."""
    out = []
    for i in range(0, len(indices) - 2, 3):
        a, b, c = indices[i], indices[i + 1], indices[i + 2]
        p0, p1, p2 = pos[a], pos[b], pos[c]
        e1 = [p1[k] - p0[k] for k in range(3)]
        e2 = [p2[k] - p0[k] for k in range(3)]
        cr = (e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0])
        n = [nor[a][k] + nor[b][k] + nor[c][k] for k in range(3)]
        out += [a, b, c] if sum(cr[k] * n[k] for k in range(3)) >= 0 else [a, c, b]
    return out


class Model:
    def __init__(self):
        self.materials, self.meshes, self.nodes = [], [], []
        self.images, self.textures = [], []
        self.accessors, self.views = [], []
        self.bin = bytearray()

    def _view(self, data, target=None):
        while len(self.bin) % 4:
            self.bin.append(0)
        view = {"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data)}
        if target:
            view["target"] = target
        self.bin += data
        self.views.append(view)
        return len(self.views) - 1

    def _accessor(self, values, kind, component=5126, target=34962, normalized=False):
        width = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}[kind]
        flat = [x for v in values for x in (v if width > 1 else (v,))]
        fmt = {5126: "f", 5125: "I", 5121: "B"}[component]
        view = self._view(struct.pack("<%d%s" % (len(flat), fmt), *flat), target)
        acc = {"bufferView": view, "componentType": component, "count": len(values), "type": kind}
        if normalized:
            acc["normalized"] = True
        if kind == "VEC3" and component == 5126:
            acc["min"] = [min(v[i] for v in values) for i in range(3)]
            acc["max"] = [max(v[i] for v in values) for i in range(3)]
        self.accessors.append(acc)
        return len(self.accessors) - 1

    def texture(self, png_bytes):
        self.images.append({"bufferView": self._view(png_bytes), "mimeType": "image/png"})
        self.textures.append({"source": len(self.images) - 1})
        return len(self.textures) - 1

    def material(self, name, color=(1, 1, 1, 1), texture=None, emissive=None, emissive_texture=None,
                 blend=False, double_sided=False, metallic=0.0, roughness=1.0, unlit=False):
        """`texture` and `emissive_texture`: PNG bytes (see png()) or a texture index."""
        pbr = {"baseColorFactor": list(color) + [1.0] * (4 - len(color)),
               "metallicFactor": metallic, "roughnessFactor": roughness}
        if texture is not None:
            pbr["baseColorTexture"] = {"index": texture if isinstance(texture, int) else self.texture(texture)}
        m = {"name": name, "pbrMetallicRoughness": pbr}
        if emissive:
            m["emissiveFactor"] = list(emissive[:3])
        if emissive_texture is not None:
            t = emissive_texture
            m["emissiveTexture"] = {"index": t if isinstance(t, int) else self.texture(t)}
            m.setdefault("emissiveFactor", [1, 1, 1])
        if blend:
            m["alphaMode"] = "BLEND"
        if double_sided:
            m["doubleSided"] = True
        if unlit:
            m["extensions"] = {"KHR_materials_unlit": {}}
        self.materials.append(m)
        return len(self.materials) - 1

    def mesh(self, name, primitives):
        prims = []
        for p in primitives:
            attrs = {"POSITION": self._accessor(p.positions, "VEC3"),
                     "NORMAL": self._accessor(p.normals, "VEC3"),
                     "TEXCOORD_0": self._accessor(p.uvs, "VEC2")}
            if p.colors:
                attrs["COLOR_0"] = self._accessor(
                    [tuple(int(round(max(0, min(1, c)) * 255)) for c in (col + (1.0,) * (4 - len(col))))
                     for col in p.colors], "VEC4", component=5121, normalized=True)
            prim = {"attributes": attrs,
                    "indices": self._accessor(_facing_out(p.positions, p.normals, p.indices),
                                              "SCALAR", 5125, 34963)}
            if p.material is not None:
                prim["material"] = p.material
            prims.append(prim)
        self.meshes.append({"name": name, "primitives": prims})
        return len(self.meshes) - 1

    def node(self, name, mesh=None, translation=None, rotation=None, scale=None, children=None):
        """`rotation` is a quaternion (x, y, z, w); see yaw() for a turn about y."""
        n = {"name": name}
        if mesh is not None:
            n["mesh"] = mesh
        if translation:
            n["translation"] = list(translation)
        if rotation:
            n["rotation"] = list(rotation)
        if scale:
            n["scale"] = list(scale)
        if children:
            n["children"] = list(children)
        self.nodes.append(n)
        return len(self.nodes) - 1

    def save(self, path, roots, generator):
        """Writes the model; refuses to replace a file another tool (or a person) made."""
        if os.path.exists(path):
            other = _generator_of(path)
            if other != generator:
                raise SystemExit("%s: made by %r, not by %s; not overwritten" % (path, other, generator))
        with open(path, "wb") as f:
            f.write(self.glb(roots, generator))

    def glb(self, roots, generator):
        """The model's file as bytes."""
        doc = {"asset": {"version": "2.0", "generator": generator},
               "scene": 0, "scenes": [{"nodes": list(roots)}],
               "nodes": self.nodes, "meshes": self.meshes, "materials": self.materials,
               "accessors": self.accessors, "bufferViews": self.views,
               "buffers": [{"byteLength": len(self.bin)}]}
        if self.images:
            doc["images"], doc["textures"] = self.images, self.textures
        if any("extensions" in m for m in self.materials):
            doc["extensionsUsed"] = ["KHR_materials_unlit"]
        text = json.dumps(doc, separators=(",", ":")).encode()
        text += b" " * (-len(text) % 4)
        binary = bytes(self.bin) + b"\x00" * (-len(self.bin) % 4)
        total = 12 + 8 + len(text) + 8 + len(binary)
        return (struct.pack("<4sII", b"glTF", 2, total) +
                struct.pack("<I4s", len(text), b"JSON") + text +
                struct.pack("<I4s", len(binary), b"BIN\x00") + binary)


def _generator_of(path):
    try:
        with open(path, "rb") as f:
            head = f.read(20)
            if head[:4] != b"glTF":
                return None
            length = struct.unpack("<I", head[12:16])[0]
            return json.loads(f.read(length)).get("asset", {}).get("generator")
    except (OSError, ValueError):
        return None


def yaw(degrees):
    """The quaternion (x, y, z, w) of a turn of `degrees` about y."""
    h = math.radians(degrees) / 2
    return (0.0, math.sin(h), 0.0, math.cos(h))
