#!/usr/bin/env python3
"""Fails when an include goes up a layer (platform folders in stack order, then vorn, then the
game), when a file of the platform or of the game's item/ stands outside their folders, and when
the UI kit includes what knows a screen."""
import pathlib
import re
import sys

# Bottom to top; a folder may include only itself and the folders before it.
PLATFORM_STACK = ["core", "geom", "io", "net", "media", "tween", "display", "text", "app"]
LAYERS = ["platform", "vorn", "cc"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

GAME = "cc/vyx/velisse/"
ITEM = GAME + "item/"
KIT = "kit"
# One folder per feature, named as a player names the screen; a later feature's folder comes
# with its first file.
FEATURES = ["start", "naming", "main", "girls", "friends", "news", "touch", "help", "jobs",
            "ranks", "stories", "study", "dates", "bag", "tasks", "shop"]
# The UI kit knows no screen: not the features, the screens, the presentations, the navigator,
# the screen table or the screen registrations. The bases every widget and screen share (ui/UI
# and ui/IUI) are the one way into ui/.
KIT_MAY_INCLUDE = {GAME + "ui/UI.h", GAME + "ui/IUI.h"}
KIT_MAY_NOT_INCLUDE = [ITEM, GAME + "ui/", GAME + "action/"]
KIT_MAY_NOT_INCLUDE_FILES = {GAME + name for name in
                             ("Navigator.h", "ScreenTable.h", "ScreenClasses.h")}


def rank(path):
    parts = pathlib.PurePosixPath(path).parts
    if not parts or parts[0] not in LAYERS:
        return None
    if parts[0] == "platform":
        if len(parts) < 3 or parts[1] not in PLATFORM_STACK:
            return (0, -1)  # a header outside the folders is itself a fault
        return (0, PLATFORM_STACK.index(parts[1]))
    return (LAYERS.index(parts[0]), 0)


def item_folder(path):
    """The folder of item/ a file stands in; "" for one directly in item/ or deeper than a folder,
    None for a file outside item/."""
    if not path.startswith(ITEM):
        return None
    rest = pathlib.PurePosixPath(path[len(ITEM):]).parts
    return rest[0] if len(rest) == 2 else ""


def kit_fault(target):
    if target in KIT_MAY_INCLUDE:
        return False
    if target in KIT_MAY_NOT_INCLUDE_FILES:
        return True
    if target.startswith(ITEM):
        return item_folder(target) != KIT
    return any(target.startswith(prefix) for prefix in KIT_MAY_NOT_INCLUDE)


def main(root):
    src = pathlib.Path(root) / "src"
    faults = []
    for file in sorted(src.rglob("*")):
        if file.suffix not in (".h", ".cpp"):
            continue
        path = file.relative_to(src).as_posix()
        own = rank(path)
        if own is None:
            continue
        if own == (0, -1):
            faults.append(f"{file}: not in a platform folder")
        folder = item_folder(path)
        if folder is not None and folder != KIT and folder not in FEATURES:
            faults.append(f"{file}: not in the kit or a feature folder of item/")
        for target in INCLUDE.findall(file.read_text(encoding="utf-8")):
            theirs = rank(target)
            if theirs is not None and theirs > own:
                faults.append(f"{file}: includes {target}, a higher layer")
            if folder == KIT and kit_fault(target):
                faults.append(f"{file}: includes {target}; the UI kit knows no screen")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
