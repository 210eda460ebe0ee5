"""The test server's bag and equipment, driven through the handlers as the HTTP front calls them:
what a new player owns, the lock, using goods, the re-roll, putting on and swapping, the upgrade,
every refusal leaving the player as it was, and the start fixture."""

import copy
import json
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
sys.path.insert(0, os.path.join(ROOT, "tools", "testserver"))
sys.path.insert(0, HERE)

import bag  # noqa: E402
import commands  # noqa: E402
import fixtures  # noqa: E402
from test_accounts import Server, error_rows, stored_player  # noqa: E402


class BagTest(unittest.TestCase):
    def setUp(self):
        commands.configure()
        fixtures.set_fixture({})
        self.server = Server()
        self.registered = self.server.call("autoReg")
        self.pid = self.registered["pid"]

    def tearDown(self):
        fixtures.set_fixture({})
        commands.configure()

    def show(self, key, **fields):
        return self.server.call("show", pid=self.pid, showId=str(key), **fields)

    def stored(self):
        return stored_player("/g1/", self.pid)

    def entry(self, equip_id=None, team=bag.EQUIP, goods_id=None):
        wanted = equip_id if equip_id is not None else goods_id
        return next(g for g in self.stored()["goods"]
                    if g["team"] == team and bag.prop_id(g) == wanted)

    def girl(self):
        return bag.girl_of(self.stored(), 1)

    def purse(self):
        return {c["type"]: c["value"] for c in self.stored()["currency"]}

    def set_purse(self, kind, value):
        with commands.open_world("/g1/") as world:
            for c in world.player(self.pid)["currency"]:
                if c["type"] == kind:
                    c["value"] = value

    def refused(self, key, code, **fields):
        before = self.stored()
        reply = self.show(key, **fields)
        self.assertEqual(reply.get("error_code"), code, (fields, reply))
        self.assertIn(str(code), error_rows(), "the refusal has an error row")
        self.assertEqual(self.stored(), before, "a refusal changes nothing")

    def assert_in_step(self):
        """The girl wears copies of the bag's entries, and her levels are hers plus theirs."""
        player = self.stored()
        for girl in player["gf"]:
            worn = {p["index"]: p for p in girl["equip"]}
            for entry in player["goods"]:
                if entry["team"] != bag.EQUIP:
                    continue
                self.assertEqual(entry["state"] == bag.WORN, entry["index"] in worn, entry)
                if entry["index"] in worn:
                    self.assertEqual(worn[entry["index"]], entry)
            for ability in girl["ability"]:
                bonus = sum(a["level"] for p in girl["equip"] for a in p["ability"]
                            if a["type"] == ability["type"])
                self.assertEqual(ability["level"], ability["org_level"] + bonus)

    # ===== A new player =====================================================================

    def test_a_new_player_has_a_free_piece_of_every_slot_a_locked_one_goods_and_a_material(self):
        player = self.stored()
        pieces = [g for g in player["goods"] if g["team"] == bag.EQUIP]
        free_slots = {bag.slot_of(bag.prop_id(p)) for p in pieces if p["state"] == bag.FREE}
        self.assertTrue({0, 1, 2, 3, 4} <= free_slots)
        self.assertTrue(any(p["locked"] == 1 and p["state"] == bag.FREE for p in pieces))
        self.assertTrue(any(g["team"] == bag.GOODS and bag.prop_id(g) in bag.ENERGY_DRINKS
                            for g in player["goods"]))
        self.assertTrue(any(g["team"] == bag.MATERIAL for g in player["goods"]))
        indexes = [g["index"] for g in player["goods"]]
        self.assertEqual(len(indexes), len(set(indexes)), "every entry has a slot of its own")
        for piece in pieces:
            self.assertEqual(len(piece["ability"]), 7, "all seven types, 0 where none")
            self.assertEqual(piece["next_exp"], bag.level_exp(piece["level"]))
        self.assert_in_step()
        login = self.server.call("login", acct=player["acct"], pwd=self.registered["pwd"])
        self.assertEqual(login["gf"][0]["equip"], self.girl()["equip"])
        self.assertEqual(login["goods"], player["goods"])

    # ===== Lock, use ========================================================================

    def test_the_lock_flips_and_echoes_the_slot(self):
        shoes = self.entry(1011)
        for locked in (1, 0, 1):
            self.assertEqual(self.show(bag.LOCK_EQUIP_KEY, idx=shoes["index"]),
                             {"idx": shoes["index"]})
            self.assertEqual(self.entry(1011)["locked"], locked)
        clothes = next(p for p in self.girl()["equip"])
        self.show(bag.LOCK_EQUIP_KEY, idx=clothes["index"])
        self.assert_in_step()
        drink = self.entry(team=bag.GOODS, goods_id=2001)
        for idx in ("999", "", drink["index"]):
            self.refused(bag.LOCK_EQUIP_KEY, bag.ERROR_NO_SUCH_ENTRY, idx=idx)

    def test_a_drink_gives_its_energy_and_the_last_one_leaves_the_bag(self):
        drink = self.entry(team=bag.GOODS, goods_id=2001)
        count = drink["count"]
        for left in range(count - 1, -1, -1):
            energy = next(p for p in self.stored()["ap"] if p["type"] == 1)["value"]
            reply = self.show(bag.USE_ITEM_KEY, idx=drink["index"])
            self.assertEqual(reply["reward"], {"ap": [{"type": 1, "value": 10}]})
            pool = next(p for p in reply["ap"] if p["type"] == 1)
            self.assertEqual(pool["value"], energy + 10)
            held = [g for g in self.stored()["goods"] if g["index"] == drink["index"]]
            self.assertEqual(held[0]["count"] if held else 0, left)
        self.refused(bag.USE_ITEM_KEY, bag.ERROR_NO_SUCH_ENTRY, idx=drink["index"])

    def test_what_has_no_use_here_is_refused(self):
        with commands.open_world("/g1/") as world:
            bag.add_goods(world.player(self.pid), bag.GOODS, 2002)
        for entry in (self.entry(team=bag.GOODS, goods_id=2002),
                      self.entry(team=bag.MATERIAL, goods_id=3001), self.entry(1011)):
            self.refused(bag.USE_ITEM_KEY, bag.ERROR_NOT_USABLE, idx=entry["index"])

    # ===== Re-roll ==========================================================================

    def test_a_reroll_charges_its_gold_and_draws_as_many_abilities_again(self):
        for equip_id, worn in ((1011, False), (1031, False), (1001, True)):
            piece = self.entry(equip_id)
            price = int(bag.equip_row(equip_id)["need_reset_gold"])
            self.set_purse(2, 1000)
            reply = self.show(bag.FLUSH_ABILITY_EQUIP_KEY, idx=piece["index"])
            self.assertEqual(self.purse()[2], 1000 - price)
            after = self.entry(equip_id)
            self.assertEqual({k: reply[k] for k in after}, after, "the whole piece")
            self.assertEqual(len(reply["ability"]), 7)
            given = [a for a in reply["ability"] if a["level"] > 0]
            self.assertEqual(len(given), len([a for a in piece["ability"] if a["level"] > 0]))
            if equip_id == 1031:
                buffs = [int(f) for f in reply["extAbilityBuff"].split(":")]
                self.assertEqual(len(buffs), 14)
            self.assertEqual("gf_ability" in reply, worn, equip_id)
            if worn:
                self.assertEqual(reply["gf_ability"], self.girl()["ability"])
        self.assert_in_step()

    def test_a_reroll_short_of_gold_or_of_no_wearable_piece_is_refused(self):
        piece = self.entry(1012)
        self.set_purse(2, int(bag.equip_row(1012)["need_reset_gold"]) - 1)
        self.refused(bag.FLUSH_ABILITY_EQUIP_KEY, bag.ERROR_SHORT_OF_GOLD, idx=piece["index"])
        self.refused(bag.FLUSH_ABILITY_EQUIP_KEY, bag.ERROR_NOT_WEARABLE,
                     idx=self.entry(1041)["index"])

    def test_a_seeded_reroll_repeats(self):
        draws = []
        for _ in range(2):
            commands.settings.seed = 7
            self.setUp()
            commands.settings.seed = 7
            reply = self.show(bag.FLUSH_ABILITY_EQUIP_KEY, idx=self.entry(1011)["index"])
            draws.append(reply["ability"])
        commands.settings.seed = None
        self.assertEqual(draws[0], draws[1])

    # ===== Put on and swap ==================================================================

    def test_a_piece_goes_on_in_an_empty_slot_and_another_takes_its_place(self):
        shoes, heels = self.entry(1011), self.entry(1012)
        reply = self.show(bag.CHANGE_EQUIP_KEY, gfId="1", cidx="", nidx=shoes["index"])
        self.assertEqual(reply["gf_ability"], self.girl()["ability"])
        self.assertEqual(self.entry(1011)["state"], bag.WORN)
        self.assertIn(shoes["index"], bag.worn_indexes(self.girl()))
        self.assert_in_step()

        self.show(bag.CHANGE_EQUIP_KEY, gfId="1", cidx=shoes["index"], nidx=heels["index"])
        self.assertEqual(self.entry(1011)["state"], bag.FREE)
        self.assertEqual(self.entry(1012)["state"], bag.WORN, "a locked piece can be worn")
        self.assertEqual([p["index"] for p in self.girl()["equip"]].count(heels["index"]), 1)
        self.assertNotIn(shoes["index"], bag.worn_indexes(self.girl()))
        self.assert_in_step()

    def test_a_swap_against_the_rules_is_refused(self):
        clothes = next(p for p in self.girl()["equip"])
        hers, theirs = self.entry(1002), self.entry(1003)
        shoes, necklace = self.entry(1011), self.entry(1021)
        cases = [
            (bag.ERROR_NO_GIRL, "9", clothes["index"], hers["index"]),
            (bag.ERROR_NO_SUCH_ENTRY, "1", clothes["index"], "999"),
            (bag.ERROR_WORN, "1", clothes["index"], clothes["index"]),
            (bag.ERROR_NOT_WEARABLE, "1", "", self.entry(1041)["index"]),
            (bag.ERROR_NOT_HERS, "1", clothes["index"], theirs["index"]),
            (bag.ERROR_NOT_WORN_THERE, "1", "", hers["index"]),
            (bag.ERROR_NOT_WORN_THERE, "1", necklace["index"], shoes["index"]),
            (bag.ERROR_NOT_WORN_THERE, "1", clothes["index"], shoes["index"]),
        ]
        for code, girl, cidx, nidx in cases:
            self.refused(bag.CHANGE_EQUIP_KEY, code, gfId=girl, cidx=cidx, nidx=nidx)

    # ===== Upgrade ==========================================================================

    def test_an_upgrade_charges_the_cash_the_client_shows_and_levels_by_the_table(self):
        target = self.entry(1001)
        fed = [self.entry(1011), self.entry(1021), self.entry(1031)]
        rate = bag.cost_rate()
        exp = sum(bag.feed_exp(p) for p in fed)
        self.set_purse(1, 100000)
        reply = self.show(bag.UP_EQUIP_KEY, idx=target["index"],
                          list=",".join(p["index"] for p in fed))
        self.assertEqual(self.purse()[1], 100000 - exp * rate)
        left = {g["index"] for g in self.stored()["goods"]}
        self.assertFalse(left & {p["index"] for p in fed}, "the fed pieces are gone")
        level, rest = 1, exp
        while bag.level_exp(level) and rest >= bag.level_exp(level):
            rest -= bag.level_exp(level)
            level += 1
        self.assertEqual((reply["level"], reply["exp"]), (level, rest))
        self.assertEqual(reply["next_exp"], bag.level_exp(level))
        self.assertIn("gf_ability", reply, "the clothes are worn")
        self.assert_in_step()

    def test_the_feed_experience_follows_the_level(self):
        equips = commands.settings.tables.get("sys_equip")
        equips["9002"] = dict(bag.equip_row(1002), id="9002", magic_price="80", exp_rate="1.5")
        levels = commands.settings.tables.get("sys_equip_exp")
        self.assertEqual(levels["4"]["total_exp"], "600")
        try:
            cases = [(1, 30, 80), (0, 0, 80), (4, 50, 935), (2, 0, int(80 + 100 * 1.5 * 0.9))]
            for level, exp, feed in cases:
                piece = {"team": 1, "equip_id": 9002, "level": level, "exp": exp}
                self.assertEqual(bag.feed_exp(piece), feed, (level, exp))
        finally:
            del equips["9002"]

    def test_a_reply_without_a_level_gained_still_says_the_level(self):
        target = self.entry(1011)
        reply = self.show(bag.UP_EQUIP_KEY, idx=target["index"], list=self.entry(1041)["index"])
        self.assertEqual(reply["level"], 1)

    def test_an_upgrade_with_a_bad_feed_or_short_of_cash_is_refused_whole(self):
        with commands.open_world("/g1/") as world:
            player = world.player(self.pid)
            commands.settings.tables.get("sys_equip")["9001"] = dict(
                bag.equip_row(1011), id="9001", star="0")
            starless = bag.add_goods(player, bag.EQUIP, 9001)
        target, shoes = self.entry(1011), self.entry(1021)
        clothes = next(p for p in self.girl()["equip"])
        locked = self.entry(1012)
        cases = [
            (bag.ERROR_BAD_FEED, ""),
            (bag.ERROR_BAD_FEED, shoes["index"] + "," + shoes["index"]),
            (bag.ERROR_BAD_FEED, target["index"]),
            (bag.ERROR_BAD_FEED, starless["index"]),
            (bag.ERROR_NO_SUCH_ENTRY, shoes["index"] + ",999"),
            (bag.ERROR_WORN, shoes["index"] + "," + clothes["index"]),
            (bag.ERROR_LOCKED, shoes["index"] + "," + locked["index"]),
        ]
        for code, feed in cases:
            self.refused(bag.UP_EQUIP_KEY, code, idx=target["index"], list=feed)
        self.set_purse(1, bag.feed_exp(shoes) * bag.cost_rate() - 1)
        self.refused(bag.UP_EQUIP_KEY, bag.ERROR_SHORT_OF_CASH, idx=target["index"],
                     list=shoes["index"])
        del commands.settings.tables.get("sys_equip")["9001"]


