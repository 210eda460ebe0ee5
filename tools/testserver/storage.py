"""The test server's state: one SQLite database; each request is written whole or not at all.

With --state FILE the database is that file (WAL journal, readable by its owner only); without,
it lives in memory for the life of the server. Every game server (base path) keeps its own rows.
A handler sees its game server through `ctx.world`, a World made afresh for each request (the
module API, also in README.md):

    ctx.player                          the signed-in player's dict (what logins send)
    ctx.world.player(pid)               any player of this server, or None
    ctx.world.player_by_code(code)      the player with that friend code, or None
    ctx.world.players_in_order(fields)  every player in id order (with `fields`: only those
                                        keys, as a look only)
    ctx.player_data("jobs")             a dict of the module's own for the signed-in player
    ctx.world.player_data(pid, "jobs")  ... for any player
    ctx.server_data("rankings", key)    a dict of the module's own for this game server
    ctx.once("name", make)              make() once per request, however often it runs

Change the dicts in place: whatever a request changed is written when its handler returns, all
of it or (when it raises, as a refusal does) none of it. Values must be JSON (dicts, lists,
text, numbers, true/false/null). Keep a module's state in its own player_data/server_data dict,
not under new keys of the player dict, which every login sends.

Requests run side by side and each acts as if it ran alone. One that only reads never waits.
One that writes hands its changes to the writer thread, which commits the changes of the
requests waiting at that moment together; a request that read a row another request changed
meanwhile runs again first, on the state as it is now. So a handler must derive its reply from
the state and the form alone; what must stay the same when it runs again (a secret handed out,
an expensive hash) comes from `ctx.once`. Data that many players change at once (a leaderboard)
is best split by `key` (a board and period each), so that their requests do not make each other
run again.
"""

import contextlib
import json
import os
import queue
import re
import sqlite3
import threading

FORMAT = "velisse-testserver-state 1"
# Seconds a connection waits for a lock another process holds before it gives up.
BUSY_TIMEOUT_S = 10.0
# Seconds between two copies of the journal into the database.
CHECKPOINT_EVERY_S = 0.5
# Requests written in one transaction at most.
MAX_BATCH = 64
# Rows fetched at a time when a request walks the players in order.
WALK_BATCH = 10

# `code` (upper case) and `store` repeat the player dict's friend code and store login, so that
# they can be looked up, and `num` orders the players as their ids do.
_SCHEMA = (
    "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE servers(base TEXT PRIMARY KEY, next_pid INTEGER NOT NULL)",
    "CREATE TABLE accounts(base TEXT NOT NULL, acct TEXT NOT NULL, pid TEXT NOT NULL,"
    " PRIMARY KEY(base, acct))",
    "CREATE TABLE players(base TEXT NOT NULL, pid TEXT NOT NULL, num INTEGER NOT NULL, code TEXT,"
    " store TEXT, data TEXT NOT NULL, PRIMARY KEY(base, pid))",
    "CREATE INDEX players_by_num ON players(base, num, pid)",
    "CREATE INDEX players_by_code ON players(base, code)",
    "CREATE INDEX players_by_store ON players(base, store)",
    "CREATE TABLE player_data(base TEXT NOT NULL, pid TEXT NOT NULL, module TEXT NOT NULL,"
    " data TEXT NOT NULL, PRIMARY KEY(base, pid, module))",
    "CREATE TABLE server_data(base TEXT NOT NULL, module TEXT NOT NULL, key TEXT NOT NULL,"
    " data TEXT NOT NULL, PRIMARY KEY(base, module, key))",
)

_SQLITE_HEADER = b"SQLite format 3\x00"
_FIELD = re.compile(r"[A-Za-z_][A-Za-z0-9_]*\Z")


class StateError(Exception):
    """A state that cannot be used; the message is the one line to show."""


def _text(value):
    return json.dumps(value, ensure_ascii=False, separators=(",", ":"))


