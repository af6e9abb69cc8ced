"""The four game scenes (build indices 2 to 5): each is its own place with its own environments,
its weather objects and the objects every game scene holds (the run, the vehicle camera, the
scene's own light for levels played with car 0, the level set-up and the HUD). Levels keep to
the middle of the scene (x within 34 m, z from -55 to 40 m); the environments stand around it."""
from level_kit import obj, shape, solid, box, mr, building, tree, lamp_post, house, write


# Weather: each object brings its sky, fog and light; rain and snow fall over the play area.

def rain(intensity=0.8):
    return {"type": "Precipitation", "kind": "Rain", "intensity": intensity}


def snow(intensity=0.4):
    # A light cover, so the bay lines still show through; many flakes to make up for it.
    return {"type": "Precipitation", "kind": "Snow", "intensity": intensity, "count": 1800}


# Dark places: the car's headlights are on from the start.
HEADLIGHTS = {"type": "NightHeadlights"}


def settings(**fields):
    return dict({"type": "RenderSettings"}, **fields)


def light(name, rot, intensity, color, shadows="Soft"):
    return obj(name, rot=rot, comps=[
        {"type": "Light", "intensity": intensity, "color": color, "shadows": shadows}])


def day_weather():
    sun = obj("Sun", oid="sun", active=False, comps=[settings(
        ambientLight="#6A7486FF", skyTopColor="#3F7FD8FF", skyHorizonColor="#CFE4F7FF")],
        children=[light("SunLight", [45, -35, 0], 1.35, "#FFF4DCFF"),
                  shape("SunDisc", "sphere", "SunDisc", pos=[120, 160, 90], scale=[14, 14, 14])])
    wet = obj("Rain", oid="rain", active=False, comps=[settings(
        ambientLight="#3A4048FF", fog=True, fogColor="#5A626BFF", fogStartDistance=15,
        fogEndDistance=140, skyTopColor="#3C434CFF", skyHorizonColor="#6B737CFF",
        skyBottomColor="#2E3237FF", defaultLight=False), rain()], children=[
        light("DimLight", [60, 20, 0], 0.45, "#B8C6D8FF", "None")])
    snowy = obj("Snow", oid="snow", active=False, comps=[settings(
        ambientLight="#8E96A2FF", fog=True, fogColor="#D9DEE4FF", fogStartDistance=20,
        fogEndDistance=180, skyTopColor="#AEB8C4FF", skyHorizonColor="#E6EAEFFF",
        skyBottomColor="#C9CED4FF"), snow()])
    return [sun, wet, snowy]


def garage_weather():
    """Under a roof: strip lights and whatever daylight comes in at the ramps; the weather
    outside only tints it."""
    def lit(name, oid, ambient, horizon, fog, intensity, falling=()):
        return obj(name, oid=oid, active=False, comps=[settings(
            ambientLight=ambient, fog=True, fogColor=fog, fogStartDistance=12,
            fogEndDistance=90, skyGradient=False, skyTopColor=horizon, skyHorizonColor=horizon,
            skyBottomColor=horizon, defaultLight=False), HEADLIGHTS] + list(falling),
            children=[light("StripLight", [85, 10, 0], intensity, "#F3EBD2FF", "None")])
    return [lit("Sun", "sun", "#5A5A58FF", "#1A1B1DFF", "#26282BFF", 0.75),
            # Only the roof deck's levels are rainy, and the rain falls there.
            lit("Rain", "rain", "#44484CFF", "#15171AFF", "#1F2226FF", 0.6, [rain(0.7)]),
            lit("Snow", "snow", "#5C6268FF", "#1C1F24FF", "#2A2F35FF", 0.65)]


