"""The bag and the equipment of the test server.

Every bag entry is a prop object of the login reply's `goods`: `index` (its slot, a text),
`team` (1 equipment, 2 goods, 3 material), `id` (and for equipment `equip_id`), `count`, `state`
(0 free, 1 worn), `locked` (1 locked); equipment also has `level`, `exp`, `next_exp`, `ability`
(all seven types, each {type, level, org_level}: the level with upgrades and the piece's base
level, 0 for a type it does not give, since the client keeps a type a reply leaves out) and, for
slot 4, `extAbilityBuff` ("type:pct:..." for all seven types). What a girl wears is her `equip`
list, copies of those entries in the same slots, kept in step with the bag after every command;
her `ability` levels are her own (`org_level`) plus what her pieces give.

A new player gets, besides the clothes she wears, a free piece of every slot (clothes made for
her, clothes made for another girl, shoes, a necklace, a bracelet with buffs), a locked pair of
shoes, a piece that cannot be
worn, energy drinks and a material.

Commands, each refused with an `error_code` of the game's "error" table and nothing changed:
  LOCK_EQUIP_KEY {idx}: flips the lock of that piece and echoes `idx`.
  USE_ITEM_KEY {idx}: takes one unit of goods for its effect (an energy drink: `reward` {ap} and
    the new pools in `ap`); goods without an effect here, materials and equipment are refused.
  FLUSH_ABILITY_EQUIP_KEY {idx}: charges the row's `need_reset_gold` and draws the piece's
    abilities (as many as it had) and buffs anew; answers the whole piece, and `gf_ability` when
    it is worn.
  CHANGE_EQUIP_KEY {gfId, cidx, nidx}: puts the free piece `nidx` (slots 1 to 4; clothes only
    on the girl its `special_role` names) on girl `gfId` in place of `cidx`, the piece she wears
    in that slot, or "" when she wears none there; answers `gf_ability`.
  UP_EQUIP_KEY {idx, list}: feeds the pieces of `list` (free, unlocked, star 1 to 5, each once,
    not the piece) to the piece, charging the cash the client shows (the sum of each piece's feed
    experience times the second field of "equip_exp_cost_rate"), and raises its level by the
    experience of "sys_equip_exp"; answers the whole piece with `level` always, and
    `gf_ability` when it is worn.
With --seed the draws of a re-roll repeat from run to run.
"""

import random

import commands
import friends
import purchases
import spent

UP_EQUIP_KEY = 10006
CHANGE_EQUIP_KEY = 10007
LOCK_EQUIP_KEY = 10008
FLUSH_ABILITY_EQUIP_KEY = 10009
USE_ITEM_KEY = 10016

EQUIP, GOODS, MATERIAL = 1, 2, 3
FREE, WORN = 0, 1
SLOTS = (1, 2, 3, 4)
ABILITIES = range(1, 8)
BUFF_SLOT = 4

ERROR_SHORT_OF_GOLD = 103
ERROR_SHORT_OF_CASH = 104
ERROR_NO_SUCH_ENTRY = 801  # no entry of that slot (or of the wrong kind)
ERROR_NOT_WEARABLE = 802  # a piece that cannot be worn, or in another slot
ERROR_NOT_HERS = 803  # clothes made for another girl
ERROR_WORN = 804  # a piece that is worn already
ERROR_LOCKED = 805  # a locked piece fed to another
ERROR_NOT_USABLE = 806  # goods without an effect here
ERROR_BAD_FEED = 807  # no feed, a feed named twice, a star-0 piece or the piece itself
ERROR_NOT_WORN_THERE = 808  # `cidx` is not what she wears in that slot
ERROR_NO_GIRL = 125  # no girl of that id

# Goods with an effect: id -> the energy it gives.
ENERGY_DRINKS = {2001: 10}

# What a new player finds in the bag besides the clothes she wears: (team, id, count, locked).
STARTING_GOODS = ((EQUIP, 1002, 1, 0), (EQUIP, 1003, 1, 0), (EQUIP, 1011, 1, 0), (EQUIP, 1012, 1, 1),
                  (EQUIP, 1021, 1, 0), (EQUIP, 1031, 1, 0), (EQUIP, 1041, 1, 0),
                  (GOODS, 2001, 3, 0), (MATERIAL, 3001, 2, 0))


def _whole(text, default=0):
    text = str(text if text is not None else "").strip()
    return int(text) if commands._WHOLE.match(text) else default


def _number(text):
    try:
        return float(str(text).strip())
    except (TypeError, ValueError):
        return 0.0


