"""The test server's state in its database: the JSON state of earlier servers read in once, the
data modules keep per player and per server, requests at the same moment, a state that cannot
be used, and a server killed while it writes."""

import json
import os
import sqlite3
import sys
import tempfile
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from test_accounts import ROOT, Server, stored_player  # noqa: E402
import server_process  # noqa: E402

sys.path.insert(0, os.path.join(ROOT, "tools", "testserver"))

import commands  # noqa: E402
import friends  # noqa: E402
import purchases  # noqa: E402
import shop  # noqa: E402,F401  (the cash packs)
import storage  # noqa: E402

NOTE_KEY = 99901
BUMP_KEY = 99902
TOKEN_KEY = 99903
PAIR_KEY = 99904
LOOK_KEY = 99905
ERROR_REFUSED_NOTE = commands.ERROR_MALFORMED


def purse(reply):
    return {c["type"]: c["value"] for c in reply["currency"]}


class Folder(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.db = os.path.join(self.folder.name, "state.db")

    def tearDown(self):
        commands.configure()
        self.folder.cleanup()

    def path(self, name):
        return os.path.join(self.folder.name, name)


class ImportTest(Folder):
    def earlier_state(self):
        """A JSON state as the server before the database wrote it: two servers, guests and a
        bound account, a friend added."""
        commands.configure()
        s1, s2 = Server("/s1/"), Server("/s2/")
        a, b = s1.call("autoReg"), s1.call("autoReg")
        s1.call("show", a["pid"], showId=str(friends.ADD_FRIEND_KEY), code=b["code"])
        bound = s2.call("reg", acct="lin_1", pwd="secret1", name="Lin")
        worlds = {}
        for base, pids, next_pid in (("/s1/", (a["pid"], b["pid"]), 3), ("/s2/", ("1",), 2)):
            players = {pid: stored_player(base, pid) for pid in pids}
            worlds[base] = {"accounts": {p["acct"]: pid for pid, p in players.items()},
                            "players": players, "next_pid": next_pid}
        path = self.path("testserver-state.json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump({"worlds": worlds}, f, ensure_ascii=False)
        return path, a, b, bound, worlds

    def test_a_json_state_is_read_into_a_new_database_once(self):
        path, a, b, bound, worlds = self.earlier_state()
        commands.configure(state_path=self.db, import_path=path)
        s1, s2 = Server("/s1/"), Server("/s2/")
        login = s1.call("login", acct=a["acct"], pwd=a["pwd"])
        self.assertEqual(login["pid"], a["pid"])
        self.assertEqual(login["gf"], worlds["/s1/"]["players"][a["pid"]]["gf"])
        self.assertEqual(s2.call("login", acct="lin_1", pwd="secret1")["pid"], bound["pid"])
        friend_ids = [f["id"] for f in
                      s1.call("show", a["pid"], showId=str(friends.FRIEND_LIST_KEY))["list"]]
        self.assertIn(int(b["pid"]), friend_ids)
        # The imported players are found by their codes and ids go on after theirs.
        self.assertEqual(s1.call("show", b["pid"], showId=str(friends.ADD_FRIEND_KEY),
                                 code=a["code"]), {"error_code": friends.ERROR_FRIEND_ALREADY})
        self.assertEqual(s1.call("autoReg")["pid"], "3")

        # The JSON file changed since is not read again.
        with open(path, encoding="utf-8") as f:
            changed = json.load(f)
        changed["worlds"]["/s1/"]["accounts"]["newcomer"] = a["pid"]
        with open(path, "w", encoding="utf-8") as f:
            json.dump(changed, f)
        commands.configure(state_path=self.db, import_path=path)
        self.assertEqual(Server("/s1/").call("login", acct="newcomer", pwd=a["pwd"]),
                         {"error_code": commands.ERROR_LOGIN_FAILED})
        self.assertEqual(Server("/s1/").call("autoReg")["pid"], "4")

    def test_an_import_that_fails_is_tried_again_at_the_next_start(self):
        path, a, *_ = self.earlier_state()
        with open(path, encoding="utf-8") as f:
            good = f.read()
        with open(path, "w", encoding="utf-8") as f:
            f.write(good[:len(good) // 2])
        with self.assertRaises(storage.StateError) as refused:
            commands.configure(state_path=self.db, import_path=path)
        self.assertIn(path, str(refused.exception))
        self.assertFalse(os.path.exists(self.db), "no half-made database is left")
        with open(path, "w", encoding="utf-8") as f:
            f.write(good)
        commands.configure(state_path=self.db, import_path=path)
        self.assertEqual(Server("/s1/").call("login", acct=a["acct"], pwd=a["pwd"])["pid"],
                         a["pid"])


class ModuleDataTest(Folder):
    """What a later module keeps: its own dict per player and per server, written with the
    request, not at all when the request is refused."""

    def setUp(self):
        super().setUp()

        @commands.command("show", NOTE_KEY)
        def note(ctx):
            mine = ctx.player_data("notes")
            mine["count"] = mine.get("count", 0) + 1
            board = ctx.server_data("notes", "board")
            board[ctx.player["pid"]] = mine["count"]
            if ctx.fields.get("refuse"):
                raise commands.Refused(ERROR_REFUSED_NOTE)
            return {"count": mine["count"], "board": board}

    def tearDown(self):
        commands._registry.pop(commands.key_of("show", str(NOTE_KEY)))
        super().tearDown()

    def test_kept_per_player_and_server_across_starts_and_not_by_a_refusal(self):
        commands.configure(state_path=self.db)
        server = Server("/s1/")
        a, b = server.call("autoReg")["pid"], server.call("autoReg")["pid"]
        note = str(NOTE_KEY)
        self.assertEqual(server.call("show", a, showId=note)["count"], 1)
        self.assertEqual(server.call("show", a, showId=note, refuse="1"),
                         {"error_code": ERROR_REFUSED_NOTE})
        self.assertEqual(server.call("show", b, showId=note),
                         {"count": 1, "board": {a: 1, b: 1}})
        commands.configure(state_path=self.db)
        self.assertEqual(server.call("show", a, showId=note),
                         {"count": 2, "board": {a: 2, b: 1}})
        self.assertEqual(Server("/s2/").call("autoReg")["pid"], "1", "another server's own ids")
        with commands.open_world("/s1/") as world:
            self.assertEqual(world.player_data(a, "notes"), {"count": 2})
            self.assertEqual(world.server_data("notes", "other"), {})
            self.assertNotIn("notes", world.player(a), "the login reply's dict stays as it was")


class ConcurrencyTest(Folder):
    def setUp(self):
        super().setUp()
        self.gold = os.environ.get(purchases.START_GOLD_ENV)
        os.environ[purchases.START_GOLD_ENV] = "1000000000"

    def tearDown(self):
        if self.gold is None:
            os.environ.pop(purchases.START_GOLD_ENV)
        else:
            os.environ[purchases.START_GOLD_ENV] = self.gold
        commands._registry.pop(commands.key_of("show", str(BUMP_KEY)), None)
        for key in (TOKEN_KEY, PAIR_KEY, LOOK_KEY):
            commands._registry.pop(commands.key_of("show", str(key)), None)
        super().tearDown()

    def at_once(self, count, work):
        """work(i) on `count` threads let go together; what each returned."""
        start = threading.Barrier(count)
        results = [None] * count

        def run(i):
            start.wait()
            results[i] = work(i)

        threads = [threading.Thread(target=run, args=(i,)) for i in range(count)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        return results

    def test_purchases_and_claims_at_once_leave_every_purse_right(self):
        for state in (self.db, None):
            with self.subTest(state=state):
                commands.configure(state_path=state)
                server = Server("/s1/")
                guests = [server.call("autoReg") for _ in range(6)]
                expected = {g["pid"]: purse(server.call("login", acct=g["acct"], pwd=g["pwd"]))
                            for g in guests}
                lock = threading.Lock()

                def book(pid, gains):
                    with lock:
                        for entry in gains:
                            expected[pid][entry["type"]] += entry["value"]

                def play(i):
                    # Threads share players, so the same rows change at the same moment.
                    for k in range(24):
                        guest = guests[(i + k) % len(guests)]
                        pid = guest["pid"]
                        if k % 4 == 3:
                            other = guests[(i + k + 1) % len(guests)]
                            server.call("show", pid, showId=str(friends.ADD_FRIEND_KEY),
                                        code=other["code"])
                            continue
                        reply = server.call("show", pid, showId="10026", id=str(1 + k % 6))
                        book(pid, [{"type": 2, "value": -reply["cost_gold"]},
                                   {"type": 1, "value": reply["add_cash"]}])
                    # Every thread claims the same box of each player's server friend.
                    for guest in guests:
                        reply = server.call("show", guest["pid"],
                                            showId=str(friends.REWARD_FRIEND_BOX_KEY),
                                            fid=str(friends.SERVER_FRIENDS[0]["id"]))
                        if "error_code" not in reply:
                            book(guest["pid"], reply["reward"]["currency"])
                            with lock:
                                claims.append(guest["pid"])

                claims = []
                self.at_once(8, play)
                self.assertEqual(sorted(claims), sorted(g["pid"] for g in guests),
                                 "each box is granted once")
                for guest in guests:
                    login = server.call("login", acct=guest["acct"], pwd=guest["pwd"])
                    self.assertEqual(purse(login), expected[guest["pid"]], guest["pid"])
                    # Friends added from both sides at once are each other's friend once.
                    ids = [f["id"] for f in stored_player("/s1/", guest["pid"])["friends"]]
                    self.assertEqual(len(ids), len(set(ids)), ids)

    def test_a_request_whose_rows_changed_meanwhile_runs_again_on_the_new_state(self):
        commands.configure(state_path=self.db)
        server = Server("/s1/")
        pid = server.call("autoReg")["pid"]
        slow_read, fast_done = threading.Event(), threading.Event()
        runs = []

        @commands.command("show", BUMP_KEY)
        def bump(ctx):
            who = ctx.fields["who"]
            token = ctx.once("token", lambda: who + "-" + str(len(runs)))
            runs.append(token)
            counter = ctx.server_data("test", "counter")
            counter["n"] = counter.get("n", 0) + 1
            counter.setdefault("by", []).append(who)
            if who == "slow" and not slow_read.is_set():
                slow_read.set()
                fast_done.wait(10)
            return {"n": counter["n"], "token": token}

        slow = []
        thread = threading.Thread(target=lambda: slow.append(
            server.call("show", pid, showId=str(BUMP_KEY), who="slow")))
        thread.start()
        self.assertTrue(slow_read.wait(10))
        fast = server.call("show", pid, showId=str(BUMP_KEY), who="fast")
        fast_done.set()
        thread.join()
        self.assertEqual(fast["n"], 1)
        self.assertEqual(slow[0], {"n": 2, "token": "slow-0"}, "run again on the fast one's")
        self.assertEqual(runs, ["slow-0", "fast-1", "slow-0"])
        with commands.open_world("/s1/") as world:
            self.assertEqual(world.server_data("test", "counter"), {"n": 2, "by": ["fast", "slow"]})

    def test_what_one_request_reads_comes_from_one_moment(self):
        commands.configure(state_path=self.db)
        server = Server("/s1/")
        pid = server.call("autoReg")["pid"]
        first_read, moved = threading.Event(), threading.Event()

        @commands.command("show", PAIR_KEY)
        def move(ctx):
            # Moves one from a to b: the two always add up to 10.
            a, b = ctx.server_data("pair", "a"), ctx.server_data("pair", "b")
            a["n"], b["n"] = a.get("n", 10) - 1, b.get("n", 0) + 1
            return {}

        @commands.command("show", LOOK_KEY)
        def look(ctx):
            a = ctx.server_data("pair", "a").get("n", 10)
            if not first_read.is_set():
                first_read.set()
                moved.wait(10)
            return {"sum": a + ctx.server_data("pair", "b").get("n", 0)}

        looked = []
        thread = threading.Thread(target=lambda: looked.append(
            server.call("show", pid, showId=str(LOOK_KEY))))
        thread.start()
        self.assertTrue(first_read.wait(10))
        self.assertEqual(server.call("show", pid, showId=str(PAIR_KEY)), {})
        moved.set()
        thread.join()
        self.assertEqual(looked, [{"sum": 10}])

    def test_a_row_many_change_at_once_loses_no_change(self):
        commands.configure(state_path=self.db)
        server = Server("/s1/")
        pids = [server.call("autoReg")["pid"] for _ in range(4)]
        made = []
        lock = threading.Lock()

        def new_token():
            with lock:
                made.append(len(made))
                return made[-1]

        @commands.command("show", TOKEN_KEY)
        def log_token(ctx):
            token = ctx.once("token", new_token)
            ctx.server_data("test", "log").setdefault("tokens", []).append(token)
            return {"token": token}

        replies = self.at_once(8, lambda i: [
            server.call("show", pids[(i + k) % 4], showId=str(TOKEN_KEY))["token"]
            for k in range(20)])
        sent = sorted(t for r in replies for t in r)
        with commands.open_world("/s1/") as world:
            kept = sorted(world.server_data("test", "log")["tokens"])
        self.assertEqual(kept, sent)
        self.assertEqual(sent, sorted(made), "a request that ran again kept its token")
        self.assertEqual(len(sent), 160)


class BadStateTest(Folder):
    def made_database(self):
        commands.configure(state_path=self.db)
        Server("/s1/").call("autoReg")
        commands.configure()
        with open(self.db, "rb") as f:
            return f.read()

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)
        return self.path(name)

    def test_a_state_that_cannot_be_used_gives_one_line_saying_how_to_start_afresh(self):
        database = self.made_database()
        foreign = self.path("foreign.db")
        with sqlite3.connect(foreign) as db:
            db.execute("CREATE TABLE notes(x)")
        db.close()
        torn = bytearray(database)
        torn[100:4096] = b"\xff" * (4096 - 100)
        cases = [
            ("--state", self.write("garbage.db", b"not a database\n" * 40), "is not a database"),
            ("--state", self.write("empty.db", b""), "is empty"),
            ("--state", self.write("short.db", database[:4096]), "cannot be used"),
            ("--state", self.write("torn.db", bytes(torn)), "cannot be used"),
            ("--state", foreign, "cannot be used"),
            ("--state", self.write("old.json", b'{"worlds": {}}'), "--import-state"),
            ("--state", self.folder.name, "is a folder"),
            ("--import-state", self.write("empty.json", b""), "cannot be read"),
            ("--import-state", self.write("torn.json", b'{"worlds": {"/s1/": {"players"'),
             "cannot be read"),
        ]
        for option, path, why in cases:
            with self.subTest(path=os.path.basename(path)):
                args = [option, path]
                if option == "--import-state":
                    args += ["--state", self.path("new-%s.db" % os.path.basename(path))]
                run = server_process.run(*args)
                self.assertNotEqual(run.returncode, 0)
                self.assertEqual(run.stdout, "", "the server never started")
                lines = run.stderr.strip().splitlines()
                self.assertEqual(len(lines), 1, run.stderr)
                self.assertIn(path, lines[0])
                self.assertIn(why, lines[0])
                self.assertRegex(lines[0], "afresh|another file|name a file")

    def test_a_killed_server_leaves_its_database_and_every_reply_it_gave(self):
        log = self.path("requests.log")
        server = server_process.ServerProcess("--state", self.db, "--log", log)
        registered, lock, stop = [], threading.Lock(), threading.Event()

        def register():
            while not stop.is_set():
                try:
                    player = server_process.Player(server)
                    player.show(10026, id="1")
                    player.close()
                except (OSError, ValueError, KeyError):
                    return  # killed
                with lock:
                    registered.append(player)

        # Enough players at once that the server is writing when it is killed.
        threads = [threading.Thread(target=register) for _ in range(12)]
        for t in threads:
            t.start()
        time.sleep(2)
        server.kill()
        stop.set()
        for t in threads:
            t.join()
        self.assertTrue(registered)
        left = set(os.listdir(self.folder.name))
        self.assertLessEqual(left, {"state.db", "state.db-wal", "state.db-shm", "requests.log"})

        again = server_process.ServerProcess("--state", self.db)
        # The last replies before the kill above all are kept.
        for player in registered[-40:]:
            login = server_process.Player(again, player.acct, player.pwd)
            login.close()
            self.assertEqual(login.pid, player.pid)
        self.assertEqual(again.stop(), 0)
        self.assertEqual(set(os.listdir(self.folder.name)), {"state.db", "requests.log"})


if __name__ == "__main__":
    unittest.main()
