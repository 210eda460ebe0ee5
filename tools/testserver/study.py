"""Study on the test server: STUDY_KEY and CHANGE_FAIL_STUDY_KEY.

A player's study lines are the login reply's `study.study_level` (one per ability: `type`,
`level`, `exp`, `next_exp`), kept in the player dict. STUDY_KEY {gfId, sId} studies the course
`sId`, which must be the "sys_study_up" row of one of the lines at its level (else
ERROR_NO_COURSE); `gfId` must be the player's girl (ERROR_NO_SUCH_GIRL) and at the course's
"need_ability" levels (ERROR_NOT_READY). The attempt charges what the client books: the course
row's currencies (need_cash ... need_honor, need_currency) and its energy (need_ap, pool 1); a
player short of one is refused by that currency's or the energy's "error" row, charged nothing.
A row's goods price is not charged: the client cannot take it out of its bag either.

The outcome is drawn (`--seed` makes a run repeat). A win adds ability exp to the girl's ability
of the course's type and course exp to the line; each levels up at its next exp, the rest carried
over, but a course never goes past the last "sys_study_up" row of its type (its exp stops at the
full bar). Now and then a win also brings a goods item. A loss adds nothing and ends the streak.
The reply: `id` (the course studied), `is_win`, `type`, `win_count`, `ap`, and `reward` with
`currency`, `goods` (each with its bag `index`), `gf_ability_exp` (the girl's ability after the
attempt with `add_exp`), `study_exp`, `next_study_exp`, `study_level` and `add_study_exp`; never a
top-level `study_level`, which the client would read as more lines.

CHANGE_FAIL_STUDY_KEY {gfId}, allowed only right after a lost ordinary attempt (else
ERROR_NO_RETRY), charges the course's "change_result" pairs (type:amount:type:amount, currencies 1
to 5 only, as the client reads them), turns the loss into a win with a win's gains and carries on
the streak from before the loss.

This module's own dict (`player_data("study")`) keeps the last attempt: its course, its type,
whether it was won, the streak, the streak before a loss and whether that loss may be retried,
and the count of draws made.
"""

import random

import commands
import friends
import purchases
import spent

STUDY_KEY = 10004
CHANGE_FAIL_STUDY_KEY = 10010

ERROR_SHORT_OF_GOLD = 103  # "error" row 103
ERROR_SHORT_OF_CASH = 104  # "error" row 104
ERROR_SHORT_OF_ENERGY = 105  # "error" row 105
ERROR_NOT_READY = 110  # "error" row 110: the girl is below a need of the course
ERROR_SHORT_OF_CRYSTAL = 113  # "error" row 113
ERROR_SHORT_OF_MAGIC = 114  # "error" row 114
ERROR_SHORT_OF_HONOR = 122  # "error" row 122
ERROR_NO_SUCH_GIRL = 125  # "error" row 125
ERROR_NO_COURSE = 130  # "error" row 130: not the course of a line at its level
ERROR_NO_RETRY = 131  # "error" row 131: nothing lost to turn into a win

SHORT_OF = {1: ERROR_SHORT_OF_CASH, 2: ERROR_SHORT_OF_GOLD, 3: ERROR_SHORT_OF_CRYSTAL,
            4: ERROR_SHORT_OF_MAGIC, 5: ERROR_SHORT_OF_HONOR}
CURRENCY_COLUMNS = ("need_cash", "need_gold", "need_crystal", "need_magic", "need_honor")
# A win's chance, and the gains of a win at a course level.
WIN_CHANCE = 0.7
GOODS_CHANCE = 0.3
GOODS_ITEM = 2003


def ability_gain(level):
    return 30 + 10 * level


def course_gain(level):
    return 40 + 10 * level


def _tables():
    return commands.settings.tables


def number(text):
    """A cell as the client reads it: a decimal number cut toward zero; anything else 0."""
    try:
        return int(float(str(text).strip() or "0"))
    except (TypeError, ValueError, OverflowError):
        return 0


def _whole(text):
    text = str(text if text is not None else "").strip()
    return int(text) if commands._WHOLE.match(text) else None


