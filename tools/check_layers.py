#!/usr/bin/env python3
"""Check the subsystems ZUNT32S declares against the layers written in the architecture note.

usage: check_layers.py ARCHITECTURE_MD SUBSYSTEMS_TXT

ARCHITECTURE_MD holds, under the heading "## Layers of ZUNT32S", a table whose rows start with
a layer number followed by the subsystem directories of that layer (`util/`, `numbers/`).
SUBSYSTEMS_TXT is written by the build (cmake/Subsystems.cmake): one line "name: uses..." per
declared subsystem and one line "header zunt/NAME.h: owner" per public header ("-" for none).

Fails when a subsystem uses one of a higher layer (an upward edge), when a declared subsystem
has no layer or a layer names an undeclared one, and when a public header has no owner.
"""
import re
import sys

HEADING = "## Layers of ZUNT32S"


def read_layers(path):
    layers = {}
    inside = False
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("## "):
                inside = line.strip() == HEADING
                continue
            m = re.match(r"\|\s*(\d+)\s*\|([^|]*)\|", line) if inside else None
            if m:
                for name in re.findall(r"`([a-z0-9_]+)/`", m.group(2)):
                    if name in layers:
                        raise SystemExit(f"{path}: {name}/ is given two layers")
                    layers[name] = int(m.group(1))
    if not layers:
        raise SystemExit(f"{path}: no layer table under '{HEADING}'")
    return layers


def read_graph(path):
    uses, owners = {}, {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            head, _, rest = line.partition(":")
            if head.startswith("header "):
                owners[head[len("header "):]] = rest.strip()
            else:
                uses[head.strip()] = rest.split()
    return uses, owners


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    layers = read_layers(sys.argv[1])
    uses, owners = read_graph(sys.argv[2])
    faults = []
    for name in uses:
        if name not in layers:
            faults.append(f"{name}/ is declared in the build but has no layer in {sys.argv[1]}")
    for name in layers:
        if name not in uses:
            faults.append(f"{name}/ has a layer in {sys.argv[1]} but is not declared in the build")
    for name, used in uses.items():
        for u in used:
            if name in layers and u in layers and layers[u] > layers[name]:
                faults.append(f"upward edge: {name}/ (layer {layers[name]}) uses {u}/ (layer {layers[u]})")
    for header, owner in owners.items():
        if owner == "-":
            faults.append(f"<{header}> belongs to no subsystem: name it after its subsystem or list it "
                          "under HEADERS of that subsystem's zunt_subsystem() in base/CMakeLists.txt")
    for f in faults:
        print(f)
    edges = sum(len(u) for u in uses.values())
    print(f"{len(uses)} subsystems, {edges} declared uses, {len(owners)} public headers checked; "
          f"{len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
