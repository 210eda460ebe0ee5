"""Movies: each is a set of frame pictures and a manifest that `dbsgen` packs into a .dbs file."""

import json
import os
import subprocess
import tempfile

from PIL import Image, ImageDraw

import pictures as P


class Movie:
    def __init__(self):
        self.images = {}  # name -> PIL image, in the order they were added
        self.frames = []

    def image(self, name, picture):
        if name not in self.images:
            self.images[name] = picture
        return name

    def frame(self, place, label=""):
        entry = {}
        if label:
            entry["label"] = label
        entry["place"] = [{"image": name, "x": x, "y": y} for name, x, y in place]
        self.frames.append(entry)

    def manifest(self):
        return {"frames": self.frames}


def motion_frames(movie, index, label, key, size, origin, ending):
    """One motion: its label, two unlabelled poses, then a closing label carrying `ending`
    ("@" stop, "R" loop). Motions share the girl's poses, each starting on its own."""
    poses = [movie.image("pose%d" % ((p + index) % 4), P.figure(key, size, pose=(p + index) % 4)) for p in range(4)]
    ox, oy = origin
    movie.frame([(poses[0], ox, oy)], label)
    movie.frame([(poses[1], ox, oy)])
    movie.frame([(poses[2], ox, oy)])
    movie.frame([(poses[3], ox, oy)], label + ending)


def model(name, labels):
    """A girl model standing on its origin: every motion a run of frames from its label to a
    stop label."""
    movie = Movie()
    size = (360, 820)
    for index, label in enumerate(labels):
        motion_frames(movie, index, label, name, size, (-size[0] // 2, -size[1]), "@")
    return movie


def stand(labels):
    """The touch screen's standing model: waiting motions loop, reactions stop. She stands on
    her origin, as the screen places the model at the bottom centre."""
    movie = Movie()
    size = (768, 1100)
    for index, label in enumerate(labels):
        motion_frames(movie, index, label, "stand", size, (-size[0] // 2, -size[1]),
                      "R" if label.startswith("w") else "@")
    return movie


def clip(name, label, full):
    """A story movie: kind 3 fills the screen over its own backdrop, kind 2 stands on its origin."""
    movie = Movie()
    size = (768, 1136) if full else (480, 640)
    origin = (0, 0) if full else (-size[0] // 2, -size[1])
    back = movie.image("back", P.scene(name, "", False).convert("RGBA")) if full else None
    bw, bh = size[0] // 2, size[1] * 3 // 4
    for i in range(4):
        body = movie.image("pose%d" % i, P.figure(name, (bw, bh), pose=i))
        place = [(back, 0, 0)] if back else []
        place.append((body, origin[0] + size[0] // 4, origin[1] + size[1] // 4))
        movie.frame(place, label if i == 0 else "")
    return movie


def result(name, won):
    """A job-step or study result: the girl at work under a won or lost banner."""
    movie = Movie()
    w, h = 558, 440
    back = movie.image("back", P.landscape(name, "", (w, h)).convert("RGBA"))
    banner = Image.new("RGBA", (200, 70), (0, 0, 0, 0))
    d = ImageDraw.Draw(banner)
    d.rounded_rectangle((0, 0, 199, 69), 16, fill=((230, 90, 120, 230) if won else (90, 100, 130, 230)))
    P.centred_text(d, (0, 0, 200, 70), "成功！" if won else "失败……", (255, 255, 255, 255))
    sign = movie.image("banner", banner)
    for i in range(4):
        body = movie.image("pose%d" % i, P.figure(name, (200, 380), pose=i))
        movie.frame([(back, 0, 0), (body, w // 2 - 100 + (i - 2) * 8, h - 380), (sign, 20, 20 - (i % 2) * 4)],
                    ("win" if won else "lose") if i == 0 else "")
    return movie


def loading():
    """The busy spinner, centred on its origin."""
    movie = Movie()
    size = 48
    import math
    for i in range(8):
        picture = Image.new("RGBA", (size, size), (0, 0, 0, 0))
        d = ImageDraw.Draw(picture)
        for k in range(8):
            a = 2 * math.pi * k / 8
            cx, cy = size / 2 + 17 * math.cos(a), size / 2 + 17 * math.sin(a)
            lit = (k - i) % 8
            alpha = 255 - lit * 28
            d.ellipse((cx - 4, cy - 4, cx + 4, cy + 4), fill=(255, 160, 190, alpha))
        movie.frame([(movie.image("s%d" % i, picture), -size // 2, -size // 2)], "loop" if i == 0 else "")
    return movie


def box(k):
    """A wish box that opens over its frames; it stands on the first frame until played."""
    movie = Movie()
    size = 300
    base = P.colour("box%d" % k)
    for i in range(5):
        picture = Image.new("RGBA", (size, size), (0, 0, 0, 0))
        d = ImageDraw.Draw(picture)
        if i > 0:
            glow = 30 * i
            d.ellipse((150 - glow - 40, 110 - glow - 40, 150 + glow + 40, 110 + glow + 40),
                      fill=(255, 240, 160, 60 + 30 * i))
        d.rectangle((60, 150, 240, 280), fill=base + (255,), outline=(90, 40, 60, 255), width=4)
        d.rectangle((140, 150, 160, 280), fill=(255, 220, 120, 255))
        lift = 22 * i
        d.rectangle((50, 110 - lift, 250, 150 - lift), fill=P.mix(base, (255, 255, 255), 0.3) + (255,),
                    outline=(90, 40, 60, 255), width=4)
        movie.frame([(movie.image("f%d" % i, picture), 0, 0)], "closed" if i == 0 else ("open" if i == 4 else ""))
    return movie


def pack(movie, out_path, dbsgen):
    """Writes the frame pictures and the manifest to a work folder and has dbsgen pack them."""
    with tempfile.TemporaryDirectory() as work:
        for name, picture in movie.images.items():
            with open(os.path.join(work, name + ".png"), "wb") as f:
                f.write(P.png_bytes(picture))
        manifest = os.path.join(work, "manifest.json")
        with open(manifest, "w", encoding="utf-8") as f:
            json.dump(movie.manifest(), f, ensure_ascii=False, separators=(",", ":"))
        subprocess.run([dbsgen, "pack", manifest, out_path, "--images", work], check=True)
