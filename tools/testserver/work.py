"""The job board and the job steps of the test server: REFRESH_JOB_KEY and WORK_KEY.

The board: each board category (types 1, 2, 3 and 5) offers two or three of its jobs, drawn
afresh by every refresh of it; the contest (6) and the special jobs (7) keep theirs. The free
refresh is due at a deadline: a new player's first comes VELISSE_JOB_REFRESH_MS after it was
made (0: at once; unset: the table's period, "job_refresh_time" of "sys_role" row 1), each later
one a period after the last. REFRESH_JOB_KEY with `type` 0 renews every category's offers once
the deadline has passed (before it, the offers stay and the reply tells the time left); with a
category's `type` it charges that category's price ("refresh_currency" of its "sys_job_up" row,
read as the client reads it) and renews that category alone. A refresh reply holds only
`refresh_type`, `job_level` and `job_refresh_time`, so the client's job record keeps the rest.

A job: WORK_KEY takes a job on offer (nothing under way) or goes on with the one under way (the
same `jId`); a step needs the girl's abilities ("need_ability", error row 110), the energy of a
step ("need_ap", row 105) and the money and goods of a step (the need columns the client books,
flags 59), and charges them. Its outcome is drawn (`--seed` makes the draws repeat) on a chance
that grows with the girl's margin over the job's needs; a won step pays its share of the job's
cash. The reply is the job record: `finish_rate` (never 0) and `tired_point` (the job's, 0 for
none) in every step, `state` 0 until the last step, which sets 1.

What later issues add, and where: the paid retry (CHANGE_FAIL_JOB_KEY) and scripted outcomes go
beside `decide`; the end-of-job rate cut and the last step's result keys (stars, the reward by
multiplier, `new_rank`, `event_list`, `job_list`) go into `finish`; the contest job (taken while
another job runs, replacing it) goes into `take`, which refuses it until then.

Per player, the login reply's `job` (in the player dict) holds the board and the job under way
as the client reads them; this module's own dict (`player_data("work")`) holds the deadline of
the free refresh (`refresh_at`, epoch milliseconds) and the count of outcomes drawn (`draws`).
"""

import os
import random
import time

import commands
import newplayer
import purchases
import spent

WORK_KEY = 10003
REFRESH_JOB_KEY = 10012

JOB_REFRESH_ENV = "VELISSE_JOB_REFRESH_MS"
DEFAULT_PERIOD_MS = 3600000

ERROR_SHORT_OF_GOLD = 103  # "error" row 103
ERROR_SHORT_OF_CASH = 104  # "error" row 104
ERROR_SHORT_OF_ENERGY = 105  # "error" row 105
ERROR_NOT_READY = 110  # "error" row 110: the girl is below a need of the job
ERROR_SHORT_OF_CRYSTAL = 113  # "error" row 113
ERROR_SHORT_OF_MAGIC = 114  # "error" row 114
ERROR_NOT_ON_OFFER = 120  # "error" row 120: the job is not (or no longer) offered
ERROR_JOB_UNDER_WAY = 121  # "error" row 121: another job is under way
ERROR_SHORT_OF_HONOR = 122  # "error" row 122
ERROR_NO_CATEGORY = 123  # "error" row 123: no such category to refresh
ERROR_CONTEST_CLOSED = 124  # "error" row 124: the contest job is not open
ERROR_NO_SUCH_GIRL = 125  # "error" row 125: the girl is not the player's
ERROR_SHORT_OF_GOODS = 126  # "error" row 126

SHORT_OF = {1: ERROR_SHORT_OF_CASH, 2: ERROR_SHORT_OF_GOLD, 3: ERROR_SHORT_OF_CRYSTAL,
            4: ERROR_SHORT_OF_MAGIC, 5: ERROR_SHORT_OF_HONOR}
BOARD_TYPES = newplayer.BOARD_TYPES
CONTEST_TYPE = newplayer.CONTEST_TYPE
SPECIAL_TYPE = newplayer.SPECIAL_TYPE
OFFERED = (2, 3)
UNDER_WAY = 0
IDLE = 1
FULL_RATE = 10000
# A lost step still counts this much of a won one towards the finish rate.
LOST_SHARE = 0.3
MIN_RATE = 100
# The chance of a step: the base, what each level of margin adds, and its bounds.
BASE_CHANCE = 0.6
MARGIN_CHANCE = 0.08
CHANCE_BOUNDS = (0.2, 0.95)
# The margin of a job that needs no ability.
FREE_MARGIN = 2


def _tables():
    return commands.settings.tables


def _now_ms():
    return int(time.time() * 1000)


