#!/usr/bin/env python3
"""Writes the vehicle templates Templates/PlayerObj/0..4 and their materials from the data sheet in
vehicle_sheet.py. Run it again after changing a vehicle and commit the output:

    tools/content/make_vehicles.py          # write them
    tools/content/make_vehicles.py --check  # fail if a committed file differs from the sheet

Every vehicle carries what the game relies on: the vehicle controller with the car's tuning, the
trigger handler, the solid body (two boxes: the body up to the window line and the cabin), the
"Player" tag, the 2D footprint that picks up coins, the finish sensor on its mast, the four engine
sound sources, the turbo and exhaust-flame effects and the head, brake and reversing lights."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generated  # noqa: E402
from generated import HandWritten, write_json  # noqa: E402
from vehicle_sheet import VEHICLES, geometry, settings  # noqa: E402

GENERATOR = "make_vehicles.py"
# Reaches the finish triggers over the bays; nothing else of a car lives this high (the van's
# roof is at 2.05 m).
FINISH_HEIGHT = 2.6

MATERIALS = {
    "Glass": {"color": "#1B232CFF"},
    "Tyre": {"color": "#151515FF"},
    "Trim": {"color": "#2A2C30FF"},
    "HeadGlow": {"color": "#FFF8E6FF", "emissionColor": "#FFF4D0FF"},
    "BrakeGlow": {"color": "#FF1A14FF", "emissionColor": "#FF0C08FF"},
    "ReverseGlow": {"color": "#FFFFFFFF", "emissionColor": "#F2F2F2FF"},
}


def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, oid=None, active=None,
        tag=None):
    o = {"name": name}
    if oid: o["id"] = oid
    if tag: o["tag"] = tag
    if active is not None: o["active"] = active
    if pos is not None: o["position"] = [round(v, 4) for v in pos]
    if rot is not None: o["rotation"] = rot
    if scale is not None: o["scale"] = [round(v, 4) for v in scale]
    if comps: o["components"] = comps
    if children: o["children"] = children
    return o


def mr(mesh, material):
    return {"type": "MeshRenderer", "mesh": mesh, "material": material}


def box_collider(size, center, trigger=False):
    c = {"type": "BoxCollider", "size": [round(v, 4) for v in size],
         "center": [round(v, 4) for v in center]}
    if trigger: c["isTrigger"] = True
    return c


def paint(c):
    return "Materials/Vehicles/" + c["name"]


def looks(c, g):
    """The drawn car, made of the engine's primitive shapes."""
    w, l = c["width"], c["length"]
    body_y = g["clearance"] + g["body_h"] / 2
    cabin_y = g["belt"] + g["cabin_h"] / 2
    bumper_h = 0.22
    parts = [
        obj("Body", pos=[0, body_y, 0], scale=[w, g["body_h"], l - 0.16],
            comps=[mr("box", paint(c))]),
        obj("Cabin", pos=[0, cabin_y, g["cabin_z"]], scale=[w * 0.84, g["cabin_h"], g["cabin_length"]],
            comps=[mr("box", "Materials/Vehicles/Glass")]),
        obj("BumperFront", pos=[0, g["clearance"] + bumper_h / 2, l / 2 - 0.08],
            scale=[w * 0.98, bumper_h, 0.16], comps=[mr("box", "Materials/Vehicles/Trim")]),
        obj("BumperRear", pos=[0, g["clearance"] + bumper_h / 2, -l / 2 + 0.08],
            scale=[w * 0.98, bumper_h, 0.16], comps=[mr("box", "Materials/Vehicles/Trim")]),
    ]
    return obj("Model", children=parts)


def light_group(name, oid, c, g, glow, at_front, x_share, size):
    """Two glowing lamps at the front or the back corners; inactive until the car lights them."""
    z = c["length"] / 2 + 0.01 if at_front else -c["length"] / 2 - 0.01
    y = g["clearance"] + g["body_h"] * (0.72 if at_front else 0.8)
    lamps = [obj("Lamp%s" % side, pos=[sign * c["width"] / 2 * x_share, y, z], scale=size,
                 comps=[mr("box", "Materials/Vehicles/" + glow)])
             for side, sign in (("Left", -1), ("Right", 1))]
    return obj(name, oid=oid, active=False, children=lamps)