def _tables():
    return commands.settings.tables


def equip_row(equip_id):
    return _tables().get("sys_equip").get(str(equip_id), {})


def slot_of(equip_id):
    return _whole(equip_row(equip_id).get("type"))


def star_of(entry):
    table = {EQUIP: "sys_equip", GOODS: "sys_goods", MATERIAL: "sys_material"}.get(entry.get("team"))
    if table is None:
        return 0
    return _whole(_tables().get(table).get(str(prop_id(entry)), {}).get("star"))


def prop_id(entry):
    return entry.get("equip_id", entry.get("id"))


def level_exp(level):
    """The experience from `level` to the next; 0 at the top level."""
    return _whole(_tables().get("sys_equip_exp").get(str(level + 1), {}).get("total_exp"))


def _pairs(cell):
    found = []
    for pair in (cell or "").split(","):
        parts = pair.split(":")
        if len(parts) == 2 and _whole(parts[0]) in ABILITIES:
            found.append((_whole(parts[0]), _whole(parts[1])))
    return found


def _buffs(cell):
    fields = [f for f in (cell or "").split(":") if f != ""]
    return [(_whole(fields[i]), _whole(fields[i + 1])) for i in range(0, len(fields) - 1, 2)
            if _whole(fields[i]) in ABILITIES]


