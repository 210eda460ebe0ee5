"""The test server run as its own process, as scripts/run.sh and the C++ tests run it."""

import hashlib
import http.client
import json
import os
import select
import signal
import subprocess
import sys
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
SCRIPT = os.path.join(ROOT, "tools", "testserver", "testserver.py")
KEY = "process-test-key"
# Seconds a server may take to print its port.
START_S = 20


def run(*args, timeout=30):
    """Runs the server to its end (it stops at once when it cannot start): the finished run."""
    return subprocess.run([sys.executable, SCRIPT, "--lifetime", "5"] + list(args),
                          capture_output=True, text=True, timeout=timeout,
                          env=dict(os.environ, VELISSE_SIGN_KEY=KEY))


class ServerProcess:
    """A running server on a free port; stop() or kill() it."""

    def __init__(self, *args, env=None):
        self.process = subprocess.Popen(
            [sys.executable, SCRIPT, "--lifetime", "120", "--watch-stdin"] + list(args),
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
            env=dict(os.environ, VELISSE_SIGN_KEY=KEY, **(env or {})))
        ready, _, _ = select.select([self.process.stdout], [], [], START_S)
        line = self.process.stdout.readline().strip() if ready else b""
        if not line.isdigit():
            self.process.kill()
            self.wait()
            raise RuntimeError("the server did not start")
        self.port = int(line)

    def connect(self, timeout=30):
        return http.client.HTTPConnection("127.0.0.1", self.port, timeout=timeout)

    def stop(self):
        """SIGTERM, as scripts/run.sh stops it; the exit status."""
        self.process.send_signal(signal.SIGTERM)
        return self.wait()

    def kill(self):
        self.process.kill()
        return self.wait()

    def wait(self):
        try:
            return self.process.wait(timeout=30)
        finally:
            for stream in (self.process.stdin, self.process.stdout, self.process.stderr):
                stream.close()


class Player:
    """A player of game server /s1/ on a connection of its own: a new guest, or the account
    given."""

    def __init__(self, server, acct=None, pwd=None):
        self.connection = server.connect()
        self.pid = None
        reply = self.post({"m": "autoReg"} if acct is None else
                          {"m": "login", "acct": acct, "pwd": pwd})
        self.acct, self.pid = reply["acct"], reply["pid"]
        self.pwd = reply.get("pwd", pwd)

    def post(self, fields):
        form = dict(fields, t=str(int(time.time() * 1000)))
        if self.pid is not None:
            form["pid"] = self.pid
            form["sn"] = hashlib.md5((self.pid + form["t"] + KEY).encode()).hexdigest()
        self.connection.request("POST", "/s1/gf.action", urllib.parse.urlencode(form),
                                {"Content-Type": "application/x-www-form-urlencoded"})
        response = self.connection.getresponse()
        return json.loads(response.read())

    def show(self, show_id, **fields):
        return self.post(dict(m="show", showId=str(show_id), **fields))

    def close(self):
        self.connection.close()