def night_weather():
    """Night: a low moon, lamps and the car's own headlights."""
    clear = obj("Sun", oid="sun", active=False, comps=[settings(
        ambientLight="#323A4CFF", fog=True, fogColor="#0B0F18FF", fogStartDistance=30,
        fogEndDistance=170, skyTopColor="#03050AFF", skyHorizonColor="#18223AFF",
        skyBottomColor="#05070BFF", defaultLight=False), HEADLIGHTS], children=[
        light("Moonlight", [35, 140, 0], 0.35, "#9FB4E0FF"),
        shape("Moon", "sphere", "MoonDisc", pos=[-90, 80, 140], scale=[8, 8, 8])])
    wet = obj("Rain", oid="rain", active=False, comps=[settings(
        ambientLight="#2A3140FF", fog=True, fogColor="#0E1218FF", fogStartDistance=12,
        fogEndDistance=110, skyTopColor="#05070AFF", skyHorizonColor="#141A24FF",
        skyBottomColor="#05070AFF", defaultLight=False), rain(), HEADLIGHTS], children=[
        light("Moonlight", [55, 140, 0], 0.2, "#8FA0C0FF", "None")])
    snowy = obj("Snow", oid="snow", active=False, comps=[settings(
        ambientLight="#343C4CFF", fog=True, fogColor="#1C222EFF", fogStartDistance=20,
        fogEndDistance=140, skyTopColor="#070A12FF", skyHorizonColor="#28324AFF",
        skyBottomColor="#0A0D14FF", defaultLight=False), snow(), HEADLIGHTS], children=[
        light("Moonlight", [40, 140, 0], 0.3, "#B4C4E8FF")])
    return [clear, wet, snowy]