def _number(pid):
    return int(pid) if pid.isdigit() else 0


def _index_columns(player):
    code = player.get("code")
    store = player.get("store")
    return (code.upper() if isinstance(code, str) and code else None,
            store if isinstance(store, str) else None)


class _Entry:
    """A JSON value loaded (or made) by a request, with the text it was stored as."""

    __slots__ = ("value", "stored", "index")

    def __init__(self, value, stored, index=(None, None)):
        self.value = value
        self.stored = stored  # None: no row yet
        self.index = index  # a player's looked-up columns as stored


class World:
    """One game server's accounts, players and module data, as one request sees them.

    Every read names the rows it depends on (a key), and every write the rows it changes, so
    that a request can be checked against the writes committed since it began."""

    def __init__(self, connection, base, memo, ids, committed=None):
        self.base = base
        self._connection = connection
        self._memo = memo
        self._ids = ids
        # The rows last committed, for a request outside the writer's transaction.
        self._committed = committed
        self._read_keys = set()
        self._players = {}  # pid -> _Entry
        self._new_pids = []
        self._accounts = {}  # acct -> pid, or None once dropped
        self._next_pid = None  # once this request took an id: the one after the last
        self._ids_taken = 0
        self._data = {}  # ("player_data", pid, module) or ("server_data", module, key) -> _Entry
        self.players = _PlayerView(self)
        self.accounts = _AccountView(self)

    # --- Reading

    def _read(self, key, sql, params):
        self._read_keys.add(key)
        return self._connection.execute(sql, params).fetchall()

    def _one(self, key, sql, params):
        """The value `sql` reads from the row `key`, or None when there is none."""
        def fetch():
            rows = self._connection.execute(sql, params).fetchall()
            return rows[0][0] if rows else None

        self._read_keys.add(key)
        if self._committed is None:
            return fetch()
        return self._committed.read((self.base,) + key, fetch)

    def _cached_player(self, pid, data):
        entry = self._players.get(pid)
        if entry is None:
            value = json.loads(data)
            entry = self._players[pid] = _Entry(value, data, _index_columns(value))
        self._read_keys.add(("player", pid))
        return entry.value

    def player(self, pid):
        """The player dict of `pid` (text), or None."""
        pid = str(pid)
        if pid in self._players:
            return self._players[pid].value
        data = self._one(("player", pid), "SELECT data FROM players WHERE base=? AND pid=?",
                         (self.base, pid))
        return None if data is None else self._cached_player(pid, data)

    def account_pid(self, acct):
        """The pid the account name belongs to, or None."""
        if acct in self._accounts:
            return self._accounts[acct]
        return self._one(("account", acct), "SELECT pid FROM accounts WHERE base=? AND acct=?",
                         (self.base, acct))

    def _first_with(self, column, value, matches):
        for entry in self._players.values():
            if matches(entry.value):
                return entry.value
        rows = self._read((column, value), f"SELECT pid, data FROM players WHERE base=? AND "
                          f"{column}=? ORDER BY num, pid LIMIT 1", (self.base, value))
        if not rows:
            return None
        player = self._cached_player(rows[0][0], rows[0][1])
        return player if matches(player) else None

    def player_by_code(self, code):
        """The player whose friend code is `code` in any case, or None."""
        wanted = (code or "").upper()
        if not wanted:
            return None
        return self._first_with("code", wanted, lambda p: _index_columns(p)[0] == wanted)

    def player_by_store(self, key):
        """The player made for the store login `key`, or None."""
        return self._first_with("store", key, lambda p: p.get("store") == key)

    def players_in_order(self, fields=None):
        """Every player, in the order of their ids, read a few at a time as the caller goes
        (most callers want the first few only). With `fields` (top-level keys of the player
        dict) only those are read, into dicts of them and "pid" that are a look only: what is
        changed in them is not kept, and the request does not run again when one of those
        players changes while it runs."""
        if fields is not None:
            fields = tuple(fields)
            if not all(_FIELD.match(f) for f in fields):
                raise ValueError("fields are names of the player dict: %r" % (fields,))
            columns = "".join(", data -> ?" for _ in fields)
        else:
            columns = ", data"
        offset, batch = 0, WALK_BATCH
        while True:
            params = tuple("$." + f for f in fields or ()) + (self.base, batch, offset)
            sql = (f"SELECT pid{columns} FROM players WHERE base=? ORDER BY num, pid "
                   "LIMIT ? OFFSET ?")
            if fields:
                rows = self._connection.execute(sql, params).fetchall()
            else:
                rows = self._read(("players",), sql, params)
            for row in rows:
                yield self._peeked(row, fields) if fields else self._cached_player(*row)
            if len(rows) < batch:
                break
            offset += batch
            batch *= 2
        for pid in self._new_pids:
            player = self._players[pid].value
            yield {f: player[f] for f in ("pid",) + fields if f in player} if fields else player

    def _peeked(self, row, fields):
        pid = row[0]
        if pid in self._players:
            player = self._players[pid].value
            return {f: player[f] for f in ("pid",) + fields if f in player}
        peeked = {"pid": pid}
        for field, text in zip(fields, row[1:]):
            if text is not None:
                peeked[field] = json.loads(text)
        return peeked

    def _load(self, key, sql, params):
        entry = self._data.get(key)
        if entry is None:
            data = self._one(key, sql, params)
            entry = _Entry({}, None) if data is None else _Entry(json.loads(data), data)
            self._data[key] = entry
        return entry.value

    def player_data(self, pid, module):
        """The dict `module` keeps for player `pid` ({} at first), saved with the request."""
        pid = str(pid)
        return self._load(("player_data", pid, module),
                          "SELECT data FROM player_data WHERE base=? AND pid=? AND module=?",
                          (self.base, pid, module))

    def server_data(self, module, key=""):
        """The dict `module` keeps for this game server under `key` ({} at first)."""
        return self._load(("server_data", module, key),
                          "SELECT data FROM server_data WHERE base=? AND module=? AND key=?",
                          (self.base, module, key))

    def once(self, name, make):
        """make() the first time a request asks for `name`; the same value when it runs again."""
        if name not in self._memo:
            self._memo[name] = make()
        return self._memo[name]

    # --- Changing

    def new_pid(self):
        """The next player id of this server (text). Ids are handed out at once, so that
        registrations at the same moment never make each other run again; a request that runs
        again gets the ids it had."""
        def take():
            return self._ids.take(self.base, lambda: self._connection.execute(
                "SELECT next_pid FROM servers WHERE base=?", (self.base,)).fetchall())

        pid = self.once(("player id", self._ids_taken), take)
        self._ids_taken += 1
        self._next_pid = max(self._next_pid or 0, pid + 1)
        return str(pid)

    def add_player(self, player):
        """Adds a new player dict, keyed by its `pid`."""
        pid = str(player["pid"])
        self._players[pid] = _Entry(player, None)
        self._new_pids.append(pid)

    def set_account(self, acct, pid):
        self._accounts[acct] = str(pid)

    def drop_account(self, acct):
        self._accounts[acct] = None

    def _writes(self):
        """What this request changed: operations for `_apply`, the keys of the rows they change
        and the new value of each row read by key (None for a row gone)."""
        ops, keys, values = [], set(), {}
        base = self.base
        if self._next_pid is not None:
            ops.append(("counter", base, self._next_pid))
        for acct, pid in self._accounts.items():
            ops.append(("account", base, acct, pid) if pid else ("drop account", base, acct))
            keys.add(("account", acct))
            values[("account", acct)] = pid
        for pid, entry in self._players.items():
            text = _text(entry.value)
            if text == entry.stored:
                continue
            index = _index_columns(entry.value)
            if entry.stored is None or index != entry.index:
                ops.append(("player", base, pid, _number(pid)) + index + (text,))
            else:
                # Rows that exist are updated, not replaced: a replacement rewrites every index.
                ops.append(("player text", base, pid, text))
            keys.update({("player", pid), ("players",), ("code", index[0]), ("store", index[1]),
                         ("code", entry.index[0]), ("store", entry.index[1])})
            values[("player", pid)] = text
        for key, entry in self._data.items():
            text = _text(entry.value)
            if text == entry.stored or (entry.stored is None and not entry.value):
                continue
            ops.append((key[0], base, key[1], key[2], text))
            keys.add(key)
            values[key] = text
        return (ops, {(base,) + key for key in keys},
                {(base,) + key: value for key, value in values.items()})

    def _depends_on(self):
        """The rows this request read or changed: if another request committed a change to
        any of them since this one began, this one must run again."""
        changed = {("player", pid) for pid in self._players}
        changed |= {("account", acct) for acct in self._accounts}
        changed |= set(self._data)
        return {(self.base,) + key for key in self._read_keys | changed}


