"""Names and the app-store logins of the test server.

INIT_NAME_KEY (free) and CHANGE_NAME_KEY (charged) store a name for the player (`gfId` 0) or one
of the player's girls (`gfId` her id) and answer `gf_id` and `name`; the next login reply carries
it. A name must keep the client's rule: 1 to 8 characters, each a digit, a Latin letter or an
ideograph from U+4E00 to U+9FA5, a width of at most 8 where each ideograph counts 2, and none of
the words the client filters out. The rename charge is `change_name_cost` of "sys_role" row "1",
read as the client reads it: "type:amount" pairs, the first pair of a currency winning, a pair
that is no currency skipped; "0" or "" is free. A rename the purse cannot pay is refused whole.

A store login is `m` "login" sent to a store's own endpoint file ("pay_qq.action", ...) instead of
"gf.action". The stores' own check is stood in for by a fixture, a JSON file given with
`--store-logins PATH`:

    {"pay_qq.action": [{"acct": "open-1", "token": "t-1", "user": "alice"}], ...}

Each entry lists the fields that store vouches for and the store's user they belong to. A login
whose fields hold every field of an entry, with the same values, is that user's: it gets a login
reply with the account of this server kept for that store user, made at the first login. Any
other store login (no fixture, an unknown token, another user's identifier beside a token) is
refused with ERROR_STORE_LOGIN. The accounts made here have a random password that is never sent,
so they cannot be entered through "gf.action".
"""

import hmac
import json
import re
import secrets
import sys

import commands
import purchases
import spent

ERROR_BAD_NAME = 118  # "error" row 118: a name breaking the naming rule
ERROR_STORE_LOGIN = 119  # "error" row 119: a store login the store does not vouch for

# Currencies the rename may cost, with the refusal of each when the purse is short.
SHORT_OF = {1: 104, 2: purchases.ERROR_SHORT_OF_GOLD, 3: 113, 4: 114, 5: 110}

STORE_ENDPOINTS = ("pay_360.action", "pay_baidu.action", "pay_qq.action", "pay_nduo.action",
                   "pay_gfan.action", "pay_nd91.action", "pay_ky.action")
STORE_LOGINS_OPTION = "--store-logins"

NAME_CHARS = re.compile("[0-9a-zA-Z\u4e00-\u9fa5]+\\Z")
NAME_MAX_CHARS = 8
NAME_MAX_WIDTH = 8
# The words the client's filter removes from every name typed.
FILTERED_WORDS = ("钓鱼岛", "尖阁列岛")


def name_width(name):
    return len(name) + sum(1 for c in name if "\u4e00" <= c <= "\u9fa5")


def name_fits(name):
    return (0 < len(name) <= NAME_MAX_CHARS and NAME_CHARS.match(name) is not None and
            name_width(name) <= NAME_MAX_WIDTH and not any(w in name for w in FILTERED_WORDS))


def _whole(text):
    text = (text or "").strip()
    return int(text) if commands._WHOLE.match(text) else 0


def rename_cost():
    """The amount of each currency a rename costs: {type: amount}, amounts above 0 only."""
    cell = purchases.role_row().get("change_name_cost", "")
    if cell in ("", "0"):
        return {}
    cost = {}
    for pair in cell.split(","):
        parts = pair.split(":")
        kind = _whole(parts[0])
        if kind in SHORT_OF and kind not in cost:
            cost[kind] = _whole(parts[1]) if len(parts) > 1 else 0
    return {kind: amount for kind, amount in cost.items() if amount > 0}


def _target(ctx):
    """The girl dict named by `gfId`, or None for the player; an unknown target is malformed."""
    gf_id = ctx.fields.get("gfId", "")
    if not commands._WHOLE.match(gf_id):
        raise commands.Refused(commands.ERROR_MALFORMED)
    if int(gf_id) == 0:
        return None
    for girl in ctx.player.get("gf", []):
        if girl.get("gf_id") == int(gf_id):
            return girl
    raise commands.Refused(commands.ERROR_MALFORMED)


