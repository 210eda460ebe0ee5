"""The test server's job steps on top of the board: the paid retry, the rate cut at a job's end,
the contest job and scripted outcomes, driven through the handlers as the HTTP front calls them."""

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
import jobsteps  # noqa: E402
import work  # noqa: E402

BASE = "/jobsteps/"
RETRY = jobsteps.CHANGE_FAIL_JOB_KEY


def purse(player):
    return {c["type"]: c["value"] for c in player["currency"]}


class JobStepsTest(unittest.TestCase):
    def setUp(self):
        commands.configure(seed=3)
        jobsteps.job_script = None
        self.server = Server(BASE)
        self.guest = self.server.call("autoReg")
        self.pid = self.guest["pid"]
        self.rows = {}

    def tearDown(self):
        jobsteps.job_script = None
        commands.configure()

    def player(self):
        return stored_player(BASE, self.pid)

    def prepare(self, change):
        with commands.open_world(BASE) as world:
            player = world.player(self.pid)
            change(player, world.player_data(player["pid"], "work"))

    def show(self, show_id, **fields):
        return self.server.call("show", self.pid, showId=str(show_id), **fields)

    def rich(self):
        """Plenty of every currency and energy, the girl able for every job."""
        def fill(player, _):
            player["currency"] = [{"type": t, "value": 100000} for t in range(1, 6)]
            for pool in player["ap"]:
                pool["value"] = pool["max_value"] = 999
            for ability in player["gf"][0]["ability"]:
                ability["level"] = ability["org_level"] = 20
        self.prepare(fill)

    def offer(self, job_id):
        job_type = work.number(work.job_row(job_id)["type"])

        def put(player, _):
            for category in player["job"]["job_level"]:
                if category["type"] == job_type:
                    category["list"] = str(job_id)
        self.prepare(put)

    def job_with(self, **cells):
        """A board job whose row has these cells (the shipped row of job 101 otherwise)."""
        row = dict(work.job_row(101), **cells)
        patch = mock.patch.dict(work._tables().get("sys_job"), {"101": row})
        patch.start()
        self.addCleanup(patch.stop)
        self.offer(101)
        return row

    def step(self):
        return self.show(work.WORK_KEY, pos="0", gfId="1", jId="101")

    def test_scripted_outcomes_decide_the_steps_in_order_then_the_draw(self):
        self.rich()
        self.job_with(need_steps="4")
        jobsteps.job_script = "wlw"
        outcomes = [self.step()["is_win"] for _ in range(3)]
        self.assertEqual(outcomes, [True, False, True])
        self.assertEqual(jobsteps.scripted(3), None, "beyond the script: drawn")
        with mock.patch.dict(os.environ, {jobsteps.JOB_SCRIPT_ENV: "LW"}):
            jobsteps.job_script = None
            self.assertEqual((jobsteps.scripted(0), jobsteps.scripted(1)), (False, True))
            self.assertIsNone(jobsteps.scripted(2))
        jobsteps.job_script = "x"
        self.assertIsNone(jobsteps.scripted(0), "a letter that is neither is drawn")

    def test_a_retry_charges_its_pairs_and_makes_the_lost_step_won(self):
        self.rich()
        self.job_with(need_steps="4", change_result="2:1:30:2:5:7:9:3:0:4", reward_cash="400")
        jobsteps.job_script = "wwl"
        for _ in range(3):
            lost = self.step()
        self.assertFalse(lost["is_win"])
        self.assertEqual(lost["win_count"], 0)
        before = self.player()
        retried = self.show(RETRY, gfId="1")
        after = self.player()
        self.assertTrue(retried["is_win"])
        self.assertEqual(retried["win_count"], 3, "the streak goes on from where the loss broke it")
        self.assertEqual(retried["steps"], 3)
        self.assertEqual(retried["reset_count"], 1)
        self.assertEqual(retried["tired_point"], 0, "the step's tiredness was booked with it")
        self.assertGreater(retried["finish_rate"], lost["finish_rate"])
        self.assertEqual(retried["reward"], {"currency": [{"type": 1, "value": 100}]})
        # 30 cash and 5 gold; type 7 and the pair of amount 0 cost nothing, "4" is incomplete.
        self.assertEqual(purse(after)[1], purse(before)[1] - 30 + 100)
        self.assertEqual(purse(after)[2], purse(before)[2] - 5)
        for kind in (3, 4, 5):
            self.assertEqual(purse(after)[kind], purse(before)[kind])

        # The same step cannot be retried twice.
        self.assertEqual(self.show(RETRY, gfId="1"), {"error_code": jobsteps.ERROR_NOTHING_TO_RETRY})

    def test_retry_refusals_change_nothing(self):
        self.rich()
        self.job_with(need_steps="3", change_result="1:2:50")
        jobsteps.job_script = "wlll"
        cases = []
        # Nothing lost yet.
        self.step()
        cases.append(("after a won step", "1", jobsteps.ERROR_NOTHING_TO_RETRY))
        for what, girl, code in cases:
            before = self.player()
            self.assertEqual(self.show(RETRY, gfId=girl), {"error_code": code}, what)
            self.assertEqual(self.player(), before, what)
        self.step()  # lost, not the last
        checks = [("another girl", "2", work.ERROR_NO_SUCH_GIRL)]
        self.prepare(lambda p, w: p["currency"].__setitem__(1, {"type": 2, "value": 49}))
        checks.append(("short of gold", "1", work.ERROR_SHORT_OF_GOLD))
        for what, girl, code in checks:
            before = self.player()
            self.assertEqual(self.show(RETRY, gfId=girl), {"error_code": code}, what)
            self.assertEqual(self.player(), before, what)
        self.prepare(lambda p, w: p["currency"].__setitem__(1, {"type": 2, "value": 50}))
        self.assertTrue(self.show(RETRY, gfId="1")["is_win"])
        # The last step, lost: the job is over, nothing to retry.
        last = self.step()
        self.assertEqual(last["state"], work.IDLE)
        self.assertEqual(self.show(RETRY, gfId="1"), {"error_code": jobsteps.ERROR_NOTHING_TO_RETRY})
        for code in (jobsteps.ERROR_NOTHING_TO_RETRY, jobsteps.ERROR_NO_RETRY_LEFT):
            self.assertTrue(error_rows().get(str(code)), code)

    def test_the_limit_counts_the_retries_of_one_job(self):
        self.rich()
        self.job_with(need_steps="5", change_result="1:1:10")
        jobsteps.job_script = "lllll"
        self.step()
        self.assertEqual(self.show(RETRY, gfId="1")["reset_count"], 1)
        self.step()
        before = self.player()
        self.assertEqual(self.show(RETRY, gfId="1"), {"error_code": jobsteps.ERROR_NO_RETRY_LEFT})
        self.assertEqual(self.player(), before)
        for cell in ("0", "", "x:1:10"):
            self.assertEqual(jobsteps.retry_terms(cell)[0], 0, cell)

    def test_a_job_lost_more_than_won_ends_with_a_cut(self):
        self.rich()
        self.job_with(need_steps="3")
        cases = [("www", 0), ("wlw", 0), ("lll", 3 * jobsteps.CUT_PER_LOSS), ("lwl", jobsteps.CUT_PER_LOSS)]
        for outcomes, cut in cases:
            jobsteps.job_script = outcomes
            replies = [self.step() for _ in outcomes]
            self.assertEqual(replies[-1]["state"], work.IDLE, outcomes)
            self.assertEqual(replies[-1]["reduce_finish_rate"], min(cut, replies[-1]["finish_rate"]),
                             outcomes)
            self.assertNotIn("reduce_finish_rate", replies[0], "only the last step tells the cut")
            self.assertEqual(self.player()["job"]["reduce_finish_rate"],
                             replies[-1]["reduce_finish_rate"])
            self.offer(101)

    def test_the_contest_opens_after_its_delay_and_replaces_a_running_job(self):
        self.rich()
        contest = work.jobs_of(work.CONTEST_TYPE)[0]
        login = self.server.call("login", acct=self.guest["acct"], pwd=self.guest["pwd"])
        left = next(c for c in login["job"]["job_level"] if c["type"] == work.CONTEST_TYPE)
        self.assertAlmostEqual(left["left_time"], jobsteps.DEFAULT_CONTEST_DELAY_MS, delta=5000)
        closed = self.show(work.WORK_KEY, pos="0", gfId="1", jId=contest)
        self.assertEqual(closed, {"error_code": work.ERROR_CONTEST_CLOSED})

        self.job_with(need_steps="3")
        jobsteps.job_script = "w"
        self.assertEqual(self.step()["state"], work.UNDER_WAY)
        self.prepare(lambda p, w: w.update(contest_at=int(time.time() * 1000) - 1))
        login = self.server.call("login", acct=self.guest["acct"], pwd=self.guest["pwd"])
        left = next(c for c in login["job"]["job_level"] if c["type"] == work.CONTEST_TYPE)
        self.assertEqual(left["left_time"], 0)
        first = self.show(work.WORK_KEY, pos="0", gfId="1", jId=contest)
        self.assertEqual(first["id"], int(contest), "taken while job 101 ran")
        self.assertEqual(first["steps"], 1)
        self.assertEqual(first["reset_count"], 0)
        self.assertEqual(self.player()["job"]["id"], int(contest))
        # The replaced job is gone: going on with it is refused.
        self.assertEqual(self.step(), {"error_code": work.ERROR_JOB_UNDER_WAY})
        self.assertEqual(self.show(work.WORK_KEY, pos="0", gfId="1", jId=contest)["steps"], 2)

    def test_the_contest_delay_is_a_setting(self):
        for text, delay in (("0", 0), ("90000", 90000), ("soon", jobsteps.DEFAULT_CONTEST_DELAY_MS)):
            with mock.patch.dict(os.environ, {jobsteps.CONTEST_DELAY_ENV: text}):
                made = self.server.call("autoReg")
            left = next(c for c in made["job"]["job_level"] if c["type"] == work.CONTEST_TYPE)
            self.assertAlmostEqual(left["left_time"], delay, delta=5000, msg=text)


if __name__ == "__main__":
    unittest.main()