class _PlayerView:
    """`world.players` as a read-only mapping by pid, for modules that walk or test players."""

    def __init__(self, world):
        self._world = world

    def get(self, pid, default=None):
        found = self._world.player(pid)
        return default if found is None else found

    def __getitem__(self, pid):
        found = self._world.player(pid)
        if found is None:
            raise KeyError(pid)
        return found

    def __contains__(self, pid):
        return self._world.player(pid) is not None

    def values(self):
        return list(self._world.players_in_order())

    def __iter__(self):
        return iter([p["pid"] for p in self._world.players_in_order()])

    def __len__(self):
        return len(self.values())

    def __setitem__(self, pid, player):
        if str(player.get("pid")) != str(pid):
            raise KeyError(pid)
        self._world.add_player(player)


class _AccountView:
    """`world.accounts` as a mapping of account name to pid."""

    def __init__(self, world):
        self._world = world

    def get(self, acct, default=None):
        pid = self._world.account_pid(acct)
        return default if pid is None else pid

    def __getitem__(self, acct):
        pid = self._world.account_pid(acct)
        if pid is None:
            raise KeyError(acct)
        return pid

    def __contains__(self, acct):
        return self._world.account_pid(acct) is not None

    def __setitem__(self, acct, pid):
        self._world.set_account(acct, pid)

    def __delitem__(self, acct):
        self[acct]
        self._world.drop_account(acct)


