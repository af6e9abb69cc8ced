"""The twenty levels: a course of parking skills, each harder than the one before, over the four
game scenes. Each level names its scene's build index, its environment there, its vehicle, its
weather, its spawn point (x, z, yaw), its objects, and the route its reference drive follows
(docs/level.md). `level` returns the level's coin count; `write_all` returns the list."""
from level_kit import (level, bay, row, parked_car, car_obstacle, cone, bollard, kerb, wall, pillar, container,
                       hedge, coins, moving, barrier, obstacle, shape, obj, go, back, turn, STOP,
                       wait_open, wait_clear, trolley_run, forklift_run, box)

HATCH, SALOON, SUV, VAN, COUPE = range(5)
GAME1, GAME2, GAME3, GAME4 = 2, 3, 4, 5


def lane(prefix, points, width, material="Kerb"):
    """Kerbs (obstacles) along both sides of a polyline of (x, z) points."""
    import math
    out = []
    for i in range(len(points) - 1):
        (x0, z0), (x1, z1) = points[i], points[i + 1]
        dx, dz = x1 - x0, z1 - z0
        length = math.hypot(dx, dz)
        yaw = math.degrees(math.atan2(dx, dz))
        nx, nz = dz / length, -dx / length  # to the right of the direction of travel
        for side, s in (("L", -1), ("R", 1)):
            cx = (x0 + x1) / 2 + s * nx * width / 2
            cz = (z0 + z1) / 2 + s * nz * width / 2
            out.append(obstacle("%s%s%d" % (prefix, side, i), [round(cx, 3), 0.15, round(cz, 3)],
                                [0.4, 0.3, round(length + 0.4, 3)], material,
                                rot=[0, round(yaw, 2), 0], hit=False))
    return out


def lockup(prefix, x, z, width, depth, open_door=True):
    """A lock-up garage opening towards -z: walls on three sides, the door raised."""
    h = 2.4
    out = [
        obstacle(prefix + "WallL", [x - width / 2 - 0.1, h / 2, z], [0.2, h, depth], "LockupWall"),
        obstacle(prefix + "WallR", [x + width / 2 + 0.1, h / 2, z], [0.2, h, depth], "LockupWall"),
        obstacle(prefix + "WallBack", [x, h / 2, z + depth / 2 + 0.1], [width + 0.4, h, 0.2],
                 "LockupWall"),
        shape(prefix + "Lintel", "box", "LockupWall", pos=[x, h + 0.3, z - depth / 2],
              scale=[width + 0.4, 0.6, 0.2]),
    ]
    if open_door:
        out.append(shape(prefix + "Door", "box", "GarageDoor", pos=[x, h + 0.05, z - depth / 2 + 0.4],
                         scale=[width, 0.08, 0.8]))
    else:
        out.append(obstacle(prefix + "Door", [x, h / 2, z - depth / 2], [width, h, 0.1],
                            "GarageDoor"))
    return out


# Game1: downtown -------------------------------------------------------------------------------

def level0():
    # Drive forward into a marked bay between parked cars, right of the one ahead.
    return level(0, GAME1, HATCH, 0, "sun", (0, -25, 0), [
        bay("Bay", 6, 15, 3.0, 6.0, car=HATCH),
        parked_car("ParkedAhead", 0, 15),
        parked_car("ParkedLeft", 3, 15),
        parked_car("ParkedRight", 9, 15),
        parked_car("ParkedFar", -6, 15),
        wall("BackWall", 1.5, 18.6, 24),
        kerb("KerbLeft", -9.5, 0, 40, along_x=False),
        kerb("KerbRight", 13.5, 0, 40, along_x=False),
        trolley_run([-9, 0, -8]),
    ] + coins([(1.5, -14), (3.5, -6), (5.5, 2)]),
        [go(1.5, -14), go(3.5, -6), go(5.6, 2), go(6, 9), go(6, 15, kmh=6)], tutorial=True)


