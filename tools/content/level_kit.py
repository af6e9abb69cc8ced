"""The pieces levels and game scenes are built from, and the writers of a level's three files:
its template (Templates/Levels/N), its description (Templates/LevelsScriptables/N) and the route
its reference drive follows (tests/e2e/drives/N.route.json, read by vh-drive-record).

Units are metres; the world is y-up with z forward and a rotation [0, yaw, 0] turns +z towards +x.
Every level is a parking task whose finish is a trigger tagged "finish" floating at roof height
over the bay: only the vehicle's finish sensor (a small trigger on a mast at the car's centre,
above every body) reaches that height, and the trigger is the bay shrunk by the level's car, so
the run completes only once the whole car is inside the bay."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generated  # noqa: E402
from vehicle_sheet import VEHICLES  # noqa: E402

GENERATOR = "level_content.py"
REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DRIVES = os.path.join(REPO, "tests", "e2e", "drives")
FINISH_HEIGHT = 2.6  # the sensor mast's height on every car (make_vehicles.py)
# Each vehicle's footprint (width, length) as its template has it.
CARS = [(c["width"], c["length"]) for c in VEHICLES]


def write(path, o):
    generated.write_json(path, o, GENERATOR)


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


def mr(mesh, material, shadows=True):
    c = {"type": "MeshRenderer", "mesh": mesh, "material": "Materials/" + material}
    if not shadows: c["castShadows"] = False
    return c


def shape(name, mesh, material, pos=None, rot=None, scale=None, children=None, oid=None,
          shadows=True):
    """A drawn part without a collider."""
    return obj(name, pos=pos, rot=rot, scale=scale, comps=[mr(mesh, material, shadows)],
               children=children, oid=oid)


def box(size, center=None, trigger=False):
    c = {"type": "BoxCollider", "size": size}
    if center: c["center"] = center
    if trigger: c["isTrigger"] = True
    return c


def solid(name, pos, size, material, rot=None, mesh="box"):
    """Scenery the car can touch without failing: drawn at its scale with a unit collider."""
    return obj(name, pos=pos, rot=rot, scale=size, comps=[box([1, 1, 1]), mr(mesh, material)])


# Obstacles -------------------------------------------------------------------------------------

def obstacle(name, pos, size, material, rot=None, hit=True, mesh="box", collider=None):
    """Drawn at its object's scale, so the collider is a unit box (or `collider` in those units)."""
    comps = [box(collider or [1, 1, 1]), mr(mesh, material)]
    if hit:
        comps.append({"type": "OnHitEffect", "onHitMaterial": "Materials/ObstacleHit"})
    return obj(name, pos=pos, rot=rot, scale=size, tag="Obstacle", comps=comps)


# None of them a colour of the player's cars (teal, blue, red, white, yellow), so the car to
# drive never looks like one of the parked ones.
PAINTS = ["ParkedPlum", "ParkedGrey", "ParkedSilver", "ParkedGreen"]


def car_obstacle(name, pos, size, paint, rot=None, model="Hatchback", centre_y=None):
    """A car to keep clear of: its collider `size` stands on the ground at `pos`, and it is drawn
    with a vehicle's model (make_vehicle_models.py) whose paint is `paint`: the blink of a hit
    repaints the body, the glass, lamps and wheels stay."""
    lift = round(size[1] / 2, 3) if centre_y is None else centre_y
    comps = [box(size, center=[0, lift, 0]),
             {"type": "MeshRenderer", "mesh": "Models/%s#Body:own" % model,
              "material": "Materials/" + paint},
             {"type": "OnHitEffect", "onHitMaterial": "Materials/ObstacleHit"}]
    return obj(name, pos=pos, rot=rot, tag="Obstacle", comps=comps, children=[
        obj("Details", comps=[{"type": "MeshRenderer", "mesh": "Models/%s#Details" % model}]),
        obj("Wheels", comps=[{"type": "MeshRenderer", "mesh": "Models/%s#Wheels" % model}])])


def parked_car(name, x, z, heading=0, large=False):
    size = [2.0, 1.5, 4.8] if large else [1.75, 1.45, 4.1]
    paint = PAINTS[sum(map(ord, name)) % len(PAINTS)]
    return car_obstacle(name, [x, 0, z], size, paint, rot=[0, heading, 0],
                        model="Saloon" if large else "Hatchback")


def cone(name, x, z, hit=True):
    # The cone mesh runs from -1 to 1 along y: a unit-wide box of height 2 fits it.
    return obstacle(name, [x, 0.4, z], [0.45, 0.4, 0.45], "Cone", hit=hit, mesh="cone",
                    collider=[1, 2, 1])


