"""The wishes of the test server: WISH_KEY {bid} for a box of "wish_cost" ("sys_role" row "1",
"id:currency:price" entries, as the client reads them).

The box's price is charged in its currency (refused, nothing changed, with the currency's
"error" row when short; a currency outside 1 to 5 costs nothing, as the client books nothing for
it) and a reward of its own is drawn: one currency gain and one prop. The gain is worth about
what the box cost, in a currency drawn from the five; the prop is goods or a material for the
first box, a piece of equipment of up to two stars for the second, a material for every other
box. The reply is `reward` {currency, goods}, the goods as bag entries with the count added; the
purse and the bag hold the same. With --seed the draws repeat from run to run.
Importing this module registers the command.
"""

import random

import commands
import daily
import purchases

WISH_KEY = 10024

ERROR_NO_SUCH_BOX = 110  # no box of that id
SHORT_OF = daily.SHORT_OF

# What one unit of each currency is worth in cash, to size a gain to the box's price.
CASH_WORTH = {1: 1, 2: 20, 3: 10, 4: 10, 5: 10}


def _tables():
    return commands.settings.tables


def boxes():
    """[(box id, currency type, price)] of "wish_cost", entries short of a field left out."""
    cell = _tables().get("sys_role").get("1", {}).get("wish_cost", "")
    return daily._entries(cell, 3)


def _rng(ctx):
    book = ctx.player_data("wish")
    draw = book.get("draws", 0)
    book["draws"] = draw + 1
    seed = getattr(commands.settings, "seed", None)
    if seed is None:
        seed = ctx.once(("wish-draw", draw), lambda: random.SystemRandom().getrandbits(64))
    return random.Random(f"{seed}:{ctx.player['pid']}:wish:{draw}")


def _ids(table, most_stars=5, wearable=False):
    rows = _tables().get(table)
    found = []
    for row_id, row in rows.items():
        if not commands._WHOLE.match(row_id):
            continue
        if daily._whole(row.get("star")) > most_stars:
            continue
        if wearable and row.get("type", "0") in ("", "0"):
            continue
        found.append(int(row_id))
    return sorted(found)


def _prop_pool(position):
    if position == 0:
        return [(2, i) for i in _ids("sys_goods")] + [(3, i) for i in _ids("sys_material")]
    if position == 1:
        return [(1, i) for i in _ids("sys_equip", most_stars=2, wearable=True)]
    return [(3, i) for i in _ids("sys_material")]


def draw_reward(rng, position, kind, price):
    """(currency type, amount, prop team, prop id or None) for a wish on box `position`."""
    worth = max(1, price) * CASH_WORTH.get(kind, 1)
    gain_kind = rng.choice(sorted(CASH_WORTH))
    amount = max(1, int(worth * rng.uniform(0.5, 1.5)) // CASH_WORTH[gain_kind])
    pool = _prop_pool(position)
    team, prop = rng.choice(pool) if pool else (None, None)
    return gain_kind, amount, team, prop


@commands.command("show", WISH_KEY)
def wish(ctx):
    """WISH_KEY: the box charged, a reward drawn and given."""
    bid = daily._whole(ctx.fields.get("bid", ""))
    found = [(i, box) for i, box in enumerate(boxes()) if box[0] == bid]
    if not found:
        raise commands.Refused(ERROR_NO_SUCH_BOX)
    position, (_, kind, price) = found[0]
    player = ctx.player
    if 1 <= kind <= 5 and price > 0:
        daily.charge(player, {kind: price})
    gain_kind, amount, team, prop = draw_reward(_rng(ctx), position, kind, price)
    purse = purchases._currency(player, gain_kind)
    purse["value"] += amount
    reward = {"currency": [{"type": gain_kind, "value": amount}]}
    if prop is not None:
        reward["goods"] = daily.give_goods(player, team, prop, 1)
    return {"reward": reward}
