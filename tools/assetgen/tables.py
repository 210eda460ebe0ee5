"""Reads the shipped tables and collects every asset name their cells give."""

import os

LANG = "zh-CN"


def read_table(path):
    """Rows of one table as dicts, in file order; rows whose cell count differs are dropped,
    as the game's loader drops them."""
    with open(path, encoding="utf-8-sig") as f:
        lines = f.read().replace("\r\n", "\n").split("\n")
    if len(lines) < 2:
        return []
    header = lines[1].split("\t")
    rows, seen = [], set()
    for line in lines[2:]:
        cells = line.split("\t")
        if len(cells) != len(header) or cells[0] in seen:
            continue
        seen.add(cells[0])
        rows.append(dict(zip(header, cells)))
    return rows


class Tables:
    def __init__(self, assets):
        self.assets = assets
        self._cache = {}

    def rows(self, name):
        if name not in self._cache:
            path = os.path.join(self.assets, "data", LANG, name + ".txs")
            if not os.path.exists(path):
                path = os.path.join(self.assets, "data", name + ".txs")
            self._cache[name] = read_table(path) if os.path.exists(path) else []
        return self._cache[name]

    def cells(self, table, column):
        """The non-empty, non-"0" cells of a column, with the row each came from."""
        for row in self.rows(table):
            value = row.get(column, "")
            if value not in ("", "0"):
                yield value, row


def named(value):
    return value not in ("", "0", "null")


class Wanted:
    """Asset paths (relative to assets/) to generate, each with what to draw: a kind and a
    label. Later requests for a path already wanted keep the first."""

    def __init__(self):
        self.items = {}

    def add(self, path, kind, label="", **extra):
        if path not in self.items:
            self.items[path] = dict(kind=kind, label=label, **extra)


def collect_from_tables(t, want):
    L = LANG + "/"
    for icon, row in t.cells("fun_key", "iconId"):
        want.add("ui/%sitem/%s.png" % (L, icon), "menu", row.get("id", ""))
    for icon, row in t.cells("sys_npc", "icon"):
        want.add("ui/npc/%s.png" % icon, "portrait", row.get("name", ""))
    for table in ("sys_story", "sys_job", "sys_study"):
        for scene, _ in t.cells(table, "scene"):
            want.add("ui/scene/%s.jpg" % scene, "scene", scene)
    for sound, _ in t.cells("sys_story", "sound"):
        want.add("media/%s.mp3" % sound, "sound", sound)
    for column in ("h_sound", "n_sound"):
        for sound, _ in t.cells("sys_touch", column):
            want.add("media/%s.mp3" % sound, "sound", sound)
    models = {}
    for action, _ in t.cells("sys_story", "action"):
        parts = action.split(":")
        if len(parts) < 3:
            continue
        gid, kind, label = parts[0], parts[1], parts[2]
        if kind == "1":
            models.setdefault("tex/%s_0.dbs" % gid, set()).add(label)
        elif kind in ("2", "3"):
            want.add("tex/%s_%s_0.dbs" % (label, gid), "clip", label, size="full" if kind == "3" else "half")
    for action, _ in t.cells("sys_equip", "action"):
        parts = action.split(":")
        if len(parts) >= 2:
            base = parts[0]
            nxt = base[0] + str(int(base[1:] or "0") + 1)
            models.setdefault("tex/%s.dbs" % parts[1], set()).update({base, nxt})
    for path, labels in sorted(models.items()):
        want.add(path, "model", ",".join(sorted(labels)))
    stand = set()
    for row in t.rows("sys_touch"):
        for column in ("w_action", "h_action", "n_action"):
            if named(row.get(column, "")):
                stand.add(row[column])
    if stand:
        want.add("tex/Stand0.dbs", "stand", ",".join(sorted(stand)))
    for pic, _ in t.cells("sys_story", "pic"):
        want.add("ui/npc/%s.png" % pic, "figure", pic)
    for pic, _ in t.cells("sys_story", "action_pic"):
        want.add("ui/gc/%s.png" % pic, "pulse", pic)
    for icon, row in t.cells("sys_job", "icon_id"):
        want.add("ui/map/%s.jpg" % icon, "map", row.get("name", ""))
    for icon, row in t.cells("sys_job", "icon_tid"):
        want.add("ui/%sitem/%s.png" % (L, icon), "side", row.get("name", ""))
    for table in ("sys_job", "sys_study"):
        for action, _ in t.cells(table, "action_id"):
            want.add("ui/cg/%s_w.dbs" % action, "result", action, won=True)
            want.add("ui/cg/%s_l.dbs" % action, "result", action, won=False)
    for icon, row in t.cells("sys_date", "icon_id"):
        want.add("ui/icon/%s.png" % icon, "card", row.get("name", ""))
    for pic, row in t.cells("sys_date", "action_id"):
        want.add("ui/cg/%s.png" % pic, "datepic", row.get("name", ""))
    for pic, row in t.cells("sys_news", "pic1"):
        want.add("ui/map/%s.jpg" % pic, "map", row.get("title1", "").split("_")[0])
    for table in ("sys_equip", "sys_goods", "sys_material"):
        for icon, row in t.cells(table, "icon_id"):
            want.add("ui/icon/%s.png" % icon, "prop", row.get("name", ""), star=row.get("star", "0"))
    for pic, row in t.cells("sys_equip", "pic_id"):
        want.add("ui/icon/%s.png" % pic, "propbig", row.get("name", ""))
    for icon, row in t.cells("sys_achievement", "iconId"):
        want.add("ui/icon/%s.png" % icon, "badge", row.get("name", ""))
    for row in t.rows("sys_role")[:1]:
        entries = [e for e in row.get("wish_cost", "").split(",") if e]
        for index in range(len(entries)):
            k = index - 2 if index > 3 else index % 2
            want.add("ui/box_%d.dbs" % k, "box", str(k))
