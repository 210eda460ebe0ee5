#!/usr/bin/env python3
"""Load test of the local test server: many players at once, each booking what it buys.

Each of --clients players registers a guest, logs in and then sends signed commands until
--seconds have passed: cash packs bought with gold, the day's star reward, a friend added (the
player registered before it in the same worker) and that friend's box, the server friends' box,
and the reads in between (energy, friend list, top star). Every player keeps the purse it
expects from the replies it got; after the run it logs in again and compares the server's purse
with it. Prints requests per second, the p50 and p99 latency and the errors; exits 1 when there
were errors or a purse is wrong.

Without --url the server (testserver.py beside this file, or --server) is started for the run,
with a state file in a temporary folder, a sign key of its own and gold enough for every
purchase (VELISSE_START_GOLD). With --url, the server must have been started with the key given
by --sign-key and with that much gold.
"""

import argparse
import hashlib
import http.client
import json
import multiprocessing
import os
import queue
import secrets
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
START_GOLD = 10 ** 9
# The game gives up on a reply after 30 s.
REPLY_TIMEOUT_S = 30.0

CASH_PACKS = 6
ACTIVATE = "1000"
FRIEND_LIST = "10020"
ADD_FRIEND = "10018"
FRIEND_BOX = "10019"
TOP_STAR = "10031"
STAR_REWARD = "10032"
BUY_CASH = "10026"
# A server friend of every new player whose box is still closed.
SERVER_FRIEND = 900001


class Failed(Exception):
    pass


class Client:
    """One player on one kept-alive connection."""

    def __init__(self, host, port, base, key, latencies, errors):
        self.host = host
        self.port = port
        self.path = base + "gf.action"
        self.key = key
        self.latencies = latencies
        self.errors = errors
        self.connection = None
        self.pid = None
        self.acct = None
        self.pwd = None
        self.code = None
        self.purse = {}

    def post(self, fields, counted=True, signed=True):
        """The JSON reply to the form; counts its latency, raises Failed on any error."""
        form = dict(fields)
        form["t"] = str(int(time.time() * 1000))
        if signed and self.pid is not None:
            form["pid"] = self.pid
            form["sn"] = hashlib.md5((self.pid + form["t"] + self.key).encode()).hexdigest()
        body = urllib.parse.urlencode(form).encode()
        began = time.monotonic()
        try:
            if self.connection is None:
                self.connection = http.client.HTTPConnection(self.host, self.port,
                                                             timeout=REPLY_TIMEOUT_S)
            self.connection.request("POST", self.path, body, {
                "Content-Type": "application/x-www-form-urlencoded"})
            response = self.connection.getresponse()
            data = response.read()
            status = response.status
        except (OSError, http.client.HTTPException) as e:
            self.close()
            self.fail(counted, began, "transport: %s" % type(e).__name__)
        if status != 200:
            self.fail(counted, began, "status %d" % status)
        try:
            reply = json.loads(data)
        except ValueError:
            self.fail(counted, began, "not JSON")
        if counted:
            self.latencies.append(time.monotonic() - began)
        if not isinstance(reply, dict):
            self.fail(False, began, "not an object")
        if reply.get("error_code"):
            self.fail(False, began, "error_code %s on %s" % (reply["error_code"],
                                                            fields.get("showId", fields["m"])))
        return reply

    def fail(self, counted, began, kind):
        if counted:
            self.latencies.append(time.monotonic() - began)
        self.errors.append(kind)
        raise Failed(kind)

    def close(self):
        if self.connection is not None:
            self.connection.close()
            self.connection = None

    def show(self, show_id, **fields):
        return self.post(dict(m="show", showId=show_id, **fields))

    def book(self, currencies):
        for entry in currencies:
            self.purse[entry["type"]] = self.purse.get(entry["type"], 0) + entry["value"]

    def register(self):
        reply = self.post({"m": "autoReg"}, signed=False)
        self.acct, self.pwd = reply["acct"], reply.get("pwd", "")
        self.pid, self.code = str(reply["pid"]), reply.get("code")

    def login(self, counted=True):
        reply = self.post({"m": "login", "acct": self.acct, "pwd": self.pwd}, counted,
                          signed=False)
        self.pid = str(reply["pid"])
        self.code = reply.get("code")
        return reply


def steps(client, others):
    """The player's commands, in a cycle: purchases and claims between reads."""
    pack = 0
    claimed = set()
    friend = None
    while True:
        pack = pack % CASH_PACKS + 1
        reply = client.show(BUY_CASH, id=str(pack))
        client.book([{"type": 2, "value": -reply["cost_gold"]},
                     {"type": 1, "value": reply["add_cash"]}])
        yield
        client.show(ACTIVATE)
        yield
        client.show(FRIEND_LIST)
        yield
        if "star" not in claimed:
            claimed.add("star")
            client.book(client.show(STAR_REWARD)["reward"]["currency"])
            yield
        if "server friend" not in claimed:
            claimed.add("server friend")
            client.book(client.show(FRIEND_BOX, fid=str(SERVER_FRIEND))["reward"]["currency"])
            yield
        if friend is None and others:
            friend = (others[-1].pid, others[-1].code)
            client.show(ADD_FRIEND, code=friend[1])
            yield
        if friend is not None and "friend" not in claimed:
            claimed.add("friend")
            client.book(client.show(FRIEND_BOX, fid=friend[0])["reward"]["currency"])
            yield
        client.show(TOP_STAR, id=str(1 + pack % 3))
        yield


