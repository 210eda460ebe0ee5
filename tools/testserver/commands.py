"""Game commands of the test server: one small handler per command, found by name.

A form posted to a path ending in ".action" names its command in the field `m`; commands sent as
`m` = "show" are told apart by their `showId`. Every such form but "echo" is checked first (see
`check`). A handler receives a Context and returns either a dict or list (sent as JSON) or a
Reply. Each base path (the path before the endpoint file) is a game server of its own, with its
own accounts (`ctx.world`). Add a command with:

    @command("login")
    def login(ctx):
        return {"pid": 1}

    @command("show", 10003)
    def work(ctx):
        ...
"""

import hashlib
import hmac
import re
import secrets
import threading
import time

_registry = {}

# error_code values: a request refused before (or instead of) its command.
ERROR_MALFORMED = 101  # a form that cannot be read (no `m`, a field given twice, ...)
ERROR_STALE = 102  # `t` missing, not a whole number, or too far from the server clock
ERROR_SIGNATURE = 103  # unknown player, wrong `sn`, or the server has no key
ERROR_LOGIN_REQUIRED = 104  # a command other than autoReg and login without `pid`
ERROR_UNKNOWN_COMMAND = 105
ERROR_LOGIN_FAILED = 106  # no such account, or the wrong password

UNSIGNED = {"autoReg", "login"}
UNCHECKED = {"echo"}
DEFAULT_MAX_SKEW_MS = 300000

_WHOLE = re.compile(r"-?[0-9]+\Z")


def key_of(m, show_id=None):
    return f"show/{show_id}" if m == "show" and show_id is not None else m


def command(m, show_id=None):
    """Registers the decorated function as the handler of a command."""

    def register(handler):
        _registry[key_of(m, None if show_id is None else str(show_id))] = handler
        return handler

    return register


def find(fields):
    """The handler for a request's first `m` (and `showId`), or None."""
    m = fields.get("m")
    if m is None:
        return None
    return _registry.get(key_of(m, fields.get("showId")))


class Refused(Exception):
    def __init__(self, code):
        super().__init__(code)
        self.code = code


class World:
    """One game server: its accounts by name and its players by pid."""

    def __init__(self):
        self.accounts = {}  # acct -> pid
        self.players = {}  # pid -> player dict
        self.next_pid = 1


class Context:
    """What a handler sees: the request and the server-wide game state (guarded by `lock`)."""

    state = {}
    lock = threading.Lock()

    def __init__(self, method, path, fields, field_list):
        self.method = method
        self.path = path
        self.fields = fields  # first value of each name
        self.field_list = field_list  # every (name, value) in order
        self.base = path[:path.rfind("/") + 1]
        worlds = Context.state.setdefault("worlds", {})
        self.world = worlds.setdefault(self.base, World())
        self.player = None  # the signed-in player, once checked


def fields_of(field_list):
    """The first value of each name; a name given twice with different values is malformed."""
    fields = {}
    for name, value in field_list:
        if name in fields and fields[name] != value:
            raise Refused(ERROR_MALFORMED)
        fields.setdefault(name, value)
    if not fields.get("m"):
        raise Refused(ERROR_MALFORMED)
    return fields


def signature(pid, t, key):
    return hashlib.md5((pid + t + key).encode("utf-8")).hexdigest()


def check(ctx, key, max_skew_ms, now_ms=None):
    """Raises Refused unless the form may reach its handler: `t` a whole number near the server
    clock; with `pid`, a known player of this server and `sn` its signature; without, only the
    unsigned commands. Called with the world's lock held."""
    m = ctx.fields["m"]
    if m in UNCHECKED:
        return
    t = ctx.fields.get("t", "")
    if not _WHOLE.match(t):
        raise Refused(ERROR_STALE)
    now = time.time() * 1000 if now_ms is None else now_ms
    if abs(int(t) - now) > max_skew_ms:
        raise Refused(ERROR_STALE)
    pid = ctx.fields.get("pid")
    if pid is None:
        if m not in UNSIGNED:
            raise Refused(ERROR_LOGIN_REQUIRED)
        return
    sn = ctx.fields.get("sn", "")
    player = ctx.world.players.get(pid)
    expected = signature(pid, t, key) if key else ""
    # Compared in constant time, and compared even for an unknown player.
    good = hmac.compare_digest(sn.encode("utf-8"), expected.encode("utf-8"))
    if not key or player is None or not good:
        raise Refused(ERROR_SIGNATURE)
    ctx.player = player


def new_player(world):
    """A guest: a name of 8 to 16 [a-z0-9] and a random secret of its own."""
    while True:
        acct = "".join(secrets.choice("abcdefghijklmnopqrstuvwxyz0123456789")
                       for _ in range(8 + secrets.randbelow(9)))
        if acct not in world.accounts:
            break
    pid = str(world.next_pid)
    world.next_pid += 1
    player = {
        "pid": pid,
        "acct": acct,
        "pwd": secrets.token_hex(16),
        "is_bundle": False,
        "fun_key": 0,
        "ap": [{"type": 1, "value": 50, "max_value": 50, "ap_cd": 0},
               {"type": 2, "value": 10, "max_value": 10, "ap_cd": 0},
               {"type": 3, "value": 10, "max_value": 10, "ap_cd": 0}],
        "currency": [{"type": 1, "value": 1000}, {"type": 2, "value": 10},
                     {"type": 3, "value": 0}, {"type": 4, "value": 0}, {"type": 5, "value": 0}],
    }
    world.accounts[acct] = pid
    world.players[pid] = player
    return player


def login_reply(player):
    return {key: player[key] for key in ("pid", "acct", "is_bundle", "fun_key", "ap", "currency")}


@command("echo")
def echo(ctx):
    """Diagnostic command, never checked: answers with the fields it received."""
    return {"m": "echo", "fields": ctx.field_list}


@command("autoReg")
def auto_reg(ctx):
    """Registers a guest; its own secret comes back in `pwd`, once."""
    player = new_player(ctx.world)
    reply = login_reply(player)
    reply["pwd"] = player["pwd"]
    return reply


@command("login")
def login(ctx):
    pid = ctx.world.accounts.get(ctx.fields.get("acct", ""))
    player = ctx.world.players.get(pid) if pid else None
    given = ctx.fields.get("pwd", "").encode("utf-8")
    stored = (player["pwd"] if player else "").encode("utf-8")
    if not hmac.compare_digest(given, stored) or player is None:
        raise Refused(ERROR_LOGIN_FAILED)
    return login_reply(player)


@command("show", 1000)
def activate(ctx):
    """ACTIVATE_KEY: the action-point pools."""
    return {"ap": ctx.player["ap"]}