def entries(cell):
    """A list cell's entries as lists of numbers, last entry first, so that the first entry of a
    type wins when later ones are written over; none for an empty cell or "0"."""
    if not cell or cell == "0":
        return []
    return [[number(f) for f in entry.split(":")] for entry in reversed(cell.split(","))]


def course_row(course_id):
    return _tables().get("sys_study").get(str(course_id))


def course_of(study_type, level):
    """The "sys_study_up" row id of a type at a level (as the client's getStudyId); 0 for none."""
    for row_id, row in _tables().get("sys_study_up").items():
        if number(row.get("type")) == study_type and number(row.get("level")) == level:
            return number(row_id)
    return 0


def price_of(row):
    """What an attempt costs, as the client's need bundle reads the row: currency type ->
    amount above 0, and the energy of pool 1."""
    currency = {}
    for kind, column in enumerate(CURRENCY_COLUMNS, 1):
        if number(row.get(column)) > 0:
            currency[kind] = number(row.get(column))
    for entry in entries(row.get("need_currency", "")):
        if len(entry) >= 2 and 1 <= entry[0] <= 5:
            currency[entry[0]] = entry[1]
    energy = {}
    for entry in entries(row.get("need_ap", "")):
        if len(entry) >= 2:
            energy[entry[0]] = entry[1]
    return {k: v for k, v in currency.items() if v > 0}, max(0, energy.get(1, 0))


def retry_price(row):
    """The "change_result" pairs, all fields ":"-separated; a pair that is not a currency (1 to
    5) with whole fields is left out, the first pair of a type wins, amounts above 0 only."""
    fields = (row.get("change_result") or "").split(":")
    price = {}
    for i in range(0, len(fields) - 1, 2):
        kind, amount = _whole(fields[i]), _whole(fields[i + 1])
        if kind is None or amount is None or not 1 <= kind <= 5 or kind in price:
            continue
        price[kind] = amount
    return {k: v for k, v in price.items() if v > 0}


def needs_of(row):
    needs = {}
    for entry in entries(row.get("need_ability", "")):
        if len(entry) >= 2 and 1 <= entry[0] <= 7:
            needs[entry[0]] = entry[1]
    return needs


def _girl(player, gf_id):
    for girl in player.get("gf", []):
        if girl.get("gf_id", girl.get("id")) == gf_id:
            return girl
    return None


def _ability(girl, kind):
    for ability in girl.setdefault("ability", []):
        if ability.get("type") == kind:
            return ability
    ability = {"type": kind, "level": 0, "org_level": 0, "exp": 0, "next_exp": 100}
    girl["ability"].append(ability)
    return ability


def _line(player, study_type):
    for line in player.get("study", {}).get("study_level", []):
        if line.get("type") == study_type:
            return line
    return None


def _energy(player):
    for pool in player.get("ap", []):
        if pool.get("type") == 1:
            return pool
    return None


def charge(player, currency, energy=0):
    """Takes the money and energy, or refuses, taking nothing, with the row of the first short."""
    for kind, amount in sorted(currency.items()):
        if purchases._currency(player, kind)["value"] < amount:
            raise commands.Refused(SHORT_OF[kind])
    purchases.settle_energy(player)
    pool = _energy(player)
    if energy > 0 and (pool is None or pool["value"] < energy):
        raise commands.Refused(ERROR_SHORT_OF_ENERGY)
    for kind, amount in sorted(currency.items()):
        purchases._currency(player, kind)["value"] -= amount
    spent.gold(player, currency.get(2, 0))
    if energy > 0:
        pool["value"] -= energy
        # Regeneration counts from the moment the pool left its maximum.
        purchases.settle_energy(player)


def _rng(ctx, book):
    """The source of one draw: with --seed the seed, the player and the count of draws decide
    it, so a seeded run repeats; without, a seed taken once per request."""
    draw = book.get("draws", 0)
    book["draws"] = draw + 1
    seed = getattr(commands.settings, "seed", None)
    if seed is None:
        seed = ctx.once(("study-draw", draw), lambda: random.SystemRandom().getrandbits(64))
    return random.Random(f"{seed}:{ctx.player['pid']}:study:{draw}")


