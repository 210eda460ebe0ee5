#!/usr/bin/env python3
"""Local HTTP server for tests and for trying the game without its real server.

Binds 127.0.0.1 on a free port (or --port), prints the port alone on the first line of stdout,
and serves until --lifetime seconds have passed, stdin closes (--watch-stdin) or it is killed.

Replies, in the order they are looked up:
  1. routes of the --script file (JSON: {"routes": [{"path": "/x", "method": "GET", "status": 200,
     "body": "text" | "json": {...}, "content_type": "...", "headers": {"Location": "..."},
     "delay_ms": 0, "hang": false, "close": false}]}), matched by exact path (and method when
     given);
  2. built-in paths:
       /_/delay/<ms>/<rest>  waits, then answers as /<rest> would
       /_/status/<code>      that status, body "status <code>"
       /_/hang               reads the request and never answers
       /_/close              closes the connection without an answer
       /_/echo               JSON of the method, path, query and form fields
       /_/bytes/<n>          n bytes of body
       /_/partial/<n>/<total> announces <total> bytes of body, sends the first n, then hangs
       /_/stream/<n>         n bytes of body with no length announced, then closes
       /_/stats              JSON: connections open now and the most open at once so far
  3. game commands: a form sent to a path ending in ".action". Every form but "echo" is checked
     first (commands.check: `t` within --max-skew-ms of the server clock, the signature `sn` of a
     known `pid` over the key in VELISSE_SIGN_KEY, only autoReg and login unsigned); then the
     script's "commands" ({"commands": {"show/10003": {...}}}, the same reply each time; a list
     of replies answers with the next, a null or the list's end leaving it to the handler) may
     answer it, else the command's handler in commands.py. A refused, unknown or malformed form gets status 200 and a numeric
     `error_code`. Each base path before the endpoint file is a game server of its own;
  4. files under --root;
  5. the start-up paths of startup.py: /update/update.xml (listing a config.xml that names the
     --servers under this server's own address, and the files of --update-root),
     /update/assets/<path>, /load_info.txt and /check.jsp.
Every request received is logged as one JSON line (method, path, query, fields) to --log or,
without it, to stdout after the port line (then the log must be read, or the server stalls).
The values of `pwd` and `sn` are left out of the log unless --log-secrets.
A request whose body would pass 1 MB gets 413, one with a bad Content-Length or a NUL in its path
400, one with a Transfer-Encoding 501; each is logged without its body, with "refused" and the
status, and its connection is closed.
Accounts and players live in memory, or with --state in a SQLite database that the next start
reads (storage.py; --import-state reads the JSON state file of an earlier server into a new
one). Requests are served side by side, each game command in a transaction of its own.
The game commands are registered by modules: commands.py (protocol checks, accounts, logins),
newplayer.py, purchases.py (energy), friends.py, stars.py (daily list, top stars,
other players' girls), naming.py (names, renames, store logins checked against
--store-logins), tasks.py (the task list and the claims, each granted once), achievements.py
(achievement claims), features.py (the feature level a
new player starts at), work.py (the job board's refreshes and the job steps), jobsteps.py (the
paid retry, the rate cut, the contest job and scripted outcomes), rankings.py (the
leaderboards' periods, seeded by --periods), study.py (the course attempts and the paid retry),
dates.py (the date places, dates, their rewards and events, the date boost), bag.py (the bag and
the equipment: lock, use, re-roll, put on and swap, upgrade), shop.py (the shop's offers and
the cash packs) and fixtures.py (--start-fixture:
what every new player owns, for tests).
"""


import argparse
import json
import os
import re
import traceback
import select
import signal
import socket
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import commands  # noqa: E402
import friends  # noqa: E402,F401
import purchases  # noqa: E402,F401
import stars  # noqa: E402,F401
import naming  # noqa: E402,F401
import features  # noqa: E402,F401
import tasks  # noqa: E402,F401
import achievements  # noqa: E402,F401
import work  # noqa: E402,F401  (after the modules whose replies it completes)
import jobsteps  # noqa: E402,F401  (after work.py, whose steps it completes)
import rankings  # noqa: E402
import study  # noqa: E402,F401
import dates  # noqa: E402,F401
import bag  # noqa: E402,F401
import shop  # noqa: E402,F401
import fixtures  # noqa: E402  (after the modules that make a new player)
import startup  # noqa: E402
import storage  # noqa: E402

