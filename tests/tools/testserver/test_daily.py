"""The test server's daily gifts, VIP pass and wishes, driven through the handlers as the HTTP
front calls them: the list's figures made real (login days by calendar day, the day's gold
charged by any command), a gift granted once into purse and bag, the pass charged and extended
and its reward once a day, a wish charged its box and given what it says, refusals that change
nothing."""

import os
import sys
import unittest
from unittest import mock

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
sys.path.insert(0, os.path.join(ROOT, "tools", "testserver"))
sys.path.insert(0, HERE)

import commands  # noqa: E402
import daily  # noqa: E402
import purchases  # noqa: E402
import spent  # noqa: E402
import testserver  # noqa: E402,F401  (every module, as the server runs them)
import wish  # noqa: E402
from test_accounts import Server, error_rows, stored_player  # noqa: E402

BASE = "/g1/"
LIST, CLAIM, BUY_VIP, REWARD_VIP = 10015, daily.DAILY_REWARD_KEY, daily.BUY_VIP_KEY, \
    daily.REWARD_VIP_KEY


class DailyTest(unittest.TestCase):
    def setUp(self):
        commands.configure(seed=7)
        self.day = "2026-03-01"
        self.now = 1_800_000_000_000
        for patch in (mock.patch.object(spent, "today", lambda: self.day),
                      mock.patch.object(daily, "_now_ms", lambda: self.now),
                      mock.patch.dict(os.environ, {purchases.START_GOLD_ENV: "1000"})):
            patch.start()
            self.addCleanup(patch.stop)
        self.server = Server()
        self.player = self.server.call("autoReg")
        self.pid = self.player["pid"]

    def tearDown(self):
        commands.configure()

    def call(self, show_id, **fields):
        return self.server.call("show", pid=self.pid, showId=str(show_id), **fields)

    def stored(self):
        return stored_player(BASE, self.pid)

    def purse(self):
        return {c["type"]: c["value"] for c in self.stored()["currency"]}

    def goods(self):
        return {(g["team"], g.get("equip_id", g["id"]), g["index"]): g.get("count", 1)
                for g in self.stored()["goods"]}

    def states(self):
        return [g["state"] for g in self.call(LIST)["list"]]

    def login(self):
        return self.server.call("login", acct=self.player["acct"], pwd=self.player["pwd"])

    def test_login_gifts_follow_calendar_days_and_each_is_granted_once(self):
        self.assertEqual(self.states()[:5], [0, 1, 1, 1, 1])
        self.login()
        self.assertEqual(self.states()[:5], [0, 1, 1, 1, 1], "the same day counts once")
        purse, goods = self.purse(), self.goods()
        reply = self.call(CLAIM, type="1")
        self.assertEqual(reply["id"], 1)
        cash = int(commands.settings.tables.get("sys_daily_gift")["1"]["reward_cash"])
        self.assertEqual(reply["reward"]["currency"], [{"type": 1, "value": cash}])
        self.assertEqual(self.purse()[1], purse[1] + cash)
        self.assertEqual(self.goods(), goods)
        self.assertEqual(self.states()[:5], [2, 1, 1, 1, 1])
        self.assertEqual(self.call(CLAIM, type="1"), {"error_code": daily.ERROR_NOT_CLAIMABLE})
        self.assertEqual(self.purse()[1], purse[1] + cash, "refused: nothing changed")

        # Three more days, one of them with two logins: gifts 2 to 4 open; a new day forgets the
        # claims and the figures.
        for day in ("2026-03-02", "2026-03-04", "2026-03-04", "2026-03-09"):
            self.day = day
            self.login()
        self.assertEqual(self.states()[:5], [0, 0, 0, 0, 1])
        # Gift 4 gives a goods item: it lands in the bag as the reply says.
        for expected in (1, 2, 3, 4):
            reply = self.call(CLAIM, type="1")
            self.assertEqual(reply["id"], expected)
        for entry in reply["reward"]["goods"]:
            stack = next(g for g in self.stored()["goods"] if g["index"] == entry["index"])
            self.assertGreaterEqual(stack["count"], entry["count"])
        self.assertEqual(self.states()[:5], [2, 2, 2, 2, 1])

    def test_gold_charged_by_any_command_counts_as_spent_today(self):
        self.assertEqual(self.call(LIST)["cost_gold"], 0)
        self.call(10026, id="2")  # a cash pack for 50 gold
        self.assertEqual(self.call(LIST)["cost_gold"], 50)
        self.assertEqual(self.states()[10:15], [0, 0, 1, 1, 1])
        self.call(10017, type="1")  # energy for the gold of max_normal_ap
        self.call(BUY_VIP, id="1")
        gold_of_energy = purchases.energy_offer()[1]
        self.assertEqual(self.call(LIST)["cost_gold"], 50 + gold_of_energy + 300)
        self.assertEqual(self.call(CLAIM, type="3")["id"], 11)
        self.assertEqual(self.call(CLAIM, type="3")["id"], 12)
        # Wins stay 0 until work counts them.
        self.assertEqual(self.call(LIST)["win_count"], 0)
        self.assertEqual(self.call(CLAIM, type="2"), {"error_code": daily.ERROR_NOT_CLAIMABLE})
        self.day = "2026-03-02"
        self.assertEqual(self.call(LIST)["cost_gold"], 0)
        self.assertEqual(self.states()[10:15], [1] * 5)

    def test_bad_kinds_are_refused_with_their_row(self):
        rows = error_rows()
        for kind in ("0", "4", "", "x", "1.5"):
            self.assertEqual(self.call(CLAIM, type=kind), {"error_code": daily.ERROR_MALFORMED},
                             kind)
        for name, code in list(vars(daily).items()) + list(vars(wish).items()):
            if name.startswith("ERROR_"):
                self.assertTrue(rows.get(str(code), {}).get("value"), name)
        for code in daily.SHORT_OF.values():
            self.assertTrue(rows.get(str(code), {}).get("value"), code)

    def test_the_pass_costs_its_price_runs_thirty_days_on_and_pays_once_a_day(self):
        self.assertEqual(self.call(REWARD_VIP), {"error_code": daily.ERROR_NOT_CLAIMABLE})
        gold = self.purse()[2]
        reply = self.call(BUY_VIP, id="1")
        self.assertEqual(reply, {"vip_end_date": self.now + daily.PASS_MS})
        self.assertEqual(self.purse()[2], gold - 300)
        self.assertEqual(self.login()["vip_end_date"], self.now + daily.PASS_MS)
        # Bought again while it runs, it runs on from its end.
        self.now += 1000
        self.assertEqual(self.call(BUY_VIP, id="1")["vip_end_date"],
                         self.now - 1000 + 2 * daily.PASS_MS)
        self.assertEqual(self.call(BUY_VIP, id="2"), {"error_code": daily.ERROR_MALFORMED})

        purse = self.purse()
        counts = {g["index"]: g.get("count", 1) for g in self.stored()["goods"]}
        reward = self.call(REWARD_VIP)["reward"]
        row = commands.settings.tables.get("sys_vip")["1"]
        self.assertEqual(reward["currency"], [{"type": 1, "value": int(row["reward_cash"])},
                                              {"type": 2, "value": int(row["reward_gold"])}])
        self.assertEqual(self.purse()[1], purse[1] + int(row["reward_cash"]))
        self.assertEqual(self.purse()[2], purse[2] + int(row["reward_gold"]))
        self.assertTrue(reward["goods"])
        for entry in reward["goods"]:
            stack = next(g for g in self.stored()["goods"] if g["index"] == entry["index"])
            self.assertEqual(stack["count"], counts.get(entry["index"], 0) + entry["count"])
        self.assertEqual(self.call(REWARD_VIP), {"error_code": daily.ERROR_CLAIMED_TODAY})
        self.day = "2026-03-02"
        self.assertIn("reward", self.call(REWARD_VIP))
        # Once it has run out, no more.
        self.now += 3 * daily.PASS_MS
        self.day = "2026-06-01"
        self.assertEqual(self.call(REWARD_VIP), {"error_code": daily.ERROR_NOT_CLAIMABLE})

    def test_a_pass_short_of_gold_is_refused_and_changes_nothing(self):
        def poor(world):
            for entry in world.player(self.pid)["currency"]:
                if entry["type"] == 2:
                    entry["value"] = 299
        commands.settings.store.run(BASE, poor)
        self.assertEqual(self.call(BUY_VIP, id="1"), {"error_code": 103})
        self.assertEqual(self.login()["vip_end_date"], 0)
        self.assertEqual(self.purse()[2], 299)
        self.assertEqual(self.call(LIST)["cost_gold"], 0)


