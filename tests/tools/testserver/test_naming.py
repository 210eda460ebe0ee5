"""The test server's names and store logins, driven through the handlers as the HTTP front calls
them: the naming rule, the rename charge, and the fixture standing for the stores' check."""

import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
sys.path.insert(0, os.path.join(ROOT, "tools", "testserver"))
sys.path.insert(0, HERE)

import commands  # noqa: E402
import naming  # noqa: E402
import purchases  # noqa: E402
from test_accounts import Server, error_rows, stored_player  # noqa: E402


def at(endpoint, m, **fields):
    return Server(endpoint=endpoint).call(m, **fields)


class NamingTest(unittest.TestCase):
    def setUp(self):
        commands.configure()
        self.server = Server()
        self.player = self.server.call("autoReg")
        self.pid = self.player["pid"]

    def tearDown(self):
        naming.store_logins.entries = {}
        commands.configure()

    def purse(self):
        player = stored_player("/g1/", self.pid)
        return {c["type"]: c["value"] for c in player["currency"]}

    def set_gold(self, value):
        with commands.open_world("/g1/") as world:
            purchases._currency(world.player(self.pid), 2)["value"] = value

    def test_the_naming_rule_is_the_clients(self):
        cases = [
            ("王小ab12", True),  # width 8
            ("abcd1234", True),
            ("王小明李", True),
            ("a", True),
            ("王小ab123", False),  # width 9
            ("王小明李四", False),
            ("abcdefghi", False),  # nine characters
            ("", False),
            ("ａb", False),  # full-width letter
            ("㐀b", False),  # ideograph outside the common block
            ("a b", False),
            ("小钓鱼岛", False),  # a word the client filters out
        ]
        for name, fits in cases:
            reply = self.server.call("show", self.pid, showId="10038", gfId="0", name=name)
            if fits:
                self.assertEqual(reply, {"gf_id": 0, "name": name}, name)
            else:
                self.assertEqual(reply, {"error_code": naming.ERROR_BAD_NAME}, name)

    def test_first_names_are_free_and_kept_for_the_next_login(self):
        before = self.purse()
        self.assertEqual(self.server.call("show", self.pid, showId="10038", gfId="0", name="林子轩"),
                         {"gf_id": 0, "name": "林子轩"})
        self.assertEqual(self.server.call("show", self.pid, showId="10038", gfId="1", name="小夏"),
                         {"gf_id": 1, "name": "小夏"})
        self.assertEqual(self.purse(), before)
        login = self.server.call("login", acct=self.player["acct"], pwd=self.player["pwd"])
        self.assertEqual(login["name"], "林子轩")
        self.assertEqual(login["gf"][0]["name"], "小夏")

    def test_unknown_targets_are_malformed(self):
        for gf_id in ("2", "x", ""):
            self.assertEqual(
                self.server.call("show", self.pid, showId="10038", gfId=gf_id, name="a"),
                {"error_code": commands.ERROR_MALFORMED}, gf_id)

    def test_a_rename_charges_the_cost_the_client_reads(self):
        cost = naming.rename_cost()
        self.assertEqual(cost, {2: 100}, "the shipped cost is 100 gold")
        self.assertEqual(self.server.call("show", self.pid, showId="10025", gfId="1", name="雨桐"),
                         {"error_code": purchases.ERROR_SHORT_OF_GOLD},
                         "a new player's 10 gold is short")
        login = self.server.call("login", acct=self.player["acct"], pwd=self.player["pwd"])
        self.assertNotIn("name", login["gf"][0], "a refused rename stores nothing")
        self.set_gold(150)
        self.assertEqual(self.server.call("show", self.pid, showId="10025", gfId="1", name="雨桐"),
                         {"gf_id": 1, "name": "雨桐"})
        self.assertEqual(self.purse()[2], 50)
        self.assertEqual(self.server.call("show", self.pid, showId="10025", gfId="0", name="王"
                                          "小ab123"), {"error_code": naming.ERROR_BAD_NAME})
        self.assertEqual(self.purse()[2], 50, "a refused name costs nothing")

    def test_cost_cells_read_as_the_client_reads_them(self):
        cases = [
            ("0", {}),
            ("", {}),
            ("3:5,2:70,2:20", {3: 5, 2: 70}),  # a currency's first pair wins
            ("1:10,x:5,9:3,2", {1: 10}),  # pairs that are no currency or no amount drop out
        ]
        saved = dict(purchases.role_row())
        try:
            for cell, cost in cases:
                purchases.role_row()["change_name_cost"] = cell
                self.assertEqual(naming.rename_cost(), cost, cell)
        finally:
            purchases.role_row().clear()
            purchases.role_row().update(saved)

    def test_every_code_of_these_commands_has_an_error_row(self):
        rows = error_rows()
        codes = {naming.ERROR_BAD_NAME, naming.ERROR_STORE_LOGIN} | set(naming.SHORT_OF.values())
        for code in sorted(codes):
            self.assertTrue(rows.get(str(code), {}).get("value"), code)