class _Job:
    """The changes of one request, waiting for the writer."""

    __slots__ = ("base", "began", "depends", "changes", "work", "memo", "done", "result",
                 "error")

    def __init__(self, base, began, depends, changes, work, memo):
        self.base = base
        self.began = began
        self.depends = depends
        self.changes = changes  # what World._writes gave; None: it must run again
        self.work = work
        self.memo = memo
        self.done = threading.Event()
        self.result = _UNSET  # set when the handler ran again
        self.error = None


class _Ids:
    """The next player id of each game server, read from the database once."""

    def __init__(self):
        self._lock = threading.Lock()
        self._next = {}

    def take(self, base, fetch):
        """A new id of `base`; fetch() gives the stored next id, as rows, the first time."""
        with self._lock:
            if base not in self._next:
                rows = fetch()
                self._next[base] = rows[0][0] if rows else 1
            pid = self._next[base]
            self._next[base] += 1
            return pid


class _Committed:
    """The rows read by key as last committed, and for each row key the commit that last wrote
    it: most reads need no SQL, and a request is checked against the commits since it began
    without reading again. Changed only by whoever holds the writer's turn, right after a
    commit."""

    def __init__(self):
        self._lock = threading.Lock()
        self.count = 0  # commits so far
        self._versions = {}
        self._values = {}

    def read(self, key, fetch):
        """The value of `key`, fetch()ed from the database the first time."""
        value = self._values.get(key, _UNSET)
        if value is not _UNSET:
            return value
        seen = self._versions.get(key, 0)
        value = fetch()
        with self._lock:
            # Kept only when no commit wrote the row meanwhile (it put its own value then).
            if self._versions.get(key, 0) == seen:
                self._values.setdefault(key, value)
        return value

    def changed_since(self, keys, began):
        return any(self._versions.get(key, 0) > began for key in keys)

    def mark(self, keys, values):
        with self._lock:
            self._values.update(values)
            for key in keys:
                self._versions[key] = self.count + 1
            # Last: a request that sees the new count sees the new values too.
            self.count += 1


