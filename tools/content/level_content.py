#!/usr/bin/env python3
"""Writes the four game scenes (Scenes/Game1 to Game4), the twenty levels (their descriptions,
templates and the routes of their reference drives), the materials and animator controllers the
levels use, and the blackout screen. The scenes are made in game_scenes.py, the levels in
levels.py from the pieces of level_kit.py; the vehicles are make_vehicles.py's. Every file says
in its first field that it is generated, and a file without that field is never overwritten."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_scenes  # noqa: E402
import levels  # noqa: E402
from level_kit import write  # noqa: E402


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
    "Bollard": {"color": "#E8C21CFF"},
    "Pillar": {"color": "#B9B6AEFF"},
    "GarageWall": {"color": "#6F6D68FF"},
    "GarageFloor": {"color": "#55575AFF"},
    "LockupWall": {"color": "#8E8574FF"},
    "GarageDoor": {"color": "#C7CBD0FF"},
    "LampGlow": {"color": "#FFF1C8FF", "emissionColor": "#FFE2A0FF"},
    "SignBlue": {"color": "#1F5FB0FF", "emissionColor": "#0C2850FF"},
    "ContainerRed": {"color": "#9A2E22FF"},
    "ContainerBlue": {"color": "#22508AFF"},
    "ContainerGreen": {"color": "#2F6E45FF"},
    "ContainerOrange": {"color": "#C9701EFF"},
    "Crane": {"color": "#D9A421FF"},
    "BeaconRed": {"color": "#FF3020FF", "emissionColor": "#FF2010FF"},
    "Window": {"color": "#2B3A4AFF", "emissionColor": "#3A3320FF"},
    "Water": {"color": "#0E2230FF"},
    "ShipHull": {"color": "#3A2A2AFF"},
    "YardConcrete": {"color": "#4C4D4EFF"},
    "MoonDisc": {"color": "#E6ECFFFF", "unlit": True},
    "Forklift": {"color": "#F0B21EFF", "emissionColor": "#3A2A00FF"},
    "HouseA": {"color": "#D8CDB8FF"},
    "HouseB": {"color": "#B5674DFF"},
    "HouseC": {"color": "#9DB2BFFF"},
    "Roof": {"color": "#4E3B36FF"},
    "Door": {"color": "#5A3A22FF"},
    "Grass": {"color": "#4F7F3AFF"},
    "Hedge": {"color": "#2E5A2AFF"},
}
for name, fields in MATERIALS.items():
    write("Resources/Materials/%s.json" % name, dict({"asset": "Material"}, **fields))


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


def one_way(name, path, a, b, seconds):
    """Crosses from a to b, then starts again from a: traffic through a level, always one way."""
    return {"asset": "AnimatorController", "states": [
        {"name": name, "clip": {"length": seconds, "loop": True, "tracks": [
            {"path": path, "position": True, "keys": [
                {"time": 0, "position": a}, {"time": seconds, "position": b}]}]}}]}


write("Resources/Anim/CarCrossing.json",
      one_way("Cross", "CrossingCar", [-40, 0.72, 0], [10, 0.72, 0], 10))
write("Resources/Anim/Forklift.json", one_way("Cross", "Forklift", [-45, 1.1, -10], [5, 1.1, -10], 10))
write("Resources/Anim/NeighbourCar.json",
      one_way("Cross", "NeighbourCar", [-28, 0.72, -20], [30, 0.72, -20], 11.6))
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


game_scenes.write_all()
coins = levels.write_all()
print("levels: %d, coins %s, %d in all" % (len(coins), coins, sum(coins)))

# The blackout screen over the first frames of a level. Its fade comes with the presentation
# components; until then it is a clear, click-through overlay.
write("Resources/Menues/Blackout.json", {"root": {
    "name": "Blackout", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    "components": [{"type": "Canvas", "sortingOrder": 400}], "children": [
        {"name": "Black", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         "components": [{"type": "Image", "color": "#00000000", "raycastTarget": False}]}]}})