def wheel(i, c, ws):
    r = ws["radius"]
    x, _, z = ws["position"]
    width = c["tyre"][0] / 1000
    return obj("Wheel%d" % i, oid="wheel%d" % i, pos=[x, r, z], children=[
        obj("Tyre", rot=[0, 0, 90], scale=[2 * r, width / 2, 2 * r],
            comps=[mr("cylinder", "Materials/Vehicles/Tyre")])])


def vehicle(c):
    g = geometry(c)
    s = settings(c)
    w, l = c["width"], c["length"]
    sounds = [obj("Engine" + band, oid="engine" + band, comps=[
        {"type": "AudioSource", "clip": "Audio/engine-%s-%s" % (c["kind"], band.lower()),
         "loop": True, "volume": 0, "playOnAwake": False}])
        for band in ("Low", "Medium", "High", "Idle")]
    exhaust_x = w * 0.3
    root = obj(c["name"], tag="Player", comps=[
        {"type": "Rigidbody", "mass": c["mass"], "angularDrag": 0.05},
        box_collider(s["chassisSize"], s["chassisCenter"]),
        box_collider([w * 0.84, g["cabin_h"], g["cabin_length"]],
                     [0, g["belt"] + g["cabin_h"] / 2, g["cabin_z"]]),
        {"type": "VehicleController", "settings": s, "turboEffect": "#turbo",
         "exhaustFlameEffect": "#flame", "wheelModels": ["#wheel%d" % i for i in range(4)],
         "engineSoundLow": "#engineLow", "engineSoundMedium": "#engineMedium",
         "engineSoundHigh": "#engineHigh", "engineSoundIdle": "#engineIdle",
         "headLights": "#headLights", "brakeLights": "#brakeLights",
         "reverseLights": "#reverseLights"},
        {"type": "VehicleTriggerHandler"},
        # The pickups' contact: the car's footprint in the ground plane.
        {"type": "Rigidbody2D"},
        {"type": "BoxCollider2D", "size": [w, l], "isTrigger": True},
    ], children=[wheel(i, c, ws) for i, ws in enumerate(s["wheels"])] + sounds + [
        looks(c, g),
        light_group("HeadLights", "headLights", c, g, "HeadGlow", True, 0.72, [0.28, 0.09, 0.02]),
        light_group("BrakeLights", "brakeLights", c, g, "BrakeGlow", False, 0.82, [0.24, 0.1, 0.02]),
        light_group("ReverseLights", "reverseLights", c, g, "ReverseGlow", False, 0.5,
                    [0.08, 0.08, 0.02]),
        obj("FinishSensor", pos=[0, FINISH_HEIGHT, 0],
            comps=[box_collider([0.2, 0.3, 0.2], [0, 0, 0], trigger=True)]),
        obj("Turbo", oid="turbo", pos=[0, g["clearance"] + g["body_h"] / 2, -l / 2], active=False,
            scale=[0.5, 0.3, 0.3], comps=[mr("sphere", "Materials/Turbo")]),
        obj("ExhaustFlame", oid="flame", pos=[exhaust_x, g["clearance"] + 0.12, -l / 2 - 0.15],
            active=False, rot=[-90, 0, 0], scale=[0.18, 0.2, 0.18],
            comps=[mr("cone", "Materials/Flame")]),
    ])
    return {"root": root}


def main():
    generated.check = "--check" in sys.argv[1:]
    for name, fields in MATERIALS.items():
        write_json("Resources/Materials/Vehicles/%s.json" % name, dict({"asset": "Material"}, **fields),
                   GENERATOR)
    for n, c in enumerate(VEHICLES):
        write_json("Resources/Materials/Vehicles/%s.json" % c["name"],
                   {"asset": "Material", "color": c["paint"]}, GENERATOR)
        write_json("Resources/Templates/PlayerObj/%d.json" % n, vehicle(c), GENERATOR)
    generated.finish(GENERATOR)


if __name__ == "__main__":
    try:
        main()
    except HandWritten as e:
        sys.exit("make_vehicles.py: %s" % e)
