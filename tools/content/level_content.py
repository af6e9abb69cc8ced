#!/usr/bin/env python3
"""Writes the first game scene (Scenes/Game1), levels 0 to 2 (their descriptions and templates),
the animator controllers of the moving obstacles and the barrier, and the
blackout screen into assets/.

Units are metres; the world is y-up with z forward. Every level is a parking task whose finish is
a trigger tagged "finish" floating at roof height over the bay: only the vehicle's finish sensor
(a small trigger on a mast at the car's centre, above every body) reaches that height, and the
trigger is the bay shrunk by the level's car, so the run completes only once the whole car is
inside the bay."""
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")


def write(path, obj):
    path = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")


def obj(name, pos=None, rot=None, scale=None, tag=None, comps=None, children=None, oid=None,
        active=None):
    o = {"name": name}
    if oid: o["id"] = oid
    if tag: o["tag"] = tag
    if active is not None: o["active"] = active
    if pos is not None: o["position"] = pos
    if rot is not None: o["rotation"] = rot
    if scale is not None: o["scale"] = scale
    if comps: o["components"] = comps
    if children: o["children"] = children
    return o


def mr(mesh, material):
    return {"type": "MeshRenderer", "mesh": mesh, "material": "Materials/" + material}


def shape(name, mesh, material, pos=None, rot=None, scale=None, children=None, oid=None):
    """A drawn part without a collider."""
    return obj(name, pos=pos, rot=rot, scale=scale, comps=[mr(mesh, material)], children=children,
               oid=oid)


def box(size, center=None, trigger=False):
    c = {"type": "BoxCollider", "size": size}
    if center: c["center"] = center
    if trigger: c["isTrigger"] = True
    return c


FINISH_HEIGHT = 2.6  # the sensor mast's height on every car (make_vehicles.py)


# Materials ------------------------------------------------------------------------------------

MATERIALS = {
    "Asphalt": {"color": "#3A3D42FF"},
    "Line": {"color": "#F4F1EAFF"},
    "Concrete": {"color": "#9A9A96FF"},
    "BuildingA": {"color": "#7D8A96FF"},
    "BuildingB": {"color": "#A0866CFF"},
    "Lamp": {"color": "#4A4F55FF"},
    "Trunk": {"color": "#5B4331FF"},
    "Crown": {"color": "#2F6B3AFF"},
    "Fence": {"color": "#6E5A45FF"},
    "ParkedRed": {"color": "#A8322DFF"},
    "ParkedBlue": {"color": "#2C5C8FFF"},
    "ParkedSilver": {"color": "#B8BCC2FF"},
    "ParkedGreen": {"color": "#3E7D4FFF"},
    "Cone": {"color": "#F07A1AFF"},
    "Kerb": {"color": "#C9B458FF"},
    "Wall": {"color": "#8C8A84FF"},
    "Trolley": {"color": "#6D7A84FF"},
    "BarrierArm": {"color": "#E43B2EFF"},
    "Post": {"color": "#DDDDDDFF"},
    "ObstacleHit": {"color": "#FF2A2AFF", "emissionColor": "#B01010FF"},
    "Coin": {"color": "#F2C230FF", "emissionColor": "#6A4E00FF"},
    "CarCompact": {"color": "#1F9E9AFF"},
    "CarLarge": {"color": "#23395BFF"},
    "Glass": {"color": "#1B232CFF"},
    "Tyre": {"color": "#151515FF"},
    "Turbo": {"color": "#6FC3FF99", "unlit": True, "transparent": True},
    "Flame": {"color": "#FF8A2ACC", "unlit": True, "transparent": True},
    "SunDisc": {"color": "#FFF3B0FF", "unlit": True},
    "RainStreak": {"color": "#C8D6E6AA", "unlit": True, "transparent": True},
    "Flake": {"color": "#FFFFFFFF", "unlit": True},
    "SnowTint": {"color": "#F2F5F8B0", "transparent": True},
}
for name, fields in MATERIALS.items():
    write("Resources/Materials/%s.json" % name, dict({"asset": "Material"}, **fields))


# Vehicles: make_vehicles.py writes them from the data sheet; the bays are sized from it too.

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vehicle_specs import VEHICLES  # noqa: E402