def level1():
    # Reverse into a bay between parked cars along a narrow lane.
    return level(1, GAME1, SALOON, 0, "rain", (-22, 6.5, 90), [
        bay("Bay", 0, 13.25, 3.2, 6.5, car=SALOON),
        parked_car("ParkedLeft", -3.2, 13.25, large=True),
        parked_car("ParkedRight", 3.2, 13.25, large=True),
        parked_car("ParkedFarLeft", -9.6, 13.25),
        parked_car("ParkedFarRight", 9.6, 13.25, large=True),
        wall("BackWall", 0, 16.8, 24),
        wall("LaneWall", 0, 2.8, 50),
        kerb("LaneEnd", 22, 9.5, 14, along_x=False),
        moving("ConePatrol", "Anim/PatrolCone", [15, 0, 3.6], "Cone", [0.45, 0.4, 0.45], "Cone",
               mesh="cone", collider=[1, 2, 1]),
    ] + coins([(-14, 6.5), (-8, 6.5, "drift")]),
        [go(-10, 6.5), go(6.5, 6.2), STOP, back(3.0, 8.2, reach=1.2), back(0.4, 11.0, reach=1.0),
         back(0, 13.3)])


def level2():
    # A slalom of cones, then a timed barrier, then a bay between parked cars.
    slalom = [cone("Cone%d" % i, (1.0 if i % 2 else -1.0), -32 + 9 * i) for i in range(4)]
    return level(2, GAME1, HATCH, 1, "snow", (0, -42, 0), slalom + [
        kerb("KerbLeft", -6.5, -14, 58, along_x=False),
        kerb("KerbRight", 6.5, -14, 58, along_x=False),
        moving("ConeSlide", "Anim/SlidingCone", [0, 0, 3], "Cone", [0.45, 0.4, 0.45], "Cone",
               mesh="cone", collider=[1, 2, 1]),
    ] + barrier(0, 16, 8.4) + [
        bay("Bay", 0, 23, 2.9, 6.0, car=HATCH),
        parked_car("ParkedLeft", -2.9, 23),
        parked_car("ParkedRight", 2.9, 23),
        wall("BackWall", 0, 26.5, 14),
    ] + coins([(-2.5, -27.5), (2.5, -18.5), (-2.5, -9.5), (0, 9, "drift")]),
        [go(3.2, -32), go(-3.2, -23), go(3.2, -14), go(-3.2, -5), go(-4.5, 0), go(-4.5, 3),
         go(-4.5, 5.5), go(-1.5, 8.5), go(0, 12, kmh=6, reach=1.0), STOP, wait_open(),
         go(0, 15, kmh=16), go(0, 19), go(0, 23, kmh=6)], music="radio")


def level3():
    # Angled bays: turn off the aisle into a bay at 45 degrees between parked cars.
    south = [parked_car("ParkedSouth%d" % i, x, -2.5, 225) for i, x in enumerate((-12, -6, 6, 12))]
    return level(3, GAME1, HATCH, 0, "sun", (-26, 5, 90),
                 row("Angled", 0, 12, 5, 2, 3.0, 5.6, HATCH, heading=45) + south + [
                     kerb("RowKerb", 0, 16.8, 32), kerb("SouthKerb", 0, -6.5, 32)]
                 + coins([(-18, 5), (-11, 5), (-5.5, 6.5)]),
                 [go(-14, 5), go(-8.5, 5.2), go(-4.8, 7.4, kmh=7), go(-2.2, 9.8, kmh=6),
                  go(0, 12, kmh=5)])


def level4():
    # Reverse a long way down a lane of cones into a bay between parked cars.
    cones = [cone("Cone%s%d" % (s, i), x, -8 - 3 * i) for i in range(6)
             for s, x in (("L", -2.3), ("R", 2.3))]
    return level(4, GAME1, SUV, 1, "rain", (0, -3, 0), cones + [
        bay("Bay", 0, -30, 3.0, 6.0, car=SUV, heading=180),
        parked_car("ParkedLeft", -3.0, -30, 180, large=True),
        parked_car("ParkedRight", 3.0, -30, 180),
        wall("BackWall", 0, -33.6, 14),
        trolley_run([-13, 0, -14]),
    ] + coins([(0, -11), (0, -17), (0, -23)]),
        [back(0, -10, kmh=5), back(0, -18, kmh=5), back(0, -25, kmh=4), back(0, -30, kmh=4)],
        music="radio")


