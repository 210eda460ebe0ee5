"""Dates on the test server: DATE_LIST_KEY, DATE_KEY, REWARD_DATE_KEY and BUY_DATE_BUFF_KEY.

Places are the rows of "sys_date" in id order. Each owns a fixed share of "sys_event": the events
in id order, dealt out to the places in turn (the k-th event to the place k mod the number of
places). A place is open while the first girl meets its `need_ability` (each pair a type and a
level, the girl's level with her clothes counting).

DATE_LIST_KEY answers every place in id order: {`date_id`, `is_active`, `event_list`
[{`event_id`, `is_active`: the event has fired for this player}]}.

DATE_KEY {dId} starts a date at an open place; it is refused (ERROR_DATE_UNDER_WAY) while a date
runs and (ERROR_NO_PLACE) for a place that is unknown or not open. A date costs nothing (nothing
reads a place's `need_cash`) and lasts the row's `need_time` seconds, or VELISSE_DATE_MS
milliseconds when that is set to a whole number. The reply is `date_id`, `reward_time` (the
milliseconds left) and `buff_time` while the boost runs; it carries no `id`.

REWARD_DATE_KEY ends the date once its time is up (ERROR_NOT_OVER before, ERROR_NO_DATE without
one). It pays at the rate R the chooser shows: 100, or while the boost runs 100 + the bonus + 500,
the bonus being the open places' `effect_rate` summed and divided by 100, cut. The reward is the
row's reward fields (the currency columns, `reward_currency` and `reward_exp`) times R / 100, cut:
the currencies go into the purse and each `reward_exp` pair into that ability of the girl the job
names (`gf_id`), one `gf_ability_exp` entry per pair with the ability after the gain. Then each
unfired event of the place whose `need_ability` the first girl meets may fire, by a draw
(`--seed` makes the draws repeat): a fired event pays EVENT_REWARD cash, booked here too. The reply
is `reward` {`currency`, `gf_ability_exp`}, `reward_rate` and `event_list` [{`id`, `reward`}].

BUY_DATE_BUFF_KEY charges BOOST_PRICE gold (ERROR_SHORT_OF_GOLD when short) and runs the boost
BOOST_MS longer, from its end when it still runs, else from now; the reply is `vip_end_date`.

Every login reply carries `date`: `date_id` (0 for none), `reward_time` while a date runs and
`buff_time` while the boost does. This module's own dict (`player_data("dates")`) keeps the place
(`place`), the deadline (`due`, epoch milliseconds), the boost's end (`boost_end`), the fired
events (`fired`) and the count of draws (`draws`).
"""

import os
import random
import time

import commands
import purchases
import spent

DATE_KEY = 10005
REWARD_DATE_KEY = 10035
DATE_LIST_KEY = 10036
BUY_DATE_BUFF_KEY = 10037

DATE_MS_ENV = "VELISSE_DATE_MS"

ERROR_SHORT_OF_GOLD = 103  # "error" row 103
ERROR_DATE_UNDER_WAY = 701  # "error" row 701: a date is under way
ERROR_NO_PLACE = 702  # "error" row 702: no such place, or it is not open yet
ERROR_NOT_OVER = 703  # "error" row 703: the date is not over yet
ERROR_NO_DATE = 704  # "error" row 704: no date under way

BOOST_PRICE = 300
BOOST_MS = 86400000
BOOST_RATE = 500
BASE_RATE = 100
EVENT_CHANCE = 0.5
EVENT_REWARD = 50

CURRENCY_COLUMNS = {1: "reward_cash", 2: "reward_gold", 3: "reward_crystal", 4: "reward_magic",
                    5: "reward_honor"}


def _now_ms():
    return int(time.time() * 1000)


def _whole(text):
    text = str(text if text is not None else "").strip()
    return int(text) if commands._WHOLE.match(text) else 0


def _pairs(cell):
    """The (a, b) entries of an "a:b,c:d" cell, malformed ones skipped."""
    if cell in (None, "", "0"):
        return []
    found = []
    for entry in str(cell).split(","):
        fields = entry.split(":")
        if len(fields) == 2 and all(commands._WHOLE.match(f.strip()) for f in fields):
            found.append((int(fields[0]), int(fields[1])))
    return found


def _table(name):
    return commands.settings.tables.get(name)


