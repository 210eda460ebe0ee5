"""The test server's leaderboards: the period store and its turn, the computer-run lines, the job
and talent boards, their rewards once per period, the seed fixture and the start level, driven
through the handlers as the HTTP front calls them."""

import json
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from test_accounts import ROOT, Server, error_rows, stored_player  # noqa: E402

sys.path.insert(0, os.path.join(ROOT, "tools", "testserver"))

import commands  # noqa: E402
import features  # noqa: E402
import newplayer  # noqa: E402
import rankings  # noqa: E402
import stars  # noqa: E402

BASE = "/ranks/"
PERIOD = 60000


def purse(player):
    return {c["type"]: c["value"] for c in player["currency"]}


def entry(reply, category, key="list"):
    return next(e for e in reply[key] if e["type"] == category)


class Clock:
    def __init__(self, ms):
        self.ms = ms

    def __call__(self):
        return self.ms


class RankingsTest(unittest.TestCase):
    def setUp(self):
        os.environ[rankings.PERIOD_ENV] = str(PERIOD)
        self.clock = Clock(1000 * PERIOD + 5)
        rankings.now_ms = self.clock
        rankings._seeded.clear()
        commands.configure()
        self.server = Server(BASE)
        self.pid = self.server.call("autoReg")["pid"]

    def tearDown(self):
        os.environ.pop(rankings.PERIOD_ENV, None)
        rankings.now_ms = rankings._now_ms
        rankings._seeded.clear()
        commands.configure()

    def record(self, pid, category, job, score):
        with commands.open_world(BASE) as world:
            ctx = commands.Context("POST", BASE + "gf.action", {}, [], world)
            ctx.player = world.player(pid)
            rankings.record_result(ctx, category, job, score)

    def call(self, show_id, pid=None, **fields):
        return self.server.call("show", pid or self.pid, showId=str(show_id), **fields)

    def turn(self, periods=1):
        self.clock.ms += periods * PERIOD

    def test_the_best_result_of_a_period_counts_and_the_turn_makes_it_the_previous_one(self):
        self.record(self.pid, 3, 301, 500)
        self.record(self.pid, 3, 302, 400)
        board = entry(self.call(rankings.JOB_RANK_KEY), 3)
        own = board["rank_list"][5]
        self.assertEqual((own["player_id"], own["job_id"], own["score"]), (int(self.pid), 301, 500))
        self.assertEqual(board["rank_list"][own["rank"] - 1], own, "its place among the five")
        self.assertEqual(board["reward"], {}, "unranked last period: no claim either way")
        self.record(self.pid, 3, 302, 800)
        self.assertEqual(entry(self.call(rankings.JOB_RANK_KEY), 3)["rank_list"][5]["score"], 800)

        self.turn()
        reply = self.call(rankings.JOB_RANK_KEY)
        board = entry(reply, 3)
        self.assertEqual(len(board["rank_list"]), 5, "not ranked in the new period")
        self.assertTrue(all(r["player_id"] == 0 for r in board["rank_list"]))
        self.assertIs(board["reward"]["is_reward"], False, "last period's reward waits")
        self.assertEqual(entry(reply, 2)["reward"], {})
        last = entry(reply, 3, "pre_list")["rank_list"]
        mine = next(r for r in last if r["player_id"] == int(self.pid))
        self.assertEqual((mine["job_id"], mine["score"], mine["gf_name"]), (302, 800, "林小夏"))
        self.assertEqual(mine["ability_score"], 7, "seven abilities at level 1")

        self.turn()
        self.assertEqual(entry(self.call(rankings.JOB_RANK_KEY), 3)["reward"], {},
                         "two turns on, nothing ranked last period")

    def test_computer_run_rows_fill_each_board_to_five_in_the_players_range(self):
        other = self.server.call("autoReg")["pid"]
        self.record(self.pid, 2, 201, 300)
        self.record(other, 2, 202, 900)
        reply = self.call(rankings.JOB_RANK_KEY)
        self.assertEqual([e["type"] for e in reply["list"]], list(rankings.BOARD_CATEGORIES))
        self.assertNotEqual(list(rankings.BOARD_CATEGORIES), sorted(rankings.BOARD_CATEGORIES),
                            "the client must sort them itself")
        for board in reply["list"] + reply["pre_list"]:
            rows = board["rank_list"][:5]
            self.assertEqual(len(rows), 5, board["type"])
            self.assertEqual([r["score"] for r in rows],
                             sorted((r["score"] for r in rows), reverse=True))
            for row in rows:
                if row["player_id"] == 0:
                    self.assertTrue(stars._npc_name(str(row["gf_id"])), row)
                    job = newplayer.Tables().get("sys_job")[str(row["job_id"])]
                    self.assertEqual(job["type"], str(board["type"]))
        fillers = [r for r in entry(reply, 2)["rank_list"][:5] if r["player_id"] == 0]
        self.assertEqual(len(fillers), 3)
        self.assertTrue(all(300 <= r["score"] <= 900 for r in fillers), fillers)
        self.assertEqual(self.call(rankings.JOB_RANK_KEY), reply, "the same lines all period")
        self.assertNotIn("gf_name", entry(reply, 2)["rank_list"][0], "current rows carry no name")

    def test_the_previous_reward_goes_by_place_once_per_period_and_category(self):
        self.record(self.pid, 5, 501, 100000)
        self.turn()
        before = purse(stored_player(BASE, self.pid))
        reply = self.call(rankings.REWARD_JOB_RANK_KEY, type="5")
        cash, gold = rankings.JOB_REWARDS[0]
        self.assertEqual(reply, {"reward": {"currency": [{"type": 1, "value": cash},
                                                         {"type": 2, "value": gold}]}})
        after = purse(stored_player(BASE, self.pid))
        self.assertEqual((after[1], after[2]), (before[1] + cash, before[2] + gold))
        self.assertIs(entry(self.call(rankings.JOB_RANK_KEY), 5)["reward"]["is_reward"], True)
        refusals = [({"type": "5"}, rankings.ERROR_CLAIMED_PERIOD),
                    ({"type": "2"}, rankings.ERROR_NOT_RANKED),
                    ({"type": "4"}, rankings.ERROR_NO_SUCH_RANKING),
                    ({"type": "x"}, rankings.ERROR_NO_SUCH_RANKING),
                    ({}, rankings.ERROR_NO_SUCH_RANKING)]
        for fields, code in refusals:
            self.assertEqual(self.call(rankings.REWARD_JOB_RANK_KEY, **fields),
                             {"error_code": code}, fields)
        self.assertEqual(purse(stored_player(BASE, self.pid)), after, "refusals book nothing")

        # Ranked again: the next period's claim is a new one.
        self.record(self.pid, 5, 501, 10)
        self.turn()
        self.assertIn("reward", self.call(rankings.REWARD_JOB_RANK_KEY, type="5"))

    def test_talent_boards_answer_their_type_and_code(self):
        other = self.server.call("autoReg")["pid"]
        self.record(self.pid, 2, 201, 300)
        self.record(self.pid, 6, 601, 50)
        self.record(self.pid, 7, 701, 70)
        self.record(other, 3, 301, 200)
        self.record(other, 7, 702, 90)

        ability = self.call(rankings.RANK_KEY, type="51", code="0")
        self.assertEqual((ability["type"], ability["code"]), (51, 0))
        self.assertEqual(len(ability["list"]), rankings.ABILITY_LINES)
        self.assertEqual([line["rank"] for line in ability["list"]],
                         list(range(1, rankings.ABILITY_LINES + 1)))
        computer = [line for line in ability["list"] if line["player_id"] < 0]
        self.assertEqual(len(computer), rankings.ABILITY_LINES - 2)
        girl = self.call(10034, p_id=str(computer[0]["player_id"]))
        self.assertEqual(girl["gf_name"], computer[0]["gf_name"])
        self.assertEqual(sum(a["level"] for a in girl["ability"]), computer[0]["value"])
        self.assertEqual(ability["player_rank"]["player_id"], int(self.pid))
        self.assertEqual(ability["player_rank"]["value"], 7)

        total = self.call(rankings.TOTAL_JOB_RANK_KEY)
        self.assertEqual((total["type"], total["code"]), (13, 0))
        self.assertEqual([(line["player_id"], line["value"]) for line in total["list"]],
                         [(int(self.pid), 420), (int(other), 290)])
        self.assertEqual(total["player_rank"]["rank"], 1)

        contest = self.call(rankings.RANK_KEY, type="6", code="0")
        self.assertEqual([line["value"] for line in contest["list"]], [50])
        special = self.call(rankings.RANK_KEY, type="7", code="101")
        self.assertEqual((special["type"], special["code"]), (7, 101))
        self.assertEqual([line["player_id"] for line in special["list"]], [int(other)])
        self.assertEqual(special["player_rank"],
                         {"rank": 0, "gf_name": "林小夏", "value": 0, "player_id": int(self.pid)})
        none = self.call(rankings.RANK_KEY, type="7", code="110")
        self.assertEqual((none["list"], none["player_rank"]["rank"]), ([], 0),
                         "a code without a job")
        for fields in ({"type": "99", "code": "0"}, {"type": "x"}, {}):
            self.assertEqual(self.call(rankings.RANK_KEY, **fields),
                             {"error_code": rankings.ERROR_NO_SUCH_RANKING}, fields)
        self.assertEqual(self.call(10034, p_id="-4001"), {"error_code": stars.ERROR_UNKNOWN_PLAYER})

    def test_the_days_talent_reward_is_taken_once_a_day(self):
        before = purse(stored_player(BASE, self.pid))
        place = self.call(rankings.RANK_KEY, type="51", code="0")["player_rank"]["rank"]
        reply = self.call(rankings.REWARD_ABILITY_RANK_KEY, gfId="1")
        cash, gold = rankings.ABILITY_REWARDS[min(place, len(rankings.ABILITY_REWARDS)) - 1]
        self.assertEqual(reply["reward"]["currency"],
                         [{"type": 1, "value": cash}, {"type": 2, "value": gold}])
        after = purse(stored_player(BASE, self.pid))
        self.assertEqual((after[1], after[2]), (before[1] + cash, before[2] + gold))
        self.assertEqual(self.call(rankings.REWARD_ABILITY_RANK_KEY, gfId="1"),
                         {"error_code": rankings.ERROR_CLAIMED_DAY})
        self.assertEqual(purse(stored_player(BASE, self.pid)), after)
        self.turn()
        self.assertIn("reward", self.call(rankings.REWARD_ABILITY_RANK_KEY, gfId="1"))

    def test_a_fixture_seeds_the_previous_and_current_boards(self):
        other = self.server.call("autoReg")["pid"]
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "periods.json")
            with open(path, "w", encoding="utf-8") as f:
                json.dump({"previous": [{"pid": self.pid, "category": 3, "job": 301,
                                         "score": 900},
                                        {"pid": "77", "category": 3, "job": 301, "score": 950}],
                           "current": [{"pid": other, "category": 7, "job": 701,
                                        "score": 40}]}, f)
            rankings.load_periods(path)
            reply = self.call(rankings.JOB_RANK_KEY)
            self.assertIs(entry(reply, 3)["reward"]["is_reward"], False)
            self.assertNotIn("is_reward", entry(reply, 2)["reward"])
            last = entry(reply, 3, "pre_list")["rank_list"]
            self.assertIn(int(self.pid), [r["player_id"] for r in last])
            self.assertNotIn(77, [r["player_id"] for r in last], "a pid without a player")
            special = self.call(rankings.RANK_KEY, pid=other, type="7", code="100")
            self.assertEqual(special["player_rank"]["value"], 40)
            # A better result of the store wins over the seed, a worse one does not.
            self.record(other, 7, 701, 30)
            self.assertEqual(
                self.call(rankings.RANK_KEY, type="7", code="100")["list"][0]["value"], 40)
            self.record(other, 7, 701, 60)
            self.assertEqual(
                self.call(rankings.RANK_KEY, type="7", code="100")["list"][0]["value"], 60)

            for bad in ("{", '{"current": [{"pid": "1"}]}',
                        '{"current": [{"pid": "1", "category": 2, "job": 201, "score": "x"}]}'):
                with open(path, "w", encoding="utf-8") as f:
                    f.write(bad)
                with self.assertRaises(SystemExit, msg=bad):
                    rankings.load_periods(path)

    def test_periods_are_weeks_and_days_without_the_setting(self):
        os.environ.pop(rankings.PERIOD_ENV)
        monday = 1704067200000 + 86400000 * 0  # 2024-01-01 00:00 UTC, a Monday
        offset = rankings._local_day(monday) - monday // 86400000
        start = monday - offset * 86400000
        self.assertEqual(rankings.week(start), rankings.week(start + 7 * 86400000 - 86400000))
        self.assertEqual(rankings.week(start + 7 * 86400000), rankings.week(start) + 1)
        self.assertEqual(rankings.day(start + 86400000), rankings.day(start) + 1)
        for bad in ("0", "-5", "x", ""):
            os.environ[rankings.PERIOD_ENV] = bad
            self.assertIsNone(rankings.period_ms(), bad)

    def test_a_new_player_starts_at_the_start_level(self):
        self.assertEqual(stored_player(BASE, self.pid)["fun_key"], 0)
        os.environ[features.START_FUN_KEY_ENV] = "6"
        try:
            player = self.server.call("autoReg")
        finally:
            os.environ.pop(features.START_FUN_KEY_ENV)
        self.assertEqual(player["fun_key"], 6)
        self.assertEqual(player["task"]["list"][-1]["id"], newplayer.TUTORIAL_TASK,
                         "the tutorial still comes first")

    def test_every_code_sent_has_an_error_row(self):
        rows = error_rows()
        for name, code in vars(rankings).items():
            if name.startswith("ERROR_"):
                self.assertTrue(rows.get(str(code), {}).get("value"), name)


if __name__ == "__main__":
    unittest.main()
