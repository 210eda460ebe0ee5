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

A handler runs inside one transaction of the state (storage.py tells what it may keep there and
how): what it changes in `ctx.player`, in other players of `ctx.world` and in its module's data
is written when it returns; a refusal (raising Refused) writes nothing. Passwords are kept only
as salted hashes. `dispatch` runs a form the way the HTTP front does; tests call it too, and
`open_world` to look at or prepare the state.
"""

import hashlib
import hmac
import re
import secrets
import threading
import time

import newplayer
import storage

_registry = {}

# error_code values. Each has a row of that id in the game's "error" table.
ERROR_LOGIN_FAILED = 101  # no such account, or the wrong password
ERROR_NAME_TAKEN = 102  # the account name belongs to another account
ERROR_MALFORMED = 301  # a form that cannot be read (no `m`, a field given twice, ...)
ERROR_STALE = 302  # `t` missing, not a whole number, or too far from the server clock
ERROR_SIGNATURE = 303  # unknown player, wrong `sn`, or the server has no key
ERROR_LOGIN_REQUIRED = 304  # a command that needs a signed player sent without `pid`
ERROR_UNKNOWN_COMMAND = 305
ERROR_BAD_ACCOUNT = 306  # an account name or password outside the length or the characters
ERROR_ALREADY_BOUND = 307  # binding an account that is bound already

# "reg" goes unsigned only from the registration screen, which sends `name` (see `reg`).
UNSIGNED = {"autoReg", "login", "reg"}
UNCHECKED = {"echo"}
DEFAULT_MAX_SKEW_MS = 300000

# Letters, digits and the signs _ + - * /.
ACCOUNT_CHARS = re.compile(r"[A-Za-z0-9_+\-*/]+\Z")
BIND_LENGTH = (6, 16)
REG_ACCOUNT_LENGTH = (4, 16)
PASSWORD_LENGTH = (6, 16)
NAME_LENGTH = (1, 16)

HASH_ITERATIONS = 20000
FRIEND_CODE_CHARS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"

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


class Settings:
    """How the server treats accounts and where it keeps them; set once at start by
    `configure`."""

    def __init__(self):
        # Guests get a secret of their own; without, the shared password below.
        self.guest_secret = True
        self.shared_password = ""
        self.tables = newplayer.Tables()
        self.store = None
        # --seed: the game's draws (a step's outcome, new offers) repeat from run to run.
        self.seed = None


settings = Settings()


def configure(state_path=None, guest_secret=True, shared_password="", data_dir=None,
              import_path=None, seed=None):
    """Sets the account rules and opens the state: the database `state_path`, or one in memory
    without. A JSON state of an earlier server (`import_path`) is read into a database made now.
    Raises storage.StateError, whose message is the line to show, for a state that cannot be
    used."""
    settings.guest_secret = guest_secret
    settings.shared_password = shared_password
    settings.seed = seed
    settings.tables = newplayer.Tables(data_dir or newplayer.DEFAULT_DATA)
    if settings.store is not None:
        settings.store.close()
        settings.store = None
    store = storage.Store(state_path)
    if import_path and store.created:
        try:
            store.import_json(import_path)
        except storage.StateError:
            # The next start makes the database again and tries the import again.
            store.discard()
            raise
    settings.store = store


def close():
    """Closes the state, so that a database on disk is left without journal files."""
    if settings.store is not None:
        settings.store.close()
        settings.store = None


def open_world(base):
    """The World of game server `base` alone with the state, for tools and tests:
    `with open_world("/s1/") as world: ...`; what the block changes is written at its end.
    Requests wait meanwhile, so the block sends none."""
    return settings.store.session(base)


def base_of(path):
    """The game server of a request: its path up to the endpoint file."""
    return path[:path.rfind("/") + 1]


class Context:
    """What a handler sees: the request, the game server's state in this request's transaction
    (`world`) and, once checked, the signed-in player."""

    def __init__(self, method, path, fields, field_list, world):
        self.method = method
        self.path = path
        self.fields = fields  # first value of each name
        self.field_list = field_list  # every (name, value) in order
        self.base = base_of(path)
        self.world = world
        self.player = None  # the signed-in player, once checked

    def player_data(self, module):
        """The signed-in player's dict of `module` (see storage.py)."""
        return self.world.player_data(self.player["pid"], module)

    def server_data(self, module, key=""):
        """This game server's dict of `module` under `key` (see storage.py)."""
        return self.world.server_data(module, key)

    def once(self, name, make):
        """make() once per request, even when the request runs again (see storage.py)."""
        return self.world.once(name, make)

    def changed(self):
        """Changes are written by themselves when the handler returns; kept for handlers that
        still say so."""


