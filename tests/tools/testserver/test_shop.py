"""The test server's shop and cash packs, driven through the handlers as the HTTP front calls
them: each kind of offer charged and put into the bag as the client books it, goods bought twice
on one stack, every refusal leaving the player as it was, and the packs the pictures print."""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
sys.path.insert(0, os.path.join(ROOT, "tools", "testserver"))
sys.path.insert(0, os.path.join(ROOT, "tools", "assetgen"))
sys.path.insert(0, HERE)

import bag  # noqa: E402
import commands  # noqa: E402
import fixtures  # noqa: E402
import shop  # noqa: E402
from test_accounts import Server, error_rows, stored_player  # noqa: E402


class PlayerCase(unittest.TestCase):
    """A new player with a purse of 1000 cash and 500 gold."""

    def setUp(self):
        commands.configure()
        fixtures.set_fixture({})
        self.server = Server()
        self.pid = self.server.call("autoReg")["pid"]
        self.set_purse({1: 1000, 2: 500, 3: 0, 4: 0, 5: 0})

    def tearDown(self):
        commands.configure()

    def show(self, key, **fields):
        return self.server.call("show", pid=self.pid, showId=str(key), **fields)

    def buy(self, gid, count="1"):
        return self.show(shop.SHOPPING_KEY, gid=str(gid), count=count)

    def stored(self):
        return stored_player("/g1/", self.pid)

    def purse(self):
        return {c["type"]: c["value"] for c in self.stored()["currency"]}

    def set_purse(self, values):
        with commands.open_world("/g1/") as world:
            player = world.player(self.pid)
            for kind, value in values.items():
                entry = next((c for c in player["currency"] if c["type"] == kind), None)
                if entry is None:
                    entry = {"type": kind, "value": 0}
                    player["currency"].append(entry)
                entry["value"] = value

    def refused(self, code, key=shop.SHOPPING_KEY, **fields):
        before = self.stored()
        reply = self.show(key, **fields)
        self.assertEqual(reply.get("error_code"), code, (fields, reply))
        self.assertIn(str(code), error_rows(), "the refusal has an error row")
        self.assertEqual(self.stored(), before, "a refusal changes nothing")

    def stack(self, team, prop_id):
        return [g for g in self.stored()["goods"] if g["team"] == team and bag.prop_id(g) == prop_id]

    def client_books(self, before, reply, paid):
        """What the client holds after the reply: the purse less the price, the list merged into
        the bag by index and team."""
        purse = dict(before["purse"])
        for kind, amount in paid.items():
            purse[kind] -= amount
        goods = {(g["index"], g["team"]): g.get("count", 0) for g in before["goods"]}
        for entry in reply["list"]:
            key = (entry["index"], entry["team"])
            goods[key] = goods.get(key, 0) + entry["count"]
        return purse, goods



