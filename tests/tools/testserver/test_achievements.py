"""The test server's achievement claims, driven through the handlers as the HTTP front calls
them: an achievement whose conditions hold is granted once with its row's reward, one that does
not is left out, and a claim granting none is refused."""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
sys.path.insert(0, os.path.join(ROOT, "tools", "testserver"))
sys.path.insert(0, HERE)

import achievements  # noqa: E402
import commands  # noqa: E402
from test_accounts import Server, stored_player  # noqa: E402


class AchievementsTest(unittest.TestCase):
    def setUp(self):
        commands.configure()
        self.server = Server()
        self.pid = self.server.call("autoReg")["pid"]
        table = commands.settings.tables.get("sys_achievement")
        # A study achievement asking for a singing level, and one asking for it in turn.
        self.first = next(i for i, r in table.items()
                          if r.get("sys_type") == "1" and r.get("need_ability", "") not in ("", "0")
                          and r.get("need_achieve", "") in ("", "0"))
        self.row = table[self.first]

    def tearDown(self):
        commands.configure()

    def claim(self, ids):
        return self.server.call("show", pid=self.pid, showId=str(achievements.REWARD_ACHIEVE_KEY),
                                gfId="1", achid=ids)

    def raise_abilities(self, level):
        with commands.open_world("/g1/") as world:
            for ability in world.player(self.pid)["gf"][0]["ability"]:
                ability["level"] = level

    def purse(self):
        return {c["type"]: c["value"] for c in stored_player("/g1/", self.pid)["currency"]}

    def test_granted_once_only_while_its_conditions_hold(self):
        self.assertEqual(self.claim(self.first), {"error_code": achievements.ERROR_NOT_CLAIMABLE},
                         "a new girl is below the level")
        self.raise_abilities(99)
        before = self.purse()
        reply = self.claim(self.first + ",0,x,999999," + self.first)
        self.assertEqual([e["id"] for e in reply["list"]], [int(self.first)])
        entry = reply["list"][0]
        self.assertEqual((entry["state"], entry["max_finish_times"], entry["count"]), (2, 1, 1))
        cash = int(self.row.get("reward_cash") or 0)
        self.assertEqual(self.purse()[1], before[1] + cash)
        for gain in entry["reward"]["gf_ability_exp"]:
            self.assertGreater(gain["add_exp"], 0)
        self.assertEqual(self.claim(self.first), {"error_code": achievements.ERROR_NOT_CLAIMABLE},
                         "never twice")
        self.assertEqual(self.purse()[1], before[1] + cash)

    def test_one_needing_another_of_the_same_claim_is_granted_after_it_in_any_order(self):
        table = commands.settings.tables.get("sys_achievement")
        needing = next(i for i, r in table.items()
                       if r.get("need_achieve", "") not in ("", "0")
                       and r["need_achieve"].split(":")[0] == self.first)
        self.raise_abilities(99)
        reply = self.claim(needing + "," + self.first)
        self.assertEqual([e["id"] for e in reply["list"]], [int(self.first), int(needing)])

    def test_a_claim_with_nothing_named_is_refused(self):
        for ids in ("", "0", "abc", "-3"):
            with self.subTest(ids=ids):
                self.assertEqual(self.claim(ids),
                                 {"error_code": achievements.ERROR_NOT_CLAIMABLE})


if __name__ == "__main__":
    unittest.main()
