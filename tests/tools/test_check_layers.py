"""The include check over planted trees: each fault it is meant to catch makes it fail, naming the
file, and a tree that keeps the rules passes."""

import contextlib
import io
import os
import pathlib
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))

import check_layers  # noqa: E402

GAME = "cc/vyx/velisse/"

# A tree that keeps every rule: the kit includes the kit, the screen bases, the navigator's
# interface and the model; a feature includes the kit and the navigator.
CLEAN = {
    "platform/core/Value.h": [],
    "platform/display/Sprite.h": ["platform/core/Value.h"],
    "vorn/display/View.h": ["platform/display/Sprite.h"],
    GAME + "ui/IUI.h": [],
    GAME + "ui/UI.h": [GAME + "ui/IUI.h", "vorn/display/View.h"],
    GAME + "INavigator.h": [],
    GAME + "Navigator.h": [GAME + "INavigator.h"],
    GAME + "data/GirlData.h": [],
    GAME + "item/kit/Item.h": [GAME + "ui/UI.h"],
    GAME + "item/kit/TitleItem.cpp": [GAME + "item/kit/Item.h", GAME + "INavigator.h",
                                      GAME + "data/GirlData.h"],
    GAME + "item/friends/AlertFriendItem.cpp": [GAME + "item/kit/Item.h", GAME + "Navigator.h"],
    GAME + "ui/MainUI.h": [GAME + "ui/UI.h", GAME + "item/friends/AlertFriendItem.h"],
}

# What is planted on top of the clean tree, and the file the check must name.
FAULTS = [
    ("kit includes a feature", GAME + "item/kit/Button.cpp", [GAME + "item/main/TopItem.h"]),
    ("kit includes a screen", GAME + "item/kit/Button.cpp", [GAME + "ui/MainUI.h"]),
    ("kit includes a presentation", GAME + "item/kit/Button.h", [GAME + "action/ApAction.h"]),
    ("kit includes the navigator", GAME + "item/kit/Button.cpp", [GAME + "Navigator.h"]),
    ("kit includes the screen table", GAME + "item/kit/Button.cpp", [GAME + "ScreenTable.h"]),
    ("kit includes the screen classes", GAME + "item/kit/Button.cpp",
     [GAME + "ScreenClasses.h"]),
    ("kit includes a file directly in item/", GAME + "item/kit/Button.cpp",
     [GAME + "item/Loose.h"]),
    ("a header directly in item/", GAME + "item/Loose.h", []),
    ("a header in an unknown folder of item/", GAME + "item/misc/Loose.h", []),
    ("a header two folders deep in item/", GAME + "item/kit/more/Loose.h", []),
    ("a header outside the platform folders", "platform/Loose.h", []),
    ("a platform folder includes one above it", "platform/core/Clock.h",
     ["platform/display/Sprite.h"]),
    ("the framework includes the game", "vorn/display/Frame.h", [GAME + "ui/UI.h"]),
]


def plant(root, files):
    for path, includes in files.items():
        file = pathlib.Path(root) / "src" / path
        file.parent.mkdir(parents=True, exist_ok=True)
        file.write_text("".join(f'#include "{target}"\n' for target in includes), encoding="utf-8")


def check(files):
    with tempfile.TemporaryDirectory() as root:
        plant(root, files)
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            rc = check_layers.main(root)
        return rc, out.getvalue()


class CheckLayersTest(unittest.TestCase):
    def test_a_tree_that_keeps_the_rules_passes(self):
        rc, out = check(CLEAN)
        self.assertEqual((rc, out), (0, ""))

    def test_every_planted_fault_fails_and_names_its_file(self):
        for name, path, includes in FAULTS:
            with self.subTest(name):
                rc, out = check({**CLEAN, path: includes})
                self.assertEqual(rc, 1)
                self.assertIn(path, out)

    def test_a_later_feature_folder_is_known(self):
        rc, out = check({**CLEAN, GAME + "item/shop/AlertShopItem.h": [GAME + "item/kit/Item.h"]})
        self.assertEqual((rc, out), (0, ""))


if __name__ == "__main__":
    unittest.main()