# Game2: the multi-storey garage ----------------------------------------------------------------

def pillars(prefix, xs, zs):
    return [pillar("%s%d" % (prefix, i), x, z) for i, (x, z) in
            enumerate((x, z) for x in xs for z in zs)]


def level5():
    # Into a lock-up garage at the end of a lane of pillars.
    ups = lockup("Lockup", 0, 13.3, 3.4, 6.6)
    for i, x in enumerate((-4.2, 4.2, -8.4, 8.4)):
        ups += lockup("Closed%d" % i, x, 13.3, 3.4, 6.6, open_door=False)
    return level(5, GAME2, SALOON, 0, "sun", (-20, -32, 0), ups + [
        bay("Bay", 0, 13.3, 3.2, 6.4, car=SALOON, back_line=False),
    ] + pillars("Pillar", (-6.5, 6.5), (-24, -14, -4)) + pillars("PillarW", (-26,), (-24, -14, -4))
        + coins([(-20, -22), (-11, -11), (-2, -4), (0, 3)]),
        [go(-20, -20), go(-14, -13), go(-6, -8), go(-1, -3), go(0, 4), go(0, 13.3, kmh=5)])


def level6():
    # A tight forward bay between pillars, off the aisle at a right angle.
    out = row("Parked", 0, 20, 5, 2, 2.9, 5.6, COUPE)
    out += [pillar("BayPillar%d" % i, x, 17.0) for i, x in enumerate((-4.35, -1.75, 1.75, 4.35))]
    out += pillars("AislePillar", (-16, -8, 0, 8, 16), (2.0,))
    out += [parked_car("ParkedSouth%d" % i, x, -2.5, 180) for i, x in enumerate((-12, -4, 4, 12))]
    out += [wall("BackWall", 0, 23.4, 30, height=2.0)]
    return level(6, GAME2, COUPE, 0, "snow", (-26, 9, 90), out + coins(
        [(-19, 9), (-12, 9), (-5.5, 9.6)]),
        [go(-15, 9), go(-7.5, 9.3), go(-3.4, 10.8, kmh=7), go(-0.8, 13.5, kmh=6),
         go(0, 16.5, kmh=5), go(0, 20, kmh=5)], music="radio")


def level7():
    # On the open roof deck: reverse into a bay against the parapet, between parked cars.
    out = []
    for i, z in enumerate((-16.2, -13.1, -6.9, -3.8)):
        out.append(parked_car("Parked%d" % i, 34.4, z, 90, large=i % 2 == 0))
    for i, z in enumerate((-11.55, -8.45)):
        out.append(shape("BayLine%d" % i, "box", "Line", pos=[34.5, 0.01, z], rot=[0, 90, 0],
                         scale=[0.12, 0.02, 5.8]))
    out.append(bay("Bay", 34.5, -10, 3.1, 5.8, car=SUV, heading=90))
    out += [pillar("Pillar%d" % i, 20, z) for i, z in enumerate((-40, -28, -16, -4, 8))]
    out += [cone("Cone%d" % i, 24, z) for i, z in enumerate((-36, -24, -12, 0, 12))]
    return level(7, GAME2, SUV, 1, "rain", (27, -45, 0), out + coins(
        [(27, -36), (27, -26), (27.2, -16)]),
        [go(27, -30), go(27.3, -8), go(27.5, -4.2, kmh=6, reach=1.0), STOP, turn("back", 1, 270),
         back(39, -10)])


