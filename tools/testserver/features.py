"""The feature-unlock level of the test server's players.

A new player's level (`fun_key`) is 0, as the shipped game has it: the tutorial's claim opens the
menu step by step. VELISSE_START_FUN_KEY, a whole number of 0 or more, makes every player made
from then on start at that level instead (99 opens every feature at once); the tutorial still
plays, and a claim raises the level only when it is higher (`raise_level`).
"""

import os

import commands

START_FUN_KEY_ENV = "VELISSE_START_FUN_KEY"


def start_level():
    """The level of VELISSE_START_FUN_KEY; None (the shipped 0) when it is unset or not a whole
    number of 0 or more."""
    text = os.environ.get(START_FUN_KEY_ENV, "")
    return int(text) if text.isascii() and text.isdigit() else None


def raise_level(player, level):
    """A claim's level: taken only when above the player's own. The level the player has now."""
    if level > player.get("fun_key", 0):
        player["fun_key"] = level
    return player.get("fun_key", 0)


def _new_player_at_start_level(make):
    def made(*args, **kwargs):
        player = make(*args, **kwargs)
        level = start_level()
        if level is not None:
            player["fun_key"] = level
        return player

    return made


# Registration looks the maker up in its module when it runs.
commands.new_player = _new_player_at_start_level(commands.new_player)