_UNSET = object()


class Store:
    """The database: a pool of connections for the requests' reads, and one writer thread that
    writes for every request."""

    _memory_names = 0
    _names_lock = threading.Lock()

    def __init__(self, path=None):
        self.path = path
        made = True
        if path is None:
            with Store._names_lock:
                Store._memory_names += 1
                name = Store._memory_names
            # A named database of the memdb VFS is shared by the connections of this process.
            self._target = f"file:/velisse-testserver-{os.getpid()}-{name}?vfs=memdb"
        else:
            self._target = os.path.abspath(path)
            made = _check_file(path)
        self._idle = []
        self._lock = threading.Lock()
        self._quiet = threading.Condition(self._lock)
        self._requests = 0
        self._closed = False
        # Held by whoever writes: the writer thread, a session, the import.
        self._writer = threading.Lock()
        self._committed = _Committed()
        self._ids = _Ids()
        self._jobs = queue.SimpleQueue()
        self._stopping = threading.Event()
        self._threads = []
        self.created = False
        try:
            # The first connection stays open, so that a database in memory lives on.
            self._idle.append(self._connect())
            self._prepare(self._idle[0], made)
            self.created = made
            self._start(self._write_loop, "state writer")
            if path is not None:
                self._start(self._checkpoints, "state checkpoints")
        except sqlite3.DatabaseError as e:
            if made:
                self.discard()
            else:
                self.close()
            raise StateError(self._damaged(e)) from None

    def discard(self):
        """Closes a database made by this start and removes it, so that the next start makes
        it (and imports into it) again."""
        self.close()
        if self.path is not None:
            for name in (self.path, self.path + "-wal", self.path + "-shm"):
                try:
                    os.unlink(name)
                except FileNotFoundError:
                    pass

    def _start(self, loop, name):
        thread = threading.Thread(target=loop, args=(self._connect(),), name=name, daemon=True)
        thread.start()
        self._threads.append(thread)

    def _damaged(self, error):
        return (f"testserver: state file {self.path} cannot be used ({error}); to start afresh, "
                f"move it away (with any {os.path.basename(self.path)}-wal and -shm beside it) "
                "or name another file with --state")

    def _connect(self):
        if self.path is None:
            connection = sqlite3.connect(self._target, uri=True, isolation_level=None,
                                         check_same_thread=False, timeout=BUSY_TIMEOUT_S)
        else:
            connection = sqlite3.connect(self._target, isolation_level=None,
                                         check_same_thread=False, timeout=BUSY_TIMEOUT_S)
            # The journal is part of the database: no commit is lost when the server is killed,
            # and there is no temporary file of our own to leave behind.
            mode = connection.execute("PRAGMA journal_mode=WAL").fetchone()[0]
            if mode.lower() != "wal":
                raise sqlite3.DatabaseError("no write-ahead journal: " + mode)
            connection.execute("PRAGMA synchronous=NORMAL")
            # Checkpoints (which wait for the disk) run beside the writes, not inside them.
            connection.execute("PRAGMA wal_autocheckpoint=0")
        connection.execute("PRAGMA temp_store=MEMORY")
        return connection

    def _prepare(self, connection, made):
        """Makes the tables of a database made now; checks that any other is one of ours."""
        if made:
            connection.execute("BEGIN IMMEDIATE")
            try:
                for statement in _SCHEMA:
                    connection.execute(statement)
                connection.execute("INSERT INTO meta(key, value) VALUES('format', ?)", (FORMAT,))
                connection.execute("COMMIT")
            except BaseException:
                connection.execute("ROLLBACK")
                raise
            return
        tables = {row[0] for row in connection.execute(
            "SELECT name FROM sqlite_master WHERE type='table'")}
        if "meta" not in tables:
            raise sqlite3.DatabaseError("not a state database of this server")
        row = connection.execute("SELECT value FROM meta WHERE key='format'").fetchone()
        if row is None or row[0] != FORMAT:
            raise sqlite3.DatabaseError("state of another version: %s" % (row[0] if row else "?"))
        check = connection.execute("PRAGMA quick_check").fetchone()[0]
        if check != "ok":
            raise sqlite3.DatabaseError(check)

    # --- Connections

    def _take(self):
        with self._lock:
            if self._idle:
                return self._idle.pop()
        return self._connect()

    def _give(self, connection):
        if connection.in_transaction:
            connection.execute("ROLLBACK")
        with self._lock:
            if not self._closed:
                self._idle.append(connection)
                return
        connection.close()

    def _enter(self):
        with self._lock:
            if self._closed:
                raise StateError("testserver: the state is closed")
            self._requests += 1

    def _leave(self):
        with self._lock:
            self._requests -= 1
            self._quiet.notify_all()

    def close(self, wait_s=2.0):
        """Waits a little for the requests still running, then closes every connection; the
        journal files of a database on disk go with the last one."""
        with self._lock:
            self._closed = True
            self._quiet.wait_for(lambda: self._requests == 0, timeout=wait_s)
            idle, self._idle = self._idle, []
        self._stopping.set()
        self._jobs.put(None)
        for thread in self._threads:
            thread.join(wait_s)
        while True:
            try:
                job = self._jobs.get_nowait()
            except queue.Empty:
                break
            if job is not None:
                job.error = StateError("testserver: the state is closed")
                job.done.set()
        for connection in idle:
            connection.close()

    # --- Transactions
    #
    # A request reads the rows it needs, each as it is at that moment, and writes nothing until
    # its handler returns. Its changes then go to the writer thread, which writes them, with
    # those of the other requests waiting by then, in one transaction. Before it writes a
    # request's changes the writer checks that no row the request read was written by a
    # commit after the request began (or by a request before it in the same transaction); if
    # one was, the request's handler runs again there, on the state as it is now. So every
    # request acts as if it ran alone, and no read keeps a snapshot open while a handler runs.

    def run(self, base, work):
        """work(world) as one transaction of the game server `base`; what it returns.
        Raises what work raises, with nothing written."""
        memo = {}
        self._enter()
        try:
            connection = self._take()
            try:
                began = self._committed.count
                world = World(connection, base, memo, self._ids, self._committed)
                result = work(world)
                ops, keys, values = world._writes()
            finally:
                self._give(connection)
            depends = world._depends_on()
            if not ops:
                if not self._committed.changed_since(depends, began):
                    return result
                # What it read changed as it read it: it runs again where nothing changes.
                ops = None
            job = _Job(base, began, depends, None if ops is None else (ops, keys, values),
                       work, memo)
            self._jobs.put(job)
            job.done.wait()
            if job.error is not None:
                raise job.error
            return result if job.result is _UNSET else job.result
        finally:
            self._leave()

    def _write_loop(self, connection):
        try:
            while True:
                job = self._jobs.get()
                if job is None:
                    return
                batch = [job]
                while len(batch) < MAX_BATCH:
                    try:
                        job = self._jobs.get_nowait()
                    except queue.Empty:
                        break
                    if job is None:
                        self._jobs.put(None)
                        break
                    batch.append(job)
                with self._writer:
                    self._write(connection, batch)
                for job in batch:
                    job.done.set()
        finally:
            connection.close()

    def _write(self, connection, batch):
        """Writes the jobs of `batch` in one transaction (each alone, should that fail)."""
        keys, values = set(), {}
        try:
            connection.execute("BEGIN IMMEDIATE")
            for job in batch:
                job.result, job.error = _UNSET, None
                changes = job.changes
                if changes is None or any(k in keys for k in job.depends) or \
                        self._committed.changed_since(job.depends, job.began):
                    # It runs again, on what the requests before it wrote.
                    world = World(connection, job.base, job.memo, self._ids)
                    try:
                        job.result = job.work(world)
                        changes = world._writes()
                    except Exception as e:  # a refusal, now: the request gets it
                        job.error = e
                        continue
                _apply(connection, changes[0])
                keys |= changes[1]
                values.update(changes[2])
            connection.execute("COMMIT")
        except Exception as e:
            if connection.in_transaction:
                connection.execute("ROLLBACK")
            if len(batch) == 1:
                batch[0].error = e
            else:
                for job in batch:
                    self._write(connection, [job])
            return
        self._committed.mark(keys, values)

    def _checkpoints(self, connection):
        """Copies the journal into the database now and then, without holding up the writes."""
        try:
            while not self._stopping.wait(CHECKPOINT_EVERY_S):
                try:
                    connection.execute("PRAGMA wal_checkpoint(PASSIVE)")
                except sqlite3.Error:
                    pass  # tried again at the next round
        finally:
            connection.close()

    @contextlib.contextmanager
    def session(self, base):
        """A World of `base` for tools and tests, alone with the database: what the block
        changes is written when it ends without an exception. Requests wait meanwhile, so the
        block sends none."""
        connection = self._take()
        try:
            with self._writer:
                connection.execute("BEGIN IMMEDIATE")
                try:
                    world = World(connection, base, {}, self._ids)
                    yield world
                    ops, keys, values = world._writes()
                    _apply(connection, ops)
                    connection.execute("COMMIT")
                    self._committed.mark(keys, values)
                except BaseException:
                    if connection.in_transaction:
                        connection.execute("ROLLBACK")
                    raise
        finally:
            self._give(connection)

    # --- The JSON state of earlier servers

    def import_json(self, path):
        """Reads the JSON state file of an earlier server into this (new) database; the number
        of players read. One that cannot be read raises StateError and imports nothing."""
        try:
            with open(path, encoding="utf-8") as f:
                loaded = json.load(f)
            worlds = _json_worlds(loaded)
        except FileNotFoundError:
            return 0
        except (OSError, ValueError) as e:
            raise StateError(f"testserver: JSON state {path} cannot be read ({e}); to start "
                             "afresh, move it away or leave out --import-state") from None
        count = 0
        connection = self._take()
        try:
            with self._writer:
                connection.execute("BEGIN IMMEDIATE")
                try:
                    for base, (accounts, players, next_pid) in worlds.items():
                        connection.execute("INSERT OR REPLACE INTO servers VALUES(?, ?)",
                                           (base, next_pid))
                        for acct, pid in accounts.items():
                            connection.execute("INSERT OR REPLACE INTO accounts VALUES(?, ?, ?)",
                                               (base, acct, pid))
                        for pid, player in players.items():
                            code, store = _index_columns(player)
                            connection.execute(
                                "INSERT OR REPLACE INTO players VALUES(?, ?, ?, ?, ?, ?)",
                                (base, pid, _number(pid), code, store, _text(player)))
                            count += 1
                    connection.execute("INSERT OR REPLACE INTO meta VALUES('imported', ?)",
                                       (os.path.abspath(path),))
                    connection.execute("COMMIT")
                except BaseException:
                    connection.execute("ROLLBACK")
                    raise
        finally:
            self._give(connection)
        return count


