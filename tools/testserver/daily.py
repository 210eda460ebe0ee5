"""The daily rewards and the VIP month pass of the test server.

The list (DAILY_REWARD_LIST_KEY, answered by stars.py through `reward_list`) holds every
"sys_daily_gift" row in kind order (1 login, 2 wins, 3 gold spent), each in state 0 (claimable),
1 (not yet) or 2 (claimed today). A gift asks for the number its name is written with ("第3天登录",
"胜利5次", "消费10金币"): login days counted in calendar days (the day a player is made is the
first; a login on a later day adds one), today's job wins and today's gold charged, both kept by
spent.py, which every module that charges gold or decides wins tells.

Commands, each refused with an `error_code` of the game's "error" table and nothing changed:
  DAILY_REWARD_KEY {type}: grants the first claimable gift of that kind, once a day: its reward
    fields (the currency columns, `reward_currency`, `reward_ap`, `reward_goods`) go into the
    purse, the energy pools and the bag; the reply is `id`, `reward` {currency, ap, goods (the
    bag entries with the count added)} and the pools in `ap`.
  BUY_VIP_KEY {id: 1}: charges the need fields of "sys_vip" row "1" (the 300 gold the client's
    tip shows) and runs the pass for 30 days from the later of now and its end; answers
    `vip_end_date` (epoch ms), which the login reply carries from then on.
  REWARD_VIP_KEY: while the pass runs, once a day, the reward fields of "sys_vip" row "1", in
    the reply's `reward` as above.
Importing this module registers the commands and counts login days.
"""

import re
import time

import commands
import purchases
import spent

DAILY_REWARD_KEY = 10014
BUY_VIP_KEY = 10029
REWARD_VIP_KEY = 10030

ERROR_MALFORMED = 301  # a kind or a pass that does not exist
ERROR_CLAIMED_TODAY = 111
ERROR_NOT_CLAIMABLE = 202  # no gift of the kind may be claimed now, or no pass runs
SHORT_OF = {1: 104, 2: 103, 3: 113, 4: 114, 5: 122}

KINDS = ("1", "2", "3")
PASS_MS = 30 * 24 * 3600 * 1000
CURRENCY_COLUMNS = {1: "cash", 2: "gold", 3: "crystal", 4: "magic", 5: "honor"}

_FIRST_NUMBER = re.compile(r"[0-9]+")


def _tables():
    return commands.settings.tables


def _now_ms():
    return int(time.time() * 1000)


def _whole(text):
    text = str(text or "").strip()
    return int(text) if commands._WHOLE.match(text) else 0


def _entries(cell, fields):
    """The entries of a "a:b,c:d" cell with at least `fields` whole fields, in order."""
    out = []
    for entry in str(cell or "").split(","):
        parts = entry.split(":")
        if len(parts) >= fields and all(commands._WHOLE.match(p.strip()) for p in parts[:fields]):
            out.append(tuple(int(p) for p in parts[:fields]))
    return out


def threshold(row):
    """The number a gift asks for, written in its name."""
    found = _FIRST_NUMBER.search(row.get("name", ""))
    return int(found.group()) if found else 0


def _reached(player):
    gold, wins = spent.figures(player)
    return {"1": player.get("login_days", 1), "2": wins, "3": gold}


def gift_states(player):
    """[(gift id, kind, state)] of every gift, in kind order and id order within a kind."""
    claimed = set(str(g) for g in spent.claimed(player))
    reached = _reached(player)
    gifts = _tables().get("sys_daily_gift")
    out = []
    for kind in KINDS:
        for gift_id in sorted((i for i, r in gifts.items() if r.get("type") == kind), key=int):
            if gift_id in claimed:
                state = 2
            elif reached[kind] >= threshold(gifts[gift_id]):
                state = 0
            else:
                state = 1
            out.append((gift_id, kind, state))
    return out


def reward_list(player):
    """DAILY_REWARD_LIST_KEY's reply: the gifts' states, today's wins and gold spent."""
    reached = _reached(player)
    return {"list": [{"id": int(g), "state": s} for g, _, s in gift_states(player)],
            "win_count": reached["2"], "cost_gold": reached["3"]}


# --- Rewards and prices of table rows

def price_of(row):
    """{currency type: amount} of a row's need fields."""
    price = {}
    for kind, name in CURRENCY_COLUMNS.items():
        amount = _whole(row.get("need_" + name))
        if amount > 0:
            price[kind] = amount
    for kind, amount in reversed(_entries(row.get("need_currency"), 2)):
        if 1 <= kind <= 5 and amount > 0:
            price[kind] = amount
    return price


def charge(player, price):
    """Takes the price, or refuses, taking nothing, with the row of the first currency short."""
    for kind, amount in sorted(price.items()):
        if purchases._currency(player, kind)["value"] < amount:
            raise commands.Refused(SHORT_OF[kind])
    for kind, amount in sorted(price.items()):
        purchases._currency(player, kind)["value"] -= amount
    spent.gold(player, price.get(2, 0))


