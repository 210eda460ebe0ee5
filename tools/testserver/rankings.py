"""The leaderboards of the test server: the period store, the boards read from it, the
computer-run lines that fill them, and the period rewards.

Period store. For each board and period, each player's best result of that period:
server_data("rankings", key="<board>@<period>") = {pid: {"job": job id, "score": n}}, one key
per board and period, so that results of different boards never make each other's requests run
again. A board is a job category ("2", "3", "5", the contest "6", ...) or, for the special jobs
(category 7), "7-<code>" by the job's "sys_job" code. The job result writes into it with

    record_result(ctx, category, job, score)

which keeps the signed-in player's result when it beats the one of this period.

Periods run on the server clock: the job boards weekly, from Monday 00:00 local time; the ability
board daily, from local midnight. VELISSE_PERIOD_MS (a whole number of milliseconds) makes every
period that long instead, counted from the epoch, so that tests can see a turn; at a turn the
board of the period before becomes the previous one, and the claims of the new previous period
open.

Computer-run lines: characters of "sys_npc" (player_id 0) fill each job leaderboard (categories
2, 3 and 5) to five rows, on the current and the previous board, with jobs of the category and
scores in the range of that board's players (a fixed range on a board without players), drawn
from the server, board and period alone, so every request of a period sees the same ones.
The ability board ranks each player's first girl by her levels summed, filled to ten lines with
the star screen's filler girls, whose lines carry the negative of their "sys_npc" id as
`player_id` (SHOW_GF_INFO_KEY answers it with that girl).

Commands: JOB_RANK_KEY (the three job leaderboards, current and previous, in the server's own
order), REWARD_JOB_RANK_KEY (the previous period's reward by place, once per period and
category), RANK_KEY and TOTAL_JOB_RANK_KEY (the talent board's lines, best first, and the own
line; the reply names the `type` and `code` it answers), REWARD_ABILITY_RANK_KEY (today's place
on the ability board, once a day). Rewards go into the server's purse as the client's reward
presentation adds them.

`--periods FILE` seeds the period boards (only them) for tests: a JSON object with a list of
results per period, each as record_result would write it, the player named by pid:

    {"previous": [{"pid": "1", "category": 3, "job": 301, "score": 900}],
     "current": [{"pid": "1", "category": 2, "job": 201, "score": 400}]}

"previous" and "current" are the periods at the server's start; a seeded result counts as the
player's unless the store holds a better one.
"""

import json
import os
import random
import sys
import time

import commands
import stars

ERROR_NO_SUCH_RANKING = 601  # "error" row 601: a board this server does not keep
ERROR_NOT_RANKED = 602  # "error" row 602: no place on last period's board
ERROR_CLAIMED_PERIOD = 603  # "error" row 603: this period's reward was taken
ERROR_CLAIMED_DAY = 604  # "error" row 604: today's talent reward was taken
ERROR_NO_GIRL = 605  # "error" row 605: nobody to rank on the talent board

JOB_RANK_KEY = 10021
REWARD_JOB_RANK_KEY = 10022
RANK_KEY = 10023
REWARD_ABILITY_RANK_KEY = 10028
TOTAL_JOB_RANK_KEY = 10033

PERIOD_ENV = "VELISSE_PERIOD_MS"
PERIODS_OPTION = "--periods"
MODULE = "rankings"

# The job leaderboard's categories, in the order this server sends them (the client sorts).
BOARD_CATEGORIES = (5, 2, 3)
JOB_CATEGORIES = (1, 2, 3, 4, 5, 6)
SPECIAL = 7
CONTEST = 6
ABILITY_TYPE = 51
TOTAL_TYPE = 13
BOARD_ROWS = 5
PREVIOUS_ROWS = 10
ABILITY_LINES = 10
MAX_LINES = 50
# Scores of computer-run rows on a board without players.
FILLER_SCORES = (150, 1500)

# Rewards by place: (cash, gold); past the last place, the last entry.
JOB_REWARDS = ((3000, 30), (2000, 20), (1500, 15), (1000, 10), (800, 8), (300, 3))
ABILITY_REWARDS = ((2000, 20), (1500, 15), (1000, 10), (500, 5), (200, 2))

DAY_MS = 86400000
# 1970-01-05, the first Monday, was day 4.
FIRST_MONDAY = 4


def _now_ms():
    return time.time() * 1000


# Tests replace it to step the clock.
now_ms = _now_ms