def grown(base, level):
    """An ability's level on a piece of that level: the base, and a tenth of it (at least 1) more
    for every level above the first."""
    if base <= 0:
        return 0
    return base + max(1, base // 10) * max(0, level - 1)


def _ability_objects(bases, level):
    return [{"type": t, "level": grown(bases.get(t, 0), level), "org_level": bases.get(t, 0)}
            for t in ABILITIES]


def _buff_text(buffs):
    return ":".join(f"{t}:{buffs.get(t, 0)}" for t in ABILITIES)


def bases_of(piece):
    return {a["type"]: a.get("org_level", 0) for a in piece.get("ability", [])
            if a.get("org_level", 0) > 0}


def set_abilities(piece, bases, buffs=None):
    piece["ability"] = _ability_objects(bases, piece.get("level", 1))
    if slot_of(prop_id(piece)) == BUFF_SLOT:
        piece["extAbilityBuff"] = _buff_text(buffs or {})


def make_piece(equip_id, index, level=1, exp=0, locked=0, state=FREE):
    """A piece of equipment as its "sys_equip" row makes it, at that level."""
    row = equip_row(equip_id)
    piece = {"index": str(index), "team": EQUIP, "id": int(equip_id), "equip_id": int(equip_id),
             "count": 1, "state": state, "locked": 1 if locked else 0, "level": max(1, level),
             "exp": max(0, exp), "next_exp": level_exp(max(1, level))}
    set_abilities(piece, dict(_pairs(row.get("ability"))), dict(_buffs(row.get("extAbilityBuff"))))
    return piece


def next_index(player):
    return friends._next_index(player.setdefault("goods", []))


def add_goods(player, team, item_id, count=1, locked=0, **piece):
    """Puts an entry into the bag: a piece of equipment in a slot of its own, goods and
    materials onto the stack of their kind. The entry."""
    goods = player.setdefault("goods", [])
    if team == EQUIP:
        entry = make_piece(item_id, next_index(player), locked=locked, **piece)
        goods.append(entry)
        return entry
    stack = next((g for g in goods if g.get("team") == team and prop_id(g) == item_id), None)
    if stack is None:
        stack = {"index": next_index(player), "team": team, "id": item_id, "count": 0,
                 "state": FREE, "locked": 0}
        goods.append(stack)
    stack["count"] = stack.get("count", 0) + count
    return stack


def entry_of(player, index, team=None):
    index = str(index)
    for entry in player.get("goods", []):
        if str(entry.get("index")) == index and (team is None or entry.get("team") == team):
            return entry
    return None


def girl_of(player, girl_id):
    return next((g for g in player.get("gf", []) if g.get("id") == girl_id), None)


def worn_indexes(girl):
    return [str(p.get("index")) for p in girl.get("equip", []) if p]


def wearer_of(player, index):
    return next((g for g in player.get("gf", []) if str(index) in worn_indexes(g)), None)


def _girl_abilities(player, girl):
    own = {a.get("type"): a for a in girl.get("ability", [])}
    worn = [entry_of(player, i, EQUIP) for i in worn_indexes(girl)]
    out = []
    for t in ABILITIES:
        mine = own.get(t, {})
        base = mine.get("org_level", mine.get("level", 1))
        bonus = sum(a.get("level", 0) for p in worn if p for a in p.get("ability", [])
                    if a.get("type") == t)
        out.append({"type": t, "level": base + bonus, "org_level": base,
                    "exp": mine.get("exp", 0), "next_exp": mine.get("next_exp", 0)})
    return out


def sync(player):
    """Every girl's worn list again from the bag's entries, and her levels from them."""
    for girl in player.get("gf", []):
        worn = [entry_of(player, i, EQUIP) for i in worn_indexes(girl)]
        girl["equip"] = [dict(p) for p in worn if p]
        girl["ability"] = _girl_abilities(player, girl)


def _rng(ctx, *parts):
    book = ctx.player_data("bag")
    draw = book.get("draws", 0)
    book["draws"] = draw + 1
    seed = getattr(commands.settings, "seed", None)
    if seed is None:
        seed = ctx.once(("bag-draw", draw), lambda: random.SystemRandom().getrandbits(64))
    return random.Random(f"{seed}:{ctx.player['pid']}:{draw}:{':'.join(map(str, parts))}")


def _piece_reply(player, piece):
    reply = dict(piece)
    wearer = wearer_of(player, piece["index"])
    if wearer is not None:
        reply["gf_ability"] = wearer["ability"]
    return reply


def _equip_field(ctx, name):
    piece = entry_of(ctx.player, ctx.fields.get(name, ""), EQUIP)
    if piece is None:
        raise commands.Refused(ERROR_NO_SUCH_ENTRY)
    return piece


@commands.command("show", LOCK_EQUIP_KEY)
def lock_equip(ctx):
    piece = _equip_field(ctx, "idx")
    piece["locked"] = 0 if piece.get("locked") == 1 else 1
    sync(ctx.player)
    return {"idx": piece["index"]}


@commands.command("show", USE_ITEM_KEY)
def use_item(ctx):
    player = ctx.player
    entry = entry_of(player, ctx.fields.get("idx", ""))
    if entry is None or entry.get("count", 0) <= 0:
        raise commands.Refused(ERROR_NO_SUCH_ENTRY)
    energy = ENERGY_DRINKS.get(prop_id(entry)) if entry.get("team") == GOODS else None
    if energy is None:
        raise commands.Refused(ERROR_NOT_USABLE)
    entry["count"] -= 1
    if entry["count"] <= 0:
        player["goods"].remove(entry)
    purchases.settle_energy(player)
    pool = purchases._pool(player)
    if pool is not None:
        pool["value"] += energy
        purchases.settle_energy(player)
    return {"reward": {"ap": [{"type": 1, "value": energy}]}, "ap": player["ap"]}


def _redraw(rng, bases, count):
    """`count` abilities of distinct types around the average of the old levels."""
    average = max(1, sum(bases.values()) // max(1, len(bases))) if bases else 10
    types = rng.sample(list(ABILITIES), min(count, len(ABILITIES)))
    return {t: rng.randint(max(1, average // 2), average + average // 2) for t in types}


@commands.command("show", FLUSH_ABILITY_EQUIP_KEY)
def flush_ability(ctx):
    player = ctx.player
    piece = _equip_field(ctx, "idx")
    if slot_of(prop_id(piece)) not in SLOTS:
        raise commands.Refused(ERROR_NOT_WEARABLE)
    price = _whole(equip_row(prop_id(piece)).get("need_reset_gold"))
    gold = purchases._currency(player, 2)
    if price > 0 and gold["value"] < price:
        raise commands.Refused(ERROR_SHORT_OF_GOLD)
    if price > 0:
        gold["value"] -= price
        spent.gold(player, price)
    rng = _rng(ctx, "reroll", piece["index"])
    bases = bases_of(piece)
    new_bases = _redraw(rng, bases, max(1, len(bases)))
    buffs = None
    if slot_of(prop_id(piece)) == BUFF_SLOT:
        old = {t: p for t, p in _buffs(piece.get("extAbilityBuff")) if p > 0}
        buffs = {t: rng.randint(1, 10) for t in rng.sample(list(ABILITIES), max(1, len(old)))}
    set_abilities(piece, new_bases, buffs)
    sync(player)
    return _piece_reply(player, piece)


@commands.command("show", CHANGE_EQUIP_KEY)
def change_equip(ctx):
    player = ctx.player
    girl = girl_of(player, _whole(ctx.fields.get("gfId", ""), None))
    if girl is None:
        raise commands.Refused(ERROR_NO_GIRL)
    new = _equip_field(ctx, "nidx")
    if new.get("state") != FREE:
        raise commands.Refused(ERROR_WORN)
    slot = slot_of(prop_id(new))
    if slot not in SLOTS:
        raise commands.Refused(ERROR_NOT_WEARABLE)
    if slot == 1 and _whole(equip_row(prop_id(new)).get("special_role")) != girl["id"]:
        raise commands.Refused(ERROR_NOT_HERS)
    worn_there = [entry_of(player, i, EQUIP) for i in worn_indexes(girl)]
    worn_there = [p for p in worn_there if p and slot_of(prop_id(p)) == slot]
    cidx = ctx.fields.get("cidx", "")
    if cidx == "":
        if worn_there:
            raise commands.Refused(ERROR_NOT_WORN_THERE)
        girl.setdefault("equip", []).append(dict(new))
    else:
        old = entry_of(player, cidx, EQUIP)
        if old is None or old not in worn_there:
            raise commands.Refused(ERROR_NOT_WORN_THERE)
        old["state"] = FREE
        girl["equip"] = [dict(new) if str(p.get("index")) == old["index"] else p
                         for p in girl.get("equip", [])]
    new["state"] = WORN
    sync(player)
    return {"gf_ability": girl["ability"]}


def feed_exp(piece):
    """What a piece gives when fed, as the client counts it."""
    row = equip_row(prop_id(piece))
    price = _whole(row.get("magic_price"))
    level = piece.get("level", 0)
    if level <= 1:
        return price
    total = _whole(_tables().get("sys_equip_exp").get(str(level), {}).get("total_exp"))
    return int(price + (piece.get("exp", 0) + total * _number(row.get("exp_rate"))) * 0.9)


def cost_rate():
    fields = (_tables().get("sys_role").get("1", {}).get("equip_exp_cost_rate") or "").split(":")
    return _whole(fields[1]) if len(fields) >= 2 else 0


def _feed_list(player, piece, text):
    names = [n for n in str(text or "").split(",")]
    if not names or names == [""]:
        raise commands.Refused(ERROR_BAD_FEED)
    fed = []
    for name in names:
        entry = entry_of(player, name, EQUIP)
        if entry is None:
            raise commands.Refused(ERROR_NO_SUCH_ENTRY)
        if entry is piece or entry in fed or star_of(entry) < 1:
            raise commands.Refused(ERROR_BAD_FEED)
        if entry.get("state") != FREE:
            raise commands.Refused(ERROR_WORN)
        if entry.get("locked") == 1:
            raise commands.Refused(ERROR_LOCKED)
        fed.append(entry)
    return fed


def add_exp(piece, exp):
    piece["exp"] = piece.get("exp", 0) + exp
    while True:
        need = level_exp(piece["level"])
        if need <= 0 or piece["exp"] < need:
            break
        piece["exp"] -= need
        piece["level"] += 1
    piece["next_exp"] = level_exp(piece["level"])


@commands.command("show", UP_EQUIP_KEY)
def up_equip(ctx):
    player = ctx.player
    piece = _equip_field(ctx, "idx")
    fed = _feed_list(player, piece, ctx.fields.get("list", ""))
    exp = sum(feed_exp(p) for p in fed)
    cash = purchases._currency(player, 1)
    cost = exp * cost_rate()
    if cash["value"] < cost:
        raise commands.Refused(ERROR_SHORT_OF_CASH)
    cash["value"] -= cost
    player["goods"] = [g for g in player["goods"] if not any(g is p for p in fed)]
    add_exp(piece, exp)
    set_abilities(piece, bases_of(piece),
                  dict(_buffs(piece.get("extAbilityBuff"))) if "extAbilityBuff" in piece else None)
    sync(player)
    return _piece_reply(player, piece)


def starting_bag(player):
    """The new player's own pieces, then her levels with what she wears."""
    for piece in player.get("goods", []):
        if piece.get("team") == EQUIP:
            fresh = make_piece(prop_id(piece), piece["index"], piece.get("level", 1),
                               piece.get("exp", 0), piece.get("locked", 0), piece.get("state", 0))
            piece.clear()
            piece.update(fresh)
    for team, item_id, count, locked in STARTING_GOODS:
        add_goods(player, team, item_id, count, locked)
    sync(player)


def _new_player_with_bag(make):
    def made(*args, **kwargs):
        player = make(*args, **kwargs)
        starting_bag(player)
        return player

    return made


# Registration looks the maker up in its module when it runs.
commands.new_player = _new_player_with_bag(commands.new_player)