def grant(player, row):
    """Gives a row's reward fields; the reply's `reward` and the pools."""
    gains = {}
    for kind, name in CURRENCY_COLUMNS.items():
        amount = _whole(row.get("reward_" + name))
        if amount > 0:
            gains[kind] = amount
    for kind, amount in reversed(_entries(row.get("reward_currency"), 2)):
        if 1 <= kind <= 5 and amount > 0:
            gains[kind] = amount
    for kind, amount in sorted(gains.items()):
        purchases._currency(player, kind)["value"] += amount
    reward = {"currency": [{"type": k, "value": v} for k, v in sorted(gains.items())]}
    energy = [(pool, amount) for pool, amount in _entries(row.get("reward_ap"), 2) if amount > 0]
    if energy:
        purchases.settle_energy(player)
        for pool_type, amount in energy:
            pool = next((p for p in player.get("ap", []) if p.get("type") == pool_type), None)
            if pool is not None:
                pool["value"] += amount
        purchases.settle_energy(player)
        reward["ap"] = [{"type": t, "value": a} for t, a in energy]
    goods = []
    for team, item_id, count in _entries(row.get("reward_goods"), 3):
        if team in (1, 2, 3) and count > 0:
            goods.extend(give_goods(player, team, item_id, count))
    if goods:
        reward["goods"] = goods
    return reward


def give_goods(player, team, item_id, count):
    """Puts props into the bag; the entries as a reward shows them (a stack with the count
    added, each piece of equipment on its own)."""
    import bag  # here: bag.py makes new players, and its place among the modules counts

    if team == bag.EQUIP:
        return [dict(bag.add_goods(player, team, item_id)) for _ in range(count)]
    entry = dict(bag.add_goods(player, team, item_id, count))
    entry["count"] = count
    return [entry]


def _with_pools(player, reply):
    purchases.settle_energy(player)
    reply["ap"] = player.get("ap", [])
    return reply


# --- Commands

@commands.command("show", DAILY_REWARD_KEY)
def daily_reward(ctx):
    """DAILY_REWARD_KEY: the first claimable gift of the kind."""
    kind = str(_whole(ctx.fields.get("type", "")))
    if kind not in KINDS:
        raise commands.Refused(ERROR_MALFORMED)
    player = ctx.player
    gift = next((g for g, k, s in gift_states(player) if k == kind and s == 0), None)
    if gift is None:
        raise commands.Refused(ERROR_NOT_CLAIMABLE)
    spent.of(player).setdefault("claimed", []).append(gift)
    reward = grant(player, _tables().get("sys_daily_gift")[gift])
    return _with_pools(player, {"id": int(gift), "reward": reward})


def vip_row():
    return _tables().get("sys_vip").get("1")


def vip_running(player, now=None):
    now = _now_ms() if now is None else now
    end = player.get("vip_end_date", 0)
    return isinstance(end, (int, float)) and end > now


@commands.command("show", BUY_VIP_KEY)
def buy_vip(ctx):
    """BUY_VIP_KEY: the pass for 30 days more, for the price of its row."""
    row = vip_row()
    if row is None or _whole(ctx.fields.get("id", "")) != 1:
        raise commands.Refused(ERROR_MALFORMED)
    player = ctx.player
    charge(player, price_of(row))
    now = _now_ms()
    end = player.get("vip_end_date", 0)
    start = end if isinstance(end, (int, float)) and end > now else now
    player["vip_end_date"] = int(start) + PASS_MS
    return {"vip_end_date": player["vip_end_date"]}


@commands.command("show", REWARD_VIP_KEY)
def reward_vip(ctx):
    """REWARD_VIP_KEY: the pass's reward, once a day while it runs."""
    row = vip_row()
    player = ctx.player
    if row is None or not vip_running(player):
        raise commands.Refused(ERROR_NOT_CLAIMABLE)
    if player.get("vip_claimed") == spent.today():
        raise commands.Refused(ERROR_CLAIMED_TODAY)
    player["vip_claimed"] = spent.today()
    return _with_pools(player, {"reward": grant(player, row)})


# --- Login days

def count_login(player):
    """A login on a calendar day the player has not logged in on yet counts one day more."""
    if player.get("login_day") != spent.today():
        player["login_day"] = spent.today()
        player["login_days"] = player.get("login_days", 0) + 1


def _counting_logins(handler):
    def counted(ctx):
        reply = handler(ctx)
        if isinstance(reply, dict) and "pid" in reply:
            player = ctx.world.player(str(reply["pid"]))
            if player is not None:
                count_login(player)
        return reply

    return counted


for _key in ("login", "autoReg", "reg"):
    if _key in commands._registry:
        commands._registry[_key] = _counting_logins(commands._registry[_key])
