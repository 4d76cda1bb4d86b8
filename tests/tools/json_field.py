#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Kavelin developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the one JSON object a tool printed, so the tests check what it says
rather than how it is spelt.

  json_field.py PATH JSON        the value at PATH ("rate.level1_keeps"):
                                 a number or string as is, anything else as JSON
  json_field.py --drop KEYS JSON the object without the top-level KEYS
                                 (comma-separated), as sorted JSON
  json_field.py --shell JSON     every value as a shell assignment, its path
                                 joined by '_' (human_first_plies=56), and
                                 facts= the object without its time and memory

Fails, saying why, when the text is no JSON object or PATH is not in it."""
import json
import shlex
import sys


def parse(text):
    try:
        value = json.loads(text)
    except json.JSONDecodeError as error:
        sys.exit(f"json_field: not JSON ({error}): {text!r}")
    if not isinstance(value, dict):
        sys.exit(f"json_field: not a JSON object: {text!r}")
    return value


def assignments(value, prefix=""):
    for key, item in value.items():
        if isinstance(item, dict):
            yield from assignments(item, f"{prefix}{key}_")
        else:
            text = item if isinstance(item, (int, float, str)) and not isinstance(item, bool) else json.dumps(item)
            yield f"{prefix}{key}={shlex.quote(str(text))}"


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--shell":
        value = parse(sys.argv[2])
        print("\n".join(assignments(value)))
        facts = {k: v for k, v in value.items() if k not in ("seconds", "peak_rss_bytes")}
        print("facts=" + shlex.quote(json.dumps(facts, sort_keys=True)))
        return
    if len(sys.argv) == 4 and sys.argv[1] == "--drop":
        value = parse(sys.argv[3])
        for key in sys.argv[2].split(","):
            value.pop(key, None)
        print(json.dumps(value, sort_keys=True))
        return
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    value = parse(sys.argv[2])
    for key in sys.argv[1].split("."):
        if not isinstance(value, dict) or key not in value:
            sys.exit(f"json_field: no {sys.argv[1]} in {sys.argv[2]!r}")
        value = value[key]
    print(value if isinstance(value, (int, float, str)) and not isinstance(value, bool) else json.dumps(value))


if __name__ == "__main__":
    main()