CARS = [{"name": c["name"], "size": [c["width"], c["height"], c["length"]]} for c in VEHICLES]


# Animator controllers ----------------------------------------------------------------------

def slide(name, path, a, b, period):
    return {"asset": "AnimatorController", "states": [
        {"name": name, "clip": {"length": period, "loop": True, "tracks": [
            {"path": path, "position": True, "keys": [
                {"time": 0, "position": a}, {"time": period / 2, "position": b},
                {"time": period, "position": a}]}]}}]}


write("Resources/Anim/Trolley.json", slide("Roll", "Trolley", [0, 0.6, 0], [4, 0.6, 0], 6))
write("Resources/Anim/PatrolCone.json", slide("Patrol", "Cone", [0, 0.4, 0], [0, 0.4, 5], 5))
write("Resources/Anim/SlidingCone.json", slide("Slide", "Cone", [-1.8, 0.4, 0], [1.8, 0.4, 0], 4))
# The barrier arm pivots at the post: level across the lane when closed, raised when open.
write("Resources/Anim/Barrier.json", {
    "asset": "AnimatorController",
    "parameters": [{"name": "IsClose", "defaultValue": False}],
    "defaultState": "Open",
    "states": [
        {"name": "Open", "clip": {"length": 0.6, "loop": False, "tracks": [
            {"path": "Pivot", "rotation": True, "keys": [
                {"time": 0, "rotation": [0, 0, 0]}, {"time": 0.6, "rotation": [0, 0, 80]}]}]}},
        {"name": "Closed", "clip": {"length": 0.6, "loop": False, "tracks": [
            {"path": "Pivot", "rotation": True, "keys": [
                {"time": 0, "rotation": [0, 0, 80]}, {"time": 0.6, "rotation": [0, 0, 0]}]}]}}],
    "transitions": [
        {"from": "Open", "to": "Closed", "conditions": [{"parameter": "IsClose", "value": True}],
         "blendTime": 0.1},
        {"from": "Closed", "to": "Open", "conditions": [{"parameter": "IsClose", "value": False}],
         "blendTime": 0.1}]})


# Level pieces ------------------------------------------------------------------------------

def obstacle(name, pos, size, material, rot=None, hit=True, mesh="box", collider=None):
    """Drawn at its object's scale, so the collider is a unit box (or `collider` in those units)."""
    comps = [box(collider or [1, 1, 1]), mr(mesh, material)]
    if hit:
        comps.append({"type": "OnHitEffect", "onHitMaterial": "Materials/ObstacleHit"})
    return obj(name, pos=pos, rot=rot, scale=size, tag="Obstacle", comps=comps)


PAINTS = ["ParkedRed", "ParkedBlue", "ParkedSilver", "ParkedGreen"]


def parked_car(name, x, z, heading=0, large=False):
    size = [2.0, 1.5, 4.8] if large else [1.75, 1.45, 4.1]
    paint = PAINTS[sum(map(ord, name)) % len(PAINTS)]
    return obstacle(name, [x, size[1] / 2, z], size, paint, rot=[0, heading, 0])


def cone(name, x, z, hit=True):
    # The cone mesh runs from -1 to 1 along y: a unit-wide box of height 2 fits it.
    return obstacle(name, [x, 0.4, z], [0.45, 0.4, 0.45], "Cone", hit=hit, mesh="cone",
                    collider=[1, 2, 1])


def kerb(name, x, z, length, along_x=True):
    size = [length, 0.3, 0.4] if along_x else [0.4, 0.3, length]
    return obstacle(name, [x, 0.15, z], size, "Kerb", hit=False)


def wall(name, x, z, length, along_x=True, height=1.2):
    size = [length, height, 0.3] if along_x else [0.3, height, length]
    return obstacle(name, [x, height / 2, z], size, "Wall")


def coin(name, x, z, drift=False):
    handler = {"type": "CollectableHandler", "moveToRandomPoint": drift}
    return obj(name, pos=[x, 0.8, z], comps=[
        {"type": "CircleCollider2D", "radius": 0.6, "isTrigger": True}, handler], children=[
        shape("Disc", "cylinder", "Coin", rot=[90, 0, 0], scale=[0.7, 0.04, 0.7])])


