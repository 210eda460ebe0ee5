"""The test server's dates, driven through the handlers as the HTTP front calls them: the place
list against the first girl, a date started, refused and rewarded once at the chooser's rate, the
girl's experience, the events by a seeded draw, the boost bought with gold and the login's date."""

import os
import sys
import unittest
from unittest import mock

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
sys.path.insert(0, os.path.join(ROOT, "tools", "testserver"))
sys.path.insert(0, HERE)

import commands  # noqa: E402
import dates  # noqa: E402
from test_accounts import Server, error_rows, stored_player  # noqa: E402

BASE = "/g1/"


class DatesTest(unittest.TestCase):
    def setUp(self):
        commands.configure()
        self.server = Server()
        self.player = self.server.call("autoReg")
        self.pid = self.player["pid"]
        self.now = 1_800_000_000_000
        clock = mock.patch.object(dates, "_now_ms", lambda: self.now)
        clock.start()
        self.addCleanup(clock.stop)
        env = mock.patch.dict(os.environ, {dates.DATE_MS_ENV: ""})
        env.start()
        self.addCleanup(env.stop)

    def tearDown(self):
        commands.configure()

    def call(self, show_id, **fields):
        return self.server.call("show", pid=self.pid, showId=str(show_id), **fields)

    def stored(self):
        return stored_player(BASE, self.pid)

    def book(self):
        with commands.open_world(BASE) as world:
            return dict(world.player_data(self.pid, "dates"))

    def purse(self):
        return {c["type"]: c["value"] for c in self.stored()["currency"]}

    def edit(self, change):
        """Changes the stored player in a transaction of its own."""
        def run(world):
            change(world.player(self.pid), world.player_data(self.pid, "dates"))
        commands.settings.store.run(BASE, run)

    def set_level(self, kind, level):
        def change(player, _):
            for ability in player["gf"][0]["ability"]:
                if ability["type"] == kind:
                    ability["level"] = ability["org_level"] = level
        self.edit(change)

    def set_gold(self, amount):
        def change(player, _):
            for entry in player["currency"]:
                if entry["type"] == 2:
                    entry["value"] = amount
        self.edit(change)

    def test_the_list_has_every_place_in_order_open_by_the_first_girls_levels(self):
        places = self.call(dates.DATE_LIST_KEY)["list"]
        rows = commands.settings.tables.get("sys_date")
        self.assertEqual([p["date_id"] for p in places], sorted(int(i) for i in rows))
        # A new girl stands at level 1: only the places without needs are open.
        for place in places:
            needs = dates._pairs(rows[str(place["date_id"])]["need_ability"])
            self.assertEqual(place["is_active"], all(level <= 1 for _, level in needs), place)
        # Every event belongs to exactly one place, none fired yet.
        owned = [e["event_id"] for p in places for e in p["event_list"]]
        events = commands.settings.tables.get("sys_event")
        self.assertEqual(sorted(owned), sorted(int(i) for i in events))
        self.assertFalse(any(e["is_active"] for p in places for e in p["event_list"]))
        self.set_level(7, 2)
        self.assertTrue(self.call(dates.DATE_LIST_KEY)["list"][1]["is_active"])

    def test_a_date_runs_for_its_time_and_is_refused_while_it_runs(self):
        purse = self.purse()
        reply = self.call(dates.DATE_KEY, dId="1")
        need = int(commands.settings.tables.get("sys_date")["1"]["need_time"])
        self.assertEqual(reply, {"date_id": 1, "reward_time": need * 1000})
        self.assertEqual(self.purse(), purse, "a date costs nothing")
        rows = error_rows()
        for fields, code in (({"dId": "1"}, dates.ERROR_DATE_UNDER_WAY),
                             ({"dId": "2"}, dates.ERROR_DATE_UNDER_WAY)):
            self.assertEqual(self.call(dates.DATE_KEY, **fields), {"error_code": code})
            self.assertIn(str(code), rows)
        self.now += 5000
        login = self.server.call("login", acct=self.player["acct"], pwd=self.player["pwd"])
        self.assertEqual(login["date"], {"date_id": 1, "reward_time": need * 1000 - 5000})

    def test_unknown_closed_and_malformed_places_are_refused(self):
        for place in ("2", "99", "", "x", "-1", "1.5"):
            self.assertEqual(self.call(dates.DATE_KEY, dId=place),
                             {"error_code": dates.ERROR_NO_PLACE}, place)
        self.assertIn(str(dates.ERROR_NO_PLACE), error_rows())
        self.assertIsNone(self.book().get("place"))

    def test_the_reward_comes_once_after_the_deadline_at_the_base_rate(self):
        self.assertEqual(self.call(dates.REWARD_DATE_KEY), {"error_code": dates.ERROR_NO_DATE})
        self.call(dates.DATE_KEY, dId="1")
        self.now += 1799_000
        self.assertEqual(self.call(dates.REWARD_DATE_KEY), {"error_code": dates.ERROR_NOT_OVER})
        for code in (dates.ERROR_NO_DATE, dates.ERROR_NOT_OVER):
            self.assertIn(str(code), error_rows())
        self.now += 1000
        purse = self.purse()
        with mock.patch.object(dates, "EVENT_CHANCE", 0):
            reply = self.call(dates.REWARD_DATE_KEY)
        row = commands.settings.tables.get("sys_date")["1"]
        cash = int(row["reward_cash"])
        self.assertEqual(reply["reward_rate"], 100)
        self.assertEqual(reply["reward"]["currency"], [{"type": 1, "value": cash}])
        self.assertEqual(reply["event_list"], [])
        self.assertEqual(self.purse()[1], purse[1] + cash)
        # Closeness got the row's experience, reported as it stands after the gain.
        kind, amount = dates._pairs(row["reward_exp"])[0]
        [entry] = reply["reward"]["gf_ability_exp"]
        girl = self.stored()["gf"][0]
        closeness = next(a for a in girl["ability"] if a["type"] == kind)
        self.assertEqual(entry["add_exp"], amount)
        self.assertEqual((entry["level"], entry["exp"]), (closeness["level"], closeness["exp"]))
        self.assertEqual(self.call(dates.REWARD_DATE_KEY), {"error_code": dates.ERROR_NO_DATE},
                         "granted once")
        self.assertEqual(self.purse()[1], purse[1] + cash)
        login = self.server.call("login", acct=self.player["acct"], pwd=self.player["pwd"])
        self.assertEqual(login["date"], {"date_id": 0})

    def test_the_boost_costs_300_gold_and_raises_the_rate_by_the_bonus_and_500(self):
        self.set_gold(299)
        self.assertEqual(self.call(dates.BUY_DATE_BUFF_KEY),
                         {"error_code": dates.ERROR_SHORT_OF_GOLD})
        self.assertEqual(self.purse()[2], 299)
        self.set_gold(700)
        first = self.call(dates.BUY_DATE_BUFF_KEY)
        self.assertEqual(first, {"vip_end_date": self.now + dates.BOOST_MS})
        self.now += 1000
        second = self.call(dates.BUY_DATE_BUFF_KEY)
        self.assertEqual(second["vip_end_date"], first["vip_end_date"] + dates.BOOST_MS,
                         "a running boost is lengthened")
        self.assertEqual(self.purse()[2], 100)

        # Open places now: 1 only (500 of effect_rate) gives a bonus of 5.
        start = self.call(dates.DATE_KEY, dId="1")
        self.assertEqual(start["buff_time"], second["vip_end_date"])
        self.now += 3600_000
        with mock.patch.object(dates, "EVENT_CHANCE", 0):
            reply = self.call(dates.REWARD_DATE_KEY)
        rate = 100 + 5 + 500
        row = commands.settings.tables.get("sys_date")["1"]
        self.assertEqual(reply["reward_rate"], rate)
        self.assertEqual(reply["reward"]["currency"],
                         [{"type": 1, "value": int(row["reward_cash"]) * rate // 100}])
        _, amount = dates._pairs(row["reward_exp"])[0]
        self.assertEqual(reply["reward"]["gf_ability_exp"][0]["add_exp"], amount * rate // 100)
        login = self.server.call("login", acct=self.player["acct"], pwd=self.player["pwd"])
        self.assertEqual(login["date"]["buff_time"], second["vip_end_date"])

    def test_events_fire_once_by_a_seeded_draw_and_pay_their_reward(self):
        commands.settings.seed = 7
        self.addCleanup(setattr, commands.settings, "seed", None)
        owned = dates.events_of("1")
        self.assertTrue(owned)
        fired = []
        for _ in range(12):
            self.call(dates.DATE_KEY, dId="1")
            self.now += 3600_000
            purse = self.purse()
            with mock.patch.object(dates, "EVENT_CHANCE", 1):
                reply = self.call(dates.REWARD_DATE_KEY)
            for event in reply["event_list"]:
                fired.append(str(event["id"]))
                self.assertEqual(event["reward"],
                                 {"currency": [{"type": 1, "value": dates.EVENT_REWARD}]})
            paid = sum(c["value"] for c in reply["reward"]["currency"] if c["type"] == 1)
            self.assertEqual(self.purse()[1],
                             purse[1] + paid + dates.EVENT_REWARD * len(reply["event_list"]))
        # Event 1's needs are none: it fired the first time and never again.
        self.assertEqual(fired, [e for e in owned
                                 if dates.meets(self.stored()["gf"][0],
                                                commands.settings.tables.get("sys_event")[e]
                                                ["need_ability"])])
        listed = self.call(dates.DATE_LIST_KEY)["list"][0]["event_list"]
        self.assertEqual([str(e["event_id"]) for e in listed if e["is_active"]], fired)

    def test_a_seed_repeats_the_draws(self):
        def run():
            commands.configure()
            commands.settings.seed = 3
            self.player = self.server.call("autoReg")
            self.pid = self.player["pid"]
            draws = []
            for _ in range(6):
                self.call(dates.DATE_KEY, dId="1")
                self.now += 3600_000
                draws.append([e["id"] for e in self.call(dates.REWARD_DATE_KEY)["event_list"]])
            return draws
        self.addCleanup(setattr, commands.settings, "seed", None)
        self.assertEqual(run(), run())

    def test_the_date_length_setting_shortens_every_date(self):
        with mock.patch.dict(os.environ, {dates.DATE_MS_ENV: "1500"}):
            self.assertEqual(self.call(dates.DATE_KEY, dId="1")["reward_time"], 1500)
        self.now += 1500
        self.assertIn("reward", self.call(dates.REWARD_DATE_KEY))
        for text in ("x", "-5", "1.5"):
            with mock.patch.dict(os.environ, {dates.DATE_MS_ENV: text}):
                row = commands.settings.tables.get("sys_date")["1"]
                self.assertEqual(dates.date_ms(row), int(row["need_time"]) * 1000, text)

    def test_experience_levels_up_at_each_next_level(self):
        ability = {"type": 7, "level": 3, "org_level": 2, "exp": 90, "next_exp": 100}
        dates.gain_exp(ability, 215)
        self.assertEqual(ability, {"type": 7, "level": 6, "org_level": 5, "exp": 5,
                                   "next_exp": 100})
        stuck = {"type": 1, "level": 1, "org_level": 1, "exp": 0, "next_exp": 0}
        dates.gain_exp(stuck, 50)
        self.assertEqual((stuck["level"], stuck["exp"]), (1, 50))


if __name__ == "__main__":
    unittest.main()
