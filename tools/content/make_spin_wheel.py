#!/usr/bin/env python3
"""Writes content/animations/UI/SpinWheel.json: the prize wheel's spins, one per kid car. Run it
after changing the table; its output is committed.

The wheel's sound (content/sounds/spin_wheel.sound) is the pointer clicking over the segments: 40
clicks, 0.045 s apart at first, each gap 3.5 % longer than the one before. So the wheel turns one
segment (45 degrees) per click: its speed falls as 45 / (0.045 + 0.035 t) degrees a second, and
after the last click it eases to a stop. Each car's spin is that curve stretched a little so that
it comes to rest on the car's segment, five whole turns (less the car's place) clockwise from
where it started. Segment N sits (N - 1) x 45 degrees clockwise from the top, so the wheel ends at
z rotation (N - 1) x 45 degrees, counter-clockwise positive, plus whole turns, with car N under
the pointer; and at its end the spin calls SpinTheWheel.LoadCar with the car's name."""
import json
import math
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]

CARS = 8
TURNS = 5
SEGMENT = 360 / CARS
FIRST_GAP, GROWTH, CLICKS = 0.045, 0.035, 40   # the sound's click train
SETTLE = 0.35                                    # seconds from the last click to rest
STEP = 0.05                                      # seconds between keys while it turns fast


def clicking_end():
    return FIRST_GAP * ((1 + GROWTH) ** (CLICKS - 1) - 1) / GROWTH


def curve(t, end):
    """Degrees turned by time t on the unstretched curve: the clicks' speed, then a steady stop."""
    k = SEGMENT / GROWTH
    rate = GROWTH / FIRST_GAP
    if t <= end:
        return k * math.log(1 + rate * t)
    speed = k * rate / (1 + rate * end)
    s = min(t - end, SETTLE)
    return k * math.log(1 + rate * end) + speed * (s - s * s / (2 * SETTLE))


def spin(car):
    end = clicking_end()
    total = end + SETTLE
    travel = TURNS * 360 - (car - 1) * SEGMENT      # clockwise degrees to rest on the car
    stretch = travel / curve(total, end)
    times = [round(i * STEP, 3) for i in range(int(end / STEP) + 1)]
    times += [round(end + SETTLE * f, 3) for f in (0.25, 0.5, 0.75, 1.0)]
    keys = [[t, round(-stretch * curve(t, end), 2) + 0.0] for t in times]
    keys[-1][1] = -travel                            # exactly on the segment
    return {
        "name": f"SpinCar{car}",
        "tracks": [{"path": "Disc", "property": "rotation", "keys": keys}],
        "events": [{"time": times[-1], "target": ".", "component": "SpinTheWheel", "operation": "LoadCar",
                    "argument": f"Car{car}"}],
    }


def controller():
    cars = range(1, CARS + 1)
    return {
        "comment": "Written by tools/content/make_spin_wheel.py. The prize wheel: at rest until a trigger Car1 ... Car8 spins its Disc "
                   "clockwise to rest with that car under the pointer (z rotation (N - 1) x 45 degrees plus whole turns), in step "
                   "with the clicks of the spin sound; at rest the spin calls SpinTheWheel.LoadCar with the car's name.",
        "triggers": [f"Car{car}" for car in cars],
        "defaultState": "Idle",
        "anyState": [{"to": f"SpinCar{car}", "trigger": f"Car{car}"} for car in cars],
        "states": [{"name": "Idle"}] + [spin(car) for car in cars],
    }


def dump(doc):
    """Two-space JSON with each state on a line of its own."""
    lines = ["{"]
    items = list(doc.items())
    for i, (key, value) in enumerate(items):
        comma = "," if i < len(items) - 1 else ""
        if key in ("states", "anyState"):
            inner = ",\n".join("    " + json.dumps(v) for v in value)
            lines.append(f'  "{key}": [\n{inner}\n  ]{comma}')
        else:
            lines.append(f'  "{key}": {json.dumps(value)}{comma}')
    lines.append("}")
    return "\n".join(lines) + "\n"


def main():
    out = ROOT / "content/animations/UI/SpinWheel.json"
    out.write_text(dump(controller()))


if __name__ == "__main__":
    main()