def bay(name, x, z, width, length, car, heading=0):
    """Painted lines (no colliders) and the finish trigger over the bay's centre."""
    w, _, l = CARS[car]["size"]
    # Shrunk by the car and by the sensor's own 0.2 m, with a few centimetres to spare.
    inner = [round(width - w - 0.25, 3), 0.6, round(length - l - 0.25, 3)]
    return obj(name, pos=[x, 0, z], rot=[0, heading, 0], children=[
        shape("LineLeft", "box", "Line", pos=[-width / 2, 0.01, 0], scale=[0.12, 0.02, length]),
        shape("LineRight", "box", "Line", pos=[width / 2, 0.01, 0], scale=[0.12, 0.02, length]),
        shape("LineBack", "box", "Line", pos=[0, 0.01, length / 2], scale=[width, 0.02, 0.12]),
        obj("Finish", tag="finish", pos=[0, FINISH_HEIGHT, 0], comps=[box(inner, trigger=True)]),
        # A pulsing arrow over the bay and an edge-of-screen pointer to it.
        {"name": "FinishGuide", "template": "Templates/Prompts/FinishGuide"},
    ])


def moving(name, controller, pos, child, child_size, material, mesh="box", collider=None,
           hit=True):
    part = obstacle(child, None, child_size, material, hit=hit, mesh=mesh, collider=collider)
    return obj(name, pos=pos, comps=[{"type": "Animator", "controller": controller}],
               children=[part])


def level(n, spawn_pos, spawn_rot, children):
    write("Resources/Templates/Levels/%d.json" % n, {"root": obj(
        "Level%d" % n, comps=[{"type": "LevelHandler", "playerSpawnPoint": "#spawn"}],
        children=[obj("Spawn", oid="spawn", pos=spawn_pos, rot=spawn_rot)] + children)})


# Level 0: drive forward into a marked bay, between two parked cars, right of the one ahead.
level(0, [0, 0.4, -25], [0, 0, 0], [
    bay("Bay", 6, 15, 3.0, 6.0, car=0),
    parked_car("ParkedAhead", 0, 15),
    parked_car("ParkedLeft", 3, 15),
    parked_car("ParkedRight", 9, 15),
    parked_car("ParkedFar", -6, 15),
    wall("BackWall", 1.5, 18.6, 24),
    kerb("KerbLeft", -9.5, 0, 40, along_x=False),
    kerb("KerbRight", 13.5, 0, 40, along_x=False),
    moving("TrolleyRun", "Anim/Trolley", [-9, 0, -8], "Trolley", [1.2, 1.2, 0.8], "Trolley"),
    coin("Coin0", 1.5, -14), coin("Coin1", 3.5, -6), coin("Coin2", 5.5, 2),
])

# Level 1: reverse into a bay between parked cars along a narrow lane, with the larger car.
level(1, [-22, 0.4, 6.5], [0, 90, 0], [
    bay("Bay", 0, 13.25, 3.2, 6.5, car=1),
    parked_car("ParkedLeft", -3.2, 13.25, large=True),
    parked_car("ParkedRight", 3.2, 13.25, large=True),
    parked_car("ParkedFarLeft", -9.6, 13.25),
    parked_car("ParkedFarRight", 9.6, 13.25, large=True),
    wall("BackWall", 0, 16.8, 24),
    wall("LaneWall", 0, 2.8, 50),
    kerb("LaneEnd", 22, 9.5, 14, along_x=False),
    moving("ConePatrol", "Anim/PatrolCone", [15, 0, 3.6], "Cone", [0.45, 0.4, 0.45], "Cone",
           mesh="cone", collider=[1, 2, 1]),
    coin("Coin0", -14, 6.5), coin("Coin1", -8, 6.5, drift=True),
])

