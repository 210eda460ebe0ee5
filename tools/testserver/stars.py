"""The daily rewards list, the day's and top stars and another player's girl (or a leaderboard's
computer-run girl) of the test server.

Stars: the first girls of this server's players come first (in the order they registered),
then girls of the npc table fill the list up to ten. A filler wears one piece in every slot,
its clothes taken in turn from the slot-1 rows so that neighbouring stars are dressed
differently; every star wears clothes, so every page has a model. The day's reward can be
taken once a calendar day; the server's purse gains exactly what the reply's reward gives.
Importing this module registers the commands.
"""

import copy
import time

import commands
import daily

ERROR_UNKNOWN_PLAYER = 116  # "error" row 116
ERROR_NO_SUCH_STAR = 117  # "error" row 117
ERROR_CLAIMED_TODAY = 111  # "error" row 111

MAX_STARS = 10
# Npc girls that fill the star list, in order.
FILLER_GIRLS = ("1002", "2001", "2002", "2003", "3001", "3002", "3003", "3004", "1001")
# What the day's star gives: cash 500 and gold 5.
STAR_REWARD = {"currency": [{"type": 1, "value": 500}, {"type": 2, "value": 5}]}


def _today():
    return time.strftime("%Y-%m-%d", time.localtime())


def _tables():
    return commands.settings.tables


_slot_cache = {}


def _slot_rows(slot):
    """The sys_equip ids of one slot type, in id order (worked out once per table)."""
    rows = _tables().get("sys_equip")
    cached = _slot_cache.get(slot)
    if cached is None or cached[0] is not rows:
        cached = _slot_cache[slot] = (rows, sorted(
            (i for i, row in rows.items() if row.get("type") == str(slot)), key=int))
    return list(cached[1])


def _slot_of(piece):
    row = _tables().get("sys_equip").get(str(piece.get("equip_id", piece.get("id", ""))), {})
    return row.get("type", "")


def _npc_name(npc_id):
    return _tables().get("sys_npc").get(str(npc_id), {}).get("name", "")


def _piece(index, equip_id, level):
    return {"index": index, "team": 1, "equip_id": int(equip_id), "count": 1, "state": 1,
            "locked": 0, "level": level, "exp": 0, "next_exp": 100}


def _player_star(player, position):
    """A copy of the player's first girl, named, in clothes."""
    girls = player.get("gf") or []
    if not girls:
        return None
    # A request's players are its own, so only what is changed here needs a copy.
    girl = dict(girls[0])
    if "equip" in girl:
        girl["equip"] = list(girl["equip"])
    girl["gf_name"] = girl.get("name") or girl.get("gf_name") or _npc_name(girl.get("oid", ""))
    if not any(_slot_of(p) == "1" for p in girl.get("equip", [])):
        clothes = _slot_rows(1)
        if clothes:
            girl.setdefault("equip", []).append(
                _piece("star-%d-1" % position, clothes[position % len(clothes)], 1))
    return girl


def _filler_star(npc_id, position):
    equip = []
    for slot in range(1, 5):
        rows = _slot_rows(slot)
        if rows:
            equip.append(_piece("star-%d-%d" % (position, slot), rows[position % len(rows)],
                                1 + position % 5))
    abilities = [{"type": t, "level": 20 + (position * 7 + t * 3) % 30,
                  "org_level": 10 + (position * 5 + t) % 20, "exp": 0, "next_exp": 100}
                 for t in range(1, 8)]
    return {"id": int(npc_id), "gf_id": int(npc_id), "oid": npc_id, "gf_name": _npc_name(npc_id),
            "ability": abilities, "equip": equip}


def stars(world):
    """The star list of a server: players' girls first, then the fillers, at most ten."""
    found = []
    for player in world.players_in_order(fields=("gf",)):
        girl = _player_star(player, len(found))
        if girl is not None:
            found.append(girl)
            if len(found) == MAX_STARS:
                break
    for npc_id in FILLER_GIRLS:
        if len(found) == MAX_STARS:
            break
        found.append(_filler_star(npc_id, len(found)))
    return found


def _whole(text):
    return int(text) if commands._WHOLE.match(text or "") else 0


@commands.command("show", 10031)
def show_top_star(ctx):
    """SHOW_TOP_STAR_KEY: the star at place `id` (1 the day's star), the number of stars and,
    on the day's star, whether its reward was taken today."""
    found = stars(ctx.world)
    place = _whole(ctx.fields.get("id", ""))
    if not 1 <= place <= len(found):
        raise commands.Refused(ERROR_NO_SUCH_STAR)
    reply = dict(found[place - 1])
    reply["rank_count"] = len(found)
    if place == 1:
        reply["is_rewarded"] = ctx.player.get("star_claimed") == _today()
    return reply


@commands.command("show", 10032)
def reward_top_star(ctx):
    """REWARD_TOP_STAR_KEY: the day's star reward, once a day, into the server's purse too."""
    player = ctx.player
    if player.get("star_claimed") == _today():
        raise commands.Refused(ERROR_CLAIMED_TODAY)
    player["star_claimed"] = _today()
    purse = player.setdefault("currency", [])
    for gain in STAR_REWARD["currency"]:
        entry = next((c for c in purse if c.get("type") == gain["type"]), None)
        if entry is None:
            entry = {"type": gain["type"], "value": 0}
            purse.append(entry)
        entry["value"] += gain["value"]
    return {"reward": copy.deepcopy(STAR_REWARD)}


def filler_girl(npc_id):
    """A filler girl as the leaderboards show her: dressed and levelled by her place among the
    fillers."""
    position = FILLER_GIRLS.index(npc_id) if npc_id in FILLER_GIRLS else 0
    return _filler_star(npc_id, position)


def computer_girl(player_id):
    """The filler girl of a computer-run leaderboard line, whose `player_id` is the negative of
    her npc id; None for any other id."""
    text = str(player_id or "")
    npc = text[1:] if text.startswith("-") else ""
    if not npc.isdigit() or npc not in FILLER_GIRLS:
        return None
    return filler_girl(npc)


@commands.command("show", 10034)
def show_gf_info(ctx):
    """SHOW_GF_INFO_KEY: the first girl of the player `p_id` of this server, or the filler girl
    of a computer-run leaderboard line."""
    girl = computer_girl(ctx.fields.get("p_id", ""))
    if girl is not None:
        return girl
    player = ctx.world.player(ctx.fields.get("p_id", ""))
    girl = _player_star(player, 0) if player else None
    if girl is None:
        raise commands.Refused(ERROR_UNKNOWN_PLAYER)
    return girl


@commands.command("show", 10015)
def daily_reward_list(ctx):
    """DAILY_REWARD_LIST_KEY: every gift's state (0 claimable, 1 not yet, 2 claimed) in kind
    order, today's wins and today's gold spent (daily.py). Books nothing."""
    return daily.reward_list(ctx.player)
