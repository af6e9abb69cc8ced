"""The five vehicles as a buyer's data sheet would give them, and the tuning derived from it.

Both the vehicle templates (make_vehicles.py) and the models (make_vehicle_models.py) are made
from this table, so a car's collider, wheels and looks always agree. Units: metres, kilograms,
kilowatts, newton-metres, km/h, rpm; the turning circle is kerb to kerb.

Derived tuning:
- steering lock: the outer front wheel runs on a circle of radius wheelbase / sin(lock), so the
  kerb-to-kerb circle (plus a tyre's width) gives the lock;
- the torque curve (engine_model.cpp) peaks at `torque` at `torque_rpm`; the rev limit is solved so
  that the curve's best power is the quoted power;
- the suspension connection height puts the wheel centres at the tyre radius once the car has
  settled on its springs."""
import math

G = 9.81
REST_LENGTH = 0.3  # VehicleSettings.suspensionRestLength, the same on every car
MIN_RPM = 800.0

VEHICLES = [
    # A compact five-door hatchback: 1.2 turbo petrol, front-wheel drive, 195/55 R16.
    dict(name="Hatchback", kind="hatchback", length=4.06, width=1.75, height=1.46,
         wheelbase=2.56, track=1.52, front_overhang=0.84, mass=1150, power=85, torque=200,
         torque_rpm=3000, turning_circle=10.2, tyre=(195, 55, 16), drive="front", top=190,
         gears=[3.73, 2.05, 1.39, 1.03, 0.82, 0.69], final=4.07, reverse=3.55,
         paint="#1F9E9AFF", stiffness=32, steer_speed=200, grip=2.1, com_height=0.48),
    # A mid-size saloon: 2.0 petrol, 225/50 R17; long, calm and easy to place.
    dict(name="Saloon", kind="saloon", length=4.85, width=1.83, height=1.46,
         wheelbase=2.85, track=1.58, front_overhang=0.92, mass=1550, power=135, torque=320,
         torque_rpm=2800, turning_circle=11.4, tyre=(225, 50, 17), drive="front", top=225,
         gears=[4.04, 2.37, 1.56, 1.16, 0.85, 0.67], final=3.42, reverse=3.3,
         paint="#2F5D99FF", stiffness=30, steer_speed=180, grip=2.1, com_height=0.5),
    # A family SUV: 2.0 diesel, all-wheel drive, 235/55 R18; tall, heavy, soft.
    dict(name="SUV", kind="suv", length=4.70, width=1.90, height=1.70,
         wheelbase=2.78, track=1.62, front_overhang=0.93, mass=1850, power=140, torque=400,
         torque_rpm=2000, turning_circle=11.6, tyre=(235, 55, 18), drive="all", top=200,
         gears=[4.46, 2.51, 1.56, 1.14, 0.85, 0.67], final=3.2, reverse=4.0,
         paint="#9C3C32FF", stiffness=26, steer_speed=160, grip=2.0, com_height=0.66),
    # A panel van: 2.0 diesel, rear-wheel drive, 235/65 R16; long, wide and a wide circle to turn.
    dict(name="Van", kind="van", length=5.40, width=2.02, height=2.05,
         wheelbase=3.40, track=1.72, front_overhang=0.98, mass=2150, power=105, torque=340,
         torque_rpm=1800, turning_circle=12.9, tyre=(235, 65, 16), drive="rear", top=160,
         gears=[4.71, 2.53, 1.56, 1.14, 0.87, 0.69], final=3.73, reverse=4.2,
         paint="#E8E6DEFF", stiffness=28, steer_speed=130, grip=2.0, com_height=0.75),
    # A sports coupe: 2.0 turbo petrol, rear-wheel drive, 255/35 R19; short, stiff, quick
    # steering that stays sharp with speed, sticky tyres, and more torque than the rear tyres can
    # hold in first gear.
    dict(name="Coupe", kind="coupe", length=4.38, width=1.85, height=1.30,
         wheelbase=2.45, track=1.60, front_overhang=0.86, mass=1420, power=250, torque=480,
         torque_rpm=4200, turning_circle=11.0, tyre=(255, 35, 19), drive="rear", top=250,
         gears=[3.15, 2.15, 1.57, 1.21, 1.0, 0.83], final=3.46, reverse=3.3,
         paint="#E2B013FF", stiffness=40, steer_speed=400, grip=2.5, com_height=0.42,
         high_speed_lock=0.5, high_speed_at=180),
]


def tyre_radius(tyre):
    width_mm, profile, rim_in = tyre
    return round((rim_in * 25.4 / 2 + width_mm * profile / 100) / 1000, 3)


# Even at walking pace the raycast tyres slip sideways: the car turns a circle this much wider
# than its wheels point at, so the lock is set that much tighter (measured on all five cars).
TYRE_SLIP = 1.16


def steer_lock(c):
    """Degrees of lock that gives the quoted kerb-to-kerb circle (a tyre's width inside it)."""
    tyre_width = c["tyre"][0] / 1000
    geometric = 2 * c["wheelbase"] / (c["turning_circle"] - tyre_width)
    return round(math.degrees(math.asin(min(1.0, geometric * TYRE_SLIP))), 1)


