"""The test server's accounts: the state file, salted hashes, guests, logins, binding and the
registration screen's accounts, driven through the handlers as the HTTP front calls them."""

import os
import re
import sqlite3
import stat
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
sys.path.insert(0, os.path.join(ROOT, "tools", "testserver"))

import commands  # noqa: E402
import newplayer  # noqa: E402

KEY = "test-key"


def error_rows():
    return newplayer.read_table(os.path.join(ROOT, "assets", "data", "zh-CN", "error.txs"))


def stored_player(base, pid):
    """The player `pid` of game server `base` as the state holds it now."""
    with commands.open_world(base) as world:
        return world.player(pid)


class Server:
    """Calls the handlers the way testserver.py does, with a signed form."""

    def __init__(self, base="/g1/", endpoint="gf.action"):
        self.base = base
        self.endpoint = endpoint

    def call(self, m, pid=None, **fields):
        field_list = [("m", m)] + list(fields.items())
        t = str(int(time.time() * 1000))
        field_list.append(("t", t))
        if pid is not None:
            field_list += [("pid", pid), ("sn", commands.signature(pid, t, KEY))]
        try:
            return commands.dispatch("POST", self.base + self.endpoint, field_list, KEY,
                                     commands.DEFAULT_MAX_SKEW_MS)
        except commands.Refused as refused:
            return {"error_code": refused.code}


class AccountsTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.state = os.path.join(self.folder.name, "state", "accounts.db")
        commands.configure(state_path=self.state)
        self.server = Server()

    def tearDown(self):
        commands.configure()
        self.folder.cleanup()

    def guest(self):
        reply = self.server.call("autoReg")
        self.assertNotIn("error_code", reply)
        return reply

    def test_guest_is_a_full_new_player_from_the_tables(self):
        reply = self.guest()
        self.assertRegex(reply["acct"], r"\A[a-z0-9]{8,16}\Z")
        self.assertRegex(reply["pwd"], r"\A[0-9a-f]{32}\Z")
        self.assertIs(reply["is_bundle"], False)
        self.assertEqual(reply["fun_key"], 0)
        self.assertRegex(reply["code"], r"\A[A-Z0-9]{6}\Z")
        girl = reply["gf"][0]
        self.assertEqual(girl["gf_id"], 1)
        self.assertEqual([e["equip_id"] for e in girl["equip"]], [1001])
        self.assertEqual(sorted(a["type"] for a in girl["ability"]), list(range(1, 8)))
        worn = [g for g in reply["goods"] if g["state"] == 1]
        self.assertEqual([(g["index"], g["equip_id"]) for g in worn],
                         [(girl["equip"][0]["index"], 1001)])
        self.assertEqual(reply["task"]["list"][-1]["id"], 1, "the tutorial is current")
        job = reply["job"]
        self.assertEqual((job["state"], job["gf_id"]), (1, 1))
        types = {c["type"]: c for c in job["job_level"]}
        self.assertTrue({1, 2, 3, 5, 6, 7} <= set(types))
        self.assertIn("101", types[1]["list"].split(","))
        self.assertGreater(types[6]["left_time"], 0)
        self.assertEqual(len(reply["study"]["study_level"]), 7)
        achievements = newplayer.read_table(
            os.path.join(ROOT, "assets", "data", "zh-CN", "sys_achievement.txs"))
        self.assertEqual(len(reply["achieve"]["list"]), len(achievements))
        self.assertEqual(len(reply["ap"]), 3)
        self.assertEqual(len(reply["currency"]), 5)

    def test_state_file_keeps_accounts_across_starts_with_hashes_only(self):
        reply = self.guest()
        with sqlite3.connect(self.state) as db:
            text = "\n".join(db.iterdump())
        db.close()
        self.assertNotIn(reply["pwd"], text)
        self.assertIn(reply["acct"], text)
        for kept in (self.state, self.state + "-wal"):
            with open(kept, "rb") as f:
                self.assertNotIn(reply["pwd"].encode(), f.read(), kept)
            self.assertEqual(stat.S_IMODE(os.stat(kept).st_mode), 0o600, kept)
        stored = stored_player("/g1/", reply["pid"])["password"]
        self.assertRegex(stored["salt"], r"\A[0-9a-f]{32}\Z")
        self.assertRegex(stored["hash"], r"\A[0-9a-f]{64}\Z")
        # A new start of the server reads the file.
        commands.configure(state_path=self.state)
        again = self.server.call("login", acct=reply["acct"], pwd=reply["pwd"])
        self.assertEqual(again["pid"], reply["pid"])
        self.assertNotIn("pwd", again)
        self.assertEqual(again["gf"], reply["gf"])
        second = self.guest()
        self.assertNotEqual(second["pid"], reply["pid"])

    def test_same_password_gets_different_salts(self):
        a = commands.hash_password("secret1")
        b = commands.hash_password("secret1")
        self.assertNotEqual(a["salt"], b["salt"])
        self.assertNotEqual(a["hash"], b["hash"])
        self.assertEqual(commands.hash_password("secret1", a["salt"]), a)

    def test_login_refuses_unknown_names_and_wrong_passwords(self):
        reply = self.guest()
        for acct, pwd in [(reply["acct"], reply["pwd"][:-1] + "x"), (reply["acct"], ""),
                          ("nobody", reply["pwd"]), ("", "")]:
            self.assertEqual(self.server.call("login", acct=acct, pwd=pwd),
                             {"error_code": commands.ERROR_LOGIN_FAILED}, (acct, pwd))

    def test_servers_keep_their_own_accounts(self):
        reply = self.guest()
        other = Server("/g2/")
        self.assertEqual(other.call("login", acct=reply["acct"], pwd=reply["pwd"]),
                         {"error_code": commands.ERROR_LOGIN_FAILED})
        commands.configure(state_path=self.state)
        self.assertNotIn("error_code",
                         self.server.call("login", acct=reply["acct"], pwd=reply["pwd"]))

    def test_without_guest_secrets_guests_share_the_test_password(self):
        commands.configure(state_path=self.state, guest_secret=False, shared_password="123456")
        reply = self.guest()
        self.assertNotIn("pwd", reply)
        self.assertNotIn("error_code",
                         self.server.call("login", acct=reply["acct"], pwd="123456"))

    def test_bind_renames_the_guest_and_keeps_its_id(self):
        reply = self.guest()
        pid = reply["pid"]
        bound = self.server.call("reg", pid=pid, acct="a_b+c-d*/9", pwd="pass+word")
        self.assertEqual(bound, {"pid": pid, "acct": "a_b+c-d*/9", "is_bundle": True})
        self.assertEqual(self.server.call("login", acct=reply["acct"], pwd=reply["pwd"]),
                         {"error_code": commands.ERROR_LOGIN_FAILED}, "the guest name is gone")
        login = self.server.call("login", acct="a_b+c-d*/9", pwd="pass+word")
        self.assertEqual((login["pid"], login["is_bundle"]), (pid, True))
        self.assertEqual(self.server.call("reg", pid=pid, acct="another1", pwd="another1"),
                         {"error_code": commands.ERROR_ALREADY_BOUND})

    def test_bind_refusals(self):
        taken = self.guest()
        pid = self.guest()["pid"]
        cases = [
            ("abcde", "123456", commands.ERROR_BAD_ACCOUNT),  # 5 characters
            ("a" * 17, "123456", commands.ERROR_BAD_ACCOUNT),
            ("abc def", "123456", commands.ERROR_BAD_ACCOUNT),
            ("abc.def", "123456", commands.ERROR_BAD_ACCOUNT),
            ("星光星光星光", "123456", commands.ERROR_BAD_ACCOUNT),
            ("abcdef", "12345", commands.ERROR_BAD_ACCOUNT),
            (taken["acct"], "123456", commands.ERROR_NAME_TAKEN),
        ]
        for acct, pwd, code in cases:
            self.assertEqual(self.server.call("reg", pid=pid, acct=acct, pwd=pwd),
                             {"error_code": code}, acct)
        # Refusals changed nothing: the guest still logs in as before.
        self.assertNotIn("error_code",
                         self.server.call("login", acct=taken["acct"], pwd=taken["pwd"]))
        for six_or_sixteen in ("abcdef", "b" * 16):
            fresh = self.guest()
            self.assertNotIn("error_code", self.server.call(
                "reg", pid=fresh["pid"], acct=six_or_sixteen, pwd="123456"))

    def test_registration_screen_makes_a_bound_account(self):
        reply = self.server.call("reg", acct="abcd", pwd="123456", name="Lin")
        self.assertIs(reply["is_bundle"], True)
        self.assertEqual((reply["acct"], reply["name"]), ("abcd", "Lin"))
        self.assertEqual(reply["gf"][0]["gf_id"], 1)
        self.assertEqual(self.server.call("reg", acct="abcd", pwd="123456", name="Lin"),
                         {"error_code": commands.ERROR_NAME_TAKEN})
        self.assertEqual(self.server.call("reg", acct="abc", pwd="123456", name="Lin"),
                         {"error_code": commands.ERROR_BAD_ACCOUNT})
        self.assertEqual(self.server.call("reg", acct="abcde", pwd="123456"),
                         {"error_code": commands.ERROR_LOGIN_REQUIRED},
                         "without a name an unsigned reg binds nobody")

    def test_every_code_the_server_sends_has_an_error_row(self):
        rows = error_rows()
        codes = {v for k, v in vars(commands).items() if k.startswith("ERROR_")}
        for code in sorted(codes):
            self.assertTrue(rows.get(str(code), {}).get("value"), code)
        # And the handlers name no code but these.
        with open(os.path.join(ROOT, "tools", "testserver", "commands.py"),
                  encoding="utf-8") as f:
            self.assertEqual(re.findall(r"Refused\((\d+)\)", f.read()), [])


if __name__ == "__main__":
    unittest.main()