def bollard(name, x, z):
    return obstacle(name, [x, 0.5, z], [0.3, 0.5, 0.3], "Bollard", mesh="cylinder",
                    collider=[1, 2, 1])


def kerb(name, x, z, length, along_x=True):
    size = [length, 0.3, 0.4] if along_x else [0.4, 0.3, length]
    return obstacle(name, [x, 0.15, z], size, "Kerb", hit=False)


def wall(name, x, z, length, along_x=True, height=1.2, material="Wall"):
    size = [length, height, 0.3] if along_x else [0.3, height, length]
    return obstacle(name, [x, height / 2, z], size, material)


def pillar(name, x, z, height=3.2):
    return obstacle(name, [x, height / 2, z], [0.6, height, 0.6], "Pillar")


def container(name, x, z, heading=0, stack=1, material="ContainerRed"):
    """A 12 m shipping container (2.4 wide, 2.6 high), `stack` high."""
    return obstacle(name, [x, 1.3 * stack, z], [2.4, 2.6 * stack, 12.0], material,
                    rot=[0, heading, 0])


def hedge(name, x, z, length, along_x=True):
    size = [length, 1.1, 0.8] if along_x else [0.8, 1.1, length]
    return obstacle(name, [x, 0.55, z], size, "Hedge", hit=False)


def coin(name, x, z, drift=False):
    handler = {"type": "CollectableHandler", "moveToRandomPoint": drift}
    return obj(name, pos=[x, 0.8, z], comps=[
        {"type": "CircleCollider2D", "radius": 0.6, "isTrigger": True}, handler], children=[
        shape("Disc", "cylinder", "Coin", rot=[90, 0, 0], scale=[0.7, 0.04, 0.7])])


def coins(points):
    """Coins at (x, z) points; a third item makes the coin drift."""
    return [coin("Coin%d" % i, p[0], p[1], drift=len(p) > 2) for i, p in enumerate(points)]


def bay(name, x, z, width, length, car, heading=0, back_line=True):
    """Painted lines (no colliders) and the finish trigger over the bay's centre; the bay opens
    towards its local -z."""
    w, l = CARS[car]
    # Shrunk by the car and by the sensor's own 0.2 m, with a few centimetres to spare.
    inner = [round(width - w - 0.25, 3), 0.6, round(length - l - 0.25, 3)]
    assert inner[0] > 0.3 and inner[2] > 0.3, "bay %s is too small for car %d" % (name, car)
    # The bay to park in is painted yellow, the others white: it stands out at a glance, also
    # under snow.
    lines = [
        shape("LineLeft", "box", "BayLine", pos=[-width / 2, 0.01, 0], scale=[0.14, 0.02, length]),
        shape("LineRight", "box", "BayLine", pos=[width / 2, 0.01, 0], scale=[0.14, 0.02, length])]
    if back_line:
        lines.append(shape("LineBack", "box", "BayLine", pos=[0, 0.01, length / 2],
                           scale=[width, 0.02, 0.14]))
    # A floor arrow at the mouth, pointing in.
    lines.append(shape("Arrow", "quad", "BayArrow", pos=[0, 0.015, -length / 2 + 1.3],
                       rot=[90, 0, 0], scale=[0.9, 1.8, 1], shadows=False))
    return obj(name, pos=[x, 0, z], rot=[0, heading, 0], children=lines + [
        obj("Finish", tag="finish", pos=[0, FINISH_HEIGHT, 0], comps=[box(inner, trigger=True)]),
        # A pulsing arrow over the bay and an edge-of-screen pointer to it.
        {"name": "FinishGuide", "template": "Templates/Prompts/FinishGuide"},
    ])


def row(prefix, x, z, count, target, width, length, car, heading=0, empty=(), large=()):
    """`count` bays side by side along x (their centres `width` apart across the bay, so
    further apart along x when angled), cars parked in all but the target and `empty` ones."""
    spacing = width / abs(math.cos(math.radians(heading)))
    out = []
    first = x - target * spacing
    for i in range(count):
        bx = round(first + i * spacing, 3)
        if i == target:
            out.append(bay("Bay", bx, z, width, length, car, heading))
        else:
            out.append(shape("%sLines%d" % (prefix, i), "box", "Line",
                             pos=[bx + math.cos(math.radians(heading)) * width / 2 *
                                  (1 if i > target else -1), 0.01, z],
                             rot=[0, heading, 0], scale=[0.12, 0.02, length]))
            if i not in empty:
                out.append(parked_car("%s%d" % (prefix, i), bx, z, heading, large=i in large))
    return out


