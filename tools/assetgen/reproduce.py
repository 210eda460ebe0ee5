#!/usr/bin/python3
"""Runs the asset generator into a temporary folder and checks that it gives the committed bytes.

  /usr/bin/python3 tools/assetgen/reproduce.py [--dbsgen PATH]

Exit 0 when every generated file equals its committed copy, 1 when one differs or is missing,
77 (a skipped test) when Pillow or lame is not installed.
"""

import argparse
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(os.path.dirname(os.path.dirname(HERE)), "assets")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dbsgen")
    args = parser.parse_args()
    try:
        import PIL  # noqa: F401
    except ImportError:
        print("SKIP: %s has no Pillow (python3-pil); scripts/setup.sh installs it" % sys.executable)
        return 77
    if not shutil.which("lame"):
        print("SKIP: lame is not installed; scripts/setup.sh installs it")
        return 77
    command = [sys.executable, os.path.join(HERE, "assetgen.py"), "--assets", ASSETS]
    if args.dbsgen:
        command += ["--dbsgen", args.dbsgen]
    listed = subprocess.run(command + ["--list"], check=True, capture_output=True, text=True).stdout.split()
    with tempfile.TemporaryDirectory() as out:
        run = subprocess.run(command + ["--out", out])
        if run.returncode == 3:
            print("NOTE: no dbsgen, so the movies were not compared")
            listed = [p for p in listed if not p.endswith(".dbs")]
        elif run.returncode != 0:
            print("the generator failed (exit %d)" % run.returncode)
            return 1
        bad = []
        generated = set(listed)
        for folder, _, files in os.walk(ASSETS):
            for name in files:
                path = os.path.relpath(os.path.join(folder, name), ASSETS).replace(os.sep, "/")
                authored = path.startswith("data/") or path == "config.xml"
                if not authored and path not in generated and not (run.returncode == 3 and path.endswith(".dbs")):
                    bad.append("committed but no longer generated: " + path)
        for path in listed:
            made, kept = os.path.join(out, path), os.path.join(ASSETS, path)
            if not os.path.exists(made):
                bad.append("not generated: " + path)
            elif not os.path.exists(kept):
                bad.append("not committed: " + path)
            elif not filecmp.cmp(made, kept, shallow=False):
                bad.append("differs: " + path)
    for line in bad:
        print(line)
    print("%d files generated, %d differ" % (len(listed), len(bad)))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