def run_client(client, start_at, deadline, registered, lock, result):
    time.sleep(max(0.0, start_at - time.time()))
    try:
        client.register()
        with lock:
            # The players registered before this one, of which it befriends the last.
            others = list(registered)
            registered.append(client)
        client.book(client.login().get("currency", []))
        for _ in steps(client, others):
            if time.time() >= deadline:
                break
    except Failed:
        pass
    except Exception as e:  # a reply of the wrong shape is an error of the server
        client.errors.append("reply: %s" % type(e).__name__)
    result["ended"] = time.time()


def check_purse(client):
    """Whether the server's purse, read by a fresh login, is the one the player booked."""
    if client.pid is None:
        return False
    try:
        reply = client.login(counted=False)
    except Failed:
        return False
    server = {c["type"]: c["value"] for c in reply.get("currency", [])}
    return all(server.get(kind, 0) == value for kind, value in client.purse.items())


def worker(host, port, base, key, clients, start_at, deadline, out):
    latencies, errors = [], []
    registered, lock = [], threading.Lock()
    players = [Client(host, port, base, key, latencies, errors) for _ in range(clients)]
    results = [{} for _ in players]
    threads = [threading.Thread(target=run_client,
                                args=(p, start_at, deadline, registered, lock, r), daemon=True)
               for p, r in zip(players, results)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    ended = max((r.get("ended", deadline) for r in results), default=deadline)
    load_errors = list(errors)
    wrong = sum(1 for p in players if not check_purse(p))
    for p in players:
        p.close()
    out.put({"latencies": latencies, "errors": load_errors, "wrong_purses": wrong,
             "players": clients, "ended": ended})


def percentile(values, fraction):
    if not values:
        return float("nan")
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def start_server(script, folder, key, extra):
    env = dict(os.environ, VELISSE_SIGN_KEY=key, VELISSE_START_GOLD=str(START_GOLD))
    args = [sys.executable, script, "--lifetime", "86400", "--watch-stdin",
            "--log", os.path.join(folder, "requests.log")] + extra
    server = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env,
                              cwd=folder)
    port = server.stdout.readline().strip()
    if not port.isdigit():
        server.kill()
        sys.exit("loadtest: the server did not start")
    return server, int(port)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--clients", type=int, default=200)
    parser.add_argument("--seconds", type=float, default=60.0)
    parser.add_argument("--processes", type=int, default=4,
                        help="worker processes sharing the clients (one Python is too slow "
                             "to play 200 players)")
    parser.add_argument("--url", help="a running server's game base, e.g. "
                                      "http://127.0.0.1:8000/s1/")
    parser.add_argument("--sign-key", help="the VELISSE_SIGN_KEY of the server at --url")
    parser.add_argument("--server", default=os.path.join(HERE, "testserver.py"),
                        help="the server script started when no --url is given")
    parser.add_argument("--memory", action="store_true",
                        help="start the server without a state file")
    options = parser.parse_args()

    folder = None
    server = None
    if options.url:
        if not options.sign_key:
            parser.error("--url needs --sign-key")
        parts = urllib.parse.urlsplit(options.url)
        host, port, base = parts.hostname, parts.port or 80, parts.path or "/"
        key = options.sign_key
    else:
        folder = tempfile.mkdtemp(prefix="velisse-load-")
        key = secrets.token_hex(12)[:23]
        extra = [] if options.memory else ["--state", os.path.join(folder, "state")]
        server, port = start_server(options.server, folder, key, extra)
        host, base = "127.0.0.1", "/s1/"

    try:
        processes = max(1, min(options.processes, options.clients))
        shares = [options.clients // processes + (1 if i < options.clients % processes else 0)
                  for i in range(processes)]
        out = multiprocessing.Queue()
        start_at = time.time() + 1.0
        deadline = start_at + options.seconds
        load_before = os.getloadavg()
        workers = [multiprocessing.Process(target=worker, args=(host, port, base, key, n,
                                                                 start_at, deadline, out))
                   for n in shares]
        for w in workers:
            w.start()
        reports = []
        while len(reports) < len(workers):
            try:
                reports.append(out.get(timeout=1.0))
            except queue.Empty:
                if not any(w.is_alive() for w in workers):
                    break
        for w in workers:
            w.join()
        load_after = os.getloadavg()
    finally:
        if server is not None:
            server.stdin.close()
            server.terminate()
            server.wait()
        if folder is not None:
            shutil.rmtree(folder, ignore_errors=True)

    latencies = [x for r in reports for x in r["latencies"]]
    errors = [e for r in reports for e in r["errors"]]
    wrong = sum(r["wrong_purses"] for r in reports)
    players = sum(r["players"] for r in reports)
    ended = max((r["ended"] for r in reports), default=deadline)
    elapsed = max(ended - start_at, 1e-9)
    print("clients %d for %.0f s (%d processes); load average %.2f %.2f %.2f before, "
          "%.2f %.2f %.2f after" % ((options.clients, options.seconds, processes) +
                                    load_before + load_after))
    print("requests %d in %.1f s: %.1f per second" % (len(latencies), elapsed,
                                                      len(latencies) / elapsed))
    print("latency p50 %.3f s, p99 %.3f s, max %.3f s" % (
        percentile(latencies, 0.50), percentile(latencies, 0.99),
        max(latencies) if latencies else float("nan")))
    kinds = {}
    for e in errors:
        kinds[e] = kinds.get(e, 0) + 1
    print("errors %d%s" % (len(errors), "".join("\n  %d x %s" % (n, k)
                                                for k, n in sorted(kinds.items()))))
    print("purses right %d of %d" % (players - wrong, options.clients))
    return 0 if not errors and not wrong and players == options.clients else 1


if __name__ == "__main__":
    sys.exit(main())
