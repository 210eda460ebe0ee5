"""A new player as the shipped tables make it: girl 1 in her clothes, the tutorial task current,
a job board per category, a course line per ability and every achievement.

Reads the tables under assets/data of this repository (or the folder given), as the game does:
tab-separated, first line ignored, second line the column keys, one row per line keyed by its
first cell.
"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_DATA = os.path.join(os.path.dirname(os.path.dirname(HERE)), "assets", "data")
LANGUAGE = "zh-CN"

FIRST_GIRL = 1
# The first girl's npc row and the clothes she starts in.
FIRST_GIRL_NPC = "1001"
FIRST_CLOTHES = "1001"
TUTORIAL_TASK = 1
ABILITIES = range(1, 8)
BOARD_TYPES = (1, 2, 3, 5)
CONTEST_TYPE = 6
SPECIAL_TYPE = 7
CONTEST_OPENS_MS = 3600000
SPECIAL_JOB_MS = 86400000
START_LEVEL_EXP = 100


def read_table(path):
    """Rows keyed by their first cell (the first row of a key wins), each a dict by column."""
    rows = {}
    try:
        with open(path, encoding="utf-8-sig") as f:
            lines = f.read().splitlines()
    except OSError:
        return rows
    if len(lines) < 2:
        return rows
    keys = lines[1].split("\t")
    for line in lines[2:]:
        cells = line.split("\t")
        if len(cells) < len(keys) or not cells[0]:
            continue
        rows.setdefault(cells[0], dict(zip(keys, cells)))
    return rows


class Tables:
    def __init__(self, data_dir=DEFAULT_DATA):
        self.data_dir = data_dir
        self._cache = {}

    def get(self, name):
        if name not in self._cache:
            localized = os.path.join(self.data_dir, LANGUAGE, name + ".txs")
            plain = os.path.join(self.data_dir, name + ".txs")
            self._cache[name] = read_table(localized if os.path.exists(localized) else plain)
        return self._cache[name]


def _whole(text, default=0):
    try:
        return int(text)
    except (TypeError, ValueError):
        return default


def _abilities(cell):
    """The "type:level,..." text of an equipment row as ability objects."""
    found = []
    for pair in (cell or "").split(","):
        parts = pair.split(":")
        if len(parts) == 2 and parts[0].isdigit():
            found.append({"type": int(parts[0]), "level": _whole(parts[1]),
                          "org_level": _whole(parts[1])})
    return found


def _jobs_of(tables, job_type):
    return [job_id for job_id, row in tables.get("sys_job").items()
            if _whole(row.get("type"), -1) == job_type]


def _job_level(tables):
    levels = []
    for job_type in BOARD_TYPES:
        levels.append({"type": job_type, "level": 1, "exp": 0, "next_exp": START_LEVEL_EXP,
                       "list": ",".join(_jobs_of(tables, job_type))})
    contest = _jobs_of(tables, CONTEST_TYPE)
    if contest:
        levels.append({"type": CONTEST_TYPE, "level": 1, "exp": 0, "next_exp": 0,
                       "list": ",".join(contest), "left_time": CONTEST_OPENS_MS})
    special = _jobs_of(tables, SPECIAL_TYPE)
    if special:
        levels.append({"type": SPECIAL_TYPE, "level": 1, "exp": 0, "next_exp": 0,
                       "list": [{"id": int(j), "time": SPECIAL_JOB_MS} for j in special]})
    return levels


def _achievements(tables):
    entries = []
    for achieve_id, row in tables.get("sys_achievement").items():
        kind = _whole(row.get("sys_type"))
        needs = any(_whole(c.split(":")[0]) > 0 for c in (row.get("need_ability", ""),
                                                         row.get("need_achieve", "")) if c)
        # Kinds the client claims as soon as they are active stay dormant until something
        # activates them; the others count their steps from 0.
        state = 1 if kind in (2, 4) or needs else 3
        entries.append({"id": int(achieve_id) if achieve_id.isdigit() else achieve_id,
                        "value": 0, "steps": 0, "state": state, "count": 0,
                        "max_finish_times": 1})
    return entries


def new_role(tables, index_start=1):
    """The role part of a login reply for a player who has just arrived."""
    equip_row = tables.get("sys_equip").get(FIRST_CLOTHES, {})
    clothes = {"index": str(index_start), "team": 1, "equip_id": int(FIRST_CLOTHES), "count": 1,
               "state": 1, "locked": 0, "level": 1, "exp": 0, "next_exp": START_LEVEL_EXP,
               "ability": _abilities(equip_row.get("ability"))}
    girl = {"id": FIRST_GIRL, "gf_id": FIRST_GIRL, "oid": FIRST_GIRL_NPC, "tired_point": 0,
            "equip": [clothes],
            "ability": [{"type": t, "level": 1, "org_level": 1, "exp": 0,
                         "next_exp": START_LEVEL_EXP} for t in ABILITIES]}
    role_row = tables.get("sys_role").get("1", {})
    max_ap = _whole((role_row.get("max_normal_ap") or "50").split("_")[0], 50)
    return {
        "fun_key": 0,
        "gf": [girl],
        "goods": [dict(clothes)],
        # The tutorial last, so that it is the current task.
        "task": {"list": [{"id": TUTORIAL_TASK, "state": 1}]},
        "job": {"state": 1, "gf_id": FIRST_GIRL, "job_level": _job_level(tables),
                "job_refresh_time": _whole(role_row.get("job_refresh_time"), 3600000)},
        "study": {"study_level": [{"type": t, "level": 1, "exp": 0,
                                   "next_exp": START_LEVEL_EXP} for t in ABILITIES]},
        "achieve": {"list": _achievements(tables)},
        "ap": [{"type": 1, "value": max_ap, "max_value": max_ap, "ap_cd": 0},
               {"type": 2, "value": 10, "max_value": 10, "ap_cd": 0},
               {"type": 3, "value": 10, "max_value": 10, "ap_cd": 0}],
        "currency": [{"type": 1, "value": 1000}, {"type": 2, "value": 10},
                     {"type": 3, "value": 0}, {"type": 4, "value": 0}, {"type": 5, "value": 0}],
        "vip_end_date": 0,
    }
