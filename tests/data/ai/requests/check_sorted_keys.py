#!/usr/bin/python3
"""Reads each JSON file named on the command line with Python's own reader and
fails unless every object in it holds its keys once each, in ascending order of
their UTF-8 bytes."""
import json
import sys


def sorted_pairs(pairs):
    keys = [key.encode("utf-8") for key, _ in pairs]
    if keys != sorted(keys) or len(set(keys)) != len(keys):
        raise ValueError("keys out of order: %r" % [key for key, _ in pairs])
    return dict(pairs)


failed = False
for path in sys.argv[1:]:
    try:
        with open(path, "rb") as f:
            json.loads(f.read().decode("utf-8"), object_pairs_hook=sorted_pairs)
    except ValueError as error:
        print("%s: %s" % (path, error))
        failed = True
sys.exit(1 if failed else 0)