def period_ms():
    """The length of every period from VELISSE_PERIOD_MS; None (weeks and days) when unset or
    not a whole number above 0."""
    text = os.environ.get(PERIOD_ENV, "")
    return int(text) if text.isascii() and text.isdigit() and int(text) > 0 else None


def _local_day(ms):
    offset = time.localtime(ms / 1000).tm_gmtoff * 1000
    return int((ms + offset) // DAY_MS)


def week(ms=None):
    """The job boards' period at `ms` (now by default)."""
    ms = now_ms() if ms is None else ms
    length = period_ms()
    if length:
        return int(ms // length)
    return (_local_day(ms) - FIRST_MONDAY) // 7


def day(ms=None):
    """The ability board's period at `ms` (now by default)."""
    ms = now_ms() if ms is None else ms
    length = period_ms()
    return int(ms // length) if length else _local_day(ms)


def _tables():
    return commands.settings.tables


def _whole(value, default=0):
    if isinstance(value, bool):
        return default
    if isinstance(value, int):
        return value
    text = str(value if value is not None else "").strip()
    return int(text) if commands._WHOLE.match(text) else default


def _job_row(job):
    return _tables().get("sys_job").get(str(job), {})


def board_of(category, job):
    """The board a result of `job` in `category` counts on; None for a special job without a
    code."""
    category = _whole(category)
    if category == SPECIAL:
        code = _job_row(job).get("code", "")
        return "7-%s" % code if code and code != "0" else None
    return str(category)


def _key(board, period):
    return "%s@%d" % (board, period)


# Seeded results of --periods: (board, period) -> {pid: {"job", "score"}}.
_seeded = {}


def _stored(ctx, board, period):
    return ctx.server_data(MODULE, key=_key(board, period))


def results(ctx, board, period):
    """Each player's best result on the board in the period: {pid: {"job", "score"}}."""
    found = {pid: dict(entry) for pid, entry in _seeded.get((board, period), {}).items()}
    for pid, entry in _stored(ctx, board, period).items():
        if pid not in found or entry["score"] > found[pid]["score"]:
            found[pid] = dict(entry)
    return found


def record_result(ctx, category, job, score):
    """Books a job result of the signed-in player: it becomes the player's result of this
    period on the job's board when it beats the one there. Scores are whole numbers; a special
    job without a code counts on no board."""
    board = board_of(category, job)
    if board is None:
        return
    period = week()
    score = _whole(score)
    best = results(ctx, board, period).get(ctx.player["pid"])
    if best is None or score > best["score"]:
        _stored(ctx, board, period)[ctx.player["pid"]] = {"job": _whole(job), "score": score}


# --- Who is who

def _girl_name(girl):
    return girl.get("name") or girl.get("gf_name") or stars._npc_name(girl.get("oid", ""))


def _levels(girl):
    return sum(_whole(a.get("level")) for a in girl.get("ability", []) if isinstance(a, dict))


def _first_girls(ctx):
    """pid -> first girl of every player who has one (a look at the players, not a read)."""
    girls = {}
    for player in ctx.world.players_in_order(fields=("gf",)):
        listed = player.get("gf") or []
        if listed and isinstance(listed[0], dict):
            girls[player["pid"]] = listed[0]
    return girls


def computer_player_id(npc_id):
    """The `player_id` of a computer-run line of the talent board."""
    return -int(npc_id)


# --- Job leaderboards

def _category_jobs(category):
    return sorted((i for i, row in _tables().get("sys_job").items()
                   if row.get("type") == str(category)), key=lambda i: _whole(i))


def _fillers(ctx, category, period, scores):
    """The computer-run rows that fill the board to five."""
    wanted = BOARD_ROWS - len(scores)
    if wanted <= 0:
        return []
    draw = random.Random("%s|%s|%d" % (ctx.base, category, period))
    low, high = (min(scores), max(scores)) if scores else FILLER_SCORES
    npcs = draw.sample(stars.FILLER_GIRLS, min(wanted, len(stars.FILLER_GIRLS)))
    jobs = _category_jobs(category) or ["0"]
    rows = []
    for npc in npcs:
        rows.append({"player_id": 0, "gf_id": int(npc), "job_id": _whole(draw.choice(jobs)),
                     "score": draw.randint(low, high)})
    return rows


def _board(ctx, category, period, girls):
    """The rows of a job leaderboard in place order, each with its `rank`."""
    found = results(ctx, str(category), period)
    rows = []
    for pid, entry in found.items():
        girl = girls.get(pid)
        if girl is None:
            continue
        rows.append({"player_id": _whole(pid), "gf_id": _whole(girl.get("gf_id")),
                     "job_id": entry["job"], "score": entry["score"]})
    rows += _fillers(ctx, category, period, [r["score"] for r in rows])
    # Best first; a player before a computer-run row of the same score, then by id.
    rows.sort(key=lambda r: (-r["score"], r["player_id"] == 0, r["player_id"], r["gf_id"]))
    for place, row in enumerate(rows, 1):
        row["rank"] = place
    return rows


def _own_row(rows, pid):
    return next((r for r in rows if r["player_id"] == _whole(pid) and r["player_id"]), None)


def _claims(ctx):
    return ctx.player_data(MODULE).setdefault("claimed", {})


def _with_names(row, girls):
    named = dict(row)
    if row["player_id"] == 0:
        girl = stars.filler_girl(str(row["gf_id"]))
    else:
        girl = girls.get(str(row["player_id"]), {})
    named["gf_name"] = _girl_name(girl)
    named["ability_score"] = _levels(girl)
    return named


@commands.command("show", JOB_RANK_KEY)
def job_rank(ctx):
    """JOB_RANK_KEY: per category the current top five and the own row at index 5 (when
    ranked), whether last period's reward waits, and last period's top ten."""
    now = week()
    girls = _first_girls(ctx)
    pid = ctx.player["pid"]
    claims = _claims(ctx)
    listed, previous = [], []
    for category in BOARD_CATEGORIES:
        rows = _board(ctx, category, now, girls)
        shown = rows[:BOARD_ROWS]
        own = _own_row(rows, pid)
        if own is not None:
            shown = shown + [None] * (BOARD_ROWS - len(shown)) + [own]
        last = _board(ctx, category, now - 1, girls)
        reward = {}
        if _own_row(last, pid) is not None:
            reward["is_reward"] = claims.get(str(category)) == now - 1
        listed.append({"type": category, "rank_list": shown, "reward": reward})
        previous.append({"type": category,
                         "rank_list": [_with_names(r, girls) for r in last[:PREVIOUS_ROWS]]})
    return {"list": listed, "pre_list": previous}


def _reward(table, place):
    cash, gold = table[min(place, len(table)) - 1]
    return {"currency": [{"type": 1, "value": cash}, {"type": 2, "value": gold}]}


def _book(player, reward):
    purse = player.setdefault("currency", [])
    for gain in reward["currency"]:
        entry = next((c for c in purse if c.get("type") == gain["type"]), None)
        if entry is None:
            entry = {"type": gain["type"], "value": 0}
            purse.append(entry)
        entry["value"] += gain["value"]


@commands.command("show", REWARD_JOB_RANK_KEY)
def reward_job_rank(ctx):
    """REWARD_JOB_RANK_KEY: last period's reward of category `type` by the player's place
    there, once per period and category."""
    category = _whole(ctx.fields.get("type", ""), -1)
    if category not in BOARD_CATEGORIES:
        raise commands.Refused(ERROR_NO_SUCH_RANKING)
    last = week() - 1
    own = _own_row(_board(ctx, category, last, _first_girls(ctx)), ctx.player["pid"])
    if own is None:
        raise commands.Refused(ERROR_NOT_RANKED)
    claims = _claims(ctx)
    if claims.get(str(category)) == last:
        raise commands.Refused(ERROR_CLAIMED_PERIOD)
    claims[str(category)] = last
    reward = _reward(JOB_REWARDS, own["rank"])
    _book(ctx.player, reward)
    return {"reward": reward}


# --- The talent board

def _ability_lines(girls):
    lines = [{"gf_name": _girl_name(girl), "value": _levels(girl), "player_id": _whole(pid)}
             for pid, girl in girls.items()]
    for npc in stars.FILLER_GIRLS:
        if len(lines) >= ABILITY_LINES:
            break
        girl = stars.filler_girl(npc)
        lines.append({"gf_name": _girl_name(girl), "value": _levels(girl),
                      "player_id": computer_player_id(npc)})
    return lines


def _result_lines(ctx, boards, girls):
    """Lines of the players' results summed over `boards` of this week."""
    period = week()
    totals = {}
    for board in boards:
        for pid, entry in results(ctx, board, period).items():
            totals[pid] = totals.get(pid, 0) + entry["score"]
    return [{"gf_name": _girl_name(girls[pid]), "value": value, "player_id": _whole(pid)}
            for pid, value in totals.items() if pid in girls]


def _special_board(code):
    jobs = [i for i, row in _tables().get("sys_job").items()
            if row.get("type") == str(SPECIAL) and row.get("code") == str(code)]
    return "7-%d" % code if jobs else None


def _every_board():
    boards = [str(c) for c in JOB_CATEGORIES]
    codes = {row.get("code") for row in _tables().get("sys_job").values()
             if row.get("type") == str(SPECIAL)}
    boards += sorted("7-%s" % c for c in codes if c and c != "0")
    return boards


def _ranked(lines):
    lines.sort(key=lambda line: (-line["value"], line["player_id"] < 0, abs(line["player_id"])))
    for place, line in enumerate(lines, 1):
        line["rank"] = place
    return lines


def _talent(ctx, kind, code):
    girls = _first_girls(ctx)
    if kind == ABILITY_TYPE:
        lines = _ability_lines(girls)
    elif kind == TOTAL_TYPE:
        lines = _result_lines(ctx, _every_board(), girls)
    elif kind == SPECIAL:
        board = _special_board(code)
        lines = _result_lines(ctx, [board], girls) if board else []
    elif kind in JOB_CATEGORIES:
        lines = _result_lines(ctx, [str(kind)], girls)
    else:
        raise commands.Refused(ERROR_NO_SUCH_RANKING)
    lines = _ranked(lines)
    pid = _whole(ctx.player["pid"])
    own = next((line for line in lines if line["player_id"] == pid), None)
    if own is None:
        girl = girls.get(ctx.player["pid"])
        own = {"rank": 0, "gf_name": _girl_name(girl) if girl else "", "value": 0,
               "player_id": pid}
    return {"type": kind, "code": code, "list": lines[:MAX_LINES], "player_rank": own}


@commands.command("show", RANK_KEY)
def rank(ctx):
    """RANK_KEY: the talent board of `type` (51 ability, 13 the week's job scores summed, 6 the
    contest, 7 the special job of `code`, or another job category), best first."""
    kind = _whole(ctx.fields.get("type", ""), None)
    code = _whole(ctx.fields.get("code", "0"), None)
    if kind is None or code is None:
        raise commands.Refused(ERROR_NO_SUCH_RANKING)
    return _talent(ctx, kind, code)


@commands.command("show", TOTAL_JOB_RANK_KEY)
def total_job_rank(ctx):
    """TOTAL_JOB_RANK_KEY: the week's job scores summed."""
    return _talent(ctx, TOTAL_TYPE, 0)


@commands.command("show", REWARD_ABILITY_RANK_KEY)
def reward_ability_rank(ctx):
    """REWARD_ABILITY_RANK_KEY: the reward of today's place on the ability board, once a
    day."""
    today = day()
    data = ctx.player_data(MODULE)
    if data.get("ability_claimed") == today:
        raise commands.Refused(ERROR_CLAIMED_DAY)
    own = _talent(ctx, ABILITY_TYPE, 0)["player_rank"]
    if own["rank"] <= 0:
        raise commands.Refused(ERROR_NO_GIRL)
    data["ability_claimed"] = today
    reward = _reward(ABILITY_REWARDS, own["rank"])
    _book(ctx.player, reward)
    return {"reward": reward}


# --- The seed

def load_periods(path):
    """Reads the fixture of --periods (see the module's text); one that cannot be read stops
    the server."""
    try:
        with open(path, encoding="utf-8") as f:
            fixture = json.load(f)
        seed_periods(fixture)
    except (OSError, ValueError, TypeError, KeyError, AttributeError) as e:
        sys.exit("testserver: %s: %s" % (PERIODS_OPTION, e))


def seed_periods(fixture, ms=None):
    """Seeds the boards from a fixture object, its periods counted from `ms` (now)."""
    now = week(ms)
    _seeded.clear()
    for name, period in (("previous", now - 1), ("current", now)):
        for entry in fixture.get(name, []):
            board = board_of(entry["category"], entry["job"])
            if board is None:
                raise ValueError("a special job without a code: %r" % (entry,))
            seeded = _seeded.setdefault((board, period), {})
            pid = str(entry["pid"])
            score = _whole(entry["score"], None)
            if score is None:
                raise ValueError("a score that is no whole number: %r" % (entry,))
            if pid not in seeded or score > seeded[pid]["score"]:
                seeded[pid] = {"job": _whole(entry["job"]), "score": score}