def _grow(record, gain, can_level):
    """Adds exp, levelling at next_exp with the rest carried; `can_level(level)` tells whether
    the next level exists (else the exp stops at the full bar). The levels gained."""
    levels = 0
    record["exp"] = record.get("exp", 0) + gain
    while record.get("next_exp", 0) > 0 and record["exp"] >= record["next_exp"]:
        if not can_level(record):
            record["exp"] = record["next_exp"]
            break
        record["exp"] -= record["next_exp"]
        levels += 1
        _level_up(record)
    return levels


def _level_up(record):
    record["level"] = record.get("level", 0) + 1
    if "org_level" in record:
        record["org_level"] = record.get("org_level", 0) + 1


def _win(ctx, player, girl, line, rng):
    """A win's gains, booked; the reply's reward."""
    level = line["level"]
    ability = _ability(girl, line["type"])
    add_exp = ability_gain(level)
    _grow(ability, add_exp, lambda record: True)
    add_study = course_gain(level)
    _grow(line, add_study, lambda record: course_of(record["type"], record["level"] + 1) != 0)
    goods = []
    if rng.random() < GOODS_CHANCE and str(GOODS_ITEM) in _tables().get("sys_goods"):
        goods = friends._grant_goods(player, [{"team": 2, "id": GOODS_ITEM, "count": 1}])
    return _reward(ability, add_exp, line, add_study, goods)


def _reward(ability, add_exp, line, add_study, goods):
    return {"currency": [], "goods": goods,
            "gf_ability_exp": [dict(ability, add_exp=add_exp)],
            "study_exp": line["exp"], "next_study_exp": line["next_exp"],
            "study_level": line["level"], "add_study_exp": add_study}


def _reply(course_id, won, line, streak, reward, player):
    return {"id": course_id, "is_win": won, "type": line["type"], "win_count": streak,
            "reward": reward, "ap": player["ap"]}


@commands.command("show", STUDY_KEY)
def study(ctx):
    """STUDY_KEY: one attempt at the course of a line at its level."""
    player = ctx.player
    course_id = number(ctx.fields.get("sId"))
    up = _tables().get("sys_study_up").get(str(course_id))
    row = course_row(course_id)
    if up is None or row is None:
        raise commands.Refused(ERROR_NO_COURSE)
    line = _line(player, number(up.get("type")))
    if line is None or line.get("level") != number(up.get("level")):
        raise commands.Refused(ERROR_NO_COURSE)
    girl = _girl(player, number(ctx.fields.get("gfId")))
    if girl is None:
        raise commands.Refused(ERROR_NO_SUCH_GIRL)
    for kind, level in needs_of(row).items():
        if number(_ability(girl, kind).get("level")) < level:
            raise commands.Refused(ERROR_NOT_READY)
    currency, energy = price_of(row)
    charge(player, currency, energy)

    book = ctx.player_data("study")
    rng = _rng(ctx, book)
    won = rng.random() < WIN_CHANCE
    streak = book.get("streak", 0)
    book.update({"course": course_id, "type": line["type"], "girl": girl.get("gf_id"),
                 "won": won, "retry": not won, "before": streak})
    if won:
        book["streak"] = streak + 1
        reward = _win(ctx, player, girl, line, rng)
    else:
        book["streak"] = 0
        reward = _reward(_ability(girl, line["type"]), 0, line, 0, [])
    return _reply(course_id, won, line, book["streak"], reward, player)


@commands.command("show", CHANGE_FAIL_STUDY_KEY)
def change_fail_study(ctx):
    """CHANGE_FAIL_STUDY_KEY: the paid retry of the attempt just lost, always a win."""
    player = ctx.player
    book = ctx.player_data("study")
    if not book.get("retry"):
        raise commands.Refused(ERROR_NO_RETRY)
    girl = _girl(player, number(ctx.fields.get("gfId")))
    if girl is None or girl.get("gf_id") != book.get("girl"):
        raise commands.Refused(ERROR_NO_SUCH_GIRL)
    line = _line(player, book.get("type"))
    course_id = book.get("course")
    row = course_row(course_id)
    if line is None or row is None:
        raise commands.Refused(ERROR_NO_RETRY)
    charge(player, retry_price(row))
    streak = book.get("before", 0) + 1
    book.update({"won": True, "retry": False, "streak": streak})
    reward = _win(ctx, player, girl, line, _rng(ctx, book))
    return _reply(course_id, True, line, streak, reward, player)
