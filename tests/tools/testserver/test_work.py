"""The test server's job board and job steps, driven through the handlers as the HTTP front calls
them: the offers, the free and the paid refresh, the steps' needs, charges, draws and replies, and
the feature level a new player starts at."""

import os
import sys
import time
import unittest
from unittest import mock

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from test_accounts import ROOT, Server, error_rows, stored_player  # noqa: E402

sys.path.insert(0, os.path.join(ROOT, "tools", "testserver"))

import commands  # noqa: E402
import features  # noqa: E402
import work  # noqa: E402

BASE = "/work/"


def purse(player):
    return {c["type"]: c["value"] for c in player["currency"]}


def energy(player):
    return next(p["value"] for p in player["ap"] if p["type"] == 1)


def offers(job):
    return {c["type"]: c["list"] for c in job["job_level"] if c["type"] in work.BOARD_TYPES}


class WorkTest(unittest.TestCase):
    def setUp(self):
        commands.configure(seed=7)
        self.server = Server(BASE)
        self.guest = self.server.call("autoReg")
        self.pid = self.guest["pid"]

    def tearDown(self):
        commands.configure()

    def player(self, pid=None):
        return stored_player(BASE, pid or self.pid)

    def prepare(self, change, pid=None):
        """Changes the stored player (and this module's data of it) as `change(player, work)`."""
        with commands.open_world(BASE) as world:
            player = world.player(pid or self.pid)
            change(player, world.player_data(player["pid"], "work"))

    def show(self, show_id, **fields):
        return self.server.call("show", self.pid, showId=str(show_id), **fields)

    def offer(self, job_id, job_type=None):
        """Puts a job on its category's offer."""
        job_type = job_type or int(str(job_id)[0])

        def put(player, _):
            for category in player["job"]["job_level"]:
                if category["type"] == job_type:
                    category["list"] = str(job_id)
        self.prepare(put)

    def test_a_new_player_is_offered_two_or_three_jobs_of_each_category(self):
        reply = self.server.call("autoReg")
        for job_type, listed in offers(reply["job"]).items():
            ids = listed.split(",")
            self.assertIn(len(ids), (2, 3), job_type)
            self.assertTrue(set(ids) <= set(work.jobs_of(job_type)), ids)
        self.assertAlmostEqual(reply["job"]["job_refresh_time"], work.period_ms(), delta=1000)
        with mock.patch.dict(os.environ, {work.JOB_REFRESH_ENV: "0"}):
            self.assertEqual(self.server.call("autoReg")["job"]["job_refresh_time"], 0)
        with mock.patch.dict(os.environ, {work.JOB_REFRESH_ENV: "x"}):
            self.assertAlmostEqual(self.server.call("autoReg")["job"]["job_refresh_time"],
                                   work.period_ms(), delta=1000,
                                   msg="not a whole number: the period")

    def test_the_free_refresh_renews_every_offer_only_once_due(self):
        before = self.player()["job"]
        early = self.show(work.REFRESH_JOB_KEY, type="0")
        self.assertEqual(set(early), {"refresh_type", "job_level", "job_refresh_time"})
        self.assertEqual(early["refresh_type"], 0)
        self.assertEqual(early["job_level"], before["job_level"], "not due: the same offers")
        self.assertGreater(early["job_refresh_time"], work.period_ms() - 60000)

        seen = set()
        for _ in range(6):
            self.prepare(lambda p, w: w.update(refresh_at=0))
            due = self.show(work.REFRESH_JOB_KEY, type="0")
            self.assertAlmostEqual(due["job_refresh_time"], work.period_ms(), delta=5000)
            seen.add(tuple(sorted(offers(due).items())))
            contest = [c for c in due["job_level"] if c["type"] == work.CONTEST_TYPE]
            self.assertEqual(contest, [c for c in before["job_level"]
                                       if c["type"] == work.CONTEST_TYPE])
        self.assertGreater(len(seen), 1, "the offers change")
        # The next login counts the deadline down.
        self.prepare(lambda p, w: w.update(refresh_at=int(time.time() * 1000) + 5000))
        login = self.server.call("login", acct=self.guest["acct"], pwd=self.guest["pwd"])
        self.assertLessEqual(login["job"]["job_refresh_time"], 5000)
        self.assertGreater(login["job"]["job_refresh_time"], 0)

    def test_a_paid_refresh_charges_its_categorys_price_and_renews_it_alone(self):
        self.prepare(lambda p, w: p["currency"].__setitem__(1, {"type": 2, "value": 15}))
        before = self.player()
        paid = self.show(work.REFRESH_JOB_KEY, type="1")
        self.assertEqual(paid["refresh_type"], 1)
        after = self.player()
        self.assertEqual(purse(after)[2], 5, "10 gold, as the client reads 2:10")
        self.assertEqual(purse(after)[1], purse(before)[1])
        for job_type in (2, 3, 5):
            self.assertEqual(offers(after["job"])[job_type], offers(before["job"])[job_type])

        # Short of gold: refused with its row, nothing changes.
        short = self.show(work.REFRESH_JOB_KEY, type="1")
        self.assertEqual(short, {"error_code": work.ERROR_SHORT_OF_GOLD})
        self.assertEqual(self.player(), after)
        # The record category pays in cash.
        cash = self.show(work.REFRESH_JOB_KEY, type="3")
        self.assertNotIn("error_code", cash)
        self.assertEqual(purse(self.player())[1], purse(after)[1] - 200)
        for bad in ("4", "6", "7", "9", "x"):
            self.assertEqual(self.show(work.REFRESH_JOB_KEY, type=bad),
                             {"error_code": work.ERROR_NO_CATEGORY}, bad)

    def test_prices_read_as_the_client_reads_them(self):
        for cell, price in (("2:10", {2: 10}), ("1:30,2:10", {1: 30, 2: 10}), ("2:10,2:5", {2: 10}),
                            ("9:10", {}), ("2:-10", {}), ("2:x", {}), ("", {}), ("2", {})):
            with mock.patch.object(commands.settings.tables, "get",
                                   lambda name, c=cell: {"1_1": {"type": "1", "level": "1",
                                                                 "refresh_currency": c}}):
                self.assertEqual(work.refresh_price({"type": 1, "level": 1}), price, cell)

    def test_a_job_must_be_on_offer_and_the_girl_ready(self):
        # Not on the board: the contest waits for its issue; the rest are not offered.
        self.assertEqual(self.show(work.WORK_KEY, pos="0", gfId="1", jId="401"),
                         {"error_code": work.ERROR_NOT_ON_OFFER})
        self.assertEqual(self.show(work.WORK_KEY, pos="0", gfId="1", jId="601"),
                         {"error_code": work.ERROR_CONTEST_CLOSED})
        self.assertEqual(self.show(work.WORK_KEY, pos="0", gfId="1", jId="nothing"),
                         {"error_code": work.ERROR_NOT_ON_OFFER})
        # Job 103 needs charm 2; the new girl has 1.
        self.offer(103)
        before = self.player()
        self.assertEqual(self.show(work.WORK_KEY, pos="0", gfId="1", jId="103"),
                         {"error_code": work.ERROR_NOT_READY})
        self.assertEqual(self.player(), before, "nothing charged, nothing started")
        self.offer(101)
        self.assertEqual(self.show(work.WORK_KEY, pos="0", gfId="7", jId="101"),
                         {"error_code": work.ERROR_NO_SUCH_GIRL})
        # Short of energy.
        self.prepare(lambda p, w: next(a for a in p["ap"] if a["type"] == 1).update(value=1))
        self.assertEqual(self.show(work.WORK_KEY, pos="0", gfId="1", jId="101"),
                         {"error_code": work.ERROR_SHORT_OF_ENERGY})

    def test_steps_charge_their_energy_and_end_with_state_one(self):
        self.offer(101)
        start = self.player()
        replies = []
        for _ in range(3):
            replies.append(self.show(work.WORK_KEY, pos="0", gfId="1", jId="101"))
        for i, step in enumerate(replies, 1):
            self.assertNotIn("error_code", step)
            self.assertEqual((step["id"], step["steps"], step["max_steps"]), (101, i, 3))
            self.assertIn("tired_point", step)
            self.assertGreater(step["finish_rate"], 0)
            self.assertEqual(step["state"], 0 if i < 3 else 1)
            self.assertEqual(energy(step), energy(start) - 2 * i)
        end = self.player()
        self.assertEqual(end["job"]["state"], 1)
        paid = sum(g["value"] for r in replies for g in r.get("reward", {}).get("currency", []))
        self.assertEqual(purse(end)[1], purse(start)[1] + paid, "the purse holds what was sent")
        wins = [r["is_win"] for r in replies]
        streak = 0
        for step, won in zip(replies, wins):
            streak = streak + 1 if won else 0
            self.assertEqual(step["win_count"], streak)
        # With no job under way a new one must be on offer again.
        self.offer(102)
        self.assertEqual(self.show(work.WORK_KEY, pos="1", gfId="1", jId="102")["steps"], 1)

    def test_another_job_is_refused_while_one_runs(self):
        self.offer(101)
        self.show(work.WORK_KEY, pos="0", gfId="1", jId="101")
        self.offer(102)
        self.assertEqual(self.show(work.WORK_KEY, pos="0", gfId="1", jId="102"),
                         {"error_code": work.ERROR_JOB_UNDER_WAY})
        self.assertEqual(self.show(work.WORK_KEY, pos="0", gfId="1", jId="101")["steps"], 2,
                         "the running one goes on, offered or not")

    def test_a_seed_repeats_the_outcomes_and_the_chance_grows_with_the_margin(self):
        def outcomes():
            commands.configure(seed=11)
            pid = self.server.call("autoReg")["pid"]
            self.pid = pid
            self.offer(102)
            return [self.show(work.WORK_KEY, pos="0", gfId="1", jId="102")["is_win"]
                    for _ in range(4)]

        self.assertEqual(outcomes(), outcomes())
        girl = {"ability": [{"type": 3, "level": 5}]}
        self.assertEqual(work.margin_of(girl, {"ability": {3: 2}}), 3)
        self.assertEqual(work.margin_of(girl, {"ability": {}}), work.FREE_MARGIN)
        chances = [work.chance_of(m) for m in range(0, 8)]
        self.assertEqual(chances, sorted(chances))
        self.assertLess(chances[0], chances[-1])

    def test_a_start_level_opens_the_features_and_claims_only_raise_it(self):
        self.assertEqual(self.player()["fun_key"], 0)
        with mock.patch.dict(os.environ, {features.START_FUN_KEY_ENV: "99"}):
            pid = self.server.call("autoReg")["pid"]
        player = self.player(pid)
        self.assertEqual(player["fun_key"], 99)
        self.assertEqual(player["task"]["list"][-1]["id"], 1, "the tutorial still plays")
        self.assertEqual(features.raise_level(player, 1), 99)
        self.assertEqual(features.raise_level(player, 120), 120)
        with mock.patch.dict(os.environ, {features.START_FUN_KEY_ENV: "-1"}):
            self.assertEqual(self.server.call("autoReg")["fun_key"], 0)

    def test_every_code_sent_has_an_error_row(self):
        rows = error_rows()
        for name, code in vars(work).items():
            if name.startswith("ERROR_"):
                self.assertTrue(rows.get(str(code), {}).get("value"), name)


if __name__ == "__main__":
    unittest.main()