def _by_id(rows):
    def key(row_id):
        return (0, int(row_id)) if row_id.isdigit() else (1, row_id)
    return sorted(rows, key=key)


def places():
    """The place ids of "sys_date", in id order."""
    return _by_id(_table("sys_date").keys())


def events_of(place_id):
    """The "sys_event" ids the place owns."""
    ids = places()
    if place_id not in ids:
        return []
    at = ids.index(place_id)
    return [e for k, e in enumerate(_by_id(_table("sys_event").keys())) if k % len(ids) == at]


def date_ms(row):
    """How long a date at the place lasts."""
    text = os.environ.get(DATE_MS_ENV, "")
    if text.isascii() and text.isdigit():
        return int(text)
    return max(0, _whole(row.get("need_time"))) * 1000


def _girl(player, gf_id=None):
    girls = player.get("gf", [])
    if gf_id is None:
        return girls[0] if girls else None
    for girl in girls:
        if girl.get("id") == gf_id or girl.get("gf_id") == gf_id:
            return girl
    return None


def _ability(girl, kind):
    for ability in (girl or {}).get("ability", []):
        if ability.get("type") == kind:
            return ability
    return None


def meets(girl, cell):
    """Whether the girl's levels reach every pair of a `need_ability` cell."""
    for kind, level in _pairs(cell):
        ability = _ability(girl, kind)
        if (ability or {}).get("level", 0) < level:
            return False
    return True


def is_open(player, place_id):
    row = _table("sys_date").get(place_id)
    return row is not None and meets(_girl(player), row.get("need_ability"))


def bonus(player):
    """The open places' income bonus, in whole percents."""
    total = sum(_whole(_table("sys_date")[p].get("effect_rate")) for p in places()
                if is_open(player, p))
    return total // 100


def boosted(book, now):
    return book.get("boost_end", 0) > now


def rate(player, book, now):
    return BASE_RATE + bonus(player) + BOOST_RATE if boosted(book, now) else BASE_RATE


def gain_exp(ability, amount):
    """Adds experience, levelling up each time it reaches the next level's."""
    ability["exp"] = ability.get("exp", 0) + amount
    while ability.get("next_exp", 0) > 0 and ability["exp"] >= ability["next_exp"]:
        ability["exp"] -= ability["next_exp"]
        ability["level"] = ability.get("level", 0) + 1
        ability["org_level"] = ability.get("org_level", 0) + 1


def _rng(ctx, book):
    """The random source of one draw. With --seed, the seed, the player and the count of draws
    decide it, so a seeded run repeats; without, a seed taken once per request."""
    draw = book.get("draws", 0)
    book["draws"] = draw + 1
    seed = commands.settings.seed
    if seed is None:
        seed = ctx.once(("date-draw", draw), lambda: random.SystemRandom().getrandbits(64))
    return random.Random(f"{seed}:dates:{ctx.player['pid']}:{draw}")


def date_record(book, now):
    """The role's `date` as the client reads it."""
    record = {"date_id": int(book["place"]) if book.get("place") else 0}
    if book.get("place"):
        record["reward_time"] = max(0, book.get("due", 0) - now)
    if boosted(book, now):
        record["buff_time"] = book["boost_end"]
    return record


@commands.command("show", DATE_LIST_KEY)
def date_list(ctx):
    """DATE_LIST_KEY: every place, open or not, with its events."""
    book = ctx.player_data("dates")
    fired = set(book.get("fired", []))
    listed = []
    for place_id in places():
        listed.append({"date_id": int(place_id) if place_id.isdigit() else place_id,
                       "is_active": is_open(ctx.player, place_id),
                       "event_list": [{"event_id": int(e) if e.isdigit() else e,
                                       "is_active": e in fired} for e in events_of(place_id)]})
    return {"list": listed}


@commands.command("show", DATE_KEY)
def start_date(ctx):
    """DATE_KEY: a date at an open place, while none runs."""
    book = ctx.player_data("dates")
    if book.get("place"):
        raise commands.Refused(ERROR_DATE_UNDER_WAY)
    place_id = str(_whole(ctx.fields.get("dId", "")))
    if not is_open(ctx.player, place_id):
        raise commands.Refused(ERROR_NO_PLACE)
    now = _now_ms()
    length = date_ms(_table("sys_date")[place_id])
    book["place"] = place_id
    book["due"] = now + length
    reply = {"date_id": int(place_id), "reward_time": length}
    if boosted(book, now):
        reply["buff_time"] = book["boost_end"]
    return reply