class WishTest(unittest.TestCase):
    def setUp(self):
        commands.configure(seed=3)
        env = mock.patch.dict(os.environ, {purchases.START_GOLD_ENV: "1000"})
        env.start()
        self.addCleanup(env.stop)
        self.server = Server()
        self.pid = self.server.call("autoReg")["pid"]

    def tearDown(self):
        commands.configure()

    def call(self, **fields):
        return self.server.call("show", pid=self.pid, showId=str(wish.WISH_KEY), **fields)

    def stored(self):
        return stored_player(BASE, self.pid)

    def purse(self):
        return {c["type"]: c["value"] for c in self.stored()["currency"]}

    def test_each_box_is_charged_its_price_and_gives_what_its_reply_says(self):
        for position, (bid, kind, price) in enumerate(wish.boxes()):
            purse, bag = self.purse(), {g["index"]: dict(g) for g in self.stored()["goods"]}
            if purse.get(kind, 0) < price:
                self.assertEqual(self.call(bid=str(bid)), {"error_code": daily.SHORT_OF[kind]})
                self.assertEqual(self.purse(), purse)
                continue
            reward = self.call(bid=str(bid))["reward"]
            after = self.purse()
            booked = dict(purse)
            booked[kind] = booked.get(kind, 0) - price
            for gain in reward["currency"]:
                booked[gain["type"]] = booked.get(gain["type"], 0) + gain["value"]
            self.assertEqual({k: v for k, v in after.items() if v or k in booked},
                             {k: v for k, v in booked.items() if v or k in after}, position)
            for entry in reward.get("goods", []):
                stored = next(g for g in self.stored()["goods"] if g["index"] == entry["index"])
                before = bag.get(entry["index"], {}).get("count", 0)
                self.assertEqual(stored.get("count", 1), before + entry["count"], position)

    def test_gold_boxes_count_as_gold_spent_and_unknown_boxes_are_refused(self):
        gold_boxes = [b for b in wish.boxes() if b[1] == 2]
        self.assertTrue(gold_boxes)
        bid, _, price = gold_boxes[0]
        self.call(bid=str(bid))
        reply = self.server.call("show", pid=self.pid, showId="10015")
        self.assertEqual(reply["cost_gold"], price)
        purse = self.purse()
        for bid in ("999", "", "x"):
            self.assertEqual(self.call(bid=bid), {"error_code": wish.ERROR_NO_SUCH_BOX}, bid)
        self.assertEqual(self.purse(), purse)

    def test_a_seeded_server_draws_the_same_wishes(self):
        bid = str(wish.boxes()[0][0])
        first = [self.call(bid=bid)["reward"] for _ in range(3)]
        other = self.server.call("autoReg")["pid"]
        again = [self.server.call("show", pid=other, showId=str(wish.WISH_KEY), bid=bid)["reward"]
                 for _ in range(3)]
        # Another player draws on its own; the same player in a fresh seeded server repeats.
        self.assertEqual(len(again), 3)
        commands.configure(seed=3)
        self.pid = self.server.call("autoReg")["pid"]
        self.assertEqual([self.call(bid=bid)["reward"]["currency"] for _ in range(3)],
                         [r["currency"] for r in first])


if __name__ == "__main__":
    unittest.main()