# Level 2: a slalom of cones, then a timed barrier, then a bay between parked cars.
slalom = [cone("Cone%d" % i, (1.0 if i % 2 else -1.0), -32 + 9 * i) for i in range(4)]
level(2, [0, 0.4, -42], [0, 0, 0], slalom + [
    kerb("KerbLeft", -6.5, -14, 58, along_x=False),
    kerb("KerbRight", 6.5, -14, 58, along_x=False),
    moving("ConeSlide", "Anim/SlidingCone", [0, 0, 3], "Cone", [0.45, 0.4, 0.45], "Cone",
           mesh="cone", collider=[1, 2, 1]),
    wall("GateLeft", -4.2, 16, 4, along_x=False),
    wall("GateRight", 4.2, 16, 4, along_x=False),
    obj("Barrier", pos=[-3.2, 0, 16], comps=[
        {"type": "Animator", "controller": "Anim/Barrier"}, {"type": "Parking"}], children=[
        shape("Post", "box", "Post", pos=[0, 0.55, 0], scale=[0.25, 1.1, 0.25]),
        obj("Pivot", pos=[0, 1.0, 0], children=[
            obstacle("Arm", [3.2, 0, 0], [6.2, 0.15, 0.15], "BarrierArm")])]),
    # Amber lamps flashing in turn beside the gate warn of the swinging arm.
    {"name": "WarningLights", "template": "Templates/Prompts/WarningLights",
     "position": [-5.3, 0, 14.5]},
    bay("Bay", 0, 23, 2.9, 6.0, car=0),
    parked_car("ParkedLeft", -2.9, 23),
    parked_car("ParkedRight", 2.9, 23),
    wall("BackWall", 0, 26.5, 14),
    coin("Coin0", -2.5, -27.5), coin("Coin1", 2.5, -18.5), coin("Coin2", -2.5, -9.5),
    coin("Coin3", 0, 9, drift=True),
])

# Level descriptions: each level's vehicle, environment, weather and music.
write("Resources/Templates/LevelsScriptables/0.json", {
    "asset": "LevelData", "levelGameScene": 2, "carNumber": 0, "envNumber": 0, "weather": "SUNNY",
    "allowedPanelties": 5, "ShowTutorial": False, "bgSound": "Audio/music-driving"})
write("Resources/Templates/LevelsScriptables/1.json", {
    "asset": "LevelData", "levelGameScene": 2, "carNumber": 1, "envNumber": 0, "weather": "RAINY",
    "allowedPanelties": 4, "isRaining": True, "bgSound": "Audio/music-driving"})
write("Resources/Templates/LevelsScriptables/2.json", {
    "asset": "LevelData", "levelGameScene": 2, "carNumber": 0, "envNumber": 1, "weather": "SNOWY",
    "allowedPanelties": 3, "bgSound": "Audio/music-radio"})


# The game scene ---------------------------------------------------------------------------

def building(name, x, z, w, h, d, material="BuildingA"):
    return obj(name, pos=[x, h / 2, z], scale=[w, h, d], comps=[box([1, 1, 1]), mr("box", material)])


def tree(name, x, z):
    return obj(name, pos=[x, 0, z], comps=[
        {"type": "CapsuleCollider", "radius": 0.35, "height": 4, "center": [0, 2, 0]}], children=[
        shape("Trunk", "cylinder", "Trunk", pos=[0, 2, 0], scale=[0.7, 2, 0.7]),
        shape("Crown", "sphere", "Crown", pos=[0, 4.6, 0], scale=[3.2, 3.0, 3.2])])


car_park = obj("CarPark", oid="carPark", active=False, children=[
    building("BlockNorth", 0, 45, 60, 18, 14),
    building("BlockWest", -42, 0, 14, 24, 70, "BuildingB"),
    building("BlockEast", 42, 0, 14, 12, 70),
    building("BlockSouth", 0, -62, 60, 9, 14),
] + [obj("Lamp%d" % i, pos=[x, 3, z], scale=[0.25, 6, 0.25], comps=[box([1, 1, 1]),
                                                                    mr("box", "Lamp")])
     for i, (x, z) in enumerate([(-30, -30), (30, -30), (-30, 30), (30, 30)])])

open_lot = obj("OpenLot", oid="openLot", active=False, children=[
    tree("Tree%d" % i, x, z) for i, (x, z) in enumerate(
        [(-18, -40), (-20, -20), (-17, 0), (-21, 22), (18, -36), (21, -14), (17, 8), (20, 28),
         (-6, 34), (8, 36)])] + [obj("Fence", pos=[0, 0.5, -58], scale=[80, 1, 0.2],
                                                 comps=[box([1, 1, 1]), mr("box", "Fence")])])

