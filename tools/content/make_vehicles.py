#!/usr/bin/env python3
"""Writes the vehicle templates Templates/PlayerObj/0..4 from the data sheet in
vehicle_sheet.py. Run it again after changing a vehicle and commit the output:

    tools/content/make_vehicles.py          # write them
    tools/content/make_vehicles.py --check  # fail if a committed file differs from the sheet

Every vehicle carries what the game relies on: the vehicle controller with the car's tuning, the
trigger handler, the solid body (two boxes: the body up to the window line and the cabin), the
"Player" tag, the 2D footprint that picks up coins, the finish sensor on its mast, the four engine
sound sources, the turbo and exhaust-flame effects and the head, brake and reversing lights. The
car is drawn with the nodes of its model, Models/<Name>.glb (make_vehicle_models.py): the body,
a wheel on each wheel object, and each light group's glow."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generated  # noqa: E402
from generated import HandWritten, write_json  # noqa: E402
from make_vehicle_models import body_mesh  # noqa: E402
from vehicle_sheet import VEHICLES, geometry, settings  # noqa: E402

GENERATOR = "make_vehicles.py"
# Reaches the finish triggers over the bays; nothing else of a car lives this high (the van's
# roof is at 2.05 m).
FINISH_HEIGHT = 2.6
# Where each model's light groups sit (their nodes' placements), by car and group.
LAMPS = {c["name"]: {name: [round(v, 4) for v in at] for name, (_, at) in body_mesh(c)[2].items()}
         for c in VEHICLES}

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


def model(c, node):
    """A node of the car's model (make_vehicle_models.py), drawn with the model's own materials."""
    return {"type": "MeshRenderer", "mesh": "Models/%s#%s" % (c["name"], node)}


def lamp(c, name, oid, light=None, rot=None):
    """A light group where the model has it: its glow, and the lamp it throws (a spot light),
    inactive until the car switches it on."""
    at = LAMPS[c["name"]][name]
    comps = [model(c, name)]
    if light:
        comps.append(dict({"type": "Light", "lightType": "Spot", "shadows": "None"}, **light))
    return obj(name, oid=oid, active=False, pos=at, rot=rot, comps=comps)


def wheel(i, c, ws):
    """The object the vehicle controller turns with the steering and spins with the speed."""
    x, _, z = ws["position"]
    return obj("Wheel%d" % i, oid="wheel%d" % i, pos=[x, ws["radius"], z],
               comps=[model(c, "Wheel")])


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
        obj("Body", comps=[model(c, "Body")]),
        # Tipped down a little, the beam lights the road from a car's length ahead to its range.
        lamp(c, "HeadLights", "headLights", rot=[6, 0, 0], light={
            "range": 30, "spotAngle": 60, "color": [1, 0.95, 0.84], "intensity": 2.4}),
        lamp(c, "BrakeLights", "brakeLights"),
        lamp(c, "ReverseLights", "reverseLights", rot=[14, 180, 0], light={
            "range": 9, "spotAngle": 80, "color": [1, 1, 1], "intensity": 0.9}),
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
    for n, c in enumerate(VEHICLES):
        write_json("Resources/Templates/PlayerObj/%d.json" % n, vehicle(c), GENERATOR)
    generated.finish(GENERATOR)


if __name__ == "__main__":
    try:
        main()
    except HandWritten as e:
        sys.exit("make_vehicles.py: %s" % e)
