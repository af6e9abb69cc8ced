#!/usr/bin/env python3
"""Writes the showroom's vehicle descriptions, Templates/PlayerObjScriptables/<n> (PlayerObjData),
one per vehicle template Templates/PlayerObj/<n> (counted from 0 without a gap).

The four rating bars come from each vehicle's own tuning in its template, on fixed
scales, so a bar never disagrees with how the car drives and adding a car moves no other bar:
- Top speed: the controller's top speed, of 260 km/h.
- Acceleration: the first-gear pull at peak torque, held to what the driven tyres can grip, per
  kilogram, of 12 m/s^2.
- Handling: the kerb-to-kerb turning circle (wheelbase / sin(steering lock), twice), from 13 m
  (none) to 7 m (full), four parts, and how fast the steering turns, one part.
- Compact: the body's length from 6 m (none) to 3.5 m (full): the shorter, the more bays fit.

Prices rise in equal steps from vehicle 0 (owned from the start, free) to the last, which costs
what a player holds after a dozen levels and a week of daily rewards: the starting coins of the
default record, the seven days of the daily-reward ladder and the coin pickups of the first
twelve levels (each pays one coin), rounded down to fifty.

Run from anywhere: tools/content/showroom_data.py"""
import json
import math
import os

from generated import ASSETS, write_json

RES = os.path.join(ASSETS, "Resources")
BARS = ["Top speed", "Acceleration", "Handling", "Compact"]
LEVELS_FOR_DEAREST = 12
DAILY_LADDER = [10, 20, 30, 40, 50, 60, 70]  # what the daily-reward ladder pays, day by day


def count(folder):
    n = 0
    while os.path.exists(os.path.join(RES, folder, "%d.json" % n)):
        n += 1
    return n


def load(rel):
    with open(os.path.join(RES, rel)) as f:
        return json.load(f)


def controller(template):
    for c in template["root"]["components"]:
        if c["type"] == "VehicleController":
            return c["settings"]
    raise SystemExit("%s has no VehicleController" % template["root"].get("name"))


def clamp(v):
    return round(max(0.05, min(1.0, v)), 2)


def bars(s):
    wheels = s["wheels"]
    front = [w for w in wheels if w["steered"]] or wheels[:2]
    rear = [w for w in wheels if not w["steered"]] or wheels[2:]
    wheelbase = abs(front[0]["position"][2] - rear[0]["position"][2])
    radius = wheels[0]["radius"]
    driven = sum(1 for w in wheels if w["driven"]) or len(wheels)
    pull = s["maxTorque"] * s["gearRatios"][0] * s["finalDrive"] / radius
    grip = s["frictionSlip"] * s["mass"] * 9.81 * driven / len(wheels)
    accel = min(pull, grip) / s["mass"]
    circle = 2 * wheelbase / math.sin(math.radians(s["maxSteerAngle"]))
    handling = 0.8 * (13 - circle) / 6 + 0.2 * min(1.0, s["steerSpeed"] / 400)
    length = s["chassisSize"][2]
    return [clamp(s["topSpeed"] / 260), clamp(accel / 12), clamp(handling),
            clamp((6.0 - length) / 2.5)]


def starting_coins():
    start = load("../Scenes/Start.json")
    for o in start["objects"]:
        for c in o.get("components", []):
            if c["type"] == "DB":
                return c["prefs"]["goldCoins"]
    return 0


def level_coins():
    """Coin pickups of the first twelve levels (the average of those there are, for missing ones)."""
    levels = count("Templates/Levels")
    seen = []
    for i in range(min(levels, LEVELS_FOR_DEAREST)):
        with open(os.path.join(RES, "Templates/Levels/%d.json" % i)) as f:
            seen.append(f.read().count('"CollectableHandler"'))
    if not seen:
        return 0
    return sum(seen) + (LEVELS_FOR_DEAREST - len(seen)) * sum(seen) / len(seen)


def main():
    vehicles = count("Templates/PlayerObj")
    if vehicles == 0:
        raise SystemExit("no vehicle templates under Templates/PlayerObj")
    dearest = starting_coins() + sum(DAILY_LADDER) + level_coins()
    dearest = int(dearest // 50 * 50)
    for n in range(vehicles):
        template = load("Templates/PlayerObj/%d.json" % n)
        price = 0 if vehicles == 1 else int(round(dearest * n / (vehicles - 1) / 10.0)) * 10
        data = {"asset": "PlayerObjData", "name": template["root"]["name"], "price": price,
                "specs": bars(controller(template))}
        write_json("Resources/Templates/PlayerObjScriptables/%d.json" % n, data, "showroom_data.py")
        print("%d %-10s %4d %s" % (n, data["name"], price, data["specs"]))


if __name__ == "__main__":
    main()