def torque_share(rpm, peak, limit):
    if rpm >= limit:
        return 0.0
    if rpm <= peak:
        return 0.55 + 0.45 * (rpm - MIN_RPM) / (peak - MIN_RPM)
    return 1.0 - 0.4 * (rpm - peak) / (limit - peak)


def peak_power_kw(torque, peak, limit):
    best = 0.0
    rpm = MIN_RPM
    while rpm < limit:
        best = max(best, torque * torque_share(rpm, peak, limit) * rpm * 2 * math.pi / 60000)
        rpm += 10
    return best


def rev_limit(c):
    """The rev limit at which the torque curve's best power is the quoted power."""
    lo, hi = c["torque_rpm"] + 500, 12000.0
    for _ in range(60):
        mid = (lo + hi) / 2
        if peak_power_kw(c["torque"], c["torque_rpm"], mid) < c["power"]:
            lo = mid
        else:
            hi = mid
    return round(hi / 50) * 50


def power_rpm(c, limit):
    best, at, rpm = 0.0, MIN_RPM, MIN_RPM
    while rpm < limit:
        p = c["torque"] * torque_share(rpm, c["torque_rpm"], limit) * rpm
        if p > best:
            best, at = p, rpm
        rpm += 10
    return at


def geometry(c):
    """Where the body, the cabin and the axles sit in the vehicle's frame (origin on the ground
    under the middle of the car, +z forward)."""
    r = tyre_radius(c["tyre"])
    half = c["length"] / 2
    front_axle = half - c["front_overhang"]
    rear_axle = front_axle - c["wheelbase"]
    clearance = {"van": 0.2, "suv": 0.21}.get(c["kind"], 0.14)
    belt = {"van": 0.62, "suv": 0.55, "coupe": 0.5}.get(c["kind"], 0.53) * c["height"]
    body_h = belt - clearance
    # The cabin: narrower than the body, over the middle (further back on the coupe, almost the
    # whole length on the van).
    cabin = {
        "hatchback": (0.58, -0.12), "saloon": (0.46, -0.06), "suv": (0.62, -0.12),
        "van": (0.80, -0.08), "coupe": (0.40, -0.1),
    }[c["kind"]]
    return dict(radius=r, front_axle=round(front_axle, 3), rear_axle=round(rear_axle, 3),
                clearance=clearance, belt=round(belt, 3), body_h=round(body_h, 3),
                cabin_length=round(cabin[0] * c["length"], 3),
                cabin_z=round(cabin[1] * c["length"], 3),
                cabin_h=round(c["height"] - belt, 3))


def settings(c):
    g = geometry(c)
    k = c["stiffness"]
    # Settled on its springs each corner is pushed in by g / (4 k) (Bullet scales the spring by
    # the body's mass); a centimetre of spare keeps the body off the ground.
    wheel_y = round(g["radius"] + REST_LENGTH - G / (4 * k) + 0.02, 3)
    x = c["track"] / 2
    wheels = []
    for wx, wz, front in ((-x, g["front_axle"], True), (x, g["front_axle"], True),
                          (-x, g["rear_axle"], False), (x, g["rear_axle"], False)):
        driven = c["drive"] == "all" or (c["drive"] == "front") == front
        wheels.append({"position": [round(wx, 3), wheel_y, wz], "radius": g["radius"],
                       "steered": front, "driven": driven, "handbrake": not front})
    limit = rev_limit(c)
    lock = steer_lock(c)
    return {
        "mass": c["mass"],
        "chassisSize": [c["width"], g["body_h"], c["length"]],
        "chassisCenter": [0, round(g["clearance"] + g["body_h"] / 2, 3), 0],
        "centerOfMass": [0, c["com_height"], round((g["front_axle"] + g["rear_axle"]) / 2 + 0.05,
                                                   3)],
        "wheels": wheels,
        "suspensionStiffness": k,
        "rollInfluence": 0.1,
        "frictionSlip": c["grip"],
        "minEngineRpm": MIN_RPM,
        "maxEngineRpm": limit,
        "maxTorqueRpm": c["torque_rpm"],
        "maxTorque": c["torque"],
        "upshiftRpm": min(power_rpm(c, limit), limit - 300),
        "gearRatios": c["gears"],
        "reverseRatio": c["reverse"],
        "finalDrive": c["final"],
        # Full braking is about 1 g on four wheels.
        "brakeForce": round(c["mass"] * G / 4 * 1.05, -1),
        "handbrakeForce": round(c["mass"] * G / 2 * 1.1, -1),
        "maxSteerAngle": lock,
        "highSpeedSteerAngle": round(lock * c.get("high_speed_lock", 0.22), 1),
        "highSpeedSteerAngleAtSpeed": c.get("high_speed_at", 120),
        "steerSpeed": c["steer_speed"],
        "topSpeed": c["top"],
    }


def summary(c):
    s = settings(c)
    return ("%-9s %.2f x %.2f m, wheelbase %.2f m, %d kg, %d kW / %d Nm, circle %.1f m -> "
            "lock %.1f deg, rev limit %d rpm" % (
                c["name"], c["length"], c["width"], c["wheelbase"], c["mass"], c["power"],
                c["torque"], c["turning_circle"], s["maxSteerAngle"], s["maxEngineRpm"]))


if __name__ == "__main__":
    for c in VEHICLES:
        print(summary(c))