_script_lock = threading.Lock()


def _scripted_reply(scripted, name):
    """The script's reply for a command: the same one every time, or, for a list, the next of
    the list (None once it is used up, and for a null in it: the handler answers)."""
    entry = scripted.get(name)
    if not isinstance(entry, list):
        return entry
    with _script_lock:
        return entry.pop(0) if entry else None


def dispatch(method, path, field_list, key, max_skew_ms, scripted=None):
    """Runs a game form as the HTTP front does: checks it, then the script's reply for it (from
    `scripted`, by key_of) or its handler, in one transaction of its game server. What the
    handler returned; raises Refused for a refused, unknown or malformed form."""
    fields = fields_of(field_list)

    def run(world):
        ctx = Context(method, path, fields, field_list, world)
        check(ctx, key, max_skew_ms)
        if scripted:
            name = key_of(fields["m"], fields.get("showId"))
            # Taken once per request, however often the request runs.
            reply = ctx.once(("script", name), lambda: _scripted_reply(scripted, name))
            if reply is not None:
                return reply
        handler = find(fields)
        if handler is None:
            raise Refused(ERROR_UNKNOWN_COMMAND)
        return handler(ctx)

    return settings.store.run(base_of(path), run)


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
    unsigned commands."""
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
    player = ctx.world.player(pid)
    expected = signature(pid, t, key) if key else ""
    # Compared in constant time, and compared even for an unknown player.
    good = hmac.compare_digest(sn.encode("utf-8"), expected.encode("utf-8"))
    if not key or player is None or not good:
        raise Refused(ERROR_SIGNATURE)
    ctx.player = player


# --- Passwords

def hash_password(password, salt=None):
    """A fresh salt (hex) and the PBKDF2 digest (hex) of the password under it."""
    salt = secrets.token_bytes(16) if salt is None else bytes.fromhex(salt)
    digest = hashlib.pbkdf2_hmac("sha256", password.encode("utf-8"), salt, HASH_ITERATIONS)
    return {"salt": salt.hex(), "hash": digest.hex()}


# Compared against when the account does not exist, so that an unknown name costs the same.
_NOBODY = hash_password(secrets.token_hex(16))


def password_matches(player, given):
    stored = player["password"] if player else _NOBODY
    tried = hash_password(given, stored["salt"])["hash"]
    return hmac.compare_digest(tried.encode("ascii"), stored["hash"].encode("ascii")) and \
        player is not None


def fits(value, length):
    return length[0] <= len(value) <= length[1] and ACCOUNT_CHARS.match(value) is not None


# --- Players

def _new_acct(world):
    while True:
        acct = "".join(secrets.choice("abcdefghijklmnopqrstuvwxyz0123456789")
                       for _ in range(8 + secrets.randbelow(9)))
        if world.account_pid(acct) is None:
            return acct


def _friend_code(world):
    while True:
        code = "".join(secrets.choice(FRIEND_CODE_CHARS) for _ in range(6))
        if world.player_by_code(code) is None:
            return code


def new_player(world, acct=None, password=None, bound=False, name=""):
    """A player with a new role from the shipped tables; a guest (no `acct`) gets a name of 8 to
    16 [a-z0-9]. The player dict keeps only the password's salted hash."""
    # Hashed once: a registration that runs again (another request changed what it read)
    # does not pay for the hash again.
    hashed = world.once(("password", password or ""), lambda: hash_password(password or ""))
    acct = acct or _new_acct(world)
    pid = world.new_pid()
    player = {"pid": pid, "acct": acct, "password": dict(hashed),
              "is_bundle": bound, "name": name, "code": _friend_code(world)}
    player.update(newplayer.new_role(settings.tables))
    world.set_account(acct, pid)
    world.add_player(player)
    return player


