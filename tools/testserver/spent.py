"""The day's figures of a player on the test server: the gold charged today and the job wins
counted today, which the daily rewards' list shows and its gifts for wins and for gold spent
are granted by.

Every module that charges gold calls `gold(player, amount)` with what it took, in the same
handler (so the count is written with the charge, or not at all); a module that decides job
wins calls `win(player)` for each. Both keep the player's `daily` record, which starts afresh on
a new calendar day of the server's local time: {"day", "gold_spent", "wins", "claimed"}, the last
the daily gifts claimed that day (daily.py). Importing this module registers nothing.
"""

import time


def today():
    return time.strftime("%Y-%m-%d", time.localtime())


def of(player):
    """The player's record of today, made afresh on a new day."""
    record = player.get("daily")
    if not isinstance(record, dict) or record.get("day") != today():
        record = {"day": today(), "gold_spent": 0, "wins": 0, "claimed": []}
        player["daily"] = record
    return record


def gold(player, amount):
    """Counts `amount` gold charged now (nothing for 0 or less)."""
    if isinstance(amount, int) and amount > 0:
        record = of(player)
        record["gold_spent"] = record.get("gold_spent", 0) + amount


def win(player, count=1):
    """Counts job wins decided now."""
    if isinstance(count, int) and count > 0:
        record = of(player)
        record["wins"] = record.get("wins", 0) + count


def claimed(player):
    """The daily gifts claimed today."""
    record = player.get("daily")
    if not isinstance(record, dict) or record.get("day") != today():
        return []
    return list(record.get("claimed", []))


def figures(player):
    """(gold charged today, wins today), without changing the player."""
    record = player.get("daily")
    if not isinstance(record, dict) or record.get("day") != today():
        return 0, 0
    return record.get("gold_spent", 0), record.get("wins", 0)