class StartFixtureTest(unittest.TestCase):
    FIXTURE = {
        "currency": {"1": 5000, "2": 300},
        "goods": [{"team": 1, "id": 1001, "worn_by": 1},
                  {"team": 1, "id": 1002, "level": 3, "exp": 50, "locked": 1},
                  {"team": 1, "id": 1011}, {"team": 2, "id": 2001, "count": 5}],
        "abilities": {"1": {"3": 12}},
        "tasks": [{"id": 2, "state": 1}],
    }

    def setUp(self):
        commands.configure()
        self.server = Server()

    def tearDown(self):
        fixtures.set_fixture({})
        commands.configure()

    def test_every_new_player_owns_what_the_fixture_names(self):
        path = os.path.join(tempfile.mkdtemp(), "start.json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(self.FIXTURE, f)
        fixtures.load(path)
        for _ in range(2):
            reply = self.server.call("autoReg")
            player = stored_player("/g1/", reply["pid"])
            purse = {c["type"]: c["value"] for c in player["currency"]}
            self.assertEqual((purse[1], purse[2]), (5000, 300))
            kinds = [(g["team"], bag.prop_id(g)) for g in player["goods"]]
            self.assertEqual(kinds, [(1, 1001), (1, 1002), (1, 1011), (2, 2001)])
            upgraded = player["goods"][1]
            self.assertEqual((upgraded["level"], upgraded["exp"], upgraded["locked"]), (3, 50, 1))
            self.assertEqual(upgraded["next_exp"], bag.level_exp(3))
            girl = bag.girl_of(player, 1)
            self.assertEqual([p["index"] for p in girl["equip"]], [player["goods"][0]["index"]])
            charm = next(a for a in girl["ability"] if a["type"] == 3)
            bonus = next(a["level"] for a in player["goods"][0]["ability"] if a["type"] == 3)
            self.assertEqual((charm["org_level"], charm["level"]), (12, 12 + bonus))
            self.assertEqual(player["task"]["list"], [{"id": 2, "state": 1}])
            self.assertEqual(reply["task"]["list"][-1]["id"], 2, "no tutorial")

    def test_keys_left_out_keep_the_shipped_start(self):
        shipped = stored_player("/g1/", self.server.call("autoReg")["pid"])
        fixtures.set_fixture({"currency": {"2": 77}})
        player = stored_player("/g1/", self.server.call("autoReg")["pid"])
        self.assertEqual(len(player["goods"]), len(shipped["goods"]))
        self.assertEqual(player["task"], shipped["task"])
        self.assertEqual({c["type"]: c["value"] for c in player["currency"]}[2], 77)

    def test_a_fixture_that_cannot_be_used_is_refused_with_what_is_wrong(self):
        bad = [
            ({"gold": 5}, "unknown keys gold"),
            ({"currency": {"9": 5}}, "currency type 9"),
            ({"currency": {"1": "many"}}, "whole number"),
            ({"goods": [{"team": 4, "id": 1}]}, "team 4"),
            ({"goods": [{"team": 1, "id": 424242}]}, "no row 424242"),
            ({"goods": [{"team": 1, "id": 1041, "worn_by": 1}]}, "cannot be worn"),
            ({"goods": [{"team": 1, "id": 1011, "worn_by": 1},
                        {"team": 1, "id": 1012, "worn_by": 1}]}, "two pieces in slot 2"),
            ({"abilities": {"1": {"8": 3}}}, "ability type 8"),
            ({"tasks": [{"state": 1}]}, "task id"),
            ([], "JSON object"),
        ]
        for fixture, says in bad:
            with self.assertRaises(fixtures.FixtureError) as caught:
                fixtures.set_fixture(copy.deepcopy(fixture))
            self.assertIn(says, str(caught.exception))
        with self.assertRaises(fixtures.FixtureError):
            fixtures.load(os.path.join(tempfile.mkdtemp(), "missing.json"))


if __name__ == "__main__":
    unittest.main()