def moving(name, controller, pos, child, child_size, material, mesh="box", collider=None,
           hit=True, rot=None):
    part = obstacle(child, None, child_size, material, hit=hit, mesh=mesh, collider=collider)
    return obj(name, pos=pos, rot=rot, comps=[{"type": "Animator", "controller": controller}],
               children=[part])


# The moving props drawn with their own models (make_prop_models.py): the size of each one's
# collider box, which its model fills. The trolley's long side is its x, the forklift's its z.
PROPS = {"Trolley": (1.2, 1.2, 0.8), "Forklift": (1.3, 2.2, 2.6)}


def prop(name, pos=None, rot=None):
    """The obstacle a prop's rig moves: its collider box and its model on one object (so a hit
    blinks the whole model), the model's origin the middle of the box."""
    return obj(name, pos=pos, rot=rot, tag="Obstacle", comps=[
        box(list(PROPS[name])), {"type": "MeshRenderer", "mesh": "Models/" + name},
        {"type": "OnHitEffect", "onHitMaterial": "Materials/ObstacleHit"}])


def trolley_run(pos):
    """A shopping trolley rolling back and forth along x (Anim/Trolley)."""
    return obj("TrolleyRun", pos=pos, comps=[{"type": "Animator", "controller": "Anim/Trolley"}],
               children=[prop("Trolley")])


def forklift_run():
    """A forklift crossing along +x again and again (Anim/Forklift places it)."""
    return obj("ForkliftRun", comps=[{"type": "Animator", "controller": "Anim/Forklift"}],
               children=[prop("Forklift", pos=[-45, 1.1, -10], rot=[0, 90, 0])])


def barrier(x, z, span, heading=0, warn=True):
    """A timed parking barrier whose arm closes a gate `span` wide centred on (x, z), its post on
    the gate's left; the walls of the gate beside it."""
    c, s = math.cos(math.radians(heading)), math.sin(math.radians(heading))
    half = span / 2

    def at(dx, dz=0.0):  # a point of the gate's frame (x across, z along the road)
        return [round(x + dx * c + dz * s, 3), round(z - dx * s + dz * c, 3)]

    px, pz = at(-half + 0.2)
    gl, gr = at(-half - 0.3), at(half + 0.3)
    out = [
        obstacle("GateLeft", [gl[0], 0.6, gl[1]], [0.3, 1.2, 4], "Wall", rot=[0, heading, 0]),
        obstacle("GateRight", [gr[0], 0.6, gr[1]], [0.3, 1.2, 4], "Wall", rot=[0, heading, 0]),
        obj("Barrier", pos=[px, 0, pz], rot=[0, heading, 0], comps=[
            {"type": "Animator", "controller": "Anim/Barrier"}, {"type": "Parking"}], children=[
            obj("Post", pos=[0, 0.55, 0], scale=[0.25, 1.1, 0.25], comps=[
                {"type": "MeshRenderer", "mesh": "Models/BarrierPost"}]),
            obj("Pivot", pos=[0, 1.0, 0], children=[
                obstacle("Arm", [span / 2, 0, 0], [span - 0.2, 0.15, 0.15], "BarrierArm")])]),
    ]
    if warn:
        wx, wz = at(-half - 1.1, -1.5)
        # Amber lamps flashing in turn beside the gate warn of the swinging arm.
        out.append({"name": "WarningLights", "template": "Templates/Prompts/WarningLights",
                    "position": [wx, 0, wz], "rotation": [0, heading, 0]})
    return out


# Scenery ---------------------------------------------------------------------------------------

def building(name, x, z, w, h, d, material="BuildingA"):
    return solid(name, [x, h / 2, z], [w, h, d], material)


def tree(name, x, z):
    return obj(name, pos=[x, 0, z], comps=[
        {"type": "CapsuleCollider", "radius": 0.35, "height": 4, "center": [0, 2, 0]}], children=[
        # One model for every tree (make_prop_models.py), each turned its own way.
        obj("Tree", rot=[0, sum(map(ord, name)) * 47 % 360, 0],
            comps=[{"type": "MeshRenderer", "mesh": "Models/Tree"}])])


# The lamp post model (tools/models/make_models.py) is 5 m high, its lamp on an arm 1.25 m out
# along the model's +z at 4.85 m.
LAMP_MODEL_HEIGHT = 5.0
LAMP_AT = (0.0, 4.85, 1.25)


