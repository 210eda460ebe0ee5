"""Achievement claims of the test server.

REWARD_ACHIEVE_KEY {gfId, achid} (ids joined by ",") grants each named achievement that was not
granted before and whose conditions hold here, as the client's own test reads them: activation
(every `need_achieve` entry's achievement completed its count of times, every `need_ability`
level reached by girl 1) and, for kinds 2 (work) and 4 (ranking), the progress `steps` at the
row's goal. A granted one becomes state 2 with `max_finish_times` 1 (never claimed again) and
`count` + 1; its row's reward fields are booked (currencies and goods into purse and bag, the
ability experience of `reward_exp` on girl 1) and come back in the entry's `reward` (`currency`,
`goods` with their slots, `gf_ability_exp` with the ability after the gain). The reply's `list`
holds the granted entries only; with none granted the claim is refused (ERROR_NOT_CLAIMABLE).
"""

import commands
import friends
import purchases
import tasks

REWARD_ACHIEVE_KEY = 10027
GRANTED = 2
FIRST_GIRL = 1
STEP_KINDS = (2, 4)
ERROR_NOT_CLAIMABLE = tasks.ERROR_NOT_CLAIMABLE


def achievement_row(achieve_id):
    return commands.settings.tables.get("sys_achievement").get(str(achieve_id), {})


def _entries(player):
    return {tasks._whole(e.get("id")): e
            for e in player.setdefault("achieve", {}).setdefault("list", [])}


def _girl(player, girl_id=FIRST_GIRL):
    return next((g for g in player.get("gf", []) if tasks._whole(g.get("id")) == girl_id), None)


def _level(girl, kind):
    for ability in (girl or {}).get("ability", []):
        if ability.get("type") == kind:
            return tasks._whole(ability.get("level"))
    return 0


def holds(player, achieve_id):
    """Whether the achievement may be granted now."""
    entries = _entries(player)
    entry = entries.get(achieve_id)
    row = achievement_row(achieve_id)
    if entry is None or not row or entry.get("state") == GRANTED:
        return False
    for needed_id, times in tasks._pairs(row.get("need_achieve"), 2):
        needed = entries.get(needed_id)
        if needed is None or tasks._whole(needed.get("count")) < times:
            return False
    girl = _girl(player)
    for kind, level in tasks._pairs(row.get("need_ability"), 2):
        if _level(girl, kind) < level:
            return False
    if tasks._whole(row.get("sys_type")) in STEP_KINDS:
        return tasks._whole(entry.get("steps")) >= tasks._whole(row.get("steps"))
    return True


def _grant_experience(player, row):
    girl = _girl(player)
    gains = []
    if girl is None:
        return gains
    for kind, amount in tasks._pairs(row.get("reward_exp"), 2):
        ability = next((a for a in girl.get("ability", []) if a.get("type") == kind), None)
        if ability is None or amount <= 0:
            continue
        ability["exp"] = tasks._whole(ability.get("exp")) + amount
        gains.append(dict(ability, add_exp=amount))
    return gains


def _grant(player, entry, row):
    entry["state"] = GRANTED
    entry["max_finish_times"] = 1
    entry["count"] = tasks._whole(entry.get("count")) + 1
    currency, _, goods = tasks.reward_of(row)
    for kind, amount in currency.items():
        purchases._currency(player, kind)["value"] += amount
    reward = {"currency": [{"type": k, "value": v} for k, v in sorted(currency.items())],
              "goods": friends._grant_goods(player, goods),
              "gf_ability_exp": _grant_experience(player, row)}
    return dict(entry, reward=reward, event_list=[])


@commands.command("show", REWARD_ACHIEVE_KEY)
def reward_achieve(ctx):
    """REWARD_ACHIEVE_KEY: every named achievement that holds, granted once."""
    player = ctx.player
    named = []
    for text in str(ctx.fields.get("achid", "")).split(","):
        achieve_id = tasks._whole(text)
        if achieve_id > 0 and achieve_id not in named:
            named.append(achieve_id)
    # The client names its finished achievements in its own order; one that needs another named
    # in the same claim is granted once that one is, whatever the order.
    granted = []
    pending = named
    while pending:
        waiting = []
        for achieve_id in pending:
            if holds(player, achieve_id):
                granted.append(_grant(player, _entries(player)[achieve_id],
                                      achievement_row(achieve_id)))
            else:
                waiting.append(achieve_id)
        if len(waiting) == len(pending):
            break
        pending = waiting
    if not granted:
        raise commands.Refused(ERROR_NOT_CLAIMABLE)
    return {"list": granted}