def number(text):
    """A cell as the client reads it: a decimal number cut toward zero; anything else 0."""
    try:
        value = float(str(text).strip() or "0")
        return int(value)
    except (TypeError, ValueError, OverflowError):
        return 0


def entries(cell):
    """A list cell's entries as lists of numbers, last entry first (so the first of a type wins
    when later ones overwrite); none for an empty cell or "0"."""
    if not cell or cell == "0":
        return []
    return [[number(f) for f in entry.split(":")] for entry in reversed(cell.split(","))]


def _field(entry, i):
    return entry[i] if i < len(entry) else 0


def currency_pairs(cell):
    """Common.getCurrencys: type -> amount, types 1 to 5 only, the first pair of a type wins."""
    out = {}
    for entry in entries(cell) if cell != "0" else []:
        if 1 <= _field(entry, 0) <= 5:
            out[entry[0]] = _field(entry, 1)
    return out


def job_row(job_id):
    return _tables().get("sys_job").get(str(job_id))


def needs_of(row):
    """What one step of the job asks, as the client's need bundle reads the row: currencies
    (need_cash ... need_honor above 0, then need_currency), energy of pool 1 (need_ap), ability
    levels (need_ability) and goods (need_goods, triples of team, id and count)."""
    currency = {}
    for i, column in enumerate(("need_cash", "need_gold", "need_crystal", "need_magic",
                                "need_honor"), 1):
        if number(row.get(column)) > 0:
            currency[i] = number(row.get(column))
    for entry in entries(row.get("need_currency", "")):
        if 1 <= _field(entry, 0) <= 5:
            currency[entry[0]] = _field(entry, 1)
    energy = {}
    for entry in entries(row.get("need_ap", "")):
        energy[_field(entry, 0)] = _field(entry, 1)
    ability = {}
    for entry in entries(row.get("need_ability", "")):
        if 1 <= _field(entry, 0) <= 7:
            ability[entry[0]] = _field(entry, 1)
    goods = [(_field(e, 0), _field(e, 1), _field(e, 2)) for e in entries(row.get("need_goods", ""))
             if _field(e, 0) in (1, 2, 3)]
    return {"currency": currency, "energy": energy.get(1, 0), "ability": ability, "goods": goods}


def refresh_price(category):
    """The price of a paid refresh of a category, as the client's price reader has it: type ->
    amount above 0; nothing for no row or an empty cell."""
    for row in _tables().get("sys_job_up").values():
        if row.get("type") == str(category.get("type")) and \
                row.get("level") == str(category.get("level")):
            return {t: a for t, a in currency_pairs(row.get("refresh_currency", "")).items()
                    if a > 0}
    return {}


def period_ms():
    """The free refresh's period: "job_refresh_time" of "sys_role" row 1 when it is a number
    above 0, else an hour."""
    value = number(_tables().get("sys_role").get("1", {}).get("job_refresh_time"))
    return value if value > 0 else DEFAULT_PERIOD_MS


def first_refresh_ms():
    """VELISSE_JOB_REFRESH_MS, a whole number of 0 or more; the period when unset or not one."""
    text = os.environ.get(JOB_REFRESH_ENV, "")
    return int(text) if text.isascii() and text.isdigit() else period_ms()


def _rng(world, pid, work, *parts):
    """The random source of one draw. With --seed, the seed, the player and the count of draws
    made so far decide it, so a seeded run repeats; without, a seed taken once per request."""
    draw = work.get("draws", 0)
    work["draws"] = draw + 1
    seed = commands.settings.seed
    if seed is None:
        seed = world.once(("work-draw", draw), lambda: random.SystemRandom().getrandbits(64))
    return random.Random(f"{seed}:{pid}:{draw}:{':'.join(str(p) for p in parts)}")


def jobs_of(job_type):
    return sorted((job_id for job_id, row in _tables().get("sys_job").items()
                   if number(row.get("type")) == job_type and job_id.isdigit()), key=int)


def draw_offers(rng, job_type):
    """Two or three jobs of the category (all of them when it has fewer), in id order."""
    every = jobs_of(job_type)
    if len(every) <= OFFERED[0]:
        return ",".join(every)
    count = min(len(every), rng.choice(OFFERED))
    return ",".join(sorted(rng.sample(every, count), key=int))


def _offers_renewed(world, pid, work, categories, types):
    for category in categories:
        if category.get("type") in types:
            category["list"] = draw_offers(_rng(world, pid, work, "offers", category["type"]),
                                           category["type"])


def _refresh_reply(refresh_type, job, left_ms):
    job["job_refresh_time"] = max(0, left_ms)
    return {"refresh_type": refresh_type, "job_level": job["job_level"],
            "job_refresh_time": job["job_refresh_time"]}


