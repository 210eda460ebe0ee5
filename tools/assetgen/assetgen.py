#!/usr/bin/python3
"""Generates the game's pictures, sounds, movies and the shipped update manifest from the tables.

  /usr/bin/python3 tools/assetgen/assetgen.py [--assets DIR] [--out DIR] [--dbsgen PATH]
                                              [--lame PATH] [--list]

Tables are read from --assets (default: the repository's assets/); files are written under --out
(default: the same folder). Movies need the dbsgen program: given with --dbsgen, else looked for
in build*/ folders of the repository; without it the movies are left out and the run says so.
The output depends only on the tables and the code: fixed seeds, sorted walks, no time stamps.
"""

import argparse
import glob
import hashlib
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import catalogue  # noqa: E402
import pictures as P  # noqa: E402
import sounds as S  # noqa: E402
import movies as M  # noqa: E402
from tables import Tables, Wanted, collect_from_tables  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def picture_for(path, spec):
    kind, label = spec["kind"], spec["label"]
    name = os.path.splitext(os.path.basename(path))[0]
    size = spec.get("size")
    if kind == "scene":
        words = label if spec.get("title") else catalogue.SCENE_WORDS.get(label, label)
        return P.scene(name, words, spec.get("title", False))
    if kind == "title":
        image = P.text_label(name, label, size)
        return image
    if kind == "logo":
        return P.rounded(size, name, label)
    if kind == "button":
        return P.rounded(size, name, label)
    if kind == "menu":
        words = {"1": "任务", "2": "学习", "3": "信息", "4": "工作", "5": "约会", "6": "背包", "7": "商店",
                 "8": "好友", "9": "成就", "10": "才艺榜", "11": "工作榜", "12": "帮助", "13": "许愿",
                 "14": "明星", "15": "绑定"}.get(label, label)
        return P.rounded((100, 100), name, words, radius=24)
    if kind == "side":
        return P.rounded((100, 100), name, P.two_lines(label), radius=50)
    if kind == "portrait":
        return P.portrait(name, label, (120, 120))
    if kind == "figure":
        return P.figure(name, (320, 480))
    if kind == "pulse":
        return P.pulse(name)
    if kind == "map":
        return P.landscape(name, label, (300, 215))
    if kind == "card":
        return P.date_card(name, (158, 158))
    if kind == "datepic":
        # Shown at 0.85 in a 470 x 317 window.
        return P.landscape(name, label, (553, 373)).convert("RGBA")
    if kind == "prop":
        return P.prop(name, label, spec.get("star", "0"))
    if kind == "propbig":
        return P.figure(name, (200, 280), label=label[:4])
    if kind == "badge":
        return P.rounded((100, 100), name, label[:2], radius=50)
    if kind == "chip":
        return P.rounded(size, name, label[:1] if len(label) > 1 else label, radius=size[0] // 2)
    if kind == "label":
        return P.text_label(name, label, size)
    if kind == "countdown":
        return P.countdown_back(size)
    if kind == "tab":
        return P.tab(name, label, size)
    if kind == "panel":
        return P.panel(name, label, size)
    if kind == "board":
        return P.board_panel(name, size)
    if kind == "boardline":
        return P.board_line(name, size)
    if kind == "course":
        return P.course_card(name, label, size)
    if kind == "frame":
        return P.frame(name, spec["rect"], spec.get("style", "panel"))
    if kind == "backdrop":
        return P.backdrop(name, label, size)
    if kind == "sign":
        return P.sign(label, size)
    if kind == "arrow":
        return P.arrow(name, size)
    if kind == "digits":
        return P.digits(label, spec["cell"], spec["symbols"])
    raise ValueError("no picture rule for %s (%s)" % (path, kind))


def movie_for(path, spec):
    kind, label = spec["kind"], spec["label"]
    name = os.path.splitext(os.path.basename(path))[0]
    if kind == "model":
        return M.model(name, label.split(","))
    if kind == "stand":
        return M.stand(label.split(","))
    if kind == "clip":
        return M.clip(name, label, spec.get("size") == "full")
    if kind == "result":
        return M.result(label, spec["won"])
    if kind == "loading":
        return M.loading()
    if kind == "box":
        return M.box(int(label))
    raise ValueError("no movie rule for %s (%s)" % (path, kind))


def find_dbsgen(given):
    if given:
        return given
    for candidate in sorted(glob.glob(os.path.join(REPO, "build*", "**", "dbsgen"), recursive=True)):
        if os.path.isfile(candidate) and os.access(candidate, os.X_OK):
            return candidate
    return shutil.which("dbsgen")


def write(out, path, data):
    target = os.path.join(out, path)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "wb") as f:
        f.write(data)


def update_manifest(assets):
    with open(os.path.join(assets, "config.xml"), "rb") as f:
        config = f.read()
    return ('<Update>\n  <file name="config" path="config.xml" md5="%s" byte="%d"/>\n</Update>\n'
            % (hashlib.md5(config).hexdigest(), len(config))).encode("utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--assets", default=os.path.join(REPO, "assets"))
    parser.add_argument("--out")
    parser.add_argument("--dbsgen")
    parser.add_argument("--lame", default="lame")
    parser.add_argument("--list", action="store_true", help="print the generated paths and stop")
    args = parser.parse_args()
    out = args.out or args.assets

    want = Wanted()
    catalogue.collect_fixed(want)
    collect_from_tables(Tables(args.assets), want)
    paths = sorted(want.items)
    if args.list:
        print("\n".join(paths + ["update.xml"]))
        return 0

    dbsgen = None
    if any(p.endswith(".dbs") for p in paths):
        dbsgen = find_dbsgen(args.dbsgen)
    skipped = []
    for path in paths:
        spec = want.items[path]
        if path.endswith(".png"):
            write(out, path, P.png_bytes(picture_for(path, spec)))
        elif path.endswith(".jpg"):
            write(out, path, P.jpeg_bytes(picture_for(path, spec)))
        elif path.endswith(".mp3"):
            name = spec["label"]
            samples = S.music(name) if spec["kind"] == "music" else S.effect(name)
            write(out, path, S.encode(samples, args.lame))
        elif path.endswith(".dbs"):
            if not dbsgen:
                skipped.append(path)
                continue
            target = os.path.join(out, path)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            M.pack(movie_for(path, spec), target, dbsgen)
    write(out, "update.xml", update_manifest(args.assets))
    if skipped:
        print("assetgen: dbsgen not found; %d movies left out (give --dbsgen PATH)" % len(skipped), file=sys.stderr)
        return 3
    return 0


if __name__ == "__main__":
    sys.exit(main())
