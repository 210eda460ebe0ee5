"""What the asset generator draws on the pictures a player reads: a special job's button carries
the job's whole name. Skipped (exit 77) without Pillow, which Debian's own Python has."""

import os
import sys
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "assetgen"))

try:
    import PIL  # noqa: F401
except ImportError:
    print("SKIP: %s has no Pillow (python3-pil); scripts/setup.sh installs it" % sys.executable)
    sys.exit(77)

import assetgen  # noqa: E402
import catalogue  # noqa: E402
import pictures  # noqa: E402
from tables import Tables, Wanted, collect_from_tables  # noqa: E402


class SpecialJobButtons(unittest.TestCase):
    def drawn_texts(self, path, spec):
        """The texts the generator writes on one picture, in the order it writes them."""
        seen = []
        original = pictures.centred_text

        def recording(draw, box, text, fill, **kwargs):
            seen.append(text)
            return original(draw, box, text, fill, **kwargs)

        pictures.centred_text = recording
        try:
            assetgen.picture_for(path, spec)
        finally:
            pictures.centred_text = original
        return seen

    def test_each_carries_the_whole_name(self):
        want = Wanted()
        catalogue.collect_fixed(want)
        collect_from_tables(Tables(os.path.join(ROOT, "assets")), want)
        sides = {p: s for p, s in want.items.items() if s["kind"] == "side"}
        self.assertTrue(sides)
        names = [s["label"] for s in sides.values()]
        self.assertTrue(any(len(n) > 4 for n in names), "a name longer than four characters")
        for path, spec in sorted(sides.items()):
            drawn = "".join(t.replace("\n", "") for t in self.drawn_texts(path, spec))
            self.assertEqual(drawn, spec["label"], path)


if __name__ == "__main__":
    unittest.main()