class ShopTest(PlayerCase):
    def test_each_kind_of_offer_is_charged_and_added_as_the_client_books_it(self):
        self.set_purse({3: 100, 4: 100})
        # (offer, team, prop, what the client takes off)
        cases = [(1, bag.GOODS, 2001, {2: 20}), (3, bag.EQUIP, 1002, {2: 200}),
                 (5, bag.MATERIAL, 3002, {3: 10}), (8, bag.GOODS, 2003, {4: 50}),
                 (1, bag.GOODS, 2001, {2: 20})]
        for gid, team, prop_id, paid in cases:
            with self.subTest(gid=gid):
                player = self.stored()
                before = {"purse": self.purse(), "goods": player["goods"]}
                reply = self.buy(gid)
                self.assertNotIn("error_code", reply)
                self.assertEqual(len(reply["list"]), 1)
                added = reply["list"][0]
                self.assertEqual((added["team"], bag.prop_id(added), added["count"]),
                                 (team, prop_id, 1))
                purse, goods = self.client_books(before, reply, paid)
                self.assertEqual(self.purse(), purse)
                self.assertEqual({(g["index"], g["team"]): g.get("count", 0)
                                  for g in self.stored()["goods"]}, goods)
                if team == bag.EQUIP:
                    self.assertEqual(added["level"], 1)
                    self.assertNotIn(added["index"], [g["index"] for g in before["goods"]])
                    self.assertEqual(added, next(g for g in self.stored()["goods"]
                                                 if g["index"] == added["index"]))
        # The drinks a new player has, and the two bought, on one stack.
        drinks = self.stack(bag.GOODS, 2001)
        self.assertEqual(len(drinks), 1)
        self.assertEqual(drinks[0]["count"], 3 + 2)

    def test_refusals_by_the_games_rules_change_nothing(self):
        self.set_purse({1: 0, 2: 19})
        self.refused(103, gid="1", count="1")  # gold short
        self.refused(113, gid="5", count="1")  # crystal short
        self.refused(114, gid="8", count="1")  # magic short
        self.set_purse({2: 500})
        for fields in ({"gid": "999", "count": "1"}, {"gid": "abc", "count": "1"},
                       {"count": "1"}, {"gid": "", "count": "1"}):
            self.refused(shop.ERROR_NO_SUCH_OFFER, **fields)
        for count in ("2", "0", "-1", "x", ""):
            self.refused(shop.ERROR_ONE_AT_A_TIME, gid="1", count=count)

    def test_offers_of_no_known_prop_are_refused_and_other_price_types_cost_nothing(self):
        rows = commands.settings.tables.get("sys_shop")
        extra = {"98": {"id": "98", "type": "2", "sort": "98", "price": "2:5", "team": "2",
                        "goods_id": "2999", "effect_time": "0"},
                 "97": {"id": "97", "type": "2", "sort": "97", "price": "2:5", "team": "4",
                        "goods_id": "2001", "effect_time": "0"},
                 "96": {"id": "96", "type": "2", "sort": "96", "price": "9:7,2:5,2:9", "team": "2",
                        "goods_id": "2001", "effect_time": "0"}}
        rows.update(extra)
        try:
            self.refused(shop.ERROR_NO_SUCH_OFFER, gid="98", count="1")
            self.refused(shop.ERROR_NO_SUCH_OFFER, gid="97", count="1")
            gold = self.purse()[2]
            reply = self.buy(96)
            self.assertNotIn("error_code", reply)
            # The first pair of a type wins, as on the client; type 9 is none.
            self.assertEqual(self.purse()[2], gold - 5)
        finally:
            for key in extra:
                rows.pop(key, None)

    def test_every_shipped_offer_can_be_bought(self):
        self.set_purse({1: 10 ** 6, 2: 10 ** 6, 3: 10 ** 6, 4: 10 ** 6, 5: 10 ** 6})
        for gid in commands.settings.tables.get("sys_shop"):
            with self.subTest(gid=gid):
                self.assertNotIn("error_code", self.buy(gid))


class CashPackTest(PlayerCase):
    def test_each_pack_changes_the_gold_it_prints_into_its_cash(self):
        for pack, (cost, cash) in sorted(shop.CASH_PACKS.items()):
            with self.subTest(pack=pack):
                self.set_purse({1: 0, 2: cost})
                reply = self.show(shop.BUY_CASH_KEY, id=str(pack))
                self.assertEqual(reply, {"cost_gold": cost, "add_cash": cash})
                self.assertEqual((self.purse()[1], self.purse()[2]), (cash, 0))
        self.set_purse({2: 9})
        self.refused(103, key=shop.BUY_CASH_KEY, id="1")
        for pack in ("0", "7", "x", ""):
            self.refused(110, key=shop.BUY_CASH_KEY, id=pack)

    def test_the_pictures_print_the_packs_figures(self):
        import catalogue
        self.assertEqual(set(catalogue.CASH_PACKS), set(shop.CASH_PACKS))
        for pack, (cost, cash) in shop.CASH_PACKS.items():
            self.assertEqual(catalogue.CASH_PACKS[pack], (cost, cash), pack)


if __name__ == "__main__":
    unittest.main()
