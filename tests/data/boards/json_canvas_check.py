#!/usr/bin/python3
"""Reads board files with Python's json and checks each against a schema of
JSON Canvas 1.0 (written from the published format, with the program's two
extension keys); reads project files with a YAML 1.2 reader. Prints one line
per file that fails and exits 1 when any does."""
import json
import sys

import jsonschema
from ruamel.yaml import YAML

NODE = {
    "type": "object",
    "required": ["id", "type", "x", "y", "width", "height"],
    "properties": {
        "id": {"type": "string"},
        "type": {"enum": ["text", "file", "link", "group"]},
        "x": {"type": "integer"}, "y": {"type": "integer"},
        "width": {"type": "integer"}, "height": {"type": "integer"},
        "color": {"type": "string"}, "text": {"type": "string"}, "file": {"type": "string"},
        "url": {"type": "string"}, "label": {"type": "string"}, "vorinId": {"type": "string"},
    },
}
EDGE = {
    "type": "object",
    "required": ["id", "fromNode", "toNode"],
    "properties": {
        "id": {"type": "string"}, "fromNode": {"type": "string"}, "toNode": {"type": "string"},
        "fromSide": {"enum": ["top", "right", "bottom", "left"]},
        "toSide": {"enum": ["top", "right", "bottom", "left"]},
        "fromEnd": {"enum": ["none", "arrow"]}, "toEnd": {"enum": ["none", "arrow"]},
        "color": {"type": "string"}, "label": {"type": "string"},
        "vorinKind": {"enum": ["ally", "secret", "tension", "custom"]},
    },
}
CANVAS = {"type": "object", "properties": {"nodes": {"type": "array", "items": NODE},
                                           "edges": {"type": "array", "items": EDGE}}}

failed = False
for path in sys.argv[1:]:
    try:
        if path.endswith(".canvas"):
            with open(path, encoding="utf-8") as f:
                jsonschema.validate(json.load(f), CANVAS)
        else:
            with open(path, encoding="utf-8") as f:
                print(json.dumps(YAML(typ="safe").load(f), sort_keys=True, default=str))
    except Exception as error:  # noqa: BLE001 - every failure is reported
        print(f"{path}: {error}")
        failed = True
sys.exit(1 if failed else 0)
