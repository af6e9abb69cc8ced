#!/usr/bin/env python3
"""Writes the first game scene (Scenes/Game1), levels 0 to 2 (their descriptions and templates),
the two vehicles, the animator controllers of the moving obstacles and the barrier, and the
blackout screen into assets/.

Units are metres; the world is y-up with z forward. Every level is a parking task whose finish is
a trigger tagged "finish" floating at roof height over the bay: only the vehicle's finish sensor
(a small trigger on a mast at the car's centre, above every body) reaches that height, and the
trigger is the bay shrunk by the level's car, so the run completes only once the whole car is
inside the bay."""
import json
import os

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


def box(size, center=None, trigger=False):
    c = {"type": "BoxCollider", "size": size}
    if center: c["center"] = center
    if trigger: c["isTrigger"] = True
    return c


FINISH_HEIGHT = 2.6  # the sensor mast's height on both cars


# Vehicles -------------------------------------------------------------------------------------

CARS = [
    # A compact hatchback: short, light, quick to turn.
    dict(name="CompactCar", size=[1.7, 0.75, 3.9], center=[0, 0.72, 0], mass=1050,
         track=0.74, front=1.22, rear=-1.2, radius=0.31, torque=230, maxTorqueRpm=3800,
         upshift=5600, top=140, steer=40, slip=2.1, brake=3000,
         gears=[3.5, 2.2, 1.55, 1.2, 0.98, 0.82], final=3.9, com=[0, 0.42, 0.05]),
    # A large estate: long, heavy, more torque, a wider turning circle.
    dict(name="LargeCar", size=[2.0, 0.95, 4.9], center=[0, 0.85, 0], mass=1900,
         track=0.88, front=1.6, rear=-1.5, radius=0.37, torque=420, maxTorqueRpm=3000,
         upshift=4800, top=170, steer=33, slip=2.0, brake=4600,
         gears=[3.2, 2.0, 1.4, 1.1, 0.9, 0.75], final=3.6, com=[0, 0.5, 0.0]),
]


def vehicle(c):
    wheels, models = [], []
    y = 0.55 if c["name"] == "CompactCar" else 0.62
    for i, (x, z, front) in enumerate([(-c["track"], c["front"], True), (c["track"], c["front"], True),
                                       (-c["track"], c["rear"], False), (c["track"], c["rear"], False)]):
        wheels.append({"position": [x, y, z], "radius": c["radius"], "steered": front,
                       "driven": not front, "handbrake": not front})
        models.append(obj("Wheel%d" % i, pos=[x, c["radius"], z], oid="wheel%d" % i))
    w, h, l = c["size"]
    sounds = []
    for band, clip in (("Low", "engine-normal-low"), ("Medium", "engine-normal-medium"),
                       ("High", "engine-normal-high"), ("Idle", "engine-normal-idle")):
        sounds.append(obj("Engine" + band, oid="engine" + band, comps=[
            {"type": "AudioSource", "clip": "Audio/" + clip, "loop": True, "volume": 0,
             "playOnAwake": False}]))
    settings = {"mass": c["mass"], "chassisSize": c["size"], "chassisCenter": c["center"],
                "centerOfMass": c["com"], "wheels": wheels, "frictionSlip": c["slip"],
                "maxTorque": c["torque"], "maxTorqueRpm": c["maxTorqueRpm"],
                "upshiftRpm": c["upshift"], "gearRatios": c["gears"], "finalDrive": c["final"],
                "topSpeed": c["top"], "maxSteerAngle": c["steer"], "brakeForce": c["brake"]}
    root = obj(c["name"], tag="Player", comps=[
        {"type": "Rigidbody", "mass": c["mass"], "angularDrag": 0.05},
        box(c["size"], c["center"]),
        {"type": "VehicleController", "settings": settings, "turboEffect": "#turbo",
         "exhaustFlameEffect": "#flame", "wheelModels": ["#wheel%d" % i for i in range(4)],
         "engineSoundLow": "#engineLow", "engineSoundMedium": "#engineMedium",
         "engineSoundHigh": "#engineHigh", "engineSoundIdle": "#engineIdle"},
        {"type": "VehicleTriggerHandler"},
        # The pickups' contact: the car's footprint in the ground plane.
        {"type": "Rigidbody2D"},
        {"type": "BoxCollider2D", "size": [w, l], "isTrigger": True},
    ], children=models + sounds + [
        obj("Body", pos=c["center"], scale=c["size"]),
        obj("Cabin", pos=[0, c["center"][1] + h * 0.75, -0.1 * l], scale=[w * 0.86, h * 0.7, l * 0.5]),
        # Reaches the finish triggers over the bays; nothing else lives at this height.
        obj("FinishSensor", pos=[0, FINISH_HEIGHT, 0], comps=[box([0.2, 0.3, 0.2], trigger=True)]),
        obj("Turbo", oid="turbo", pos=[0, c["center"][1], -l / 2], active=False),
        obj("ExhaustFlame", oid="flame", pos=[w * 0.3, 0.35, -l / 2 - 0.1], active=False),
    ])
    return {"root": root}


