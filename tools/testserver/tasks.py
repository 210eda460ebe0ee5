"""Task list and task claims of the test server.

TASK_KEY {gfId} lists the player's active tasks: before the tutorial is claimed, the stored list;
after it, every later task of "sys_task" not yet claimed, in table order, each `state` 1 (shown)
or 0 once its condition holds, never with `reward` (the rows show their table reward). A task's
condition is a count this server keeps (CONDITIONS), counted by the commands that do it through
count(ctx, name): friends added (ADD_FRIEND_KEY) now; jobs finished, courses, dates and pieces put
on as those commands land.

SHOW_TASKS_KEY {tId} claims a task. A later task is granted once, only while its condition holds
(else ERROR_NOT_CLAIMABLE): the reward fields of its row, its `fun_key` when higher, the reply
as the tutorial's below. The tutorial (task 1) always succeeds: the claim
grants the reward fields of its "sys_task" row as the client books them (the currency columns
and `reward_currency`, the first pair of a currency winning; `reward_ap` into the energy pools;
`reward_goods` into the bag, a stack of the same goods growing), raises the feature level to the
row's `fun_key` when that is higher, drops task 1 from the task list and makes task 2 current.
From then on the stored list, which the login answers, is the one TASK_KEY answers, task 2 last
while it is there.
It answers the task at the top level: `id` 1, `state` 2 and `reward` {`currency`, `goods` with
each slot's `index`}, with `ap` when energy was granted, and no `list` (which the client would
read as a whole task list). A claim sent again after its reply was lost answers the same without
`reward`: nothing is granted twice.
"""

import commands
import friends
import purchases

TASK_KEY = 10001
SHOW_TASKS_KEY = 10002
TUTORIAL = 1
NEXT_TASK = 2
FINISHED = 2
SHOWN = 1
QUALIFIED = 0

# Task id: (count, needed), counted by the commands that do them (count()).
CONDITIONS = {2: ("job", 1), 3: ("study", 1), 4: ("date", 1), 5: ("job", 3), 6: ("equip", 1),
              7: ("friend", 1), 8: ("job", 10)}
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


def count(ctx, name, by=1):
    """Counts one more of `name` ("friend", "job", "study", "date", "equip") towards the tasks."""
    counts = ctx.player_data("tasks").setdefault("counts", {})
    counts[name] = counts.get(name, 0) + by
    _keep_listed(ctx)


def _active(ctx):
    """The later tasks not claimed yet, in table order, each shown or qualified."""
    claimed = ctx.player_data("tasks").get("claimed", [])
    return [{"id": i, "state": QUALIFIED if qualified(ctx, i) else SHOWN}
            for i in _later_tasks() if i not in claimed]


def _keep_listed(ctx):
    """After the tutorial the stored list, which the login answers, is the active tasks, task 2
    last while it is there (the last of the login's list is the current task)."""
    if TUTORIAL not in ctx.player_data("tasks").get("claimed", []):
        return
    active = _active(ctx)
    ctx.player.setdefault("task", {})["list"] = (
        [t for t in active if t["id"] != NEXT_TASK] + [t for t in active if t["id"] == NEXT_TASK])


def _counted(ctx, name):
    return ctx.player_data("tasks").get("counts", {}).get(name, 0)


def qualified(ctx, task_id):
    name, needed = CONDITIONS.get(task_id, ("", 1))
    return bool(name) and _counted(ctx, name) >= needed


def _later_tasks():
    ids = [_whole(i) for i in commands.settings.tables.get("sys_task").keys()]
    return [i for i in ids if i > TUTORIAL]


@commands.command("show", TASK_KEY)
def task_list(ctx):
    """TASK_KEY: the active tasks, without rewards."""
    claimed = ctx.player_data("tasks").get("claimed", [])
    if TUTORIAL not in claimed:
        listed = ctx.player.setdefault("task", {}).setdefault("list", [])
        return {"list": [{"id": t.get("id"), "state": t.get("state", SHOWN)} for t in listed]}
    return {"list": _active(ctx)}


@commands.command("show", SHOW_TASKS_KEY)
def show_tasks(ctx):
    """SHOW_TASKS_KEY: a task's claim, granted once."""
    task_id = _whole(ctx.fields.get("tId", ""))
    player = ctx.player
    book = ctx.player_data("tasks")
    claimed = book.setdefault("claimed", [])
    if task_id == TUTORIAL:
        if task_id in claimed:
            return {"id": task_id, "state": FINISHED}
        listed = player.setdefault("task", {}).setdefault("list", [])
        if not any(t.get("id") == task_id for t in listed):
            raise commands.Refused(ERROR_NOT_CLAIMABLE)
    elif (TUTORIAL not in claimed or task_id in claimed or task_id not in _later_tasks()
          or not qualified(ctx, task_id)):
        raise commands.Refused(ERROR_NOT_CLAIMABLE)
    return _grant(ctx, task_id, claimed)


def _grant(ctx, task_id, claimed):
    player = ctx.player
    row = task_row(task_id)
    currency, energy, goods = reward_of(row)
    for kind, amount in currency.items():
        purchases._currency(player, kind)["value"] += amount
    granted = friends._grant_goods(player, goods)
    level = _whole(row.get("fun_key"))
    if level > _whole(player.get("fun_key", 0)):
        player["fun_key"] = level
    claimed.append(task_id)
    _keep_listed(ctx)

    reply = {"id": task_id, "state": FINISHED,
             "reward": {"currency": [{"type": k, "value": v} for k, v in sorted(currency.items())],
                        "goods": granted}}
    if energy:
        _grant_energy(player, energy)
        reply["ap"] = player["ap"]
    return reply