ROLE_KEYS = ("fun_key", "gf", "goods", "task", "job", "study", "achieve", "ap", "currency",
             "vip_end_date", "code")


def login_reply(player):
    reply = {"pid": player["pid"], "acct": player["acct"], "is_bundle": player["is_bundle"]}
    if player.get("name"):
        reply["name"] = player["name"]
    for key in ROLE_KEYS:
        if key in player:
            reply[key] = player[key]
    return reply


@command("echo")
def echo(ctx):
    """Diagnostic command, never checked: answers with the fields it received."""
    return {"m": "echo", "fields": ctx.field_list}


@command("autoReg")
def auto_reg(ctx):
    """Registers a guest. Its own secret comes back in `pwd`, once; with guest secrets off, the
    guest gets the shared password and the reply carries none."""
    if settings.guest_secret:
        secret = ctx.once("guest secret", lambda: secrets.token_hex(16))
        player = new_player(ctx.world, password=secret)
    else:
        secret = None
        player = new_player(ctx.world, password=settings.shared_password)
    reply = login_reply(player)
    if secret:
        reply["pwd"] = secret
    return reply


@command("login")
def login(ctx):
    pid = ctx.world.account_pid(ctx.fields.get("acct", ""))
    player = ctx.world.player(pid) if pid else None
    if not password_matches(player, ctx.fields.get("pwd", "")):
        raise Refused(ERROR_LOGIN_FAILED)
    return login_reply(player)


@command("reg")
def reg(ctx):
    """Signed: binds the signed-in guest to the name and password sent; the same player id.
    Unsigned with `name` (the registration screen): a new bound account, answered as a login."""
    acct = ctx.fields.get("acct", "")
    pwd = ctx.fields.get("pwd", "")
    if ctx.player is None:
        name = ctx.fields.get("name")
        if name is None:
            raise Refused(ERROR_LOGIN_REQUIRED)
        if not fits(acct, REG_ACCOUNT_LENGTH) or not fits(pwd, PASSWORD_LENGTH) or \
                not NAME_LENGTH[0] <= len(name) <= NAME_LENGTH[1]:
            raise Refused(ERROR_BAD_ACCOUNT)
        if ctx.world.account_pid(acct) is not None:
            raise Refused(ERROR_NAME_TAKEN)
        player = new_player(ctx.world, acct=acct, password=pwd, bound=True, name=name)
        return login_reply(player)
    player = ctx.player
    if player["is_bundle"]:
        raise Refused(ERROR_ALREADY_BOUND)
    if not fits(acct, BIND_LENGTH) or not fits(pwd, PASSWORD_LENGTH):
        raise Refused(ERROR_BAD_ACCOUNT)
    if ctx.world.account_pid(acct) not in (None, player["pid"]):
        raise Refused(ERROR_NAME_TAKEN)
    ctx.world.drop_account(player["acct"])
    ctx.world.set_account(acct, player["pid"])
    player["acct"] = acct
    player["password"] = ctx.once(("password", pwd), lambda: hash_password(pwd))
    player["is_bundle"] = True
    return {"pid": player["pid"], "acct": acct, "is_bundle": True}


@command("show", 1000)
def activate(ctx):
    """ACTIVATE_KEY: the action-point pools."""
    return {"ap": ctx.player["ap"]}