def level8():
    # A narrow lane between kerbs winds down the ramp to a bay at its foot.
    path = [(0, -50), (0, -34), (6, -22), (6, -10), (0, 2), (0, 10)]
    out = lane("Kerb", path, 4.2)
    out += [bay("Bay", 0, 15.2, 3.0, 5.8, car=HATCH),
            wall("BackWall", 0, 18.6, 10, height=2.0),
            parked_car("ParkedLeft", -3.0, 15.2), parked_car("ParkedRight", 3.0, 15.2)]
    route = [go(0, -42, reach=1.0), go(0, -35, reach=1.0), go(1.5, -31, reach=1.0), go(4.5, -25, reach=1.0),
             go(6, -21, reach=1.0), go(6, -12, reach=1.0), go(4.5, -7, reach=1.0),
             go(1.5, -1, reach=1.0), go(0, 3, reach=1.0), go(0, 10, kmh=6), go(0, 15.2, kmh=5)]
    return level(8, GAME2, HATCH, 0, "sun", (0, -46, 0), out + coins(
        [(0, -38), (3, -28), (6, -16), (3, -4), (0, 6)]), route)


def level9():
    # Out through the timed barrier, wait for a car crossing the aisle, park between pillars.
    out = barrier(-20, -20, 4.0)
    out += [wall("GateWallW", -29.5, -20, 15.0), wall("GateWallE", -5.5, -20, 25.0)]
    out += [obj("CarCrossing", comps=[{"type": "Animator", "controller": "Anim/CarCrossing"}],
                children=[car_obstacle("CrossingCar", [-34, 0, 0], [1.8, 1.45, 4.3], "ParkedPlum",
                                       rot=[0, 90, 0], centre_y=0.72)])]
    out += row("Parked", -14, 28, 5, 2, 3.2, 6.0, SALOON)
    out += [pillar("BayPillar%d" % i, x, 24.6) for i, x in enumerate((-22.0, -15.9, -12.1, -6.0))]
    out += pillars("Pillar", (-26, -12), (-40, -30))
    return level(9, GAME2, SALOON, 0, "snow", (-20, -45, 0), out + coins(
        [(-20, -34), (-20, -12), (-19.5, 6), (-16, 16)]),
        [go(-20, -32), go(-20, -25.3, kmh=6, reach=1.0), STOP, wait_open(),
         go(-20, -15, kmh=14), go(-20, -7.5, kmh=6, reach=1.0), STOP,
         wait_clear("CrossingCar", -20, 0, 4.0), go(-20, 6, kmh=14), go(-18, 14), go(-14.5, 20),
         go(-14, 28, kmh=6)], music="radio")


# Game3: the harbour at night --------------------------------------------------------------------

PAINTS = ["ContainerRed", "ContainerBlue", "ContainerGreen", "ContainerOrange"]


def containers(prefix, placements):
    return [container("%s%d" % (prefix, i), x, z, h, s, PAINTS[i % 4])
            for i, (x, z, h, s) in enumerate(placements)]


def level10():
    # Between rows of containers, then into a bay beside the stacks.
    out = containers("Row", [(-6, z, 0, 1 + i % 2) for i, z in enumerate((-36, -22, -8))] +
                     [(6, z, 0, 2 - i % 2) for i, z in enumerate((-36, -22, -8))] +
                     [(10, 23, 90, 1), (-2, 23, 90, 2)])
    out += [bay("Bay", 10, 14, 3.1, 6.0, car=SALOON),
            parked_car("ParkedLeft", 6.9, 14, large=True), parked_car("ParkedRight", 13.1, 14)]
    return level(10, GAME3, SALOON, 0, "sun", (0, -46, 0), out + coins(
        [(0, -30), (0, -18), (1.5, -3), (6, 5)]),
        [go(0, -30), go(0, -8), go(2.5, 0), go(6.5, 5), go(9.5, 9), go(10, 14, kmh=5)],
        night=True)


def level11():
    # A forklift crosses the lane between the stacks: wait for it, then park at the far end.
    out = containers("Row", [(-26, -30, 0, 2), (-14, -30, 0, 1), (-26, 8, 0, 1), (-14, 8, 0, 2),
                             (-20, 27.4, 90, 1)])
    out += [forklift_run()]
    out += [bay("Bay", -20, 20, 3.2, 6.0, car=SUV),
            parked_car("ParkedLeft", -23.2, 20), parked_car("ParkedRight", -16.8, 20, large=True)]
    return level(11, GAME3, SUV, 0, "rain", (-20, -45, 0), out + coins(
        [(-20, -36), (-20, -24), (-20, 0), (-20, 10)]),
        [go(-20, -30), go(-20, -17.5, kmh=6, reach=1.0), STOP,
         wait_clear("Forklift", -20, -10, 3.5), go(-20, -2, kmh=14), go(-20, 10),
         go(-20, 20, kmh=5)], night=True, music="radio")