for n, c in enumerate(CARS):
    write("Resources/Templates/PlayerObj/%d.json" % n, vehicle(c))


# Animator controllers ----------------------------------------------------------------------

def slide(name, path, a, b, period):
    return {"asset": "AnimatorController", "states": [
        {"name": name, "clip": {"length": period, "loop": True, "tracks": [
            {"path": path, "position": True, "keys": [
                {"time": 0, "position": a}, {"time": period / 2, "position": b},
                {"time": period, "position": a}]}]}}]}


write("Resources/Anim/Trolley.json", slide("Roll", "Trolley", [0, 0.6, 0], [4, 0.6, 0], 6))
write("Resources/Anim/PatrolCone.json", slide("Patrol", "Cone", [0, 0.4, 0], [0, 0.4, 5], 5))
write("Resources/Anim/SlidingCone.json", slide("Slide", "Cone", [-2.5, 0.4, 0], [2.5, 0.4, 0], 4))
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

def obstacle(name, pos, size, rot=None, hit=True):
    comps = [box(size)]
    if hit:
        comps.append({"type": "OnHitEffect", "onHitMaterial": "Materials/ObstacleHit"})
    return obj(name, pos=pos, rot=rot, tag="Obstacle", comps=comps)


def parked_car(name, x, z, heading=0, large=False):
    size = [2.0, 1.5, 4.8] if large else [1.75, 1.45, 4.1]
    return obstacle(name, [x, size[1] / 2, z], size, rot=[0, heading, 0])


def cone(name, x, z, hit=True):
    return obstacle(name, [x, 0.4, z], [0.45, 0.8, 0.45], hit=hit)


def kerb(name, x, z, length, along_x=True):
    size = [length, 0.3, 0.4] if along_x else [0.4, 0.3, length]
    return obstacle(name, [x, 0.15, z], size, hit=False)


def wall(name, x, z, length, along_x=True, height=1.2):
    size = [length, height, 0.3] if along_x else [0.3, height, length]
    return obstacle(name, [x, height / 2, z], size)


def coin(name, x, z, drift=False):
    handler = {"type": "CollectableHandler", "moveToRandomPoint": drift}
    return obj(name, pos=[x, 0.8, z], comps=[
        {"type": "CircleCollider2D", "radius": 0.6, "isTrigger": True}, handler])


def bay(name, x, z, width, length, car, heading=0):
    """Painted lines (no colliders) and the finish trigger over the bay's centre."""
    w, _, l = CARS[car]["size"]
    # Shrunk by the car and by the sensor's own 0.2 m, with a few centimetres to spare.
    inner = [round(width - w - 0.25, 3), 0.6, round(length - l - 0.25, 3)]
    return obj(name, pos=[x, 0, z], rot=[0, heading, 0], children=[
        obj("LineLeft", pos=[-width / 2, 0.01, 0], scale=[0.12, 0.02, length]),
        obj("LineRight", pos=[width / 2, 0.01, 0], scale=[0.12, 0.02, length]),
        obj("LineBack", pos=[0, 0.01, length / 2], scale=[width, 0.02, 0.12]),
        obj("Finish", tag="finish", pos=[0, FINISH_HEIGHT, 0], comps=[box(inner, trigger=True)]),
    ])