MAX_BODY_BYTES = 1 << 20

SETTINGS_HELP = """settings (environment variables):
  VELISSE_SIGN_KEY        the request signature constant shared with the game
  VELISSE_AUTO_PASSWORD   guests' shared password (with --no-guest-secret)
  VELISSE_START_GOLD      the gold every new player starts with (default: the shipped 10)
  VELISSE_START_FUN_KEY   the feature level every new player starts at (default 0; 99 opens
                          every feature; the tutorial still plays and raises it only higher)
  VELISSE_JOB_REFRESH_MS  the time to a new player's first free job refresh (0: at once;
                          default: the period of "sys_role")
  VELISSE_CONTEST_DELAY_MS  the time until a new player's contest opens (0: at once;
                          default an hour)
  VELISSE_JOB_SCRIPT      the outcomes of every job's steps in order, "w" won, "l" lost (e.g.
                          "wlw"); steps beyond it, or other letters, are drawn (see --seed)
  VELISSE_PERIOD_MS       the length of every leaderboard period (default: weeks and days)
  VELISSE_DATE_MS         every date's length in milliseconds (default: the place's
                          "need_time" seconds)"""
# What a refused request may still send before its connection closes.
DRAIN_S = 1.0
DRAIN_BYTES = 16 << 20
_LENGTH = re.compile(r"[0-9]{1,19}\Z")


class Reply:
    def __init__(self, status=200, body=b"", content_type="text/plain; charset=utf-8",
                 delay_ms=0, hang=False, close=False, partial=None, headers=None, stream=None):
        self.status = status
        self.headers = dict(headers or {})
        # Bytes of a body sent without a length, the connection closing after it (None: none).
        self.stream = stream
        self.body = body.encode("utf-8") if isinstance(body, str) else body
        self.content_type = content_type
        self.delay_ms = delay_ms
        self.hang = hang
        self.close = close
        # Bytes of the body sent before the reply stalls (None sends it whole).
        self.partial = partial
        # The Content-Length sent when it is not the body's own (None: the body's).
        self.announced = None

    @staticmethod
    def json(value, status=200):
        return Reply(status, json.dumps(value, ensure_ascii=False),
                     "application/json; charset=utf-8")


class BadRequest(Exception):
    """A request the server will not read: its status and text."""

    def __init__(self, status, text):
        super().__init__(text)
        self.status = status
        self.text = text


def body_length(headers):
    """The body length a request announces; BadRequest for one that cannot be trusted."""
    if headers.get("Transfer-Encoding") is not None:
        raise BadRequest(501, "transfer encodings are not supported")
    values = {v.strip() for v in headers.get_all("Content-Length") or []}
    if not values:
        return 0
    value = values.pop()
    if values or not _LENGTH.match(value):
        raise BadRequest(400, "bad Content-Length")
    if int(value) > MAX_BODY_BYTES:
        raise BadRequest(413, "body over %d bytes" % MAX_BODY_BYTES)
    return int(value)


class Server(ThreadingHTTPServer):
    # The default backlog of 5 drops bursts of concurrent connections; hundreds of players
    # connect at once in the load test.
    request_queue_size = 1024
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, address, options):
        super().__init__(address, Handler)
        self.options = options
        self.routes, self.command_replies = load_script(options.script)
        self.sign_key = os.environ.get("VELISSE_SIGN_KEY", "")
        self.startup = None
        self.stopping = threading.Event()
        self.log_lock = threading.Lock()
        self.count_lock = threading.Lock()
        self.open_connections = 0
        self.peak_connections = 0
        self.log_file = open(options.log, "a", encoding="utf-8") if options.log else sys.stdout

    def log_request_line(self, entry):
        with self.log_lock:
            self.log_file.write(json.dumps(entry, ensure_ascii=False) + "\n")
            self.log_file.flush()

    def handle_error(self, request, client_address):
        # A client that leaves early (a cancelled load) is routine, not an error.
        if isinstance(sys.exc_info()[1], ConnectionError):
            return
        super().handle_error(request, client_address)

    def stop(self):
        if not self.stopping.is_set():
            self.stopping.set()
            threading.Thread(target=self.shutdown, daemon=True).start()


SECRET_FIELDS = ("pwd", "sn")


def load_script(script):
    if not script:
        return [], {}
    with open(script, encoding="utf-8") as f:
        loaded = json.load(f)
    return loaded.get("routes", []), loaded.get("commands", {})


