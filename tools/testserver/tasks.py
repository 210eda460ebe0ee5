"""Task claims of the test server.

SHOW_TASKS_KEY {tId} claims a task. For now only the tutorial (task 1) can be claimed: the claim
grants the reward fields of its "sys_task" row as the client books them (the currency columns
and `reward_currency`, the first pair of a currency winning; `reward_ap` into the energy pools;
`reward_goods` into the bag, a stack of the same goods growing), raises the feature level to the
row's `fun_key` when that is higher, drops task 1 from the task list and makes task 2 current.
It answers the task at the top level: `id` 1, `state` 2 and `reward` {`currency`, `goods` with
each slot's `index`}, with `ap` when energy was granted, and no `list` (which the client would
read as a whole task list). A claim sent again after its reply was lost answers the same without
`reward`: nothing is granted twice. Any other task is refused with ERROR_NOT_CLAIMABLE.
"""

import commands
import friends
import purchases

SHOW_TASKS_KEY = 10002
TUTORIAL = 1
NEXT_TASK = 2
FINISHED = 2
SHOWN = 1
ERROR_NOT_CLAIMABLE = 202  # "error" row 202: a task that cannot be claimed (yet)

CURRENCY_COLUMNS = {1: "reward_cash", 2: "reward_gold", 3: "reward_crystal", 4: "reward_magic",
                    5: "reward_honor"}


def _whole(text):
    text = str(text if text is not None else "").strip()
    return int(text) if commands._WHOLE.match(text) else 0


def _pairs(cell, width):
    """The entries of a "a:b,c:d" cell with `width` whole fields each, malformed ones skipped."""
    if cell in (None, "", "0"):
        return []
    found = []
    for entry in cell.split(","):
        fields = entry.split(":")
        if len(fields) == width and all(commands._WHOLE.match(f.strip()) for f in fields):
            found.append([int(f) for f in fields])
    return found


def task_row(task_id):
    return commands.settings.tables.get("sys_task").get(str(task_id), {})


def reward_of(row):
    """(currency {type: amount}, energy {pool: amount}, goods [{team, id, count}]) of a row."""
    currency = {}
    for kind, column in CURRENCY_COLUMNS.items():
        amount = _whole(row.get(column))
        if amount > 0:
            currency[kind] = amount
    listed = {}
    for kind, amount in _pairs(row.get("reward_currency"), 2):
        if 1 <= kind <= 5 and kind not in listed:
            listed[kind] = amount
    currency.update({kind: amount for kind, amount in listed.items() if amount > 0})
    energy = {}
    for pool, amount in _pairs(row.get("reward_ap"), 2):
        if 1 <= pool <= 3 and pool not in energy and amount > 0:
            energy[pool] = amount
    goods = [{"team": team, "id": prop, "count": count}
             for team, prop, count in _pairs(row.get("reward_goods"), 3)
             if 1 <= team <= 3 and count > 0]
    return currency, energy, goods


def _grant_energy(player, energy):
    purchases.settle_energy(player)
    for pool in player.get("ap", []):
        pool["value"] = pool.get("value", 0) + energy.get(pool.get("type"), 0)
    purchases.settle_energy(player)


@commands.command("show", SHOW_TASKS_KEY)
def show_tasks(ctx):
    """SHOW_TASKS_KEY: the tutorial's claim, granted once."""
    task_id = _whole(ctx.fields.get("tId", ""))
    if task_id != TUTORIAL:
        raise commands.Refused(ERROR_NOT_CLAIMABLE)
    player = ctx.player
    book = ctx.player_data("tasks")
    claimed = book.setdefault("claimed", [])
    if task_id in claimed:
        return {"id": task_id, "state": FINISHED}
    listed = player.setdefault("task", {}).setdefault("list", [])
    if not any(t.get("id") == task_id for t in listed):
        raise commands.Refused(ERROR_NOT_CLAIMABLE)

    row = task_row(task_id)
    currency, energy, goods = reward_of(row)
    for kind, amount in currency.items():
        purchases._currency(player, kind)["value"] += amount
    granted = friends._grant_goods(player, goods)
    level = _whole(row.get("fun_key"))
    if level > _whole(player.get("fun_key", 0)):
        player["fun_key"] = level
    rest = [t for t in listed if t.get("id") not in (task_id, NEXT_TASK)]
    player["task"]["list"] = rest + [{"id": NEXT_TASK, "state": SHOWN}]
    claimed.append(task_id)

    reply = {"id": task_id, "state": FINISHED,
             "reward": {"currency": [{"type": k, "value": v} for k, v in sorted(currency.items())],
                        "goods": granted}}
    if energy:
        _grant_energy(player, energy)
        reply["ap"] = player["ap"]
    return reply