def game_scene(index, name, environments, weather, ground="Asphalt"):
    env_ids = [e["id"] for e in environments]
    scene = {"name": name, "objects": [
        obj("Gameplay", comps=[{
            "type": "GameplayScript", "testMode": False, "islevelsScene": True,
            "sunnyObj": "#sun", "rainObj": "#rain", "snowObj": "#snow",
            "environments": ["#" + i for i in env_ids], "camListner": "#camera",
            "cameraScript": "#camera", "levelsManager": "#levels",
            "randomColors": ["#C0392BFF", "#2E86C1FF", "#F1C40FFF", "#27AE60FF", "#ECF0F1FF"]}]),
    ] + weather + environments + [
        obj("Ground", pos=[0, -0.5, 0], scale=[300, 1, 300], comps=[box([1, 1, 1]),
                                                                    mr("box", ground)]),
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
    write("Scenes/%s.json" % name, scene)


def env(name, oid, children):
    return obj(name, oid=oid, active=False, children=children)


# Game1: downtown. A car park among office blocks, and an open lot at the edge of town.

def game1():
    car_park = env("CarPark", "carPark", [
        building("BlockNorth", 0, 45, 60, 18, 14),
        building("BlockWest", -42, 0, 14, 24, 70, "BuildingB"),
        building("BlockEast", 42, 0, 14, 12, 70),
        building("BlockSouth", 0, -62, 60, 9, 14),
    ] + [lamp_post("Lamp%d" % i, x, z, face=(0, z)) for i, (x, z) in
         enumerate([(-30, -30), (30, -30), (-30, 30), (30, 30)])])
    open_lot = env("OpenLot", "openLot", [
        tree("Tree%d" % i, x, z) for i, (x, z) in enumerate(
            [(-18, -40), (-20, -20), (-17, 0), (-21, 22), (18, -36), (21, -14), (17, 8),
             (20, 28), (-6, 34), (8, 36)])] + [
        solid("Fence", [0, 0.5, -58], [80, 1, 0.2], "Fence")])
    game_scene(2, "Game1", [car_park, open_lot], day_weather())


# Game2: a multi-storey garage. The lower deck is enclosed, the roof deck open to the sky.

# The lower deck's wall lamps (x, z, throws light). The mesh shader lights a pixel with the eight
# lights nearest the camera and the car's head and reversing lights always take two, so six
# lamps throw light and none ever loses its slot to another (a light popping on and off): the
# west wall's southern three, which the levels start beside, and the north wall's three, which
# they drive towards. The others only glow.
WALL_LAMPS = [(-37.6, -40, True), (-37.6, -15, True), (-37.6, 10, True), (-37.6, 30, False),
              (37.6, -40, False), (37.6, -15, False), (37.6, 10, False), (37.6, 30, False),
              (-20, 43.6, True), (0, 43.6, True), (20, 43.6, True), (-20, -59.6, False),
              (0, -59.6, False), (20, -59.6, False)]


def wall_lamp(name, x, z, lit):
    """A strip lamp high on a wall; a lit one throws warm light into the deck from just in
    front of it."""
    side = abs(x) > 30
    glow = shape("Glow", "box", "LampGlow", scale=[0.25, 0.15, 2.4] if side else [2.4, 0.15, 0.25],
                 shadows=False)
    out = [-0.6 * (x / abs(x)), 0, 0] if side else [0, 0, -0.6 * (z / abs(z))]
    light = obj("Light", pos=[out[0], -0.4, out[2]], comps=[
        {"type": "Light", "lightType": "Point", "range": 18, "color": [1, 0.9, 0.72],
         "intensity": 1.6, "shadows": "None"}])
    return obj(name, pos=[x, 3.2, z], children=[glow] + ([light] if lit else []))


def game2():
    walls = [
        solid("WallNorth", [0, 1.9, 44], [76, 3.8, 0.6], "GarageWall"),
        solid("WallSouth", [0, 1.9, -60], [76, 3.8, 0.6], "GarageWall"),
        solid("WallWest", [-38, 1.9, -8], [0.6, 3.8, 104], "GarageWall"),
        solid("WallEast", [38, 1.9, -8], [0.6, 3.8, 104], "GarageWall"),
    ]
    lamps = [wall_lamp("WallLamp%d" % i, x, z, lit)
             for i, (x, z, lit) in enumerate(WALL_LAMPS)]
    # Each shows the deck its box's +x face (the one its lettering reads right on).
    signs = [shape("LevelSign%d" % i, "box", "SignBlue", pos=[x, 2.4, z], rot=[0, yaw, 0],
                   scale=[0.1, 0.9, 1.4])
             for i, (x, z, yaw) in enumerate([(-37.6, -28, 0), (37.6, 20, 180)])]
    stripes = [shape("Stripe%d" % i, "box", "Kerb", pos=[x, 0.3, z], scale=[0.05, 0.6, 8])
               for i, (x, z) in enumerate([(-37.65, -2), (37.65, -2)])]
    lower = env("LowerDeck", "lowerDeck", walls + lamps + signs + stripes)
    parapet = [
        solid("ParapetNorth", [0, 0.55, 44], [76, 1.1, 0.4], "Concrete"),
        solid("ParapetSouth", [0, 0.55, -60], [76, 1.1, 0.4], "Concrete"),
        solid("ParapetWest", [-38, 0.55, -8], [0.4, 1.1, 104], "Concrete"),
        solid("ParapetEast", [38, 0.55, -8], [0.4, 1.1, 104], "Concrete"),
        # Drawn with its own model (make_prop_models.py) inside its unit collider.
        obj("StairTower", pos=[-34, 4, 40], scale=[6, 8, 6], comps=[
            box([1, 1, 1]), {"type": "MeshRenderer", "mesh": "Models/StairTower"}]),
        building("Skyline0", -60, 80, 30, 40, 20, "BuildingA"),
        building("Skyline1", 10, 95, 40, 28, 20, "BuildingB"),
        building("Skyline2", 70, 60, 24, 52, 24, "BuildingA"),
    ] + [lamp_post("Lamp%d" % i, x, z, height=5, face=(0, z)) for i, (x, z) in
         enumerate([(-36, -30), (36, -30), (-36, 10), (36, 10)])]
    roof = env("RoofDeck", "roofDeck", parapet)
    # The roof deck sees the sky: its own weather objects would be the day's, but one scene has
    # one set, so the roof deck's levels are lit as the deck below (strip lights and dusk).
    game_scene(3, "Game2", [lower, roof], garage_weather(), ground="GarageFloor")


# Game3: a harbour yard at night among stacked containers, and the quay by the water.

CONTAINER_PAINTS = ["ContainerRed", "ContainerBlue", "ContainerGreen", "ContainerOrange"]


def stack(name, x, z, heading, high, i):
    return solid(name, [x, 1.3 * high, z], [2.4, 2.6 * high, 12.0],
                 CONTAINER_PAINTS[i % len(CONTAINER_PAINTS)], rot=[0, heading, 0])


def crane(name, x, z):
    """A container crane drawn by one model (make_prop_models.py); its four legs are what the
    car can reach, each a collider of its own."""
    legs = [obj("Leg" + k, pos=[lx, 12, lz], scale=[0.8, 24, 0.8], comps=[box([1, 1, 1])])
            for k, (lx, lz) in zip("ABCD", [(-5, -4), (5, -4), (-5, 4), (5, 4)])]
    return obj(name, pos=[x, 0, z], comps=[{"type": "MeshRenderer", "mesh": "Models/Crane"}],
               children=legs)


def game3():
    yard_stacks = []
    i = 0
    for x in (-44, -41.4, -38.8):
        for z in (-40, -26, -12, 2, 16, 30):
            yard_stacks.append(stack("StackW%d" % i, x, z, 0, 1 + (i * 7) % 3, i)); i += 1
    for x in (38.8, 41.4, 44):
        for z in (-40, -26, -12, 2, 16, 30):
            yard_stacks.append(stack("StackE%d" % i, x, z, 0, 1 + (i * 5) % 3, i)); i += 1
    lamps = [lamp_post("Floodlight%d" % i, x, z, height=9, lit=True, face=(0, z)) for i, (x, z) in
             enumerate([(-35, -45), (35, -45), (-35, -5), (35, -5), (-35, 35), (35, 35)])]
    yard = env("ContainerYard", "yard", yard_stacks + lamps + [
        crane("Crane", 0, 62), solid("Office", [-20, 2, -66], [14, 4, 8], "OfficeNight")])
    quay = env("Quay", "quay", [
        shape("Water", "box", "Water", pos=[0, -0.3, 95], scale=[300, 0.2, 100], shadows=False),
        solid("QuayEdge", [0, 0.25, 45.2], [120, 0.5, 0.6], "Kerb"),
        # Hull, cargo and bridge in one model (make_prop_models.py), moored off the quay.
        obj("Ship", pos=[10, 4, 66], comps=[{"type": "MeshRenderer", "mesh": "Models/Ship"}]),
        crane("CraneA", -20, 55), crane("CraneB", 25, 55),
    ] + [lamp_post("QuayLamp%d" % i, x, 42, height=8, lit=True, face=(x, 0))
         for i, x in enumerate((-30, -10, 10, 30))]
        # None behind the middle, where the quay's levels start facing away from it: there it
        # would stand where the chase camera hangs and push it down onto the car's roof.
        + [stack("Stack%d" % j, x, -50, 90, 1 + j % 2, j) for j, x in
           enumerate((-30, -16, -2, 12, 26)) if abs(x) > 8])
    game_scene(4, "Game3", [yard, quay], night_weather(), ground="YardConcrete")


# Game4: a residential street with kerbside and driveway parking, and a cul-de-sac.

def game4():
    colours = ["HouseA", "HouseB", "HouseC"]
    street = [house("HouseW%d" % i, -20, z, 10, 9, colours[i % 3], heading=90)
              for i, z in enumerate((-45, -28, -11, 6, 23))]
    street += [house("HouseE%d" % i, 20, z, 10, 9, colours[(i + 1) % 3], heading=-90)
               for i, z in enumerate((-45, -28, -11, 6, 23))]
    lawns = [shape("Lawn%d" % i, "box", "Grass", pos=[x, 0.01, -8], scale=[14, 0.02, 100],
                   shadows=False) for i, x in enumerate((-17, 17))]
    pavement = [shape("Pavement%d" % i, "box", "Concrete", pos=[x, 0.02, -8],
                      scale=[2.2, 0.04, 100], shadows=False) for i, x in enumerate((-9, 9))]
    trees = [tree("Tree%d" % i, x, z) for i, (x, z) in enumerate(
        [(-11, -36), (11, -20), (-11, -2), (11, 15), (-11, 32), (11, 34)])]
    lamps = [lamp_post("StreetLamp%d" % i, x, z, height=5, face=(0, z)) for i, (x, z) in
             enumerate([(-10.5, -50), (10.5, -30), (-10.5, -10), (10.5, 10), (-10.5, 30)])]
    road = env("Street", "street", street + lawns + pavement + trees + lamps)
    cul = [house("HouseN%d" % i, x, 36, 10, 9, colours[i % 3], heading=180)
           for i, x in enumerate((-24, 0, 24))]
    cul += [house("HouseS%d" % i, x, -52, 10, 9, colours[(i + 2) % 3])
            for i, x in enumerate((-24, 0, 24))]
    cul += [house("HouseWW", -40, -8, 10, 9, "HouseB", heading=90),
            house("HouseEE", 40, -8, 10, 9, "HouseA", heading=-90)]
    cul += [shape("Green", "cylinder", "Grass", pos=[0, 0.01, -8], scale=[9, 0.01, 9],
                  shadows=False)]
    cul += [tree("Tree%d" % i, x, z) for i, (x, z) in enumerate(
        [(-30, 28), (12, 28), (-12, -44), (30, -44), (-32, -20), (32, 6)])]
    cul_de_sac = env("CulDeSac", "culDeSac", cul)
    game_scene(5, "Game4", [road, cul_de_sac], day_weather())


def write_all():
    game1()
    game2()
    game3()
    game4()
