"""The test server's start fixture: what every new player owns from the start, and the fixtures
it refuses rather than half reads."""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from test_accounts import ROOT, Server  # noqa: E402

sys.path.insert(0, os.path.join(ROOT, "tools", "testserver"))

import commands  # noqa: E402
import startfixture  # noqa: E402

BASE = "/startfixture/"


class StartFixtureTest(unittest.TestCase):
    def setUp(self):
        commands.configure()

    def tearDown(self):
        startfixture.set_fixture(None)

    def test_a_new_player_owns_the_fixtures_purse_and_abilities(self):
        plain = Server(BASE).call("autoReg")
        startfixture.set_fixture({"currency": {"2": 500, "3": 7}, "ability": {"1": 4, "9": 2}})
        guest = Server(BASE).call("autoReg")
        purse = {c["type"]: c["value"] for c in guest["currency"]}
        plain_purse = {c["type"]: c["value"] for c in plain["currency"]}
        self.assertEqual(purse[2], 500)
        self.assertEqual(purse[3], 7)
        self.assertEqual(purse[1], plain_purse[1], "cash as the start gives it")
        abilities = {a["type"]: a for a in guest["gf"][0]["ability"]}
        self.assertEqual((abilities[1]["level"], abilities[1]["org_level"]), (4, 4))
        self.assertEqual(abilities[9]["level"], 2, "an ability the girl lacked is added")
        others = {a["type"]: a["level"] for a in plain["gf"][0]["ability"] if a["type"] != 1}
        self.assertTrue(all(abilities[t]["level"] == level for t, level in others.items()))

    def test_fixtures_it_cannot_read_whole_are_refused(self):
        for fixture in ([], {"pieces": []}, {"currency": {"x": 1}}, {"currency": {"1": -1}},
                        {"ability": {"1": 0}}, {"ability": {"1": True}}, {"currency": [1, 2]}):
            with self.subTest(fixture=fixture), self.assertRaises(ValueError):
                startfixture.set_fixture(fixture)


if __name__ == "__main__":
    unittest.main()