_APPLY = {
    # Ids are handed out before their requests commit, not always in the order they commit.
    "counter": "INSERT INTO servers(base, next_pid) VALUES(?, ?) "
               "ON CONFLICT(base) DO UPDATE SET next_pid=max(next_pid, excluded.next_pid)",
    "account": "INSERT INTO accounts(base, acct, pid) VALUES(?, ?, ?) "
               "ON CONFLICT(base, acct) DO UPDATE SET pid=excluded.pid",
    "drop account": "DELETE FROM accounts WHERE base=? AND acct=?",
    "player": "INSERT INTO players(base, pid, num, code, store, data) VALUES(?, ?, ?, ?, ?, ?) "
              "ON CONFLICT(base, pid) DO UPDATE SET "
              "code=excluded.code, store=excluded.store, data=excluded.data",
    "player text": "UPDATE players SET data=?3 WHERE base=?1 AND pid=?2",
    "player_data": "INSERT INTO player_data(base, pid, module, data) VALUES(?, ?, ?, ?) "
                   "ON CONFLICT(base, pid, module) DO UPDATE SET data=excluded.data",
    "server_data": "INSERT INTO server_data(base, module, key, data) VALUES(?, ?, ?, ?) "
                   "ON CONFLICT(base, module, key) DO UPDATE SET data=excluded.data",
}


