"""The shop and the cash packs of the test server: SHOPPING_KEY and BUY_CASH_KEY.

SHOPPING_KEY {gid, count}: sells one of the "sys_shop" offer `gid` (count must be 1, as the
client always sends) for its `price`, read as the client reads it (pairs of currency type 1 to
5 and amount; a pair of another type costs nothing, the first pair of a type wins). It charges
the purse (refused with the row of the first currency short: 104 cash, 103 gold, 113 crystal,
114 magic, 122 honour) and puts the offer's `goods_id` of its `team` into the bag: equipment at
level 1 in a slot of its own, goods and materials onto the stack of their kind. The reply's
`list` holds what was added, in the form the bag reads: the whole new piece, or the stack's
`index`, `team`, `id` and the count added (1), so the client merges it into the same entry.
An offer that is not in the table, or whose prop has no row in its team's table, is refused
(row 901); a count other than 1 too (row 902).

BUY_CASH_KEY {id}: one of the six cash packs the counter offers, gold for cash; the figures of
CASH_PACKS are the ones the pack pictures print. Refused for an unknown pack (row 110) or short
gold (row 103).

Every refusal changes nothing.
"""

import bag
import commands
import work

SHOPPING_KEY = 10013
BUY_CASH_KEY = 10026

ERROR_SHORT_OF_GOLD = 103
ERROR_UNKNOWN_PACK = 110
ERROR_NO_SUCH_OFFER = 901
ERROR_ONE_AT_A_TIME = 902

TEAM_TABLES = {bag.EQUIP: "sys_equip", bag.GOODS: "sys_goods", bag.MATERIAL: "sys_material"}

# The cash packs by id: (gold paid, cash gained).
CASH_PACKS = {
    1: (10, 1000),
    2: (50, 5500),
    3: (100, 12000),
    4: (200, 25000),
    5: (500, 65000),
    6: (1000, 140000),
}


def _whole(text):
    text = str(text if text is not None else "").strip()
    return int(text) if commands._WHOLE.match(text) else None


def _tables():
    return commands.settings.tables


def offer(gid):
    """The "sys_shop" row of that id: (team, prop id, price {type: amount}), or None when the
    row is missing or sells nothing the game knows."""
    row = _tables().get("sys_shop").get(str(gid))
    if not row:
        return None
    team = _whole(row.get("team"))
    prop_id = _whole(row.get("goods_id"))
    table = TEAM_TABLES.get(team)
    if table is None or prop_id is None or str(prop_id) not in _tables().get(table):
        return None
    return team, prop_id, work.currency_pairs(row.get("price", ""))


def _added(entry, team):
    if team == bag.EQUIP:
        return dict(entry)
    return {"index": entry["index"], "team": team, "id": bag.prop_id(entry), "count": 1}


@commands.command("show", SHOPPING_KEY)
def shopping(ctx):
    """SHOPPING_KEY: one of the offer for its price."""
    gid = _whole(ctx.fields.get("gid", ""))
    sold = offer(gid) if gid is not None else None
    if sold is None:
        raise commands.Refused(ERROR_NO_SUCH_OFFER)
    if _whole(ctx.fields.get("count", "")) != 1:
        raise commands.Refused(ERROR_ONE_AT_A_TIME)
    team, prop_id, price = sold
    player = ctx.player
    work.charge_currencies(player, price)
    entry = bag.add_goods(player, team, prop_id, 1)
    return {"list": [_added(entry, team)]}


def _currency(player, kind):
    for entry in player.setdefault("currency", []):
        if entry.get("type") == kind:
            return entry
    entry = {"type": kind, "value": 0}
    player["currency"].append(entry)
    return entry


@commands.command("show", BUY_CASH_KEY)
def buy_cash(ctx):
    """BUY_CASH_KEY: a pack of cash for gold."""
    pack = CASH_PACKS.get(_whole(ctx.fields.get("id", "")))
    if pack is None:
        raise commands.Refused(ERROR_UNKNOWN_PACK)
    cost, cash = pack
    player = ctx.player
    gold = _currency(player, 2)
    if gold["value"] < cost:
        raise commands.Refused(ERROR_SHORT_OF_GOLD)
    gold["value"] -= cost
    _currency(player, 1)["value"] += cash
    return {"cost_gold": cost, "add_cash": cash}