def _reward_currencies(row, percent):
    found = {}
    for kind, column in CURRENCY_COLUMNS.items():
        amount = _whole(row.get(column))
        if amount > 0:
            found[kind] = amount
    listed = {}
    for kind, amount in _pairs(row.get("reward_currency")):
        if 1 <= kind <= 5 and kind not in listed:
            listed[kind] = amount
    found.update({k: v for k, v in listed.items() if v > 0})
    return {k: v * percent // 100 for k, v in found.items() if v * percent // 100 > 0}


def _reward_exp(player, row, percent):
    """The row's experience times the rate, into the job's girl; the entries of the reply."""
    girl = _girl(player, player.get("job", {}).get("gf_id"))
    entries = []
    seen = set()
    for kind, amount in _pairs(row.get("reward_exp")):
        ability = _ability(girl, kind)
        # The client keeps the first pair of a type, as it reads a cell.
        if ability is None or kind in seen:
            continue
        seen.add(kind)
        gained = amount * percent // 100
        gain_exp(ability, gained)
        entries.append({"type": kind, "level": ability.get("level", 0),
                        "org_level": ability.get("org_level", 0), "exp": ability["exp"],
                        "next_exp": ability.get("next_exp", 0), "add_exp": gained})
    return entries


def _fire_events(ctx, book, place_id):
    fired = book.setdefault("fired", [])
    girl = _girl(ctx.player)
    happened = []
    for event_id in events_of(place_id):
        row = _table("sys_event").get(event_id, {})
        if event_id in fired or not meets(girl, row.get("need_ability")):
            continue
        if _rng(ctx, book).random() >= EVENT_CHANCE:
            continue
        fired.append(event_id)
        purchases._currency(ctx.player, 1)["value"] += EVENT_REWARD
        happened.append({"id": int(event_id) if event_id.isdigit() else event_id,
                         "reward": {"currency": [{"type": 1, "value": EVENT_REWARD}]}})
    return happened


@commands.command("show", REWARD_DATE_KEY)
def reward_date(ctx):
    """REWARD_DATE_KEY: the date's reward at the rate shown, once its time is up."""
    book = ctx.player_data("dates")
    place_id = book.get("place")
    if not place_id:
        raise commands.Refused(ERROR_NO_DATE)
    now = _now_ms()
    if now < book.get("due", 0):
        raise commands.Refused(ERROR_NOT_OVER)
    player = ctx.player
    row = _table("sys_date").get(place_id, {})
    percent = rate(player, book, now)
    currencies = _reward_currencies(row, percent)
    for kind, amount in currencies.items():
        purchases._currency(player, kind)["value"] += amount
    exps = _reward_exp(player, row, percent)
    events = _fire_events(ctx, book, place_id)
    book["place"] = None
    book["due"] = 0
    return {"reward": {"currency": [{"type": k, "value": v} for k, v in sorted(currencies.items())],
                       "gf_ability_exp": exps},
            "reward_rate": percent, "event_list": events}


@commands.command("show", BUY_DATE_BUFF_KEY)
def buy_boost(ctx):
    """BUY_DATE_BUFF_KEY: the boost for BOOST_PRICE gold."""
    player = ctx.player
    gold = purchases._currency(player, 2)
    if gold["value"] < BOOST_PRICE:
        raise commands.Refused(ERROR_SHORT_OF_GOLD)
    gold["value"] -= BOOST_PRICE
    spent.gold(player, BOOST_PRICE)
    book = ctx.player_data("dates")
    now = _now_ms()
    book["boost_end"] = max(now, book.get("boost_end", 0)) + BOOST_MS
    return {"vip_end_date": book["boost_end"]}


def _with_date(handler):
    """A login handler whose reply carries the player's date."""

    def dated(ctx):
        reply = handler(ctx)
        if isinstance(reply, dict) and "pid" in reply:
            book = ctx.world.player_data(str(reply["pid"]), "dates")
            reply["date"] = date_record(book, _now_ms())
        return reply

    return dated


for _key in ("login", "autoReg"):
    if _key in commands._registry:
        commands._registry[_key] = _with_date(commands._registry[_key])