def _store_name(ctx, charge):
    name = ctx.fields.get("name", "")
    girl = _target(ctx)
    if not name_fits(name):
        raise commands.Refused(ERROR_BAD_NAME)
    if charge:
        purse = {c.get("type"): c for c in ctx.player.get("currency", [])}
        cost = rename_cost()
        for kind, amount in sorted(cost.items()):
            if purse.get(kind, {}).get("value", 0) < amount:
                raise commands.Refused(SHORT_OF[kind])
        for kind, amount in cost.items():
            purse[kind]["value"] -= amount
        spent.gold(ctx.player, cost.get(2, 0))
    if girl is None:
        ctx.player["name"] = name
    else:
        girl["name"] = name
    return {"gf_id": 0 if girl is None else girl["gf_id"], "name": name}


@commands.command("show", 10038)
def init_name(ctx):
    """INIT_NAME_KEY: the first name, free."""
    return _store_name(ctx, charge=False)


@commands.command("show", 10025)
def change_name(ctx):
    """CHANGE_NAME_KEY: a new name for the rename charge."""
    return _store_name(ctx, charge=True)


# --- Store logins

class StoreLogins:
    """The fixture: per endpoint file, the entries of (vouched fields, store user)."""

    def __init__(self, entries=None):
        self.entries = entries or {}

    @staticmethod
    def load(path):
        with open(path, encoding="utf-8") as f:
            loaded = json.load(f)
        if not isinstance(loaded, dict):
            raise ValueError("the store logins are an object by endpoint file")
        entries = {}
        for endpoint, listed in loaded.items():
            if endpoint not in STORE_ENDPOINTS or not isinstance(listed, list):
                raise ValueError("unknown store endpoint or no list: %r" % endpoint)
            for entry in listed:
                if not isinstance(entry, dict) or len(entry) < 2 or not all(
                        isinstance(v, str) and v for v in entry.values()) or "user" not in entry:
                    raise ValueError("an entry of %s needs a user and fields, none empty"
                                     % endpoint)
                user = entry["user"]
                vouched = {k: v for k, v in entry.items() if k != "user"}
                entries.setdefault(endpoint, []).append((vouched, user))
        return StoreLogins(entries)

    def user_of(self, endpoint, fields):
        """The store user whose vouched fields the form holds, or None."""
        found = None
        for vouched, user in self.entries.get(endpoint, []):
            # Every entry is compared in full, in constant time per field.
            good = all(hmac.compare_digest(fields.get(k, "").encode("utf-8"), v.encode("utf-8"))
                       for k, v in vouched.items())
            if good and found is None:
                found = user
        return found


store_logins = StoreLogins()


def _endpoint(ctx):
    return ctx.path[ctx.path.rfind("/") + 1:]


def _store_account(ctx, endpoint, user):
    key = endpoint + ":" + user
    player = ctx.world.player_by_store(key)
    if player is not None:
        return player
    player = commands.new_player(ctx.world,
                                 password=ctx.once("store secret", lambda: secrets.token_hex(16)))
    player["store"] = key
    return player


def store_login(ctx):
    endpoint = _endpoint(ctx)
    user = store_logins.user_of(endpoint, ctx.fields)
    if user is None:
        raise commands.Refused(ERROR_STORE_LOGIN)
    return commands.login_reply(_store_account(ctx, endpoint, user))


def _by_endpoint(account_login, store):
    def dispatched(ctx):
        if _endpoint(ctx) in STORE_ENDPOINTS:
            return store(ctx)
        return account_login(ctx)

    return dispatched


commands._registry["login"] = _by_endpoint(commands._registry["login"],
                                           purchases._with_settled_energy(store_login))


def load_store_logins(path):
    """Loads the fixture of `--store-logins`; one that cannot be read stops the server."""
    try:
        store_logins.entries = StoreLogins.load(path).entries
    except (OSError, ValueError) as e:
        sys.exit("testserver: %s: %s" % (STORE_LOGINS_OPTION, e))
