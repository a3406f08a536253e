#!/usr/bin/env python3
"""Fails when a file under src/ includes a header of a layer above its own.

The layers, top to bottom (docs/architecture.md draws the same list); the engine's folders
(platform/engine, platform/ads, ...) are layers of their own. A file may include its own folder
and anything in a lower layer; folders that share a layer do not include each other, and a
floor's folder includes nothing of another floor.
Usage: tools/check_layers.py [SRC_DIR]   |   tools/check_layers.py --self-test
"""
import os
import re
import sys

LAYERS = [
    ["app"],
    ["backends"],
    ["session"],
    ["(root)"],  # src/game.h and src/game_registry.cpp: the game as one whole
    ["menus", "economy", "sandbox"],
    ["stages"],
    ["stage"],
    ["state"],
    # The engine, from the runner's Engine down to the leaf.
    ["platform/engine"],  # the Engine a runner steps and draws; the scene loader; physics queries
    ["platform/ads", "platform/anim"],  # adverts (and their banner component); animators
    ["platform/scene"],  # objects, scenes, components, the component's view of the engine
    ["platform/input"],  # the pointer, buttons and UI events
    ["platform/physics", "platform/render", "platform/audio", "platform/services"],
    ["platform/assets"],  # files, JSON, load errors
    ["platform/core"],  # maths: includes nothing
]

ROOT_HEADERS = {"game.h"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    """The layer folder of a path under src/: "stage", "platform/scene", "(root)"."""
    parts = path.split("/")
    if len(parts) == 1:
        return "(root)" if path in ROOT_HEADERS or path.endswith(".cpp") else None
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    return parts[0]


def level_of(top):
    for level, folders in enumerate(LAYERS):
        if top in folders:
            return level
    return None


def floor_of(path):
    """'stage05' for a path in a floor's folder under stages/, else None."""
    parts = path.split("/")
    return parts[1] if len(parts) > 2 and parts[0] == "stages" else None


def faults_in(path, rel, lines):
    """Yields 'file:line: message' for every include that runs up or sideways."""
    own = folder_of(rel) or "(root)"
    own_level = level_of(own)
    if own_level is None:
        yield f"{rel}:1: the folder \"{own}\" is in no layer (add it to tools/check_layers.py)"
        return
    for number, line in enumerate(lines, 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        target = match.group(1)
        top = folder_of(target)
        if top is None:
            continue  # a header beside the file
        level = level_of(top)
        if level is None:
            continue
        if top == own:
            if own == "stages" and floor_of(rel) and floor_of(target) not in (None, floor_of(rel)):
                yield f"{rel}:{number}: includes \"{target}\" from another floor"
            continue
        if level < own_level:
            yield f"{rel}:{number}: includes \"{target}\" from a higher layer ({top} above {own})"
        elif level == own_level:
            yield f"{rel}:{number}: includes \"{target}\" from a neighbour in its layer ({top})"


def check(src):
    faults = []
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            with open(path, encoding="utf-8") as f:
                faults.extend(faults_in(path, rel, f.read().splitlines()))
    return faults


def self_test():
    cases = [
        # (file, include, faults expected, reason)
        ("stage/a.cpp", "state/inisial.h", 0, "down a layer"),
        ("stage/a.cpp", "stages/stage11/stage11.h", 1, "the frame reaching into a floor"),
        ("menus/a.cpp", "economy/hint.h", 1, "neighbours in one layer"),
        ("platform/core/a.cpp", "state/inisial.h", 1, "the engine reaching into the game"),
        ("stages/stage05/a.cpp", "stages/stage05/b.h", 0, "inside one floor"),
        ("stages/stage05/a.cpp", "stages/stage04/b.h", 1, "a floor reaching into another"),
        ("stages/stages.cpp", "stages/stage11/stage11.h", 0, "the list of floors"),
        ("session/a.cpp", "game.h", 0, "the game's root header, below the session"),
        ("state/a.cpp", "game.h", 1, "the game's root header, above the state"),
        ("state/a.cpp", "a.h", 0, "a header beside the file"),
        ("game_registry.cpp", "game.h", 0, "the root files together"),
        ("nowhere/a.cpp", "state/a.h", 1, "a folder in no layer"),
        ("state/a.cpp", "platform/scene/engine_view.h", 0, "the game on the engine"),
        ("platform/engine/a.cpp", "platform/scene/scene.h", 0, "the runner on the objects"),
        ("platform/scene/a.cpp", "platform/engine/engine.h", 1, "a component reaching the runner"),
        ("platform/scene/a.cpp", "platform/anim/animator.h", 1, "objects reaching what poses them"),
        ("platform/core/a.h", "platform/render/sprite.h", 1, "the leaf reaching up"),
        ("platform/ads/a.cpp", "platform/anim/animator.h", 1, "neighbours in one engine layer"),
        ("platform/nowhere/a.h", "platform/core/math.h", 1, "an engine folder in no layer"),
    ]
    failed = 0
    for rel, include, expected, reason in cases:
        got = len(list(faults_in(rel, rel, [f'#include "{include}"'])))
        if got != expected:
            failed += 1
            print(f"self-test: {rel} including {include} ({reason}): expected {expected}, got {got}")
    print(f"{len(cases) - failed} passed, {failed} failed")
    return 1 if failed else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    src = argv[1] if len(argv) > 1 else "src"
    faults = check(src)
    for fault in faults:
        print(fault)
    if faults:
        print(f"check_layers: {len(faults)} include(s) against the layer order")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