def level12():
    # Reverse the van into a loading bay at the warehouse on the quay.
    out = [bay("Bay", 0, -44, 3.4, 7.0, car=VAN, heading=180),
           dock_bumper("DockBumperL", -1.0), dock_bumper("DockBumperR", 1.0),
           car_obstacle("VanLeft", [-3.9, 0, -44], [2.0, 2.0, 5.4], "ParkedGrey", rot=[0, 180, 0],
                        model="Van"),
           car_obstacle("VanRight", [3.9, 0, -44], [2.0, 2.0, 5.4], "ParkedSilver",
                        rot=[0, 180, 0], model="Van"),
           solid_shed()]
    out += [bollard("Bollard%d" % i, x, -14) for i, x in enumerate((-12, -6, 6, 12))]
    return level(12, GAME3, VAN, 1, "snow", (-18, -22, 90), out + coins(
        [(-10, -22), (-2, -22), (0, -36)]),
        [go(-8, -22), go(4.5, -22.2), go(6.5, -22.3, kmh=6, reach=1.0), STOP, turn("back", 1, 0),
         back(0, -37), back(0, -44)],
        night=True)


def solid_shed():
    return obj("Warehouse", children=[
        obstacle("WarehouseWall", [0, 2.5, -48.4], [24, 5, 0.5], "BuildingB"),
        obj("WarehouseRoof", pos=[0, 5.2, -49.5],
            comps=[{"type": "MeshRenderer", "mesh": "Models/WarehouseRoof"}])])


def dock_bumper(name, x):
    """A rubber bumper on the warehouse wall at the back of the loading bay (its model fills the
    collider's unit box; a hit blinks it)."""
    return obj(name, pos=[x, 0.5, -47.9], scale=[0.4, 1.0, 0.3], tag="Obstacle", comps=[
        box([1, 1, 1]), {"type": "MeshRenderer", "mesh": "Models/DockBumper"},
        {"type": "OnHitEffect", "onHitMaterial": "Materials/ObstacleHit"}])


def level13():
    # A tight slalom between bollards along the quay, the timed barrier, a bay by the water.
    out = [bollard("Bollard%d" % i, 0, z) for i, z in enumerate((-34, -22, -10, 2, 14))]
    out += [cone("Cone%s%d" % (s, i), x, z) for i, z in enumerate(range(-40, 20, 6))
            for s, x in (("L", -4.6), ("R", 4.6))]
    out += barrier(0, 28, 5.0)
    out += [wall("GateWallW", -6.8, 28, 6.0), wall("GateWallE", 6.8, 28, 6.0)]
    out += [bay("Bay", 0, 36.5, 3.0, 5.8, car=COUPE), parked_car("ParkedLeft", -3.0, 36.5),
            parked_car("ParkedRight", 3.0, 36.5)]
    return level(13, GAME3, COUPE, 1, "rain", (0, -46, 0), out + coins(
        [(2.0, -34), (-2.0, -22), (2.0, -10), (-2.0, 2)]),
        [go(1.0, -40), go(2.0, -34), go(0, -28), go(-2.0, -22), go(0, -16), go(2.0, -10),
         go(0, -4), go(-2.0, 2), go(0, 8), go(2.0, 14), go(0.5, 19), go(0, 23.5, kmh=6, reach=1.0),
         STOP, wait_open(), go(0, 31, kmh=14), go(0, 36.5, kmh=6)], night=True, music="radio")


