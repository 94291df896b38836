#!/usr/bin/env python3
"""Rewrites scene and template files in the compact layout the hand-written ones use: one object
a line (with its own settings), each component on a line of its own, children indented below.

    tools/content/format_scene.py content/templates/Levels/Level.json ...
"""
import json
import sys


def one_line(value):
    return json.dumps(value, separators=(", ", ": "), ensure_ascii=False)


def write_object(obj, indent):
    pad = " " * indent
    head = {k: v for k, v in obj.items() if k not in ("components", "children")}
    text = pad + one_line(head)[:-1]
    if "components" in obj:
        comps = obj["components"]
        text += (", " if head else "") + '"components": [\n'
        text += ",\n".join(pad + "   " + one_line(c) for c in comps) + "]"
    if "children" in obj:
        text += (", " if head or "components" in obj else "") + '"children": [\n'
        text += ",\n".join(write_object(c, indent + 3) for c in obj["children"]) + "]"
    return text + "}"


def write_file(doc):
    keys = [k for k in doc if k not in ("objects", "children", "components")]
    lines = ["{"]
    parts = [' ' + one_line(k) + ": " + one_line(doc[k]) for k in keys]
    if "objects" in doc:
        parts.append(' "objects": [\n' + ",\n".join(write_object(o, 3) for o in doc["objects"]) + "\n ]")
    else:
        body = write_object({k: v for k, v in doc.items() if k in ("components", "children")}, 1)
        if body.strip() != "{}":
            parts.append(body.strip()[1:-1])
    lines.append(",\n".join(parts))
    lines.append("}")
    return "\n".join(lines) + "\n"


for path in sys.argv[1:]:
    with open(path) as f:
        doc = json.load(f)
    text = write_file(doc)
    assert json.loads(text) == doc, path
    with open(path, "w") as f:
        f.write(text)
