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
    # The ground is a 300 m box: one repeat of the 128-pixel pictures every 4 m.
    "Asphalt": {"color": "#9FA3A9FF", "mainTexture": "Textures/asphalt", "textureScale": [75, 75],
                "smoothness": 0.1},
    "Line": {"color": "#F4F1EAFF", "mainTexture": "Textures/paint", "textureScale": [1, 3],
             "smoothness": 0.2},
    "BayLine": {"color": "#F2C53AFF", "mainTexture": "Textures/paint", "textureScale": [1, 3],
                "smoothness": 0.2, "emissionColor": "#2A2008FF"},
    "BayArrow": {"color": "#F2C53AE6", "mainTexture": "Textures/arrow", "transparent": True,
                 "smoothness": 0.2, "emissionColor": "#2A2008FF"},
    "Concrete": {"color": "#C4C4C0FF", "mainTexture": "Textures/concrete", "textureScale": [2, 6]},
    "BuildingA": {"color": "#A9B4BEFF", "mainTexture": "Textures/facade", "textureScale": [6, 3]},
    "BuildingB": {"color": "#C9AE94FF", "mainTexture": "Textures/facade", "textureScale": [4, 4]},
    # At night the offices' windows are lit.
    "OfficeNight": {"color": "#8E98A2FF", "mainTexture": "Textures/facade", "textureScale": [4, 2],
                    "emissionColor": "#FFD89AFF", "emissionMap": "Textures/facade_glow"},
    # A board every 25 cm along the 80 m fence.
    "Fence": {"color": "#A48A6CFF", "mainTexture": "Textures/fence", "textureScale": [80, 1]},
    "ParkedPlum": {"color": "#6B2A44FF", "smoothness": 0.75, "reflectivity": 0.2},
    "ParkedGrey": {"color": "#4C5158FF", "smoothness": 0.75, "reflectivity": 0.2},
    "ParkedSilver": {"color": "#B8BCC2FF", "smoothness": 0.8, "reflectivity": 0.25},
    "ParkedGreen": {"color": "#3E7D4FFF", "smoothness": 0.75, "reflectivity": 0.2},
    "Cone": {"color": "#F07A1AFF"},
    # One repeat a face: kerbs run along x and along z, so any repeat would stripe one of them
    # lengthwise; once over, the picture's dark joints are the kerb's edges.
    "Kerb": {"color": "#E0CC6AFF", "mainTexture": "Textures/kerb"},
    "Wall": {"color": "#B0AEA8FF", "mainTexture": "Textures/concrete", "textureScale": [4, 1]},
    # Eight red and white bands along the arm, whatever its length.
    "BarrierArm": {"color": "#FFFFFFFF", "mainTexture": "Textures/stripes", "textureScale": [4, 1]},
    "Post": {"color": "#DDDDDDFF"},
    "ObstacleHit": {"color": "#FF2A2AFF", "emissionColor": "#B01010FF"},
    "Coin": {"color": "#F2C230FF", "emissionColor": "#6A4E00FF"},
    "Turbo": {"color": "#6FC3FF99", "unlit": True, "transparent": True},
    "Flame": {"color": "#FF8A2ACC", "unlit": True, "transparent": True},
    "SunDisc": {"color": "#FFF3B0FF", "unlit": True},
    "Bollard": {"color": "#E8C21CFF"},
    "Pillar": {"color": "#D4D1C8FF", "mainTexture": "Textures/concrete", "textureScale": [1, 3]},
    "GarageWall": {"color": "#9A968EFF", "mainTexture": "Textures/concrete", "textureScale": [12, 1]},
    "GarageFloor": {"color": "#8E9094FF", "mainTexture": "Textures/concrete", "textureScale": [75, 75],
                    "smoothness": 0.15},
    "LockupWall": {"color": "#A39A88FF", "mainTexture": "Textures/concrete", "textureScale": [3, 1]},
    # Roller doors: three repeats of eight slats up a 2.4 m door.
    "GarageDoor": {"color": "#C7CBD0FF", "mainTexture": "Textures/shutter", "textureScale": [1, 3],
                   "smoothness": 0.3},
    "LampGlow": {"color": "#FFF1C8FF", "emissionColor": "#FFE2A0FF"},
    "SignBlue": {"color": "#FFFFFFFF", "mainTexture": "Textures/level_sign",
                 "emissionColor": "#2A3440FF"},
    # Corrugated steel, a rib every 10 cm along the box's faces.
    "ContainerRed": {"color": "#B8382AFF", "mainTexture": "Textures/container", "textureScale": [6, 1]},
    "ContainerBlue": {"color": "#2A60A6FF", "mainTexture": "Textures/container", "textureScale": [6, 1]},
    "ContainerGreen": {"color": "#388452FF", "mainTexture": "Textures/container", "textureScale": [6, 1]},
    "ContainerOrange": {"color": "#F08624FF", "mainTexture": "Textures/container",
                        "textureScale": [6, 1]},
    "Crane": {"color": "#D9A421FF"},
    "BeaconRed": {"color": "#FF3020FF", "emissionColor": "#FF2010FF"},
    "Window": {"color": "#E2E8EEFF", "mainTexture": "Textures/window", "emissionColor": "#3A3320FF"},
    "Water": {"color": "#0E2230FF"},
    "YardConcrete": {"color": "#7A7C80FF", "mainTexture": "Textures/concrete",
                     "textureScale": [60, 60], "smoothness": 0.1},
    "MoonDisc": {"color": "#E6ECFFFF", "unlit": True},
    # A house wall's box maps one repeat every 2 m or so on its front (10 m by 6 m).
    "HouseA": {"color": "#E6DCC6FF", "mainTexture": "Textures/siding", "textureScale": [5, 3]},
    "HouseB": {"color": "#B8664CFF", "mainTexture": "Textures/brick", "textureScale": [4, 2.5]},
    "HouseC": {"color": "#A6BCC9FF", "mainTexture": "Textures/siding", "textureScale": [5, 3]},
    "Gatehouse": {"color": "#B8664CFF", "mainTexture": "Textures/brick", "textureScale": [1.2, 1]},
    "Roof": {"color": "#4E3B36FF"},
    "Door": {"color": "#7A4A2CFF", "mainTexture": "Textures/door"},
    "Grass": {"color": "#4F7F3AFF"},
    "Hedge": {"color": "#B4C8B0FF", "mainTexture": "Textures/hedge", "textureScale": [4, 1]},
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
      one_way("Cross", "CrossingCar", [-40, 0, 0], [10, 0, 0], 10))
write("Resources/Anim/Forklift.json", one_way("Cross", "Forklift", [-45, 1.1, -10], [5, 1.1, -10], 10))
write("Resources/Anim/NeighbourCar.json",
      one_way("Cross", "NeighbourCar", [-28, 0, -20], [30, 0, -20], 11.6))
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

