#!/usr/bin/env python3
"""Fails when an include goes up a layer: platform folders in stack order, then vorn, then the game."""
import pathlib
import re
import sys

# Bottom to top; a folder may include only itself and the folders before it.
PLATFORM_STACK = ["core", "geom", "io", "net", "media", "tween", "display", "text", "app"]
LAYERS = ["platform", "vorn", "cc"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def rank(path):
    parts = pathlib.PurePosixPath(path).parts
    if not parts or parts[0] not in LAYERS:
        return None
    if parts[0] == "platform":
        if len(parts) < 3 or parts[1] not in PLATFORM_STACK:
            return (0, -1)  # a header outside the folders is itself a fault
        return (0, PLATFORM_STACK.index(parts[1]))
    return (LAYERS.index(parts[0]), 0)


def main(root):
    src = pathlib.Path(root) / "src"
    faults = []
    for file in sorted(src.rglob("*")):
        if file.suffix not in (".h", ".cpp"):
            continue
        own = rank(file.relative_to(src).as_posix())
        if own is None:
            continue
        if own == (0, -1):
            faults.append(f"{file}: not in a platform folder")
        for target in INCLUDE.findall(file.read_text(encoding="utf-8")):
            theirs = rank(target)
            if theirs is not None and theirs > own:
                faults.append(f"{file}: includes {target}, a higher layer")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
