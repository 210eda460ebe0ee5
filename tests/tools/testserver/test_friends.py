"""The test server's friends: the starting book, adding by code, the requests' new flag and the
friend box, driven through the handlers as the HTTP front calls them."""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from test_accounts import ROOT, Server, error_rows, stored_player  # noqa: E402

sys.path.insert(0, os.path.join(ROOT, "tools", "testserver"))

import commands  # noqa: E402
import friends  # noqa: E402


class FriendsTest(unittest.TestCase):
    def setUp(self):
        commands.configure()
        self.server = Server()

    def tearDown(self):
        commands.configure()

    def guest(self):
        reply = self.server.call("autoReg")
        self.assertNotIn("error_code", reply)
        return reply

    def show(self, player, show_id, **fields):
        return self.server.call("show", pid=player["pid"], showId=str(show_id), **fields)

    def listing(self, player):
        return self.show(player, friends.FRIEND_LIST_KEY)

    def add(self, player, code):
        return self.show(player, friends.ADD_FRIEND_KEY, code=code)

    def claim(self, player, fid):
        return self.show(player, friends.REWARD_FRIEND_BOX_KEY, fid=str(fid))

    def test_new_player_starts_with_two_server_friends_and_one_new_request(self):
        a = self.guest()
        first = self.listing(a)
        self.assertEqual([f["is_reward"] for f in first["list"]], [False, True])
        self.assertEqual(len(first["msg_list"]), 1)
        self.assertIs(first["msg_list"][0]["is_new"], True)
        self.assertIs(self.listing(a)["msg_list"][0]["is_new"], False, "new only once")

    def test_adding_by_code_in_any_case_befriends_both_and_tells_the_other(self):
        a, b = self.guest(), self.guest()
        self.listing(b)
        self.assertEqual(self.add(a, b["code"].lower()), {})
        mine = self.listing(a)
        self.assertEqual(mine["list"][-1], {"id": int(b["pid"]), "name": b["acct"],
                                            "is_reward": False})
        self.assertEqual(len(mine["msg_list"]), 1, "the sender gets no request")
        theirs = self.listing(b)
        self.assertEqual(theirs["list"][-1]["id"], int(a["pid"]))
        self.assertEqual(theirs["msg_list"][-1], {"player_id": int(a["pid"]), "name": a["acct"],
                                                 "is_new": True})
        self.assertIs(self.listing(b)["msg_list"][-1]["is_new"], False)

    def test_refused_additions_change_nothing(self):
        a, b = self.guest(), self.guest()
        self.add(a, b["code"])
        # Lists read once, so that no request is new any more.
        self.listing(a), self.listing(b)
        before = (self.listing(a), self.listing(b))
        unknown = next(c for c in ("AAAAAA", "BBBBBB", "CCCCCC") if c not in (a["code"], b["code"]))
        for code, error in [(unknown, friends.ERROR_UNKNOWN_CODE),
                            ("", friends.ERROR_UNKNOWN_CODE),
                            (a["code"], friends.ERROR_OWN_CODE),
                            (b["code"], friends.ERROR_FRIEND_ALREADY)]:
            self.assertEqual(self.add(a, code), {"error_code": error}, code)
        self.assertEqual(self.add(b, a["code"]), {"error_code": friends.ERROR_FRIEND_ALREADY})
        self.assertEqual((self.listing(a), self.listing(b)), before)

    def test_fifty_friends_on_either_side_refuse(self):
        a, b, c = self.guest(), self.guest(), self.guest()
        full = [{"id": 800000 + i, "name": "n", "is_reward": False}
                for i in range(friends.MAX_FRIENDS)]
        self.listing(b)

        def set_friends(listed):
            with commands.open_world("/g1/") as world:
                world.player(a["pid"])["friends"] = listed

        set_friends(list(full))
        self.assertEqual(self.add(a, b["code"]), {"error_code": friends.ERROR_FRIENDS_FULL})
        self.assertEqual(self.add(b, a["code"]),
                         {"error_code": friends.ERROR_THEIR_FRIENDS_FULL})
        set_friends(full[:-1])
        self.assertEqual(self.add(a, c["code"]), {})
        self.assertEqual(len(self.listing(a)["list"]), friends.MAX_FRIENDS)

    def test_box_once_per_friend_into_the_purse_and_the_bag(self):
        a = self.guest()
        fid = self.listing(a)["list"][0]["id"]
        player = stored_player("/g1/", a["pid"])
        purse = {c["type"]: c["value"] for c in player["currency"]}
        slots = [g["index"] for g in player["goods"]]
        reply = self.claim(a, fid)
        self.assertEqual(reply["id"], fid)
        reward = reply["reward"]
        player = stored_player("/g1/", a["pid"])
        after = {c["type"]: c["value"] for c in player["currency"]}
        for entry in reward["currency"]:
            self.assertEqual(after[entry["type"]], purse[entry["type"]] + entry["value"])
        piece = reward["goods"][0]
        stack = [g for g in player["goods"] if g["index"] == piece["index"]]
        self.assertEqual([(g["team"], g["id"], g["count"]) for g in stack],
                         [(piece["team"], piece["id"], piece["count"])])
        self.assertNotIn(piece["index"], slots, "a new slot, not the worn clothes")
        self.assertTrue(self.listing(a)["list"][0]["is_reward"])

        self.assertEqual(self.claim(a, fid), {"error_code": friends.ERROR_BOX_CLAIMED})
        player = stored_player("/g1/", a["pid"])
        self.assertEqual({c["type"]: c["value"] for c in player["currency"]}, after)
        claimed = self.listing(a)["list"][1]["id"]
        self.assertEqual(self.claim(a, claimed), {"error_code": friends.ERROR_BOX_CLAIMED})
        for fid in ("12345", "x", ""):
            self.assertEqual(self.claim(a, fid), {"error_code": friends.ERROR_NOT_A_FRIEND}, fid)

    def test_a_second_box_stacks_onto_the_same_slot(self):
        a, b = self.guest(), self.guest()
        self.add(a, b["code"])
        first = self.claim(a, self.listing(a)["list"][0]["id"])["reward"]["goods"][0]
        second = self.claim(a, int(b["pid"]))["reward"]["goods"][0]
        self.assertEqual(second["index"], first["index"])
        player = stored_player("/g1/", a["pid"])
        stack = [g for g in player["goods"] if g["index"] == first["index"]]
        self.assertEqual(stack[0]["count"], 2)

    def test_every_friend_code_has_an_error_row(self):
        rows = error_rows()
        for name, code in vars(friends).items():
            if name.startswith("ERROR_"):
                self.assertTrue(rows.get(str(code), {}).get("value"), name)


if __name__ == "__main__":
    unittest.main()