def masked(field_list):
    return [(name, "" if name in SECRET_FIELDS else value) for name, value in field_list]


def route_reply(route):
    if "json" in route:
        reply = Reply.json(route["json"], route.get("status", 200))
    else:
        reply = Reply(route.get("status", 200), route.get("body", ""),
                      route.get("content_type", "text/plain; charset=utf-8"))
    reply.headers = dict(route.get("headers", {}))
    reply.delay_ms = route.get("delay_ms", 0)
    reply.hang = route.get("hang", False)
    reply.close = route.get("close", False)
    return reply


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # Nagle's algorithm stalls small replies on kept-alive connections.
    disable_nagle_algorithm = True
    server_version = "velisse-testserver"

    def log_message(self, format, *args):
        pass

    def setup(self):
        super().setup()
        with self.server.count_lock:
            self.server.open_connections += 1
            self.server.peak_connections = max(self.server.peak_connections,
                                               self.server.open_connections)

    def finish(self):
        try:
            super().finish()
        finally:
            with self.server.count_lock:
                self.server.open_connections -= 1

    def do_GET(self):
        self.answer()

    def do_POST(self):
        self.answer()

    def do_HEAD(self):
        self.answer(send_body=False)

    def read_request(self):
        """The path, query and fields of the request; BadRequest, with its body unread, for one
        that cannot be read safely."""
        parts = urllib.parse.urlsplit(self.path)
        path = urllib.parse.unquote(parts.path)
        length = body_length(self.headers)
        if "\0" in path:
            raise BadRequest(400, "NUL in the path")
        body = self.rfile.read(length) if length > 0 else b""
        field_list = urllib.parse.parse_qsl(parts.query, keep_blank_values=True)
        content_type = self.headers.get("Content-Type", "")
        if body and content_type.startswith("application/x-www-form-urlencoded"):
            field_list += urllib.parse.parse_qsl(body.decode("utf-8", "replace"),
                                                 keep_blank_values=True)
        return path, parts.query, field_list

    def logged_query(self, query):
        if self.server.options.log_secrets:
            return query
        return urllib.parse.urlencode(masked(urllib.parse.parse_qsl(query,
                                                                    keep_blank_values=True)))

    def refuse(self, bad):
        parts = urllib.parse.urlsplit(self.path)
        self.server.log_request_line(
            {"method": self.command, "path": urllib.parse.unquote(parts.path),
             "query": self.logged_query(parts.query), "fields": [], "refused": bad.status})
        # The body stays unread, so the connection cannot carry another request.
        self.close_connection = True
        body = (bad.text + "\n").encode("utf-8")
        self.send_response(bad.status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)
        self.wfile.flush()
        self.drain()

    def drain(self):
        """Reads for a moment what the client still sends, before the connection closes: a
        close with unread bytes resets it, and the client might never see the answer."""
        until = time.monotonic() + DRAIN_S
        left = DRAIN_BYTES
        try:
            self.connection.shutdown(socket.SHUT_WR)
            while left > 0 and time.monotonic() < until:
                self.connection.settimeout(max(0.01, until - time.monotonic()))
                got = self.connection.recv(min(left, 65536))
                if not got:
                    break
                left -= len(got)
        except OSError:
            pass

    def answer(self, send_body=True):
        try:
            path, query, field_list = self.read_request()
        except BadRequest as bad:
            self.refuse(bad)
            return
        logged_fields = field_list
        if not self.server.options.log_secrets:
            logged_fields = masked(field_list)
        self.server.log_request_line(
            {"method": self.command, "path": path, "query": self.logged_query(query),
             "fields": logged_fields})
        reply = self.choose(path, field_list)
        if reply.delay_ms:
            time.sleep(reply.delay_ms / 1000.0)
        if reply.hang:
            self.hang()
            return
        if reply.close:
            self.close_connection = True
            try:
                self.connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            return
        self.send_response(reply.status)
        self.send_header("Content-Type", reply.content_type)
        for name, value in reply.headers.items():
            self.send_header(name, value)
        if reply.stream is not None:
            self.send_header("Connection", "close")
            self.end_headers()
            self.close_connection = True
            if send_body:
                self.send_stream(reply.stream)
            return
        self.send_header("Content-Length", str(reply.announced if reply.announced is not None
                                               else len(reply.body)))
        self.end_headers()
        if reply.partial is not None:
            self.wfile.write(reply.body[:reply.partial])
            self.wfile.flush()
            self.hang()
            return
        if send_body:
            self.wfile.write(reply.body)

    def send_stream(self, size):
        """Sends size bytes of the counting pattern in pieces, until done or the client leaves."""
        piece = bytes(i % 251 for i in range(251 * 256))
        sent = 0
        try:
            while sent < size and not self.server.stopping.is_set():
                chunk = piece[:min(len(piece), size - sent)]
                self.wfile.write(chunk)
                sent += len(chunk)
            self.wfile.flush()
        except OSError:
            pass

    def hang(self):
        """Holds the connection open without answering until the client leaves or we stop."""
        self.close_connection = True
        while not self.server.stopping.is_set():
            readable, _, _ = select.select([self.connection], [], [], 0.2)
            if readable:
                try:
                    if not self.connection.recv(4096):
                        return
                except OSError:
                    return

    def choose(self, path, field_list):
        for route in self.server.routes:
            if route.get("path") == path and route.get("method", self.command) == self.command:
                return route_reply(route)
        builtin = self.builtin(path, field_list)
        if builtin is not None:
            return builtin
        if path.endswith(".action"):
            return self.game_command(path, field_list)
        served = self.file(path)
        if served.status != 404:
            return served
        # A file of --root wins, so tests can stand in for any start-up file.
        started = self.server.startup.reply(path) if self.server.startup else None
        if started is not None:
            return Reply(200, started[1], started[0])
        return served

    def builtin(self, path, field_list):
        if not path.startswith("/_/"):
            return None
        words = path[3:].split("/")
        name = words[0]
        try:
            if name == "delay" and len(words) >= 2:
                rest = "/" + "/".join(words[2:])
                reply = self.choose(rest, field_list)
                reply.delay_ms += int(words[1])
                return reply
            if name == "status" and len(words) == 2:
                return Reply(int(words[1]), f"status {words[1]}")
            if name == "bytes" and len(words) == 2:
                n = int(words[1])
                return Reply(200, bytes(i % 251 for i in range(n)), "application/octet-stream")
            if name == "stream" and len(words) == 2:
                return Reply(200, b"", "application/octet-stream", stream=int(words[1]))
            if name == "partial" and len(words) == 3:
                sent, total = int(words[1]), int(words[2])
                # Only the bytes sent are made, so a huge announced length costs nothing.
                reply = Reply(200, bytes(i % 251 for i in range(min(sent, total))),
                              "application/octet-stream", partial=min(sent, total))
                reply.announced = total
                return reply
        except ValueError:
            return Reply(400, "bad number")
        if name == "hang":
            return Reply(hang=True)
        if name == "close":
            return Reply(close=True)
        if name == "stats":
            with self.server.count_lock:
                return Reply.json({"open_connections": self.server.open_connections,
                                   "peak_connections": self.server.peak_connections})
        if name == "echo":
            return Reply.json({"method": self.command, "path": path,
                               "query": urllib.parse.urlsplit(self.path).query,
                               "fields": field_list})
        return Reply(404, "no such built-in path")

    def game_command(self, path, field_list):
        options = self.server.options
        try:
            result = commands.dispatch(self.command, path, field_list, self.server.sign_key,
                                       options.max_skew_ms, self.server.command_replies)
        except commands.Refused as refused:
            return Reply.json({"error_code": refused.code})
        except Exception:  # a form no handler foresaw must not take the server down
            traceback.print_exc(file=sys.stderr)
            return Reply.json({"error_code": commands.ERROR_MALFORMED})
        return result if isinstance(result, Reply) else Reply.json(result)

    def file(self, path):
        root = self.server.options.root
        if not root:
            return Reply(404, "not found")
        relative = path.lstrip("/")
        parts = relative.split("/")
        if not relative or "\\" in relative or any(p == ".." for p in parts):
            return Reply(404, "not found")
        base = os.path.realpath(root)
        full = os.path.realpath(os.path.join(base, relative))
        if os.path.commonpath([base, full]) != base or not os.path.isfile(full):
            return Reply(404, "not found")
        with open(full, "rb") as f:
            return Reply(200, f.read(), "application/octet-stream")