def level14():
    # A dead end between containers: turn the car round in three moves and park at the mouth.
    out = containers("West", [(-6.5, z, 0, 2) for z in (-34, -20, -6, 6)])
    out += containers("East", [(6.5, z, 0, 1 + (i % 2)) for i, z in enumerate((-34, -20, -6, 6))])
    out += containers("End", [(0, 13.4, 90, 2)])
    out += [bay("Bay", 0, -46, 3.2, 6.0, car=SUV, heading=180),
            parked_car("ParkedLeft", -3.2, -46, 180), parked_car("ParkedRight", 3.2, -46, 180),
            wall("BackWall", 0, -49.6, 12)]
    return level(14, GAME3, SUV, 0, "snow", (2.6, -6, 0), out + coins(
        [(0, 2), (0, -14), (0, -28), (0, -38)]),
        [turn("go", -1, 285, kmh=5), STOP, turn("back", 1, 250), STOP, turn("go", -1, 185, kmh=5),
         go(-1, -14), go(0, -28), go(0, -38), go(0, -46, kmh=5)], night=True)


# Game4: the residential street ------------------------------------------------------------------

def street_kerbs(gaps_w=(), gaps_e=()):
    """Kerbs along both sides of the street (x = -8.2 and 8.2, z from -56 to 40), with gaps."""
    out = []
    for side, x, gaps in (("W", -8.2, gaps_w), ("E", 8.2, gaps_e)):
        edges = [-56] + [g for gap in gaps for g in gap] + [40]
        for i in range(0, len(edges), 2):
            z0, z1 = edges[i], edges[i + 1]
            out.append(kerb("Kerb%s%d" % (side, i // 2), x, (z0 + z1) / 2, z1 - z0, along_x=False))
    return out


def level15():
    # Reverse into a driveway between hedges.
    out = street_kerbs(gaps_e=[(-15.5, -6.5)])
    out += [bay("Bay", 12.6, -11, 3.6, 6.0, car=HATCH, heading=90),
            hedge("HedgeN", 12.4, -8.7, 6.4), hedge("HedgeS", 12.4, -13.3, 6.4),
            shape("Driveway", "box", "Concrete", pos=[12.4, 0.015, -11], scale=[6.4, 0.03, 3.8],
                  shadows=False),
            parked_car("KerbCar0", 6.7, -36), parked_car("KerbCar1", 6.7, 22),
            parked_car("KerbCar2", -6.7, -20, 180), parked_car("KerbCar3", -6.7, 5, 180)]
    return level(15, GAME4, HATCH, 0, "sun", (3, -48, 0), out + coins(
        [(3, -40), (3, -28), (3, -16)]),
        [go(3, -30), go(3, -8.5), go(3, -6.0, kmh=6, reach=1.0), STOP, turn("back", 1, 270),
         back(12.6, -11)])


def level16():
    # Parallel parking at the kerb between two cars.
    out = street_kerbs()
    out += [bay("Bay", -6.6, 0, 3.0, 8.0, car=SALOON),
            parked_car("GapFront", -6.9, 6.05), parked_car("GapBack", -6.9, -6.05),
            parked_car("KerbCar0", -6.9, -22), parked_car("KerbCar1", -6.9, 20),
            parked_car("KerbCar2", 6.7, -12, 180), parked_car("KerbCar3", 6.7, 14, 180)]
    return level(16, GAME4, SALOON, 0, "sun", (-3, -48, 0), out + coins(
        [(-3, -40), (-3, -30), (-3, -18)]),
        [go(-3, -30), go(-3.2, 4), go(-3.2, 7.2, kmh=6, reach=1.0), STOP, turn("back", -1, 45),
         turn("back", 1, 0), back(-6.6, -0.5)],
        music="radio")


def level17():
    # Parallel parking again, in the close, in the rain, in a shorter gap.
    out = [kerb("Kerb0", 22.2, -8, 56, along_x=False)]
    out += [bay("Bay", 20.6, -8, 3.0, 6.8, car=COUPE),
            parked_car("GapFront", 20.9, -2.55), parked_car("GapBack", 20.9, -13.45),
            parked_car("KerbCar0", 20.9, -26), parked_car("KerbCar1", 20.9, 12)]
    out += [cone("Cone%d" % i, 13.6, z) for i, z in enumerate(range(-36, 20, 8))]
    return level(17, GAME4, COUPE, 1, "rain", (17.3, -38, 0), out + coins(
        [(17.3, -30), (17.3, -22), (17.3, -14)]),
        [go(17.3, -20), go(17.4, -4.5), go(17.4, -1.5, kmh=6, reach=1.0), STOP,
         turn("back", 1, 315), turn("back", -1, 0), back(20.6, -9)])


def level18():
    # A neighbour's car crosses the close: wait for it, then reverse into a driveway.
    out = [kerb("KerbW", -6, -32, 16, along_x=False), kerb("KerbE", 6, -32, 16, along_x=False)]
    out += [obj("NeighbourRun", comps=[{"type": "Animator", "controller": "Anim/NeighbourCar"}],
                children=[car_obstacle("NeighbourCar", [-34, 0, -20], [1.8, 1.45, 4.3], "ParkedSilver",
                                       rot=[0, 90, 0], centre_y=0.72)])]
    out += [bay("Bay", 10.4, 4, 3.6, 6.0, car=SUV, heading=90),
            hedge("HedgeN", 10.4, 6.3, 6.4), hedge("HedgeS", 10.4, 1.7, 6.4),
            shape("Driveway", "box", "Concrete", pos=[10.4, 0.015, 4], scale=[6.4, 0.03, 3.8],
                  shadows=False)]
    return level(18, GAME4, SUV, 1, "snow", (0, -38, 0), out + coins(
        [(0, -31), (0, -12), (1.5, 0), (6.5, 5)]),
        [go(0, -31), go(0, -27.3, kmh=6, reach=1.0), STOP, wait_clear("NeighbourCar", 0, -20, 3.5),
         go(0, -12, kmh=14), go(1.0, 0), go(2.2, 8.5, kmh=8), go(2.3, 11.1, kmh=6, reach=1.0), STOP,
         turn("back", 1, 270), back(14.5, 4)], music="radio")


def gatehouse(x, z):
    """The gate keeper's hut on the island: walls, a gable roof, a window towards the lane (+x)
    and a door at the back (-z)."""
    return obj("Gatehouse", pos=[x, 0, z], children=[
        shape("Walls", "box", "Gatehouse", pos=[0, 1.3, 0], scale=[3, 2.6, 3]),
        shape("Roof", "Models/Roof", "Roof", pos=[0, 3.1, 0], rot=[0, 90, 0],
              scale=[3.4, 1.0, 3.4]),
        shape("Window", "box", "Window", pos=[1.52, 1.5, 0], scale=[0.06, 0.9, 1.6]),
        shape("Door", "box", "Door", pos=[0, 1.0, -1.52], scale=[0.9, 2.0, 0.06])])


def level19():
    # The gated street: the timed barrier, then parallel parking with the van.
    out = street_kerbs()
    out += barrier(3.5, -35, 4.6)
    out += [wall("IslandW", -3.2, -35, 9.6), gatehouse(-4, -37.5)]
    out += [wall("IslandE", 7.3, -35, 1.6)]
    out += [bay("Bay", 6.6, 10, 3.0, 10.4, car=VAN),
            parked_car("GapFront", 6.9, 17.25), parked_car("GapBack", 6.9, 2.75),
            parked_car("KerbCar0", 6.9, -14), parked_car("KerbCar1", -6.9, -6),
            parked_car("KerbCar2", -6.9, 18)]
    return level(19, GAME4, VAN, 0, "rain", (3.5, -50, 0), out + coins(
        [(3.5, -44), (3.5, -26), (3.4, -12), (3.4, 2)]),
        [go(3.5, -42), go(3.5, -39.5, kmh=6, reach=1.0), STOP, wait_open(), go(3.5, -28, kmh=14),
         go(3.4, -5), go(3.4, 16), go(3.4, 18.0, kmh=6, reach=1.0), STOP,
         turn("back", 1, 318), turn("back", -1, 0), back(6.6, 9)])


LEVELS = [level0, level1, level2, level3, level4, level5, level6, level7, level8, level9,
          level10, level11, level12, level13, level14, level15, level16, level17, level18,
          level19]


def write_all():
    return [make() for make in LEVELS]
