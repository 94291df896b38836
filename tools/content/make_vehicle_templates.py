#!/usr/bin/env python3
"""Writes the vehicle templates under content/templates/ from the art manifest and the tuning table
below. Run it after changing either; the templates it writes are committed."""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
MANIFEST = json.loads((ROOT / "content/art/manifest.json").read_text())

# Each truck's own size and feel. scale multiplies every length; the rest are controller and body
# settings. Every truck must climb the test track's hills with these.
TRUCKS = {
    1: dict(scale=1.00, maxSpeed=5.0, maxAccelerationSpeed=1.0, frequency=4.0, grip=1.2),
    2: dict(scale=0.94, maxSpeed=5.6, maxAccelerationSpeed=1.1, frequency=5.0, grip=1.1),
    3: dict(scale=1.10, maxSpeed=4.6, maxAccelerationSpeed=1.0, frequency=3.2, grip=1.3),
    4: dict(scale=1.06, maxSpeed=4.8, maxAccelerationSpeed=1.0, frequency=3.6, grip=1.3),
    5: dict(scale=1.00, maxSpeed=5.0, maxAccelerationSpeed=1.0, frequency=4.2, grip=1.2),
    6: dict(scale=0.96, maxSpeed=6.0, maxAccelerationSpeed=1.2, frequency=5.0, grip=1.1),
    7: dict(scale=1.00, maxSpeed=5.2, maxAccelerationSpeed=1.0, frequency=4.5, grip=1.2),
    8: dict(scale=1.04, maxSpeed=4.8, maxAccelerationSpeed=1.0, frequency=3.0, grip=1.3),
    9: dict(scale=0.92, maxSpeed=5.4, maxAccelerationSpeed=1.1, frequency=4.8, grip=1.2),
}
# Kid cars are small and gentle.
KID_CAR = dict(scale=1.0, maxSpeed=4.0, maxAccelerationSpeed=0.8, frequency=4.0, grip=1.2)


def r(v):
    return round(v, 4)


def vehicle(name, art, tuning):
    s = tuning["scale"]
    monster = art["isMonsterTruck"]
    wheels = art["wheels"]
    radius = wheels["radius"] * s
    back = [r(wheels["back"][0] * s), r(wheels["back"][1] * s)]
    front = [r(wheels["front"][0] * s), r(wheels["front"][1] * s)]
    outline = [[r(x * s), r(y * s)] for x, y in art["collider"]]
    width = max(x for x, _ in outline) - min(x for x, _ in outline)
    height = max(y for _, y in outline) - min(y for _, y in outline)
    chassis_mass = (6.0 if monster else 3.0) * s * s
    wheel_mass = (1.0 if monster else 0.5) * s * s
    total = chassis_mass + 2 * wheel_mass
    bottom = back[1] - radius
    sensor_height = 0.5 * s
    wheel = lambda wheel_name, at: {
        "name": wheel_name, "tag": "Wheel", "position": at,
        "components": [
            {"type": "Rigidbody2D", "mass": r(wheel_mass), "gravityScale": 1.75, "drag": 0, "angularDrag": 0.05},
            {"type": "CircleCollider2D", "radius": wheels["radius"], "friction": tuning["grip"], "bounciness": 0.05},
            {"type": "SpriteRenderer", "sprite": art["wheelSprite"], "sortingOrder": 11},
            {"type": "WheelFrictionController"},
        ],
        # the wheel picture is drawn at the body's size
        "scale": [s, s, 1],
    }
    # The motors stay off from the start: the wheels are driven by impulses only, and a template
    # whose controller lost its joint references must not keep them braked.
    joint = lambda at, wheel_name: {
        "type": "WheelJoint2D", "connectedBody": {"ref": wheel_name}, "anchor": at, "useMotor": False,
        "motor": {"motorSpeed": 0, "maxMotorTorque": 10000},
        "suspension": {"frequency": tuning["frequency"], "dampingRatio": 0.7, "angle": 90},
    }
    body = {
        "name": "Body", "tag": "Player", "scale": [s, s, 1],
        "components": [
            {"type": "Rigidbody2D", "mass": r(chassis_mass), "gravityScale": 1, "drag": 0, "angularDrag": 0.05},
            {"type": "PolygonCollider2D", "points": [[r(x / s), r(y / s)] for x, y in outline], "friction": 0.4},
            {"type": "SpriteRenderer", "sprite": art["bodySprites"][1], "sortingOrder": 10},
            {"type": "AudioSource", "clip": "engine", "loop": True, "volume": 0.35, "playOnAwake": True},
            {"type": "CarDragController"},
            {"type": "CarControllerNew",
             "centerOfMass": {"ref": "Body/CenterOfMass"},
             "motorWheelBack": {"ref": "Body", "index": 0}, "motorWheelFront": {"ref": "Body", "index": 1},
             "backMotorWheelRigidBody": {"ref": "BackWheel"}, "frontMotorWheelRigidBody": {"ref": "FrontWheel"},
             "accelerationSpeed": 0.1 if monster else 0.06,
             "maxAccelerationSpeed": tuning["maxAccelerationSpeed"], "maxSpeed": tuning["maxSpeed"],
             "backMaxSpeed": 2 if monster else 1.5,
             "jumpForce": r(total * (6.5 if monster else 5.5)), "decelerationSpeed": 2,
             "isMobile": True, "isMonsterTruck": monster,
             "carSprites": art["bodySprites"], "minP": 1, "maxP": 2.4},
            joint([back[0], back[1]], "BackWheel"),
            joint([front[0], front[1]], "FrontWheel"),
        ],
        "children": [
            {"name": "CenterOfMass", "position": [0, r(-0.3)]},
            {"name": "GroundSensor", "position": [0, r((bottom + sensor_height * 0.3) / s)],
             "components": [
                 {"type": "BoxCollider2D", "isTrigger": True, "size": [r((front[0] - back[0]) / s * 1.1), 0.5]},
                 {"type": "GroundedChecker", "carController": {"ref": "Body"}},
             ]},
            {"name": "CoinSensor", "tag": "CoinTrigger",
             "components": [{"type": "BoxCollider2D", "isTrigger": True,
                             "size": [r(width / s), r((height + radius * 2) / s)], "offset": [0, r(-radius / s * 0.5)]}]},
        ],
    }
    return {"name": name, "comment": "written by tools/content/make_vehicle_templates.py",
            "children": [body, wheel("BackWheel", back), wheel("FrontWheel", front)]}


def write(path, template):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(template, indent=1) + "\n")


for n, tuning in TRUCKS.items():
    art = MANIFEST["vehicles"][f"MonsterTruck{n}"]
    write(ROOT / f"content/templates/MonsterTrucks/MonsterTruck{n}.json", vehicle(f"MonsterTruck{n}", art, tuning))
for n in range(1, 9):
    art = MANIFEST["vehicles"][f"KidCar{n}"]
    write(ROOT / f"content/templates/KidCars/KidCar{n}.json", vehicle(f"KidCar{n}", art, KID_CAR))
