"""The test server's study, driven through the handlers as the HTTP front calls them: an attempt
at a line's course charges the row as the client books it and refuses by the game's rules, the
outcome repeats under a seed, a win's gains level up and stop at the last course, a paid retry is
allowed only right after a lost attempt and carries the streak on, and new players start at the
feature level of VELISSE_START_FUN_KEY."""

import os
import sys
import unittest
from unittest import mock

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
sys.path.insert(0, os.path.join(ROOT, "tools", "testserver"))
sys.path.insert(0, HERE)

import commands  # noqa: E402
import features  # noqa: E402,F401
import study  # noqa: E402
from test_accounts import Server, error_rows, stored_player  # noqa: E402

STUDY = str(study.STUDY_KEY)
RETRY = str(study.CHANGE_FAIL_STUDY_KEY)


class StudyTest(unittest.TestCase):
    def setUp(self):
        commands.configure(seed=7)
        self.server = Server()
        self.pid = self.server.call("autoReg")["pid"]
        self.edit(lambda p: self.set_money(p, 1, 5000))

    def tearDown(self):
        commands.configure()

    def edit(self, change):
        with commands.open_world("/g1/") as world:
            change(world.player(self.pid))

    @staticmethod
    def set_money(player, kind, value):
        for entry in player["currency"]:
            if entry["type"] == kind:
                entry["value"] = value

    def stored(self):
        return stored_player("/g1/", self.pid)

    def purse(self):
        return {c["type"]: c["value"] for c in self.stored()["currency"]}

    def energy(self):
        return next(p["value"] for p in self.stored()["ap"] if p["type"] == 1)

    def line(self, kind):
        return next(line for line in self.stored()["study"]["study_level"]
                    if line["type"] == kind)

    def attempt(self, course, gf_id=1):
        return self.server.call("show", pid=self.pid, showId=STUDY, gfId=str(gf_id),
                                sId=str(course))

    def retry(self, gf_id=1):
        return self.server.call("show", pid=self.pid, showId=RETRY, gfId=str(gf_id))

    def attempt_until(self, course, won):
        """Attempts until one comes out as asked (the energy kept up); that reply."""
        for _ in range(60):
            self.edit(lambda p: [pool.update(value=50) for pool in p["ap"] if pool["type"] == 1])
            reply = self.attempt(course)
            self.assertNotIn("error_code", reply)
            if reply["is_win"] == won:
                return reply
        self.fail("no outcome of that kind in 60 draws")

    def test_an_attempt_charges_the_row_as_the_client_books_it(self):
        row = study.course_row(101)
        cash = int(row["need_cash"])
        energy = int(row["need_ap"].split(":")[1])
        before, energy_before = self.purse(), self.energy()
        reply = self.attempt(101)
        self.assertNotIn("error_code", reply)
        self.assertEqual(self.purse()[1], before[1] - cash)
        self.assertEqual(self.energy(), energy_before - energy)
        self.assertEqual(reply["id"], 101)
        self.assertEqual(reply["type"], 1)
        self.assertIn("ap", reply)
        self.assertNotIn("study_level", {k for k in reply if k != "reward"},
                         "a top-level study_level would read as more lines")
        reward = reply["reward"]
        for key in ("currency", "goods", "gf_ability_exp", "study_exp", "next_study_exp",
                    "study_level", "add_study_exp"):
            self.assertIn(key, reward)
        self.assertEqual(reward["gf_ability_exp"][0]["type"], 1)

    def test_refusals_by_the_game_rules_charge_nothing(self):
        rows = error_rows()
        cases = [
            ("a course of no line's level", lambda p: None, 102, 1, study.ERROR_NO_COURSE),
            ("no such course", lambda p: None, 999, 1, study.ERROR_NO_COURSE),
            ("another player's girl", lambda p: None, 101, 5, study.ERROR_NO_SUCH_GIRL),
            ("short of cash", lambda p: self.set_money(p, 1, 10), 101, 1,
             study.ERROR_SHORT_OF_CASH),
            ("short of energy", lambda p: [pool.update(value=0) for pool in p["ap"]], 101, 1,
             study.ERROR_SHORT_OF_ENERGY),
        ]
        for name, change, course, girl, code in cases:
            with self.subTest(name):
                self.setUp()
                self.edit(change)
                before, energy = self.purse(), self.energy()
                self.assertEqual(self.attempt(course, girl), {"error_code": code})
                self.assertTrue(rows.get(str(code), {}).get("value"), "a row says why")
                self.assertEqual(self.purse(), before)
                self.assertEqual(self.energy(), energy)

    def test_a_girl_below_the_course_needs_is_refused(self):
        # Course 102 needs singing 1 at level 2 of the line; her singing is made 0.
        def ready(player):
            self.line_of(player, 1)["level"] = 2
            for ability in player["gf"][0]["ability"]:
                if ability["type"] == 1:
                    ability["level"] = 0
        self.edit(ready)
        self.assertEqual(self.attempt(102), {"error_code": study.ERROR_NOT_READY})

    @staticmethod
    def line_of(player, kind):
        return next(line for line in player["study"]["study_level"] if line["type"] == kind)

    def test_a_seeded_run_repeats(self):
        def outcomes():
            self.setUp()
            return [self.attempt_until(101, won)["is_win"] for won in (True,)] + \
                [self.attempt(101).get("is_win") for _ in range(6)]
        self.assertEqual(outcomes(), outcomes())

    def test_a_win_adds_exp_levels_up_and_carries_the_rest(self):
        def nearly(player):
            line = self.line_of(player, 1)
            line.update(exp=line["next_exp"] - 5)
        self.edit(nearly)
        reply = self.attempt_until(101, True)
        gain = study.course_gain(1)
        reward = reply["reward"]
        self.assertEqual(reward["add_study_exp"], gain)
        self.assertEqual(reward["study_level"], 2)
        self.assertEqual(reward["study_exp"], gain - 5)
        line = self.line(1)
        self.assertEqual((line["level"], line["exp"]), (2, gain - 5))
        ability = reward["gf_ability_exp"][0]
        self.assertEqual(ability["add_exp"], study.ability_gain(1))
        stored = next(a for a in self.stored()["gf"][0]["ability"] if a["type"] == 1)
        self.assertEqual(stored["exp"], ability["exp"])
        self.assertEqual(stored["org_level"], ability["org_level"])
        self.assertEqual(reply["win_count"], 1)

    def test_the_last_course_does_not_level_past_its_row(self):
        last = max(int(row["level"]) for row in
                   commands.settings.tables.get("sys_study_up").values() if row["type"] == "1")
        self.edit(lambda p: self.line_of(p, 1).update(level=last, exp=95, next_exp=100))
        self.edit(lambda p: [a.update(level=9) for a in p["gf"][0]["ability"]])
        reward = self.attempt_until(study.course_of(1, last), True)["reward"]
        self.assertEqual((reward["study_level"], reward["study_exp"]), (last, 100))

    def test_a_loss_adds_nothing_and_ends_the_streak(self):
        self.attempt_until(101, True)
        line = self.line(1)
        reply = self.attempt_until(101, False)
        self.assertEqual(reply["win_count"], 0)
        self.assertEqual(reply["reward"]["add_study_exp"], 0)
        self.assertEqual(reply["reward"]["gf_ability_exp"][0]["add_exp"], 0)
        self.assertEqual(reply["reward"]["goods"], [])
        self.assertEqual(self.line(1), line)

    def test_the_retry_follows_a_lost_attempt_only_and_carries_the_streak_on(self):
        self.assertEqual(self.retry(), {"error_code": study.ERROR_NO_RETRY}, "nothing lost yet")
        streak = self.attempt_until(101, True)["win_count"]
        # Wins go on until the loss; the streak to carry on is the one just before it.
        while True:
            course = study.course_of(1, self.line(1)["level"])
            self.edit(lambda p: [pool.update(value=50) for pool in p["ap"] if pool["type"] == 1])
            reply = self.attempt(course)
            if not reply["is_win"]:
                break
            streak = reply["win_count"]
        course = self.line(1)
        gold = int(study.course_row(study.course_of(1, course["level"]))["change_result"]
                   .split(":")[1])
        self.edit(lambda p: self.set_money(p, 2, gold + 1))
        reply = self.retry()
        self.assertNotIn("error_code", reply)
        self.assertTrue(reply["is_win"])
        self.assertEqual(reply["win_count"], streak + 1)
        self.assertGreater(reply["reward"]["add_study_exp"], 0)
        self.assertEqual(self.purse()[2], 1)
        self.assertEqual(self.retry(), {"error_code": study.ERROR_NO_RETRY}, "once per loss")

    def test_a_retry_the_purse_cannot_pay_books_nothing(self):
        self.attempt_until(101, False)
        self.edit(lambda p: self.set_money(p, 2, 0))
        self.assertEqual(self.retry(), {"error_code": study.ERROR_SHORT_OF_GOLD})
        self.edit(lambda p: self.set_money(p, 2, 100))
        self.assertTrue(self.retry()["is_win"], "the loss can still be retried")

    def test_retry_prices_read_as_the_client_reads_them(self):
        for cell, price in [("2:30", {2: 30}), ("2:30:3:5", {2: 30, 3: 5}), ("9:7:2:5", {2: 5}),
                            ("2:30:2:50", {2: 30}), ("x:1", {}), ("2:0", {}), ("", {})]:
            with self.subTest(cell):
                self.assertEqual(study.retry_price({"change_result": cell}), price)

    def test_new_players_start_at_the_feature_level_of_the_setting(self):
        with mock.patch.dict(os.environ, {"VELISSE_START_FUN_KEY": "6"}):
            player = self.server.call("autoReg")
        self.assertEqual(player["fun_key"], 6)
        self.assertEqual(player["task"]["list"][-1]["id"], 1, "the tutorial still plays")
        with mock.patch.dict(os.environ, {"VELISSE_START_FUN_KEY": "x"}):
            self.assertEqual(self.server.call("autoReg")["fun_key"], 0)


if __name__ == "__main__":
    unittest.main()
