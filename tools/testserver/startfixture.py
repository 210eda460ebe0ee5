"""--start-fixture FILE: what every new player owns from the start, so that tests and walks can
reach what a new player could not (a job that needs trained abilities, a purchase beyond the
start purse).

The file is one JSON object; each of its keys is optional:
  "currency": {"<type>": amount, ...}  the purse's amounts (1 cash, 2 gold, 3 crystal, 4 magic,
                                       5 honor), each a whole number of 0 or more, set in place
                                       of the start amount
  "ability":  {"<type>": level, ...}   the first girl's ability levels (1 or more), her own
                                       level (`org_level`) with them
Pieces and task states are not read yet: a key this server does not know stops it, so a
fixture never seems to give what it does not.
"""

import json
import sys

import commands

START_FIXTURE_OPTION = "--start-fixture"
KNOWN_KEYS = ("currency", "ability")

# The fixture read at the start; None: new players start as the tables make them.
_fixture = None


def _whole_map(value, key, least):
    if not isinstance(value, dict):
        raise ValueError("%s: an object of type to number" % key)
    out = {}
    for kind, amount in value.items():
        if not str(kind).isdigit() or isinstance(amount, bool) or not isinstance(amount, int):
            raise ValueError("%s: %r is no type and whole number" % (key, kind))
        if amount < least:
            raise ValueError("%s: %s below %d" % (key, kind, least))
        out[int(kind)] = amount
    return out


def parse(fixture):
    """The fixture object checked: each known key's map of type to number."""
    if not isinstance(fixture, dict):
        raise ValueError("the fixture is no object")
    unknown = [k for k in fixture if k not in KNOWN_KEYS]
    if unknown:
        raise ValueError("keys not read: %s" % ", ".join(sorted(unknown)))
    return {"currency": _whole_map(fixture.get("currency", {}), "currency", 0),
            "ability": _whole_map(fixture.get("ability", {}), "ability", 1)}


def set_fixture(fixture):
    """Every player made from now on owns what the fixture gives (None: nothing more)."""
    global _fixture
    _fixture = None if fixture is None else parse(fixture)


def load(path):
    """Reads the file of --start-fixture; one that cannot be read stops the server."""
    try:
        with open(path, encoding="utf-8") as f:
            set_fixture(json.load(f))
    except (OSError, ValueError) as e:
        sys.exit("testserver: %s: %s" % (START_FIXTURE_OPTION, e))


def apply(player):
    """The fixture given to a new player."""
    if _fixture is None:
        return
    for kind, amount in _fixture["currency"].items():
        slot = next((c for c in player.get("currency", []) if c.get("type") == kind), None)
        if slot is None:
            player.setdefault("currency", []).append({"type": kind, "value": amount})
        else:
            slot["value"] = amount
    girls = player.get("gf", [])
    if not girls:
        return
    for kind, level in _fixture["ability"].items():
        ability = next((a for a in girls[0].get("ability", []) if a.get("type") == kind), None)
        if ability is None:
            girls[0].setdefault("ability", []).append(
                {"type": kind, "level": level, "org_level": level, "exp": 0})
        else:
            ability["level"] = level
            ability["org_level"] = level


def _made_with_the_fixture(make):
    def made(world, *args, **kwargs):
        player = make(world, *args, **kwargs)
        apply(player)
        return player

    return made


commands.new_player = _made_with_the_fixture(commands.new_player)
