"""The test server's stars, daily list and other player's girl, and that it runs the job rules,
driven through the handlers as the HTTP front calls them."""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from test_accounts import ROOT, Server, error_rows, stored_player  # noqa: E402

sys.path.insert(0, os.path.join(ROOT, "tools", "testserver"))

import commands  # noqa: E402
import stars  # noqa: E402
import work  # noqa: E402


def purse(player):
    return {c["type"]: c["value"] for c in player["currency"]}


class StarsTest(unittest.TestCase):
    def setUp(self):
        commands.configure()
        self.server = Server("/stars/")
        self.pid = self.server.call("autoReg")["pid"]

    def tearDown(self):
        commands.configure()

    def player(self, pid=None):
        return stored_player("/stars/", pid or self.pid)

    def test_players_girls_come_first_and_every_star_wears_clothes(self):
        second = self.server.call("autoReg")["pid"]
        first = self.server.call("show", self.pid, showId="10031", id="1")
        self.assertEqual(first["rank_count"], stars.MAX_STARS)
        self.assertIs(first["is_rewarded"], False)
        self.assertEqual(first["gf_name"], "林小夏", "a girl without a name takes her npc name")
        pages = [first] + [self.server.call("show", second, showId="10031", id=str(i))
                           for i in range(2, stars.MAX_STARS + 1)]
        self.assertNotIn("is_rewarded", pages[1])
        clothes = []
        for page in pages:
            worn = [p["equip_id"] for p in page["equip"] if stars._slot_of(p) == "1"]
            self.assertTrue(worn, page["gf_name"])
            clothes.append(worn[-1])
        fillers = clothes[2:]
        self.assertTrue(all(a != b for a, b in zip(fillers, fillers[1:])), clothes)
        for bad in ("0", "11", "x"):
            self.assertEqual(self.server.call("show", self.pid, showId="10031", id=bad),
                             {"error_code": stars.ERROR_NO_SUCH_STAR}, bad)

    def test_the_days_reward_is_taken_once_and_booked_as_given(self):
        before = purse(self.player())
        reply = self.server.call("show", self.pid, showId="10032")
        after = purse(self.player())
        for gain in reply["reward"]["currency"]:
            self.assertEqual(after[gain["type"]], before[gain["type"]] + gain["value"])
        self.assertEqual(self.server.call("show", self.pid, showId="10032"),
                         {"error_code": stars.ERROR_CLAIMED_TODAY})
        self.assertEqual(purse(self.player()), after, "a refused claim books nothing")
        self.assertIs(self.server.call("show", self.pid, showId="10031", id="1")["is_rewarded"],
                      True)

    def test_another_players_girl_or_an_error(self):
        other = self.server.call("autoReg")["pid"]
        girl = self.server.call("show", self.pid, showId="10034", p_id=other)
        self.assertEqual(girl["gf_id"], 1)
        self.assertEqual(girl["equip"][0]["equip_id"], 1001)
        for bad in ("999", "", "0"):
            self.assertEqual(self.server.call("show", self.pid, showId="10034", p_id=bad),
                             {"error_code": stars.ERROR_UNKNOWN_PLAYER}, bad)

    def test_daily_list_gives_states_in_kind_order_and_books_nothing(self):
        before = dict(self.player())
        reply = self.server.call("show", self.pid, showId="10015")
        self.assertEqual([g["id"] for g in reply["list"]], list(range(1, 16)))
        # A first login day: the first login gift only; no wins, no gold spent.
        self.assertEqual([g["state"] for g in reply["list"]], [0] + [1] * 14)
        self.assertEqual((reply["win_count"], reply["cost_gold"]), (0, 0))
        self.assertEqual(self.player(), before)

    def test_work_follows_the_work_rules(self):
        # Variety shows (category 4) are on no board: refused by the rule, with its row.
        self.assertEqual(self.server.call("show", self.pid, showId="10003", pos="0", gfId="1",
                                          jId="401"),
                         {"error_code": work.ERROR_NOT_ON_OFFER})

    def test_every_code_sent_has_an_error_row(self):
        rows = error_rows()
        for name, code in vars(stars).items():
            if name.startswith("ERROR_"):
                self.assertTrue(rows.get(str(code), {}).get("value"), name)


if __name__ == "__main__":
    unittest.main()