# Weather: each object brings its sky and light; the rain and the snow fall over the play area.
sun = obj("Sun", oid="sun", active=False, comps=[
    {"type": "RenderSettings", "ambientLight": "#6A7486FF", "skyTopColor": "#3F7FD8FF",
     "skyHorizonColor": "#CFE4F7FF"}], children=[
    obj("SunLight", rot=[45, -35, 0], comps=[
        {"type": "Light", "intensity": 1.35, "color": "#FFF4DCFF", "shadows": "Soft"}]),
    shape("SunDisc", "sphere", "SunDisc", pos=[120, 160, 90], scale=[14, 14, 14])])
rain = obj("Rain", oid="rain", active=False, comps=[
    {"type": "RenderSettings", "ambientLight": "#3A4048FF", "fog": True, "fogColor": "#5A626BFF",
     "fogStartDistance": 15, "fogEndDistance": 140, "skyTopColor": "#3C434CFF",
     "skyHorizonColor": "#6B737CFF", "skyBottomColor": "#2E3237FF", "defaultLight": False}],
    children=[
    obj("DimLight", rot=[60, 20, 0], comps=[
        {"type": "Light", "intensity": 0.45, "color": "#B8C6D8FF", "shadows": "None"}]),
    obj("RainStreaks", children=[shape("Streak%d" % i, "box", "RainStreak",
                                       pos=[(i % 8) * 6 - 21, 3 + (i * 7) % 9, (i // 8) * 8 - 30],
                                       rot=[8, 0, 0], scale=[0.03, 1.1, 0.03]) for i in range(64)])])
snow = obj("Snow", oid="snow", active=False, comps=[
    {"type": "RenderSettings", "ambientLight": "#8E96A2FF", "fog": True, "fogColor": "#D9DEE4FF",
     "fogStartDistance": 20, "fogEndDistance": 180, "skyTopColor": "#AEB8C4FF",
     "skyHorizonColor": "#E6EAEFFF", "skyBottomColor": "#C9CED4FF"}], children=[
    shape("GroundTint", "box", "SnowTint", pos=[0, 0.004, 0], scale=[300, 0.004, 300]),
    obj("Flakes", children=[shape("Flake%d" % i, "sphere", "Flake",
                                  pos=[(i % 8) * 6 - 21, 2 + (i * 5) % 9, (i // 8) * 8 - 45],
                                  scale=[0.12, 0.12, 0.12]) for i in range(64)])])

game1 = {"name": "Game1", "objects": [
    obj("Gameplay", comps=[{
        "type": "GameplayScript", "testMode": False, "islevelsScene": True,
        "sunnyObj": "#sun", "rainObj": "#rain", "snowObj": "#snow",
        "environments": ["#carPark", "#openLot"], "camListner": "#camera",
        "cameraScript": "#camera", "levelsManager": "#levels",
        "randomColors": ["#C0392BFF", "#2E86C1FF", "#F1C40FFF", "#27AE60FF", "#ECF0F1FF"]}]),
    sun, rain, snow, car_park, open_lot,
    obj("Ground", pos=[0, -0.5, 0], scale=[300, 1, 300], comps=[box([1, 1, 1]),
                                                                mr("box", "Asphalt")]),
    obj("VehicleCamera", oid="camera", tag="MainCamera", pos=[0, 6, -35], comps=[
        {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 600},
        {"type": "AudioListener"}, {"type": "VehicleCamera"}]),
    obj("DirectionalLight", oid="light", rot=[50, -30, 0], active=False, comps=[
        {"type": "Light", "intensity": 1.0, "shadows": "Soft"}]),
    obj("LevelsManager", oid="levels", comps=[
        {"type": "LevelsManager", "testMode": False, "directionalLight": "#light"}]),
    # The HUD is its own template, laid out by the HUD's authors (tools/hud).
    {"name": "HUD", "template": "Menues/HUD"},
]}
write("Scenes/Game1.json", game1)

# The blackout screen over the first frames of a level. Its fade comes with the presentation
# components; until then it is a clear, click-through overlay.
write("Resources/Menues/Blackout.json", {"root": {
    "name": "Blackout", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    "components": [{"type": "Canvas", "sortingOrder": 400}], "children": [
        {"name": "Black", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         "components": [{"type": "Image", "color": "#00000000", "raycastTarget": False}]}]}})

