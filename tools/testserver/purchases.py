"""Energy regeneration and the gold purchases of the test server.

Energy (pool 1) regenerates as on the client: one point every `normal_ap_time` seconds while it
is below its maximum, counted from the last change; every `ap` a reply carries is brought up to
date first, with `ap_cd` the milliseconds to the next point (0 at the maximum). Importing this
module registers BUY_AP_KEY and wraps the handlers whose replies carry `ap` (the cash packs,
BUY_CASH_KEY, are the shop's: shop.py).

A new player starts with the shipped 10 gold, less than the energy offer costs. Tests that buy
with more set VELISSE_START_GOLD to a whole number: every player made from then on starts with
that much gold instead.
"""

import os
import time

import commands

ERROR_SHORT_OF_GOLD = 103  # "error" row 103

_TABLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "data",
                       "zh-CN")
_role_row = None


def role_row():
    """Row "1" of the shipped "sys_role" table (a comment line, the header, then the rows)."""
    global _role_row
    if _role_row is None:
        _role_row = {}
        with open(os.path.join(_TABLES, "sys_role.txs"), encoding="utf-8") as f:
            lines = [line.rstrip("\n").split("\t") for line in f if not line.startswith("#")]
        header = lines[0] if lines else []
        for cells in lines[1:]:
            if cells and cells[0] == "1":
                _role_row = dict(zip(header, cells))
    return _role_row


def _whole(text):
    return int(text) if commands._WHOLE.match(text or "") else 0


def period_ms():
    return max(0, _whole(role_row().get("normal_ap_time", ""))) * 1000


def energy_offer():
    """`max_normal_ap`: (energy bought, gold paid); a part that is no whole number is 0."""
    parts = (role_row().get("max_normal_ap", "") + "_").split("_")
    return _whole(parts[0]), _whole(parts[1])


def _now_ms():
    return int(time.time() * 1000)


def _pool(player):
    for pool in player.get("ap", []):
        if pool.get("type") == 1:
            return pool
    return None


def settle_energy(player, now_ms=None):
    """Adds the points regenerated since the last change and sets `ap_cd`."""
    pool = _pool(player)
    if pool is None:
        return
    now = _now_ms() if now_ms is None else now_ms
    since = player.setdefault("ap_changed_ms", now)
    period = period_ms()
    if pool["value"] >= pool["max_value"] or period <= 0:
        player["ap_changed_ms"] = now
        pool["ap_cd"] = 0
        return
    points = (now - since) // period
    if points > 0:
        pool["value"] = min(pool["max_value"], pool["value"] + points)
        since += points * period
        player["ap_changed_ms"] = since
    if pool["value"] >= pool["max_value"]:
        player["ap_changed_ms"] = now
        pool["ap_cd"] = 0
    else:
        pool["ap_cd"] = period - (now - since)


def _gold(player):
    for entry in player.get("currency", []):
        if entry.get("type") == 2:
            return entry
    raise commands.Refused(ERROR_SHORT_OF_GOLD)


def _currency(player, kind):
    for entry in player.get("currency", []):
        if entry.get("type") == kind:
            return entry
    entry = {"type": kind, "value": 0}
    player.setdefault("currency", []).append(entry)
    return entry


START_GOLD_ENV = "VELISSE_START_GOLD"


def start_gold():
    """The gold of VELISSE_START_GOLD; None (the shipped start) when it is unset or not a whole
    number of 0 or more."""
    text = os.environ.get(START_GOLD_ENV, "")
    return int(text) if text.isascii() and text.isdigit() else None


def _new_player_with_start_gold(make):
    def made(*args, **kwargs):
        player = make(*args, **kwargs)
        gold = start_gold()
        if gold is not None:
            _currency(player, 2)["value"] = gold
        return player

    return made


@commands.command("show", 10017)
def buy_ap(ctx):
    """BUY_AP_KEY: the gold of `max_normal_ap` for its energy, past the maximum too."""
    player = ctx.player
    settle_energy(player)
    energy, price = energy_offer()
    gold = _gold(player)
    if gold["value"] < price:
        raise commands.Refused(ERROR_SHORT_OF_GOLD)
    gold["value"] -= price
    pool = _pool(player)
    if pool is not None:
        pool["value"] += energy
        settle_energy(player)
    return {"ap": player["ap"]}


def _with_settled_energy(handler):
    """The handler, with the player's energy brought up to date in its reply."""

    def settled(ctx):
        if ctx.player is not None:
            settle_energy(ctx.player)
        reply = handler(ctx)
        if isinstance(reply, dict) and "ap" in reply:
            player = ctx.player or ctx.world.player(str(reply.get("pid", "")))
            if player is not None:
                settle_energy(player)
                reply["ap"] = player["ap"]
        return reply

    return settled


for _key in ("login", "autoReg", commands.key_of("show", "1000")):
    if _key in commands._registry:
        commands._registry[_key] = _with_settled_energy(commands._registry[_key])

# Registration looks the maker up in its module when it runs.
commands.new_player = _new_player_with_start_gold(commands.new_player)
