#!/usr/bin/env python3
"""Lays out the game's content files one way: two spaces a level, a list of plain values on one
line ("position": [585, 453]) and so a short list of such lists (an animation key), everything
else a line a key or an entry.

Usage: tools/format_json.py [--check] [DIR_OR_FILE ...]   (default: the scenes, prefabs and anims)
With --check it changes nothing and fails naming the files that differ. A file with a duplicate
key or that is not JSON is named and left as it is.
"""
import json
import os
import sys

DEFAULT = ["assets/scenes", "assets/prefabs", "assets/anims"]


class DuplicateKey(ValueError):
    pass


def pairs_without_duplicates(pairs):
    seen = {}
    for key, value in pairs:
        if key in seen:
            raise DuplicateKey(f'duplicate key "{key}"')
        seen[key] = value
    return seen


def scalar(value):
    return not isinstance(value, (dict, list))


# A list of plain values, or a short list of them and of such lists (an animation key such as
# [0.15, [0, 0.05]]), stands on one line.
SHORT = 60


def one_line(value):
    if not isinstance(value, list):
        return None
    if all(scalar(v) for v in value):
        return "[" + ", ".join(json.dumps(v, ensure_ascii=False) for v in value) + "]"
    parts = []
    for v in value:
        if scalar(v):
            parts.append(json.dumps(v, ensure_ascii=False))
        elif isinstance(v, list) and all(scalar(x) for x in v):
            parts.append(one_line(v))
        else:
            return None
    text = "[" + ", ".join(parts) + "]"
    return text if len(text) <= SHORT else None


def lay_out(value, depth=0):
    pad, inner = "  " * depth, "  " * (depth + 1)
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [f"{inner}{json.dumps(k, ensure_ascii=False)}: {lay_out(v, depth + 1)}"
                 for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        line = one_line(value)
        if line is not None and (len(line) <= SHORT or all(scalar(v) for v in value)):
            return line
        return "[\n" + ",\n".join(inner + lay_out(v, depth + 1) for v in value) + "\n" + pad + "]"
    return json.dumps(value, ensure_ascii=False)


def formatted(text):
    return lay_out(json.loads(text, object_pairs_hook=pairs_without_duplicates)) + "\n"


def files_under(paths):
    for path in paths:
        if os.path.isfile(path):
            yield path
            continue
        for root, _, names in os.walk(path):
            for name in sorted(names):
                if name.endswith(".json"):
                    yield os.path.join(root, name)


def main(argv):
    check = "--check" in argv
    paths = [a for a in argv[1:] if a != "--check"] or DEFAULT
    differ, broken = [], []
    for path in files_under(paths):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        try:
            laid_out = formatted(text)
        except ValueError as e:  # JSONDecodeError and DuplicateKey
            broken.append(f"{path}: {e}")
            continue
        if laid_out == text:
            continue
        differ.append(path)
        if not check:
            with open(path, "w", encoding="utf-8") as f:
                f.write(laid_out)
    for line in broken:
        print(f"format_json: {line}")
    if check and differ:
        print(f"format_json: {len(differ)} file(s) not laid out (run tools/format_json.py):")
        for path in differ:
            print(f"  {path}")
    elif differ:
        print(f"format_json: laid out {len(differ)} file(s)")
    return 1 if broken or (check and differ) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