@commands.command("show", REFRESH_JOB_KEY)
def refresh(ctx):
    """REFRESH_JOB_KEY: the free refresh (`type` 0) once due, or a category's paid one."""
    player = ctx.player
    job = player["job"]
    work = ctx.player_data("work")
    now = _now_ms()
    text = ctx.fields.get("type", "")
    if not commands._WHOLE.match(text):
        raise commands.Refused(ERROR_NO_CATEGORY)
    refresh_type = int(text)
    due = work.setdefault("refresh_at", now)
    if refresh_type == 0:
        if now >= due:
            _offers_renewed(ctx.world, player["pid"], work, job["job_level"], BOARD_TYPES)
            due = work["refresh_at"] = now + period_ms()
        return _refresh_reply(0, job, due - now)
    category = next((c for c in job["job_level"] if c.get("type") == refresh_type), None)
    if category is None or refresh_type not in BOARD_TYPES:
        raise commands.Refused(ERROR_NO_CATEGORY)
    charge_currencies(player, refresh_price(category))
    _offers_renewed(ctx.world, player["pid"], work, [category], (refresh_type,))
    return _refresh_reply(refresh_type, job, due - now)


def _currency(player, kind):
    for entry in player.setdefault("currency", []):
        if entry.get("type") == kind:
            return entry
    entry = {"type": kind, "value": 0}
    player["currency"].append(entry)
    return entry


def charge_currencies(player, price):
    """Takes the amounts from the purse, or refuses with the row of the first one short."""
    for kind, amount in sorted(price.items()):
        if amount > 0 and _currency(player, kind)["value"] < amount:
            raise commands.Refused(SHORT_OF[kind])
    for kind, amount in sorted(price.items()):
        _currency(player, kind)["value"] -= amount
    spent.gold(player, price.get(2, 0))


def _girl(player, gf_id):
    for girl in player.get("gf", []):
        if girl.get("gf_id", girl.get("id")) == gf_id:
            return girl
    return None


def ability_of(girl, kind):
    for ability in girl.get("ability", []):
        if ability.get("type") == kind:
            return number(ability.get("level"))
    return 0


def margin_of(girl, needs):
    """How far the girl stands above the job's least met need; FREE_MARGIN when it needs none."""
    gaps = [ability_of(girl, kind) - level for kind, level in needs["ability"].items() if level > 0]
    return min(gaps) if gaps else FREE_MARGIN


def _energy(player):
    for pool in player.get("ap", []):
        if pool.get("type") == 1:
            return pool
    return None


def _goods_held(player, team, good_id):
    return [g for g in player.get("goods", []) if g.get("team") == team and
            number(g.get("equip_id", g.get("id"))) == good_id and g.get("state", 0) != 1]


def charge_step(player, girl, needs):
    """Checks every need of a step, then takes energy, money and goods; refuses, taking nothing,
    when one is short."""
    if margin_of(girl, needs) < 0:
        raise commands.Refused(ERROR_NOT_READY)
    purchases.settle_energy(player)
    pool = _energy(player)
    if needs["energy"] > 0 and (pool is None or pool["value"] < needs["energy"]):
        raise commands.Refused(ERROR_SHORT_OF_ENERGY)
    for team, good_id, count in needs["goods"]:
        held = _goods_held(player, team, good_id)
        have = len(held) if team == 1 else sum(number(g.get("count")) for g in held)
        if count > 0 and have < count:
            raise commands.Refused(ERROR_SHORT_OF_GOODS)
    charge_currencies(player, needs["currency"])
    if needs["energy"] > 0:
        pool["value"] -= needs["energy"]
        # Regeneration counts from the moment the pool left its maximum.
        purchases.settle_energy(player)
    for team, good_id, count in needs["goods"]:
        _take_goods(player, team, good_id, count)


def _take_goods(player, team, good_id, count):
    for good in _goods_held(player, team, good_id):
        if count <= 0:
            return
        taken = 1 if team == 1 else min(count, number(good.get("count")))
        good["count"] = number(good.get("count")) - taken
        count -= taken
        if team == 1 or good["count"] <= 0:
            player["goods"].remove(good)


def _on_offer(job, job_id, job_type):
    for category in job.get("job_level", []):
        if category.get("type") != job_type:
            continue
        offered = category.get("list")
        if isinstance(offered, list):
            return any(number(entry.get("id")) == job_id for entry in offered)
        return str(job_id) in str(offered or "").split(",")
    return False