def _apply(connection, ops):
    """Writes the operations of World._writes."""
    for kind, *params in ops:
        connection.execute(_APPLY[kind], params)


def _json_worlds(loaded):
    """base -> (accounts, players, next_pid) of a JSON state; ValueError when it is not one."""
    if not isinstance(loaded, dict) or not isinstance(loaded.get("worlds", {}), dict):
        raise ValueError("no worlds object")
    worlds = {}
    for base, world in loaded.get("worlds", {}).items():
        if not isinstance(world, dict):
            raise ValueError(f"world {base!r} is no object")
        accounts = world.get("accounts", {})
        players = world.get("players", {})
        next_pid = world.get("next_pid", 1)
        if not isinstance(accounts, dict) or not all(
                isinstance(a, str) and isinstance(p, str) for a, p in accounts.items()):
            raise ValueError(f"accounts of {base!r} are no names of player ids")
        if not isinstance(players, dict) or not all(
                isinstance(p, dict) and str(p.get("pid")) == pid for pid, p in players.items()):
            raise ValueError(f"players of {base!r} are no player objects by id")
        if not isinstance(next_pid, int) or isinstance(next_pid, bool):
            raise ValueError(f"next_pid of {base!r} is no whole number")
        worlds[base] = (accounts, players, next_pid)
    return worlds


def _check_file(path):
    """Refuses, before SQLite opens it, a state file that is no database of ours: a folder, an
    empty file, the JSON state of an earlier server, other bytes. A missing file is made (only
    its owner may read it); whether it was."""
    def refused(why, afresh="to start afresh, move it away or name another file with --state"):
        return StateError(f"testserver: state file {path} {why}; {afresh}")

    try:
        with open(path, "rb") as f:
            head = f.read(len(_SQLITE_HEADER))
    except FileNotFoundError:
        try:
            os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
            os.close(os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600))
        except OSError as e:
            raise refused(f"cannot be made ({e.strerror})", "name another file with --state")
        return True
    except IsADirectoryError:
        raise refused("is a folder", "name a file with --state") from None
    except OSError as e:
        raise refused(f"cannot be read ({e.strerror})", "name another file with --state")
    if head == _SQLITE_HEADER:
        return False
    if not head:
        raise refused("is empty")
    if head.lstrip()[:1] == b"{":
        raise refused("is the JSON state of an earlier server",
                      f"to keep its players start with --state NEW.db --import-state {path}, "
                      "or name another file with --state to start afresh")
    raise refused("is not a database")