class StoreLoginTest(unittest.TestCase):
    FIXTURE = {
        "pay_qq.action": [{"acct": "open-alice", "token": "tq-alice", "user": "alice"},
                          {"acct": "open-bob", "token": "tq-bob", "user": "bob"}],
        "pay_360.action": [{"app_id": "0", "token": "t360", "user": "alice"}],
    }

    def setUp(self):
        commands.configure()
        self.folder = tempfile.TemporaryDirectory()
        self.path = os.path.join(self.folder.name, "stores.json")
        with open(self.path, "w", encoding="utf-8") as f:
            json.dump(self.FIXTURE, f)
        naming.store_logins.entries = naming.StoreLogins.load(self.path).entries
        self.server = Server()

    def tearDown(self):
        naming.store_logins.entries = {}
        commands.configure()
        self.folder.cleanup()

    def test_a_vouched_login_gets_the_same_new_account_each_time(self):
        first = at("pay_qq.action", "login", acct="open-alice", token="tq-alice")
        self.assertNotIn("error_code", first)
        self.assertRegex(first["acct"], r"\A[a-z0-9]{8,16}\Z")
        self.assertEqual(first["gf"][0]["gf_id"], 1)
        self.assertIn("ap_cd", first["ap"][0])
        again = at("pay_qq.action", "login", acct="open-alice", token="tq-alice")
        self.assertEqual((again["pid"], again["acct"]), (first["pid"], first["acct"]))
        # The same store user through another store is another account.
        other = at("pay_360.action", "login", app_id="0", token="t360")
        self.assertNotEqual(other["pid"], first["pid"])
        self.assertEqual(
            self.server.call("login", acct=first["acct"], pwd=""),
            {"error_code": commands.ERROR_LOGIN_FAILED}, "no way in through the game's login")

    def test_refused_logins_make_no_account(self):
        refused = [
            ("pay_qq.action", {"acct": "open-bob", "token": "tq-alice"}),  # another user's id
            ("pay_qq.action", {"acct": "open-alice"}),
            ("pay_qq.action", {"acct": "", "token": ""}),
            ("pay_360.action", {"app_id": "1", "token": "t360"}),
            ("pay_baidu.action", {"token": "t360"}),  # a store without entries
        ]
        for endpoint, fields in refused:
            self.assertEqual(at(endpoint, "login", **fields),
                             {"error_code": naming.ERROR_STORE_LOGIN}, (endpoint, fields))
        with commands.open_world("/g1/") as world:
            self.assertFalse(list(world.players_in_order()))

    def test_the_game_login_is_untouched(self):
        guest = self.server.call("autoReg")
        self.assertEqual(at("gf.action", "login", acct=guest["acct"],
                                        pwd=guest["pwd"])["pid"], guest["pid"])

    def test_bad_fixtures_stop_the_server(self):
        bad = [
            {"pay_unknown.action": []},
            {"pay_qq.action": [{"acct": "a"}]},  # no user
            {"pay_qq.action": [{"user": "a"}]},  # nothing vouched
            {"pay_qq.action": [{"acct": "", "user": "a"}]},
            [],
        ]
        for fixture in bad:
            with open(self.path, "w", encoding="utf-8") as f:
                json.dump(fixture, f)
            with self.assertRaises(ValueError, msg=fixture):
                naming.StoreLogins.load(self.path)
        script = os.path.join(ROOT, "tools", "testserver", "testserver.py")
        run = subprocess.run([sys.executable, script, "--store-logins", self.path, "--lifetime",
                              "5"], capture_output=True, text=True, timeout=30)
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("--store-logins", run.stderr)


class HandlersTest(unittest.TestCase):
    def test_the_module_names_no_code_but_its_constants(self):
        with open(os.path.join(ROOT, "tools", "testserver", "naming.py"), encoding="utf-8") as f:
            self.assertEqual(re.findall(r"Refused\((\d+)\)", f.read()), [])


if __name__ == "__main__":
    unittest.main()
