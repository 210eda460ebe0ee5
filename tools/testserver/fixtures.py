"""The start fixture: what every player made from then on owns, for tests and walks.

--start-fixture FILE names a JSON object; each key it has replaces that part of a new player's
start, and a key it leaves out keeps the shipped start:

  {"currency": {"1": 5000, "2": 300},            cash, gold, crystal, magic, honour by type
   "goods": [{"team": 1, "id": 1002, "level": 3, "exp": 50, "locked": 1, "worn_by": 1},
             {"team": 2, "id": 2001, "count": 5}],  the whole bag; a piece `worn_by` a girl is
                                                    hers (one per slot)
   "abilities": {"1": {"3": 12}},                 a girl's own level per ability type
   "tasks": [{"id": 2, "state": 1}]}              the task list; the last is the current task,
                                                  so a list without task 1 skips the tutorial

A fixture that cannot be used (no such file, not JSON, an unknown key, a kind of prop no table
has, a second piece in a slot) stops the server with one line saying what is wrong.
"""

import json

import bag
import commands

START_FIXTURE_OPTION = "--start-fixture"
KEYS = ("currency", "goods", "abilities", "tasks")
TABLES = {bag.EQUIP: "sys_equip", bag.GOODS: "sys_goods", bag.MATERIAL: "sys_material"}


class FixtureError(Exception):
    pass


_fixture = {}


def _whole(value, what):
    if isinstance(value, bool) or not isinstance(value, int):
        raise FixtureError(f"{what} must be a whole number, not {value!r}")
    return value


def _check_goods(goods):
    if not isinstance(goods, list):
        raise FixtureError("goods must be a list")
    slots = set()
    for entry in goods:
        if not isinstance(entry, dict):
            raise FixtureError("each of goods must be an object")
        team = _whole(entry.get("team"), "a prop's team")
        table = TABLES.get(team)
        if table is None:
            raise FixtureError(f"team {team} is none of 1, 2, 3")
        item_id = _whole(entry.get("id"), "a prop's id")
        if str(item_id) not in commands.settings.tables.get(table):
            raise FixtureError(f"{table} has no row {item_id}")
        for key in ("count", "level", "exp", "worn_by"):
            if key in entry:
                _whole(entry[key], key)
        if "worn_by" in entry:
            slot = bag.slot_of(item_id) if team == bag.EQUIP else 0
            if slot not in bag.SLOTS:
                raise FixtureError(f"{table} row {item_id} cannot be worn")
            if (entry["worn_by"], slot) in slots:
                raise FixtureError(f"girl {entry['worn_by']} wears two pieces in slot {slot}")
            slots.add((entry["worn_by"], slot))


def check(fixture):
    if not isinstance(fixture, dict):
        raise FixtureError("the fixture must be a JSON object")
    unknown = sorted(set(fixture) - set(KEYS))
    if unknown:
        raise FixtureError(f"unknown keys {', '.join(unknown)} (known: {', '.join(KEYS)})")
    for kind, amount in fixture.get("currency", {}).items():
        if _whole(int(kind) if str(kind).isdigit() else -1, "a currency type") not in range(1, 6):
            raise FixtureError(f"currency type {kind} is none of 1 to 5")
        _whole(amount, "an amount")
    if "goods" in fixture:
        _check_goods(fixture["goods"])
    for girl, levels in fixture.get("abilities", {}).items():
        if not isinstance(levels, dict):
            raise FixtureError(f"the abilities of girl {girl} must be an object")
        for kind, level in levels.items():
            if not (str(kind).isdigit() and int(kind) in bag.ABILITIES):
                raise FixtureError(f"ability type {kind} is none of 1 to 7")
            _whole(level, "a level")
    tasks = fixture.get("tasks", [])
    if not isinstance(tasks, list) or not all(isinstance(t, dict) for t in tasks):
        raise FixtureError("tasks must be a list of objects")
    for task in tasks:
        _whole(task.get("id"), "a task id")
        _whole(task.get("state", 1), "a task state")


def load(path):
    """Reads and checks the fixture; raises FixtureError with the line to show."""
    try:
        with open(path, encoding="utf-8") as f:
            fixture = json.load(f)
    except (OSError, ValueError) as e:
        raise FixtureError(f"{path}: {e}") from None
    check(fixture)
    set_fixture(fixture)


def set_fixture(fixture):
    """The fixture new players get from now on ({} for the shipped start); tests call it."""
    global _fixture
    check(fixture)
    _fixture = json.loads(json.dumps(fixture))


def _apply_goods(player, goods):
    player["goods"] = []
    for girl in player.get("gf", []):
        girl["equip"] = []
    for entry in goods:
        team = entry["team"]
        worn_by = entry.get("worn_by")
        piece = {k: entry[k] for k in ("level", "exp") if k in entry}
        if team == bag.EQUIP:
            made = bag.add_goods(player, team, entry["id"], locked=entry.get("locked", 0),
                                 state=bag.WORN if worn_by is not None else bag.FREE, **piece)
            girl = bag.girl_of(player, worn_by) if worn_by is not None else None
            if girl is not None:
                girl.setdefault("equip", []).append(dict(made))
            elif worn_by is not None:
                made["state"] = bag.FREE
        else:
            bag.add_goods(player, team, entry["id"], entry.get("count", 1))


def apply(player, fixture):
    if "currency" in fixture:
        for kind, amount in fixture["currency"].items():
            for entry in player.setdefault("currency", []):
                if entry.get("type") == int(kind):
                    entry["value"] = amount
                    break
            else:
                player["currency"].append({"type": int(kind), "value": amount})
    if "goods" in fixture:
        _apply_goods(player, fixture["goods"])
    for girl_id, levels in fixture.get("abilities", {}).items():
        girl = bag.girl_of(player, int(girl_id))
        for ability in (girl or {}).get("ability", []):
            level = levels.get(str(ability.get("type")))
            if level is not None:
                ability["org_level"] = level
                ability["level"] = level
    if "tasks" in fixture:
        player["task"] = {"list": [{"id": t["id"], "state": t.get("state", 1)}
                                   for t in fixture["tasks"]]}
    bag.sync(player)


def _new_player_with_fixture(make):
    def made(*args, **kwargs):
        player = make(*args, **kwargs)
        if _fixture:
            apply(player, _fixture)
        return player

    return made


# Registration looks the maker up in its module when it runs.
commands.new_player = _new_player_with_fixture(commands.new_player)
