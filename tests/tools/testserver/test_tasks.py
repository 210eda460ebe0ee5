"""The test server's task list and claims, driven through the handlers as the HTTP front calls
them: the tutorial's claim grants its row once, a claim sent again is answered without a reward;
after it every later task is listed, qualifies on its condition and is granted once."""

import os
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
sys.path.insert(0, os.path.join(ROOT, "tools", "testserver"))
sys.path.insert(0, HERE)

import commands  # noqa: E402
import tasks  # noqa: E402
from test_accounts import KEY, Server, error_rows, stored_player  # noqa: E402

CLAIM = tasks.SHOW_TASKS_KEY


class TasksTest(unittest.TestCase):
    def setUp(self):
        commands.configure()
        self.server = Server()
        self.player = self.server.call("autoReg")
        self.pid = self.player["pid"]

    def tearDown(self):
        commands.configure()

    def claim(self, task_id):
        return self.server.call("show", pid=self.pid, showId=str(CLAIM), tId=str(task_id))

    def stored(self):
        return stored_player("/g1/", self.pid)

    def purse(self):
        return {c["type"]: c["value"] for c in self.stored()["currency"]}

    def test_the_tutorial_claim_grants_its_row_and_moves_on_to_the_next_task(self):
        row = tasks.task_row(1)
        cash, gold = int(row["reward_cash"]), int(row["reward_gold"])
        team, prop, count = (int(f) for f in row["reward_goods"].split(":"))
        before = self.purse()
        goods_before = len(self.stored()["goods"])

        reply = self.claim(1)
        self.assertEqual(reply["id"], 1)
        self.assertEqual(reply["state"], 2)
        self.assertNotIn("list", reply, "a top-level list would read as a whole task list")
        self.assertEqual(reply["reward"]["currency"],
                         [{"type": 1, "value": cash}, {"type": 2, "value": gold}])
        granted = reply["reward"]["goods"]
        self.assertEqual(len(granted), 1)
        self.assertEqual((granted[0]["team"], granted[0]["id"], granted[0]["count"]),
                         (team, prop, count))
        self.assertTrue(granted[0]["index"])

        player = self.stored()
        self.assertEqual(self.purse()[1], before[1] + cash)
        self.assertEqual(self.purse()[2], before[2] + gold)
        self.assertEqual(len(player["goods"]), goods_before + 1)
        self.assertEqual(player["goods"][-1]["index"], granted[0]["index"])
        self.assertEqual(player["fun_key"], int(row["fun_key"]))
        later = [{"id": i, "state": 1} for i in tasks._later_tasks() if i != 2]
        self.assertEqual(player["task"]["list"], later + [{"id": 2, "state": 1}],
                         "every later task, task 2 current")
        # The next login says the same.
        login = self.server.call("login", acct=self.player["acct"], pwd=self.player["pwd"])
        self.assertEqual(login["task"]["list"][-1]["id"], 2)
        self.assertEqual(login["fun_key"], int(row["fun_key"]))

    def test_a_claim_sent_again_is_answered_without_granting_twice(self):
        self.claim(1)
        purse, goods = self.purse(), len(self.stored()["goods"])
        again = self.claim(1)
        self.assertEqual(again, {"id": 1, "state": 2})
        self.assertEqual(self.purse(), purse)
        self.assertEqual(len(self.stored()["goods"]), goods)
        self.assertEqual(self.stored()["task"]["list"][-1], {"id": 2, "state": 1})

    def test_a_level_above_the_rows_stays(self):
        with commands.open_world("/g1/") as world:
            world.player(self.pid)["fun_key"] = 50
        self.claim(1)
        self.assertEqual(self.stored()["fun_key"], 50)

    def test_other_tasks_and_bad_ids_are_refused_with_a_text(self):
        rows = error_rows()
        for task_id in ("2", "0", "x", "", "-1", "99"):
            with self.subTest(task_id=task_id):
                reply = self.claim(task_id)
                self.assertEqual(reply, {"error_code": tasks.ERROR_NOT_CLAIMABLE})
        self.assertTrue(rows[str(tasks.ERROR_NOT_CLAIMABLE)]["value"])
        self.assertEqual(self.stored()["task"]["list"], [{"id": 1, "state": 1}])

    def listing(self):
        reply = self.server.call("show", pid=self.pid, showId=str(tasks.TASK_KEY), gfId="1")
        return {t["id"]: t["state"] for t in reply["list"]}

    def test_after_the_tutorial_every_later_task_is_listed_and_qualifies_on_its_condition(self):
        self.assertEqual(self.listing(), {1: 1}, "before the tutorial: the stored list")
        self.claim(1)
        listed = self.listing()
        self.assertEqual(sorted(listed), tasks._later_tasks())
        self.assertEqual(set(listed.values()), {tasks.SHOWN})
        self.assertEqual(self.claim(7), {"error_code": tasks.ERROR_NOT_CLAIMABLE},
                         "not qualified yet")

        other = self.server.call("autoReg")
        code = stored_player("/g1/", other["pid"])["code"]
        added = self.server.call("show", pid=self.pid, showId="10018", code=code)
        self.assertNotIn("error_code", added)
        self.assertEqual(self.listing()[7], tasks.QUALIFIED)
        login = self.server.call("login", acct=self.player["acct"], pwd=self.player["pwd"])
        self.assertIn({"id": 7, "state": tasks.QUALIFIED}, login["task"]["list"],
                      "the login lists the tasks as TASK_KEY does")

        row = tasks.task_row(7)
        before = self.purse()
        reply = self.claim(7)
        self.assertEqual((reply["id"], reply["state"]), (7, tasks.FINISHED))
        self.assertNotIn("list", reply)
        self.assertEqual(self.purse()[1], before[1] + int(row["reward_cash"]))
        self.assertEqual(self.stored()["fun_key"], int(row["fun_key"]))
        self.assertNotIn(7, self.listing(), "a claimed task leaves the list")
        self.assertNotIn(7, [t["id"] for t in self.stored()["task"]["list"]])
        self.assertEqual(self.claim(7), {"error_code": tasks.ERROR_NOT_CLAIMABLE},
                         "granted once")
        self.assertEqual(self.purse()[1], before[1] + int(row["reward_cash"]))

    def test_the_rows_reward_reads_as_the_client_books_it(self):
        currency, energy, goods = tasks.reward_of({
            "reward_cash": "5", "reward_gold": "0", "reward_crystal": "x",
            "reward_currency": "2:7,2:9,6:1,bad,4:3", "reward_ap": "1:10,1:4,4:2,2:0",
            "reward_goods": "2:2001:1,3:3001:2,9:1:1,1:1011,2:2002:0"})
        self.assertEqual(currency, {1: 5, 2: 7, 4: 3})
        self.assertEqual(energy, {1: 10})
        self.assertEqual(goods, [{"team": 2, "id": 2001, "count": 1},
                                 {"team": 3, "id": 3001, "count": 2}])

    def test_energy_granted_comes_back_in_the_reply(self):
        with commands.open_world("/g1/") as world:
            world.player(self.pid)["ap"][0]["value"] = 5
        original = tasks.task_row
        tasks.task_row = lambda task_id: {"reward_ap": "1:10"}
        try:
            reply = self.claim(1)
        finally:
            tasks.task_row = original
        self.assertEqual(reply["ap"][0]["value"], 15)
        self.assertEqual(self.stored()["ap"][0]["value"], 15)

    def test_a_scripted_list_answers_in_turn_then_leaves_it_to_the_handler(self):
        # As a walk fails a claim once: the first claim gets the scripted refusal, the next the
        # handler's grant.
        scripted = {commands.key_of("show", str(CLAIM)): [{"error_code": 202}]}
        t = str(int(time.time() * 1000))
        form = [("m", "show"), ("showId", str(CLAIM)), ("tId", "1"), ("t", t), ("pid", self.pid),
                ("sn", commands.signature(self.pid, t, KEY))]
        first = commands.dispatch("POST", "/g1/gf.action", form, KEY,
                                  commands.DEFAULT_MAX_SKEW_MS, scripted)
        self.assertEqual(first, {"error_code": 202})
        self.assertEqual(self.stored()["task"]["list"], [{"id": 1, "state": 1}])
        second = commands.dispatch("POST", "/g1/gf.action", form, KEY,
                                   commands.DEFAULT_MAX_SKEW_MS, scripted)
        self.assertIn("reward", second)


if __name__ == "__main__":
    unittest.main()