def watch_stdin(server):
    # os.read, not sys.stdin: a buffered reader blocked in a daemon thread upsets shutdown.
    try:
        while os.read(0, 4096):
            pass
    except OSError:
        pass
    server.stop()


def main():
    parser = argparse.ArgumentParser(
        description=__doc__.splitlines()[0], formatter_class=argparse.RawDescriptionHelpFormatter,
        epilog=SETTINGS_HELP)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--root", help="folder of the files to serve")
    parser.add_argument("--script", help="JSON file of scripted replies")
    parser.add_argument("--log", help="file that receives one JSON line per request")
    parser.add_argument("--lifetime", type=float, default=300.0,
                        help="seconds after which the server exits by itself")
    parser.add_argument("--max-skew-ms", type=float, default=commands.DEFAULT_MAX_SKEW_MS,
                        help="how far the `t` of a form may be from the server clock")
    parser.add_argument("--log-secrets", action="store_true",
                        help="log the values of pwd and sn as they came")
    parser.add_argument("--state", help="database file keeping the accounts and players between "
                                        "runs (SQLite, made when missing)")
    parser.add_argument("--import-state", metavar="JSON",
                        help="JSON state file of an earlier server, read into the database when "
                             "the database is made (a missing file is skipped)")
    parser.add_argument("--no-guest-secret", action="store_true",
                        help="guests get the shared password of VELISSE_AUTO_PASSWORD instead "
                             "of a secret of their own, and the registration reply carries none")
    parser.add_argument("--servers", default=startup.DEFAULT_SERVERS,
                        help='announced game servers: "id,name,suggest,hide,load;..."')
    parser.add_argument("--update-root", help="folder of files the update manifest lists too")
    parser.add_argument("--watch-stdin", action="store_true",
                        help="exit when stdin reaches its end (the parent went away)")
    parser.add_argument("--seed", type=int,
                        help="a whole number that makes the game's draws (a job step's or a "
                             "study's outcome, new job offers, a date's events) repeat from run "
                             "to run")
    parser.add_argument(naming.STORE_LOGINS_OPTION,
                        help="JSON fixture of the credentials each store vouches for (naming.py)")
    parser.add_argument(rankings.PERIODS_OPTION, metavar="FILE",
                        help="JSON fixture seeding the leaderboards' period boards (rankings.py)")
    parser.add_argument(fixtures.START_FIXTURE_OPTION, metavar="FILE",
                        help="JSON fixture of what every new player owns: currencies, pieces, "
                             "ability levels, task states (fixtures.py)")
    options = parser.parse_args()
    if options.store_logins:
        naming.load_store_logins(options.store_logins)
    if options.periods:
        rankings.load_periods(options.periods)
    shared_password = os.environ.get("VELISSE_AUTO_PASSWORD", "")
    if options.no_guest_secret and not shared_password:
        parser.error("--no-guest-secret needs the shared password in VELISSE_AUTO_PASSWORD")
    try:
        commands.configure(state_path=options.state, guest_secret=not options.no_guest_secret,
                           shared_password=shared_password, import_path=options.import_state,
                           seed=options.seed)
    except storage.StateError as e:
        sys.exit(str(e))
    if options.start_fixture:
        try:
            fixtures.load(options.start_fixture)
        except fixtures.FixtureError as e:
            sys.exit("testserver: %s: %s" % (fixtures.START_FIXTURE_OPTION, e))

    server = Server(("127.0.0.1", options.port), options)
    if options.state:
        # A stop by signal (scripts/run.sh's) ends like any other, with the database closed and
        # its journal files gone; without one there is nothing to keep, and the signal ends the
        # server at once.
        signal.signal(signal.SIGTERM, lambda *_: server.stop())
    server.startup = startup.Startup(options.servers, options.update_root, "127.0.0.1",
                                     server.server_address[1])
    print(server.server_address[1], flush=True)
    timer = threading.Timer(options.lifetime, server.stop)
    timer.daemon = True
    timer.start()
    if options.watch_stdin:
        threading.Thread(target=watch_stdin, args=(server,), daemon=True).start()
    try:
        server.serve_forever(poll_interval=0.1)
    except KeyboardInterrupt:
        pass
    finally:
        server.stopping.set()
        server.server_close()
        commands.close()
        if server.log_file is not sys.stdout:
            server.log_file.close()
        sys.stdout.flush()
        # Threads holding hung connections must not delay the exit.
        os._exit(0)


if __name__ == "__main__":
    main()
