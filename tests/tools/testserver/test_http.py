"""The test server's HTTP front as a client meets it: links out of the update folder, bodies over
the limit, requests it cannot read, and two hundred players at once."""

import json
import os
import socket
import sys
import tempfile
import threading
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import server_process  # noqa: E402

LIMIT = 1 << 20


def exchange(port, request):
    """The status of the answer to raw request bytes (0 when the connection closes without)."""
    with socket.create_connection(("127.0.0.1", port), timeout=30) as s:
        s.sendall(request)
        answer = b""
        while b"\r\n" not in answer:
            got = s.recv(4096)
            if not got:
                return 0
            answer += got
    return int(answer.split(b" ", 2)[1])


class FrontTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.log = os.path.join(self.folder.name, "requests.log")
        self.server = None

    def tearDown(self):
        if self.server is not None:
            self.server.stop()
        self.folder.cleanup()

    def start(self, *args):
        self.server = server_process.ServerProcess("--log", self.log, *args)
        return self.server

    def logged(self):
        with open(self.log, encoding="utf-8") as f:
            return [json.loads(line) for line in f]

    def test_update_root_leaves_out_links_leading_outside_it(self):
        root = os.path.join(self.folder.name, "update")
        os.makedirs(os.path.join(root, "data"))
        secret = os.path.join(self.folder.name, "secret.txt")
        for path, text in ((secret, "outside"), (os.path.join(root, "data", "in.txt"), "inside")):
            with open(path, "w") as f:
                f.write(text)
        os.symlink(secret, os.path.join(root, "out.txt"))
        os.symlink(os.path.join(root, "data"), os.path.join(root, "data-link"))
        os.symlink(os.path.join(root, "data", "in.txt"), os.path.join(root, "in-link.txt"))
        server = self.start("--update-root", root)
        connection = server.connect()
        self.addCleanup(connection.close)
        connection.request("GET", "/update/update.xml")
        manifest = connection.getresponse().read().decode()
        self.assertIn('path="data/in.txt"', manifest)
        self.assertIn('path="in-link.txt"', manifest, "a link that stays inside is a file")
        for left_out in ("out.txt", "outside"):
            self.assertNotIn(left_out, manifest)
        for path, status, body in (("/update/assets/in-link.txt", 200, b"inside"),
                                   ("/update/assets/out.txt", 404, None)):
            connection.request("GET", path)
            response = connection.getresponse()
            data = response.read()
            self.assertEqual(response.status, status, path)
            if body is not None:
                self.assertEqual(data, body)

    def test_update_root_leaves_out_what_is_no_file(self):
        root = os.path.join(self.folder.name, "update")
        os.makedirs(root)
        os.mkfifo(os.path.join(root, "pipe"))
        os.symlink(os.path.join(root, "nowhere"), os.path.join(root, "dangling"))
        connection = self.start("--update-root", root).connect()
        self.addCleanup(connection.close)
        connection.request("GET", "/update/update.xml")
        manifest = connection.getresponse().read().decode()
        self.assertIn('path="config.xml"', manifest)
        self.assertNotIn("pipe", manifest)
        self.assertNotIn("dangling", manifest)

    def test_a_body_over_the_limit_gets_413_and_is_not_logged(self):
        server = self.start()
        for size, status in ((LIMIT, 200), (LIMIT + 1, 413), (64 << 20, 413)):
            with self.subTest(size=size):
                head = ("POST /_/echo?m=x HTTP/1.1\r\nHost: x\r\nContent-Type: "
                        "application/x-www-form-urlencoded\r\nContent-Length: %d\r\n\r\n" % size)
                body = b"a=" + b"b" * (min(size, 2 * LIMIT) - 2)
                with socket.create_connection(("127.0.0.1", server.port), timeout=30) as s:
                    s.sendall(head.encode())
                    try:
                        s.sendall(body)
                    except OSError:
                        pass  # refused before the whole body went
                    answer = s.recv(4096)
                self.assertEqual(int(answer.split(b" ", 2)[1]), status)
        entries = self.logged()
        self.assertEqual([e.get("refused") for e in entries], [None, 413, 413])
        self.assertEqual(entries[1]["fields"], [])
        self.assertLess(os.path.getsize(self.log), 2 * LIMIT, "only the accepted body is logged")

    def test_requests_it_cannot_read_are_refused_with_their_status(self):
        # With files to serve, a path reaches the file system.
        server = self.start("--root", self.folder.name)
        cases = [
            (b"GET /a%00b HTTP/1.1\r\nHost: x\r\n\r\n", 400),
            (b"GET /s1/gf.action%00.txt HTTP/1.1\r\nHost: x\r\n\r\n", 400),
            (b"POST /_/echo HTTP/1.1\r\nContent-Length: abc\r\n\r\n", 400),
            (b"POST /_/echo HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400),
            (b"POST /_/echo HTTP/1.1\r\nContent-Length: +3\r\n\r\nm=x", 400),
            (b"POST /_/echo HTTP/1.1\r\nContent-Length: 1, 2\r\n\r\nm", 400),
            (b"POST /_/echo HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nm=xx", 400),
            (b"POST /_/echo HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nm=x\r\n0\r\n\r\n",
             501),
            (b"POST /_/echo HTTP/1.1\r\nContent-Length: 3\r\n\r\nm=x", 200),
        ]
        for request, status in cases:
            with self.subTest(request=request):
                self.assertEqual(exchange(server.port, request), status)
        # The server still answers as before.
        self.assertEqual(exchange(server.port, b"GET /_/status/204 HTTP/1.1\r\n\r\n"), 204)

    def test_a_refused_game_command_is_logged_with_its_error_code(self):
        server = self.start()
        player = server_process.Player(server)
        self.assertIn("error_code", player.post({"m": "login", "acct": player.acct, "pwd": "x"}))
        player.show(1000)
        player.close()
        codes = [(e["fields"][0][1], e.get("error_code")) for e in self.logged()]
        self.assertEqual([c for c in codes if c[0] != "show"], [("autoReg", None), ("login", 101)])
        self.assertEqual([c for c in codes if c[0] == "show"], [("show", None)])

    def test_two_hundred_players_at_once_are_all_served(self):
        server = self.start("--state", os.path.join(self.folder.name, "state.db"))
        start, served = threading.Barrier(200), threading.Barrier(200, timeout=60)
        failures = []

        def play():
            start.wait()
            player = None
            try:
                player = server_process.Player(server)
                reply = player.show(1000)
                if "ap" not in reply:
                    failures.append(reply)
            except Exception as e:  # every failure is one
                failures.append(repr(e))
            # Every connection stays open until all were served.
            served.wait()
            if player is not None:
                player.close()

        threads = [threading.Thread(target=play) for _ in range(200)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        self.assertEqual(failures, [])
        connection = server.connect()
        connection.request("GET", "/_/stats")
        self.assertGreaterEqual(json.loads(connection.getresponse().read())["peak_connections"],
                                200)
        connection.close()


if __name__ == "__main__":
    unittest.main()