def moving(name, controller, pos, child, child_size, hit=True):
    comps = [box(child_size)]
    if hit:
        comps.append({"type": "OnHitEffect", "onHitMaterial": "Materials/ObstacleHit"})
    return obj(name, pos=pos, comps=[{"type": "Animator", "controller": controller}], children=[
        obj(child, tag="Obstacle", comps=comps)])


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
    moving("TrolleyRun", "Anim/Trolley", [-9, 0, -8], "Trolley", [1.2, 1.2, 0.8]),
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
    moving("ConePatrol", "Anim/PatrolCone", [15, 0, 3.6], "Cone", [0.45, 0.8, 0.45]),
    coin("Coin0", -14, 6.5), coin("Coin1", -8, 6.5, drift=True),
])

# Level 2: a slalom of cones, then a timed barrier, then a bay between parked cars.
slalom = [cone("Cone%d" % i, (1.2 if i % 2 else -1.2), -30 + 7 * i) for i in range(4)]
level(2, [0, 0.4, -42], [0, 0, 0], slalom + [
    kerb("KerbLeft", -5.5, -17, 52, along_x=False),
    kerb("KerbRight", 5.5, -17, 52, along_x=False),
    moving("ConeSlide", "Anim/SlidingCone", [0, 0, -2.5], "Cone", [0.45, 0.8, 0.45]),
    wall("GateLeft", -4.2, 10, 4, along_x=False),
    wall("GateRight", 4.2, 10, 4, along_x=False),
    obj("Barrier", pos=[-3.2, 0, 10], comps=[
        {"type": "Animator", "controller": "Anim/Barrier"}, {"type": "Parking"}], children=[
        obj("Post", pos=[0, 0.55, 0], scale=[0.25, 1.1, 0.25]),
        obj("Pivot", pos=[0, 1.0, 0], children=[
            obj("Arm", tag="Obstacle", pos=[3.2, 0, 0], comps=[
                box([6.2, 0.15, 0.15]),
                {"type": "OnHitEffect", "onHitMaterial": "Materials/ObstacleHit"}])])]),
    bay("Bay", 0, 17, 2.9, 6.0, car=0),
    parked_car("ParkedLeft", -2.9, 17),
    parked_car("ParkedRight", 2.9, 17),
    wall("BackWall", 0, 20.5, 14),
    coin("Coin0", -2.5, -26), coin("Coin1", 2.5, -19), coin("Coin2", -2.5, -12),
    coin("Coin3", 0, 4, drift=True),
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

def building(name, x, z, w, h, d):
    return obj(name, pos=[x, h / 2, z], comps=[box([w, h, d])])


def tree(name, x, z):
    return obj(name, pos=[x, 0, z], comps=[
        {"type": "CapsuleCollider", "radius": 0.35, "height": 4, "center": [0, 2, 0]}], children=[
        obj("Crown", pos=[0, 4.2, 0], scale=[2.6, 2.6, 2.6])])


car_park = obj("CarPark", oid="carPark", active=False, children=[
    building("BlockNorth", 0, 45, 60, 18, 14),
    building("BlockWest", -42, 0, 14, 24, 70),
    building("BlockEast", 42, 0, 14, 12, 70),
    building("BlockSouth", 0, -62, 60, 9, 14),
] + [obj("Lamp%d" % i, pos=[x, 0, z], comps=[box([0.25, 6, 0.25], center=[0, 3, 0])])
     for i, (x, z) in enumerate([(-30, -30), (30, -30), (-30, 30), (30, 30)])])

open_lot = obj("OpenLot", oid="openLot", active=False, children=[
    tree("Tree%d" % i, x, z) for i, (x, z) in enumerate(
        [(-18, -40), (-20, -20), (-17, 0), (-21, 22), (18, -36), (21, -14), (17, 8), (20, 28),
         (-6, 34), (8, 36)])] + [obj("Fence", pos=[0, 0.5, -58], comps=[box([80, 1, 0.2])])])

sun = obj("Sun", oid="sun", active=False, children=[
    obj("SunDisc", pos=[60, 80, 40], scale=[6, 6, 6]),
    obj("SkyClear")])
rain = obj("Rain", oid="rain", active=False, children=[
    obj("DarkSky"),
    obj("RainStreaks", children=[obj("Streak%d" % i, pos=[(i % 6) * 8 - 20, 12, (i // 6) * 8 - 20],
                                     scale=[0.03, 0.9, 0.03]) for i in range(36)])])
snow = obj("Snow", oid="snow", active=False, children=[
    obj("GroundTint", pos=[0, 0.005, 0], scale=[300, 0.01, 300]),
    obj("Flakes", children=[obj("Flake%d" % i, pos=[(i % 6) * 8 - 20, 10, (i // 6) * 8 - 20],
                               scale=[0.12, 0.12, 0.12]) for i in range(36)])])

game1 = {"name": "Game1", "objects": [
    obj("Gameplay", comps=[{
        "type": "GameplayScript", "testMode": False, "islevelsScene": True,
        "sunnyObj": "#sun", "rainObj": "#rain", "snowObj": "#snow",
        "environments": ["#carPark", "#openLot"], "camListner": "#camera",
        "cameraScript": "#camera", "levelsManager": "#levels",
        "randomColors": ["#C0392BFF", "#2E86C1FF", "#F1C40FFF", "#27AE60FF", "#ECF0F1FF"]}]),
    sun, rain, snow, car_park, open_lot,
    obj("Ground", pos=[0, -0.5, 0], comps=[box([300, 1, 300])]),
    obj("VehicleCamera", oid="camera", pos=[0, 6, -35], comps=[
        {"type": "AudioListener"}, {"type": "VehicleCamera"}]),
    obj("DirectionalLight", oid="light", rot=[50, -30, 0], active=False),
    obj("LevelsManager", oid="levels", comps=[
        {"type": "LevelsManager", "testMode": False, "directionalLight": "#light"}]),
    # The HUD is its own template (Templates/GameHud), laid out by the HUD's authors.
    {"name": "HUD", "template": "Templates/GameHud"},
]}
write("Scenes/Game1.json", game1)

# The blackout screen over the first frames of a level. Its fade comes with the presentation
# components; until then it is a clear, click-through overlay.
write("Resources/Menues/Blackout.json", {"root": {
    "name": "Blackout", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    "components": [{"type": "Canvas", "sortingOrder": 400}], "children": [
        {"name": "Black", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         "components": [{"type": "Image", "color": "#00000000", "raycastTarget": False}]}]}})


# A working HUD for the game scene until the HUD's own layout replaces this template: every
# reference HUDListner needs, the pedals, steering, toggles and buttons bound to its handlers,
# with the desktop hotkeys.
def rect(x, y, w, h, ax=0.5, ay=0.5):
    return {"anchorMin": [ax, ay], "anchorMax": [ax, ay], "anchoredPosition": [x, y],
            "sizeDelta": [w, h]}


FULL = {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def label(name, s, r, size, oid=None, color="#F4F1EAFF"):
    o = {"name": name, "rect": r, "components": [
        {"type": "Text", "text": s, "fontSize": size, "alignment": "MiddleCenter", "color": color,
         "raycastTarget": False}]}
    if oid: o["id"] = oid
    return o


def hud_button(name, caption, r, events, keys=(), oid=None, color="#3A4A5ECC"):
    b = {"type": "Button", "hotkeys": list(keys)}
    for field, method in events.items():
        b[field] = [{"target": "#hud", "method": method}]
    o = {"name": name, "rect": r, "components": [{"type": "Image", "color": color}, b],
         "children": [label("Label", caption, FULL, 34)]}
    if oid: o["id"] = oid
    return o


def hud_toggle(name, caption, r, method, keys=(), oid=None):
    o = {"name": name, "rect": r, "components": [
        {"type": "Image", "color": "#3A4A5ECC"},
        {"type": "Toggle", "isOn": False, "hotkeys": list(keys),
         "onValueChanged": [{"target": "#hud", "method": method}]}],
        "children": [label("Label", caption, FULL, 30)]}
    if oid: o["id"] = oid
    return o


pedal = lambda down, up: {"onPointerDown": down, "onPointerUp": up}
hud = {"root": {
    "id": "hud", "name": "HUD", "rect": FULL,
    "components": [
        {"type": "Canvas", "sortingOrder": 100},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
         "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5},
        {"type": "HUDListner", "timeTxt": "#time", "speedTxt": "#limit", "playerSpeed": "#speed",
         "levelTxt": "#level", "uiParent": "#controls", "controls": "#controls",
         "steeringObj": "#steering", "arrowsObj": "#arrows", "repairBtn": "#repair",
         "SportsBtn": "#sports", "CruiseBtn": "#cruise", "Headlights": "#lights",
         "Seatbelt": "#belt", "accelBtn": "#accel", "respawn": "#respawn"}],
    "children": [
        label("LevelCaption", "Level", rect(200, -60, 360, 80, 0, 1), 48, oid="level"),
        {"name": "TimerPanel", "active": False, "rect": rect(0, -60, 300, 90, 0.5, 1),
         "components": [{"type": "Image", "color": "#00000088", "raycastTarget": False}],
         "children": [label("Time", "05 : 00", FULL, 56, oid="time")]},
        {"name": "SpeedLimitPanel", "active": False, "rect": rect(-200, -170, 280, 80, 1, 1),
         "components": [{"type": "Image", "color": "#C0392BAA", "raycastTarget": False}],
         "children": [label("SpeedLimit", "", FULL, 40, oid="limit")]},
        label("Speed", "0", rect(-200, -60, 280, 90, 1, 1), 64, oid="speed", color="#F2B134FF"),
        {"id": "controls", "name": "Controls", "rect": FULL, "children": [
            {"id": "steering", "name": "Steering", "rect": rect(260, 260, 380, 380, 0, 0),
             "components": [{"type": "Image", "color": "#F4F1EA55"},
                            {"type": "SteeringWheel", "axisName": "Horizontal"}]},
            {"id": "arrows", "name": "Arrows", "rect": rect(260, 200, 460, 200, 0, 0), "children": [
                hud_button("Left", "<", rect(-120, 0, 200, 200),
                           pedal("OnPress_TurnLeft", "OnRelease_TurnRightOrLeft"), ["A", "Left"]),
                hud_button("Right", ">", rect(120, 0, 200, 200),
                           pedal("OnPress_TurnRight", "OnRelease_TurnRightOrLeft"), ["D", "Right"])]},
            hud_button("Accelerator", "GO", rect(-150, 200, 200, 300, 1, 0),
                       dict(pedal("OnPress_Forward", "OnRelease_Forward"), onClick="onClick_Forward"),
                       ["W", "Up"], oid="accel", color="#3C9A5FCC"),
            hud_button("Brake", "BRAKE", rect(-390, 170, 200, 240, 1, 0),
                       pedal("OnPress_Reverse", "OnRelease_Reverse"), ["S", "Down"],
                       color="#C0392BCC"),
            hud_button("Handbrake", "P", rect(-390, 380, 140, 140, 1, 0),
                       pedal("OnPress_HandBrake", "OnRelease_Handbrake"), ["Space"]),
            hud_button("Respawn", "RESET", rect(-120, -170, 180, 90, 1, 1),
                       {"onClick": "OnPress_Reset"}, ["R"], oid="respawn"),
            hud_button("Repair", "FIX", rect(-320, -170, 180, 90, 1, 1),
                       {"onClick": "Onpress_Repair"}, oid="repair"),
            hud_button("Camera", "CAM", rect(-120, -280, 180, 90, 1, 1), {"onClick": "Press_Camera"},
                       ["C"]),
            hud_button("Layout", "WHEEL", rect(-320, -280, 180, 90, 1, 1),
                       {"onClick": "Press_ControlChange"}),
            hud_button("Horn", "HORN", rect(-620, 120, 160, 100, 1, 0), {"onClick": "OnPress_Horn"},
                       ["H"]),
            hud_button("Gear", "GEAR", rect(-620, 240, 160, 100, 1, 0),
                       {"onClick": "OnPress_ToggleGear"}, ["G"]),
            hud_button("Pause", "II", rect(80, -170, 110, 90, 0, 1), {"onClick": "Press_Pause"},
                       ["P"]),
            hud_toggle("Sports", "SPORT", rect(-520, -170, 180, 90, 1, 1), "OnPress_Turbo", ["T"],
                       oid="sports"),
            hud_toggle("Cruise", "CRUISE", rect(-720, -170, 180, 90, 1, 1), "OnPress_Cruise",
                       oid="cruise"),
            hud_toggle("Headlights", "LIGHTS", rect(-520, -280, 180, 90, 1, 1),
                       "OnPress_Headlights", oid="lights"),
            hud_toggle("Seatbelt", "BELT", rect(-720, -280, 180, 90, 1, 1), "OnPress_Seatbelt",
                       oid="belt"),
        ]},
    ]}}
write("Resources/Templates/GameHud.json", hud)