def take(ctx, job, job_id, row):
    """The job a WORK_KEY names: the one under way, or a new one on offer (its record set up)."""
    if job.get("state") == UNDER_WAY:
        if number(job.get("id")) != job_id:
            raise commands.Refused(ERROR_JOB_UNDER_WAY)
        return
    job_type = number(row.get("type"))
    if job_type == CONTEST_TYPE:
        raise commands.Refused(ERROR_CONTEST_CLOSED)
    if not _on_offer(job, job_id, job_type):
        raise commands.Refused(ERROR_NOT_ON_OFFER)
    job.update({"id": job_id, "cur_job_id": job_id, "pos": number(ctx.fields.get("pos")),
                "gf_id": number(ctx.fields.get("gfId")), "steps": 0,
                "max_steps": max(1, number(row.get("need_steps"))), "win_count": 0,
                "wins": 0, "losses": 0, "finish_rate": MIN_RATE, "reset_count": 0})


def chance_of(margin):
    """A step's chance of being won at that margin: growing with it, within CHANCE_BOUNDS."""
    return min(CHANCE_BOUNDS[1], max(CHANCE_BOUNDS[0], BASE_CHANCE + MARGIN_CHANCE * margin))


def decide(ctx, work, girl, needs, job):
    """Whether the step is won: a draw against the chance of the girl's margin."""
    rng = _rng(ctx.world, ctx.player["pid"], work, "step", job["id"], job["steps"])
    return rng.random() < chance_of(margin_of(girl, needs))


def step_reward(row, job, won):
    """A won step's share of the job's cash; none for a lost one."""
    share = number(row.get("reward_cash")) // job["max_steps"]
    if not won or share <= 0:
        return None
    return {"currency": [{"type": 1, "value": share}]}


def finish(ctx, job, reply):
    """After the last step: no job under way. (The job result's keys come here.)"""
    job["state"] = IDLE
    reply["state"] = IDLE


@commands.command("show", WORK_KEY)
def work_step(ctx):
    """WORK_KEY: one step of a job on offer or of the job under way."""
    player = ctx.player
    job = player["job"]
    work = ctx.player_data("work")
    job_id = number(ctx.fields.get("jId"))
    row = job_row(job_id)
    if row is None:
        raise commands.Refused(ERROR_NOT_ON_OFFER)
    take(ctx, job, job_id, row)
    girl = _girl(player, job["gf_id"])
    if girl is None:
        raise commands.Refused(ERROR_NO_SUCH_GIRL)
    needs = needs_of(row)
    charge_step(player, girl, needs)
    won = decide(ctx, work, girl, needs, job)
    job["steps"] += 1
    job["wins" if won else "losses"] += 1
    job["win_count"] = job["win_count"] + 1 if won else 0
    job["is_win"] = won
    job["finish_rate"] = max(MIN_RATE, int(FULL_RATE * (job["wins"] + LOST_SHARE * job["losses"])
                                          / job["max_steps"]))
    tired = max(0, number(row.get("tired_point")))
    girl["tired_point"] = number(girl.get("tired_point")) + tired
    job["state"] = UNDER_WAY
    reply = {key: job[key] for key in ("id", "cur_job_id", "pos", "gf_id", "is_win", "win_count",
                                      "steps", "max_steps", "finish_rate", "reset_count",
                                      "state")}
    reply["tired_point"] = tired
    reward = step_reward(row, job, won)
    if reward:
        for gain in reward["currency"]:
            _currency(player, gain["type"])["value"] += gain["value"]
        reply["reward"] = reward
    if job["steps"] >= job["max_steps"]:
        finish(ctx, job, reply)
    reply["ap"] = player["ap"]
    return reply


def _new_player_with_a_board(make):
    """New players get offers of their own and the deadline of their first free refresh."""

    def made(world, *args, **kwargs):
        player = make(world, *args, **kwargs)
        work = world.player_data(player["pid"], "work")
        first = first_refresh_ms()
        work["refresh_at"] = _now_ms() + first
        _offers_renewed(world, player["pid"], work, player["job"]["job_level"], BOARD_TYPES)
        player["job"]["job_refresh_time"] = first
        return player

    return made


def _with_refresh_left(handler):
    """A login reply's job tells the time left to the free refresh as it is now."""

    def told(ctx):
        reply = handler(ctx)
        if isinstance(reply, dict) and isinstance(reply.get("job"), dict) and "pid" in reply:
            work = ctx.world.player_data(str(reply["pid"]), "work")
            if "refresh_at" in work:
                reply["job"] = dict(reply["job"],
                                    job_refresh_time=max(0, work["refresh_at"] - _now_ms()))
        return reply

    return told


# Every reply that is a login's (a player's `pid` and `job`): imported after the modules that
# register logins.
for _key in list(commands._registry):
    commands._registry[_key] = _with_refresh_left(commands._registry[_key])

# Registration looks the maker up in its module when it runs.
commands.new_player = _new_player_with_a_board(commands.new_player)
