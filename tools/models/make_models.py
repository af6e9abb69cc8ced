#!/usr/bin/env python3
"""Writes the small glTF models the engine's tests read and the lamp post the levels may place.

    python3 tools/models/make_models.py        # from the repository root

tests/fixtures/render/Resources/Models/TwoMaterials.glb: a crate of two unlit parts (red on the model's +x side,
a 2x2 picture on the other), and below it in front a node "Wheel" (a box with magenta vertex
colours) whose child "Marker" (black, glowing orange) sits at the wheel's front, so turning the
wheel moves the marker.
tests/fixtures/render/Resources/Models/damaged.glb: a mesh reading an accessor that is not there.
tests/fixtures/content/broken/Resources/Models/TwoMaterials.glb: the same crate, for the content
check's faults that name a node the model lacks.
assets/Resources/Models/LampPost.glb: a 5 m post with an arm whose node "Lamp" holds the glowing
lens; put a Point or Spot light on the object built for "Lamp".
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from glb import Model, box, cylinder, png, srgb  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GENERATOR = "tools/models/make_models.py"


def two_materials(path):
    m = Model()
    red = m.material("Red", color=srgb(0.9, 0.1, 0.1), unlit=True)
    # Top-left yellow, top-right blue, bottom-left green, bottom-right white (rows top first).
    picture = png(2, 2, bytes([255, 220, 0, 255, 30, 60, 220, 255,
                               20, 180, 40, 255, 255, 255, 255, 255]))
    checker = m.material("Checker", texture=picture, unlit=True)
    paint = m.material("VertexPaint", unlit=True)
    glow = m.material("Glow", color=(0, 0, 0, 1), emissive=(1.0, 0.5, 0.0))
    crate = m.mesh("Crate", [box((1, 0, 0), (1.6, 1.6, 1.6), red),
                             box((-1, 0, 0), (1.6, 1.6, 1.6), checker)])
    wheel = m.mesh("Wheel", [box((0, 0, 0), (0.6, 0.6, 0.6), paint, color=(1.0, 0.0, 1.0))])
    marker = m.mesh("Marker", [box((0, 0, 0), (0.3, 0.3, 0.3), glow)])
    mk = m.node("Marker", mesh=marker, translation=(0, 0, 0.6))
    wh = m.node("Wheel", mesh=wheel, translation=(0, -1.5, 2.0), children=[mk])
    root = m.node("Crate", mesh=crate, children=[wh])
    m.save(path, [root], GENERATOR)


def broken(path):
    """A model whose only mesh reads positions from an accessor that is not there."""
    m = Model()
    m.mesh("Box", [box((0, 0, 0), (1, 1, 1), None)])
    m.meshes[0]["primitives"][0]["attributes"]["POSITION"] = 99
    m.save(path, [m.node("Box", mesh=0)], GENERATOR)


def lamp_post(path):
    m = Model()
    metal = m.material("PostMetal", color=srgb(0.42, 0.44, 0.47), metallic=0.6, roughness=0.45)
    lens = m.material("LampLens", color=srgb(1.0, 0.95, 0.8), emissive=srgb(1.0, 0.9, 0.7)[:3])
    post = m.mesh("Post", [cylinder((0, 2.5, 0), 0.09, 5.0, "y", metal, segments=10),
                           box((0, 0.15, 0), (0.36, 0.3, 0.36), metal),
                           box((0, 4.95, 0.6), (0.1, 0.1, 1.3), metal)])
    head = m.mesh("Lamp", [box((0, 0, 0), (0.34, 0.14, 0.6), metal),
                           box((0, -0.08, 0), (0.28, 0.03, 0.5), lens)])
    lamp = m.node("Lamp", mesh=head, translation=(0, 4.85, 1.25))
    root = m.node("LampPost", mesh=post, children=[lamp])
    m.save(path, [root], GENERATOR)


if __name__ == "__main__":
    two_materials(os.path.join(ROOT, "tests/fixtures/render/Resources/Models/TwoMaterials.glb"))
    two_materials(os.path.join(ROOT,
                               "tests/fixtures/content/broken/Resources/Models/TwoMaterials.glb"))
    broken(os.path.join(ROOT, "tests/fixtures/render/Resources/Models/damaged.glb"))
    lamp_post(os.path.join(ROOT, "assets/Resources/Models/LampPost.glb"))