def lamp_post(name, x, z, height=6, lit=False, face=(0.0, 0.0)):
    """A lamp post `height` high whose arm reaches towards the point `face`; `lit` posts throw
    light (a point light at the lamp), the others only glow. The collider is the post's."""
    k = height / LAMP_MODEL_HEIGHT
    yaw = round(math.degrees(math.atan2(face[0] - x, face[1] - z)), 1)
    lamp = []
    if lit:
        # Just under the lens (the post's frame is scaled with it).
        lamp = [obj("Light", pos=[LAMP_AT[0], LAMP_AT[1] - 0.3, LAMP_AT[2]], comps=[
            {"type": "Light", "lightType": "Point", "range": round(7 + 2.2 * height, 1),
             "color": [1, 0.86, 0.62], "intensity": 1.7, "shadows": "None"}])]
    return obj(name, pos=[x, 0, z], comps=[box([0.25, height, 0.25], center=[0, height / 2, 0])],
               children=[obj("Post", rot=[0, yaw, 0], scale=[round(k, 3)] * 3,
                             comps=[{"type": "MeshRenderer", "mesh": "Models/LampPost"}],
                             children=lamp)])


def house(name, x, z, w, d, material, heading=0):
    """A two-storey house with a pitched roof, its front (door and windows) towards local +z:
    `heading` turns it to face the street."""
    return obj(name, pos=[x, 0, z], rot=[0, heading, 0], children=[
        solid("Walls", [0, 3, 0], [w, 6, d], material),
        shape("Roof", "Models/Roof", "Roof", pos=[0, 7.2, 0], scale=[w + 0.6, 2.4, d + 0.6]),
        shape("Door", "box", "Door", pos=[0, 1.1, d / 2 + 0.02], scale=[1.1, 2.2, 0.06]),
        shape("WindowL", "box", "Window", pos=[-w / 4, 4, d / 2 + 0.02], scale=[1.4, 1.2, 0.06]),
        shape("WindowR", "box", "Window", pos=[w / 4, 4, d / 2 + 0.02], scale=[1.4, 1.2, 0.06]),
        shape("WindowDownL", "box", "Window", pos=[-w / 4, 1.5, d / 2 + 0.02],
              scale=[1.4, 1.2, 0.06]),
        shape("WindowDownR", "box", "Window", pos=[w / 4, 1.5, d / 2 + 0.02],
              scale=[1.4, 1.2, 0.06])])


# A level's files -------------------------------------------------------------------------------

WEATHER = {"sun": "SUNNY", "rain": "RAINY", "snow": "SNOWY"}
MUSIC = {"driving": "Audio/music-driving", "radio": "Audio/music-radio"}


def level(n, scene, car, env, weather, spawn, children, route, night=False, music="driving",
          tutorial=False, penalties=5):
    """Writes level `n`: its template (the spawn point `spawn` = (x, z, yaw) and `children`), its
    description (game scene build index `scene`, vehicle `car`, environment `env`, weather
    "sun"/"rain"/"snow") and the route its reference drive follows."""
    x, z, yaw = spawn
    write("Resources/Templates/Levels/%d.json" % n, {"root": obj(
        "Level%d" % n, comps=[{"type": "LevelHandler", "playerSpawnPoint": "#spawn"}],
        children=[obj("Spawn", oid="spawn", pos=[x, 0.4, z], rot=[0, yaw, 0])] + children)})
    desc = {"asset": "LevelData", "levelGameScene": scene, "carNumber": car, "envNumber": env,
            "weather": WEATHER[weather], "allowedPanelties": penalties}
    if tutorial: desc["ShowTutorial"] = True
    if weather == "rain": desc["isRaining"] = True
    if night: desc["isNight"] = True
    desc["bgSound"] = MUSIC[music]
    write("Resources/Templates/LevelsScriptables/%d.json" % n, desc)
    write_route(n, route)
    return sum(1 for c in children if c.get("name", "").startswith("Coin"))


def write_route(n, steps):
    generated.write_json("%d.route.json" % n, {"level": n, "steps": steps}, GENERATOR,
                         root=DRIVES)


def go(x, z, kmh=10, reach=2.0):
    return {"go": [x, z], "kmh": kmh, "reach": reach}


def back(x, z, kmh=5, reach=1.5):
    return {"back": [x, z], "kmh": kmh, "reach": reach}


def turn(direction, steer, until, kmh=4):
    """Drive "go" or "back" with the wheel held at `steer` (-1 left .. 1 right) until the car's
    heading reaches `until` degrees (0 faces +z, 90 faces +x)."""
    return {"turn": direction, "steer": steer, "until": until, "kmh": kmh}


STOP = {"stop": True}


def hold(seconds):
    return {"hold": seconds}


def wait_open(name="Barrier"):
    return {"waitOpen": name}


def wait_clear(name, x, z, radius=3.0):
    return {"waitClear": name, "at": [x, z], "radius": radius}
