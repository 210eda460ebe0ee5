"""Friends on the test server: the friend list, adding a friend by code and the friend box.

Every player has a friend code (six of A-Z0-9, made with the player) and a friend book: friends
`{id, name, is_reward}` and requests `{player_id, name, is_new}`. A new player's book starts with
two of the server's own friends, the box of the second already claimed, and one request from the
server. Adding a friend makes each player the other's friend and leaves the other a request,
new in the first list reply that carries it. A friend box is claimed once per friend; its reward
goes into the purse and the bag here exactly as the client adds it to its own. Importing this
module registers FRIEND_LIST_KEY, ADD_FRIEND_KEY and REWARD_FRIEND_BOX_KEY.
"""

import commands

ADD_FRIEND_KEY = 10018
REWARD_FRIEND_BOX_KEY = 10019
FRIEND_LIST_KEY = 10020

MAX_FRIENDS = 50

ERROR_UNKNOWN_CODE = 108  # no player has that friend code
ERROR_FRIEND_ALREADY = 109  # the two are friends already
ERROR_OWN_CODE = 501  # the player's own code
ERROR_FRIENDS_FULL = 502  # the player has 50 friends
ERROR_THEIR_FRIENDS_FULL = 503  # the other player has 50 friends
ERROR_NOT_A_FRIEND = 504  # a box of someone who is no friend
ERROR_BOX_CLAIMED = 505  # the box of that friend was claimed before

# The server's own friends of every new player and the request it leaves; ids far above the
# player ids, so that they never meet a real player.
SERVER_FRIENDS = ({"id": 900001, "name": "小葵", "is_reward": False},
                  {"id": 900002, "name": "阿哲", "is_reward": True})
SERVER_REQUEST = {"player_id": 900003, "name": "小林", "is_new": True}

# What one friend box holds: currencies and goods, in the shapes of a reward object.
BOX_CURRENCY = ({"type": 1, "value": 100}, {"type": 2, "value": 5})
BOX_GOODS = ({"team": 2, "id": 2001, "count": 1},)


def book(player):
    """The player's friend book, made with the starting friends when the player has none yet."""
    if "friends" not in player:
        player["friends"] = [dict(f) for f in SERVER_FRIENDS]
        player["friend_msgs"] = [dict(SERVER_REQUEST)]
    player.setdefault("friend_msgs", [])
    return player["friends"], player["friend_msgs"]


def _pid_id(player):
    return int(player["pid"])


@commands.command("show", FRIEND_LIST_KEY)
def friend_list(ctx):
    """The book as it stands; requests are new only in the first list that carries them."""
    friends, msgs = book(ctx.player)
    reply = {"list": [dict(f) for f in friends], "msg_list": [dict(m) for m in msgs]}
    for msg in msgs:
        if msg.get("is_new"):
            msg["is_new"] = False
    return reply


@commands.command("show", ADD_FRIEND_KEY)
def add_friend(ctx):
    """Makes the holder of `code` (any case) and the sender friends of each other."""
    player = ctx.player
    other = ctx.world.player_by_code(ctx.fields.get("code", ""))
    if other is None:
        raise commands.Refused(ERROR_UNKNOWN_CODE)
    if other is player:
        raise commands.Refused(ERROR_OWN_CODE)
    mine, _ = book(player)
    theirs, their_msgs = book(other)
    if any(f.get("id") == _pid_id(other) for f in mine):
        raise commands.Refused(ERROR_FRIEND_ALREADY)
    if len(mine) >= MAX_FRIENDS:
        raise commands.Refused(ERROR_FRIENDS_FULL)
    if len(theirs) >= MAX_FRIENDS:
        raise commands.Refused(ERROR_THEIR_FRIENDS_FULL)
    mine.append({"id": _pid_id(other), "name": other.get("name") or other["acct"],
                 "is_reward": False})
    if not any(f.get("id") == _pid_id(player) for f in theirs):
        theirs.append({"id": _pid_id(player), "name": player.get("name") or player["acct"],
                       "is_reward": False})
    their_msgs.append({"player_id": _pid_id(player), "name": player.get("name") or player["acct"],
                       "is_new": True})
    import tasks  # imported here: tasks uses this module
    tasks.count(ctx, "friend")
    return {}


def _whole(text):
    return int(text) if commands._WHOLE.match(text or "") else None


def _currency(player, kind):
    for entry in player.setdefault("currency", []):
        if entry.get("type") == kind:
            return entry
    entry = {"type": kind, "value": 0}
    player["currency"].append(entry)
    return entry


def _prop_id(entry):
    return entry.get("equip_id", entry.get("id"))


def _next_index(goods):
    taken = [_whole(str(g.get("index", ""))) for g in goods]
    return str(max([i for i in taken if i is not None] + [0]) + 1)


def _grant_goods(player, reward_goods):
    """Each piece goes onto the stack of the same team and id, or into a new slot; the reply names
    the slot, so the client merges it into the same entry."""
    goods = player.setdefault("goods", [])
    granted = []
    for piece in reward_goods:
        stack = None
        if piece["team"] != 1:
            stack = next((g for g in goods if g.get("team") == piece["team"] and
                          _prop_id(g) == piece["id"]), None)
        if stack is None:
            stack = {"index": _next_index(goods), "team": piece["team"], "id": piece["id"],
                     "count": 0, "state": 0, "locked": 0}
            goods.append(stack)
        stack["count"] = stack.get("count", 0) + piece["count"]
        granted.append({"index": stack["index"], "team": piece["team"], "id": piece["id"],
                        "count": piece["count"]})
    return granted


@commands.command("show", REWARD_FRIEND_BOX_KEY)
def reward_friend_box(ctx):
    """The box of friend `fid`, once."""
    fid = _whole(ctx.fields.get("fid", ""))
    friends, _ = book(ctx.player)
    friend = next((f for f in friends if f.get("id") == fid), None) if fid is not None else None
    if friend is None:
        raise commands.Refused(ERROR_NOT_A_FRIEND)
    if friend.get("is_reward"):
        raise commands.Refused(ERROR_BOX_CLAIMED)
    friend["is_reward"] = True
    for entry in BOX_CURRENCY:
        _currency(ctx.player, entry["type"])["value"] += entry["value"]
    goods = _grant_goods(ctx.player, BOX_GOODS)
    return {"id": fid, "reward": {"currency": [dict(c) for c in BOX_CURRENCY], "goods": goods}}
