#!/usr/bin/env python3
"""Writes content/scenes/TestTrack.json: flats, hills, a ramp to jump from and a ledge to drive off,
with one truck, the pedals and the sound service. Run it after changing the track; its output is
committed."""
import json
import math
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]


def track():
    pts = [(-30.0, 8.0), (-30.0, 0.0), (30.0, 0.0)]
    # rolling hills, no steeper than about 21 degrees
    for i in range(1, 61):
        x = 30 + i
        pts.append((x, 1.25 * (1 - math.cos(2 * math.pi * (x - 30) / 20))))
    pts += [(110.0, 0.0), (120.0, 2.2), (120.6, 0.0)]          # a ramp to jump from
    pts += [(150.0, 0.0), (162.0, 3.5), (182.0, 3.5), (182.2, 0.0)]  # up a slope, along, off the ledge
    pts += [(300.0, 0.0), (300.0, 8.0)]
    return [[round(x, 3), round(y, 3)] for x, y in pts]


def pedal(name, anchor, position, size, sprite, down, up):
    bindings = {"onPointerDown": [{"target": "LevelUI", "component": "CarInput", "operation": down}]}
    if up:
        bindings["onPointerUp"] = [{"target": "LevelUI", "component": "CarInput", "operation": up}]
    return {"name": name, "tag": "ButtonGameplay", "components": [
        {"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor, "pivot": anchor,
         "anchoredPosition": position, "sizeDelta": size},
        {"type": "Image", "sprite": sprite},
        {"type": "Button"},
        dict({"type": "PointerTrigger"}, **bindings)]}


scene = {
    "comment": "written by tools/content/make_test_track.py",
    "objects": [
        {"template": "Services/SoundManager"},
        {"name": "Ground", "tag": "Ground", "components": [
            {"type": "EdgeCollider2D", "points": track(), "friction": 1.0},
            {"type": "TerrainRenderer", "part": "Fill", "sprite": "themes/Usa/ground_fill", "sortingOrder": 5},
            {"type": "TerrainRenderer", "part": "Edge", "sprite": "themes/Usa/ground_edge", "sortingOrder": 6}]},
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -16], "components": [
            {"type": "Camera", "backgroundColor": "#9fd8f5"}, {"type": "CameraFollow"}]},
        {"name": "Start", "position": [0, 2.2], "components": [
            {"type": "VehicleSpawner", "templatePath": "MonsterTrucks/MonsterTruck1"}]},
        {"name": "LevelUI", "tag": "Canvas", "components": [
            {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5},
            {"type": "RectTransform"},
            {"type": "CarInput"}],
         "children": [
            pedal("BrakePedal", [0, 0], [40, 40], [210, 210], "ui/BrakePedal", "Brake", "ReleaseGasBrake"),
            pedal("GasPedal", [1, 0], [-40, 40], [210, 210], "ui/GasPedal", "Gas", "ReleaseGasBrake"),
            pedal("JumpButton", [1, 0], [-290, 50], [170, 170], "ui/JumpButton", "Jump", None),
         ]},
    ],
}
(ROOT / "content/scenes/TestTrack.json").write_text(json.dumps(scene, indent=1) + "\n")
