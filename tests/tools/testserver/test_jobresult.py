"""The test server's job end on top of the steps: stars, the reward by multiplier and the
experience it books, the placing in the period store, the contest's scores, podium and restarted
countdown, and the achievements and tasks a finished job moves on; driven through the handlers
as the HTTP front calls them."""

import os
import sys
import time
import unittest
from unittest import mock

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from test_accounts import ROOT, Server, stored_player  # noqa: E402

sys.path.insert(0, os.path.join(ROOT, "tools", "testserver"))

import achievements  # noqa: E402
import commands  # noqa: E402
import jobresult  # noqa: E402
import jobsteps  # noqa: E402
import rankings  # noqa: E402
import work  # noqa: E402

BASE = "/jobresult/"


def purse(player):
    return {c["type"]: c["value"] for c in player["currency"]}


def abilities(player):
    return {a["type"]: a for a in player["gf"][0]["ability"]}


class JobResultTest(unittest.TestCase):
    def setUp(self):
        commands.configure(seed=5)
        jobsteps.job_script = None
        self.server = Server(BASE)
        self.pid = self.server.call("autoReg")["pid"]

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
        def fill(player, _):
            player["currency"] = [{"type": t, "value": 100000} for t in range(1, 6)]
            for pool in player["ap"]:
                pool["value"] = pool["max_value"] = 999
            for ability in player["gf"][0]["ability"]:
                ability["level"] = ability["org_level"] = 20
                ability["exp"], ability["next_exp"] = 0, 100
        self.prepare(fill)

    def offer(self, job_id):
        job_type = work.number(work.job_row(job_id)["type"])

        def put(player, _):
            for category in player["job"]["job_level"]:
                if category["type"] == job_type:
                    category["list"] = str(job_id)
        self.prepare(put)

    def work_through(self, job_id, script):
        """Every step of the job as scripted; the replies."""
        self.offer(job_id)
        jobsteps.job_script = script
        return [self.show(work.WORK_KEY, pos="0", gfId="1", jId=str(job_id)) for _ in script]

    def test_stars_multipliers_and_places_follow_the_clients_rules(self):
        for percent, stars in ((100, 5), (90, 5), (89, 4), (75, 4), (60, 3), (40, 2), (20, 1),
                               (19, 0), (0, 0)):
            self.assertEqual(jobresult.stars_of(percent), stars, percent)
        self.assertEqual([jobresult.star_multiplier(s) for s in range(7)],
                         [100, 100, 130, 160, 200, 300, 100])
        self.assertEqual([jobresult.place_multiplier(p) for p in (1, 2, 3, 4, 9)],
                         [300, 150, 100, 30, 30])
        cases = [(400, [500, 300, 200], 2), (600, [500, 300, 200], 1), (100, [500, 300, 200], 4),
                 (400, [400, 300], 2), (10, [], 1), (300, [300, 300, 300], 4)]
        for own, rivals, place in cases:
            self.assertEqual(jobresult.place_of(own, rivals), place, (own, rivals))
        self.assertEqual(jobresult.assessment({"finish_rate": 8750, "reduce_finish_rate": 1200}), 75)
        self.assertEqual(jobresult.assessment({"finish_rate": 8750}), 87)

    def test_a_five_star_job_pays_its_reward_thrice_with_its_experience_and_news(self):
        self.rich()
        row = work.job_row(201)
        needs = work.needs_of(row)
        before = self.player()
        replies = self.work_through(201, "wwwww")
        last = replies[-1]
        after = self.player()
        self.assertEqual((last["state"], last["star"]), (work.IDLE, 5))
        for reply in replies[:-1]:
            for key in ("star", "new_rank", "event_list", "job_list", "contest"):
                self.assertNotIn(key, reply, "only the last step ends the job")
        cash = work.number(row["reward_cash"]) * 3
        self.assertEqual(last["reward"]["currency"], [{"type": 1, "value": cash}])
        # One entry per pair of the row's experience, in the cell's order, the ability after it.
        pairs = [(int(k), int(v)) for k, v in
                 (p.split(":") for p in row["reward_exp"].split(","))]
        gains = last["reward"]["gf_ability_exp"]
        self.assertEqual([(g["type"], g["add_exp"]) for g in gains],
                         [(k, v * 3) for k, v in pairs])
        for gain in gains:
            self.assertEqual(abilities(after)[gain["type"]]["exp"], gain["exp"])
            self.assertEqual(abilities(after)[gain["type"]]["level"], gain["level"])
            self.assertEqual(gain["level"] - 20, (gain["add_exp"]) // 100, "levels carried")
        # What the client adds: four steps' shares, the reward (not the last share), the news'.
        share = work.number(row["reward_cash"]) // 5
        spent = needs["currency"].get(1, 0) * 5
        self.assertEqual(purse(after)[1], purse(before)[1] + 4 * share + cash + 100 - spent)
        self.assertEqual(last["event_list"],
                         [{"id": jobresult.FIVE_STAR_EVENT, "reward": jobresult.FIVE_STAR_REWARD}])
        # The placing, from the period store as the leaderboard shows it.
        self.assertEqual(last["new_rank"]["score"], 10000)
        board = rankings.JOB_RANK_KEY
        listed = self.show(board)["list"]
        own = next(c for c in listed if c["type"] == 2)["rank_list"]
        mine = [r for r in own if r and r["player_id"] == int(self.pid)]
        self.assertEqual(mine[0]["rank"], last["new_rank"]["rank"])
        self.assertEqual(mine[0]["score"], 10000)
        # The board's category offers anew; the record says no job runs.
        self.assertIn("job_level", last["job_list"])
        self.assertEqual(after["job"]["star"], 5)

    def test_fewer_stars_pay_less_and_lines_without_a_board_get_no_placing(self):
        self.rich()
        cases = [("wwlll", 201, True), ("lllll", 201, True), ("www", 101, False)]
        for script, job_id, ranked in cases:
            last = self.work_through(job_id, script)[-1]
            row = work.job_row(job_id)
            stars = jobresult.stars_of(jobresult.assessment(last))
            self.assertEqual(last["star"], stars, script)
            multiplier = jobresult.star_multiplier(stars)
            self.assertEqual(last["reward"]["currency"],
                             [{"type": 1, "value": work.number(row["reward_cash"]) * multiplier
                               // 100}], script)
            self.assertEqual("new_rank" in last, ranked, script)
            self.assertEqual(bool(last["event_list"]), stars == 5, script)

    def test_the_contest_ends_with_its_scores_podium_and_a_new_countdown(self):
        self.rich()
        contest = int(work.jobs_of(work.CONTEST_TYPE)[0])
        self.prepare(lambda p, w: w.update(contest_at=int(time.time() * 1000) - 1))
        before = self.player()
        jobsteps.job_script = "wwwww"
        steps = work.number(work.job_row(contest)["need_steps"])
        replies = [self.show(work.WORK_KEY, pos="0", gfId="1", jId=str(contest))
                   for _ in range(steps)]
        last = replies[-1]
        for reply in replies:
            self.assertNotIn("reward", reply, "the contest pays by place only")
        block = last["contest"]
        rivals = [int(s) for s in block["score_team"].split(",")]
        row = next(r for r in commands.settings.tables.get("sys_contest").values()
                   if r["job"] == str(contest))
        self.assertEqual(len(rivals), len(row["npc"].split(",")))
        self.assertEqual(block["rank"], jobresult.place_of(block["score"], rivals))
        multiplier = jobresult.place_multiplier(block["rank"])
        cash = work.number(work.job_row(contest)["reward_cash"]) * multiplier // 100
        self.assertEqual(block["reward"]["currency"], [{"type": 1, "value": cash}])
        self.assertIn({"id": jobresult.CONTEST_EVENT}, last["event_list"])
        after = self.player()
        five = 100 if last["star"] == 5 else 0
        self.assertEqual(purse(after)[1], purse(before)[1] + cash + five)
        # The countdown starts again, as the contest's category tells.
        line = next(c for c in last["job_list"]["job_level"] if c["type"] == work.CONTEST_TYPE)
        self.assertAlmostEqual(line["left_time"], jobsteps.DEFAULT_CONTEST_DELAY_MS, delta=5000)
        self.assertEqual(self.show(work.WORK_KEY, pos="0", gfId="1", jId=str(contest)),
                         {"error_code": work.ERROR_CONTEST_CLOSED})
        with commands.open_world(BASE) as world:
            ctx = mock.Mock(world=world, player={"pid": self.pid}, base=BASE,
                            server_data=lambda module, key="": world.server_data(module, key))
            stored = rankings.results(ctx, "6", rankings.week())
        self.assertEqual(stored[self.pid]["score"], block["score"])
        # The contest's work achievement counts a place among the first three.
        table = commands.settings.tables.get("sys_achievement")
        top = next(i for i, r in table.items()
                   if r.get("sys_type") == "2" and r.get("ext_type", "").startswith("6"))
        entry = next(e for e in after["achieve"]["list"] if str(e["id"]) == top)
        threshold = work.number(table[top]["con_value"])
        self.assertEqual(entry["steps"], 1 if block["rank"] <= threshold else 0)

    def test_five_five_star_jobs_make_the_work_achievement_claimable_once(self):
        self.rich()
        table = commands.settings.tables.get("sys_achievement")
        achieve_id = next(i for i, r in table.items()
                          if r.get("sys_type") == "2" and r.get("ext_type") == "1_1"
                          and r.get("op_type") == "1")
        goal = work.number(table[achieve_id]["steps"])
        claim = dict(gfId="1", achid=achieve_id)
        for done in range(goal):
            self.assertEqual(self.show(achievements.REWARD_ACHIEVE_KEY, **claim),
                             {"error_code": achievements.ERROR_NOT_CLAIMABLE}, done)
            self.assertEqual(self.work_through(101, "www")[-1]["star"], 5)
        # A job that is not of the achievement's code counts nothing.
        self.work_through(102, "wwww")
        entry = next(e for e in self.player()["achieve"]["list"] if str(e["id"]) == achieve_id)
        self.assertEqual(entry["steps"], goal)
        granted = self.show(achievements.REWARD_ACHIEVE_KEY, **claim)
        self.assertEqual([e["id"] for e in granted["list"]], [int(achieve_id)])
        self.assertEqual(self.show(achievements.REWARD_ACHIEVE_KEY, **claim),
                         {"error_code": achievements.ERROR_NOT_CLAIMABLE})
        # Every finished job counted for the tasks.
        with commands.open_world(BASE) as world:
            counts = world.player_data(self.pid, "tasks").get("counts", {})
        self.assertEqual(counts.get("job"), goal + 1)


if __name__ == "__main__":
    unittest.main()
