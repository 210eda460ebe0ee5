"""The end of a job on the test server: what the last WORK_KEY step adds to work.py's reply.

Stars from the assessment a = (finish_rate - reduce_finish_rate) // 100: 90 and up five, 75
four, 60 three, 40 two, 20 one, below none. The result's `reward` replaces the last step's
share: the job's "sys_job" reward fields (reward_cash ... reward_honor above 0, then
reward_currency; reward_exp; reward_goods) with every amount times the multiplier in percent,
cut toward zero (the stars' 100, 130, 160, 200, 300; the contest's by place 300, 150, 100, 30).
Each reward_exp pair is one `gf_ability_exp` entry: the girl's ability after the gain (levels
carried at next_exp, as study.py grows them), with `add_exp`. Goods are the player's at once.
The server books what the client adds: the reward's currencies and goods, the girl's abilities,
the events' rewards.

`star`, `state` 1, `job_list` (the job record's categories, the finished job's category with
fresh offers), `event_list` (FIVE_STAR_EVENT for five stars, with its small reward) and, for
the board categories 2, 3 and 5, `new_rank` {rank, score}: the job's score is the assessment
times a hundred, entered into the leaderboards' period store (rankings.record_result) for every
category, the rank read from that board as JOB_RANK_KEY shows it.

The contest job (category 6): its last step carries `contest` once, {score, score_team (one
score per rival of its "sys_contest" row, comma-separated, drawn from the player's seed), rank
(the girl's place from 1), reward (by place)}; the steps before it pay no share, since the
client books the contest's reward in place of a step's. Its place follows the client's rule:
the rivals in reply order, then the girl, sorted from high to low, an equal rival staying above
her. The podium news (CONTEST_EVENT) joins `event_list`, and `job_list` restarts the contest's
countdown (VELISSE_CONTEST_DELAY_MS from now, as for a new player).

A finished job counts for the tasks (tasks.count "job") and moves the work (2) and ranking (4)
achievements on as the client counts them from the result, one step each time it qualifies, so
that the claim the result sends (REWARD_ACHIEVE_KEY, achievements.py) finds their goal reached:
the job's category and code must be the row's `ext_type` ("category_code"); work achievements of
categories 1, 2, 3 and 5 count five stars (`op_type` 1), a score of at least `con_value` (2) or a
rank of at most `con_value` (3) of `new_rank`; of the contest, a place of at most `con_value`;
ranking achievements count only category 1's rank (`op_type` 2, 3, 5), which this server never
sends, as the client reads it.
"""

import commands
import friends
import jobsteps
import rankings
import study
import tasks
import work

STAR_STEPS = ((90, 5), (75, 4), (60, 3), (40, 2), (20, 1))
STAR_MULTIPLIERS = {1: 100, 2: 130, 3: 160, 4: 200, 5: 300}
PLACE_MULTIPLIERS = {1: 300, 2: 150, 3: 100}
OTHER_PLACE_MULTIPLIER = 30
DEFAULT_MULTIPLIER = 100
BOARD_RANKED = (2, 3, 5)
CURRENCY_COLUMNS = ("reward_cash", "reward_gold", "reward_crystal", "reward_magic",
                    "reward_honor")
SCORE_PER_PERCENT = 100
RIVAL_SCORES = (3000, 9800)
FIVE_STAR_EVENT = 6
FIVE_STAR_REWARD = {"currency": [{"type": 1, "value": 100}]}
CONTEST_EVENT = 5


def _tables():
    return commands.settings.tables


def assessment(job):
    cut = job.get("reduce_finish_rate", 0)
    rate = job.get("finish_rate", 0)
    return (rate - cut if cut > 0 else rate) // 100


def stars_of(percent):
    return next((stars for least, stars in STAR_STEPS if percent >= least), 0)


def star_multiplier(stars):
    return STAR_MULTIPLIERS.get(stars, DEFAULT_MULTIPLIER)


def place_multiplier(place):
    return PLACE_MULTIPLIERS.get(place, OTHER_PLACE_MULTIPLIER)


def place_of(own, rivals):
    """The girl's place from 1: rivals in order, then her, stably sorted from high to low."""
    order = [(score, False) for score in rivals] + [(own, True)]
    order.sort(key=lambda entry: -entry[0])
    return next(i for i, entry in enumerate(order) if entry[1]) + 1


def scaled(amount, multiplier):
    return int(amount * multiplier / 100)


def reward_currencies(row, multiplier):
    """type -> amount of the row's reward currencies (the client's reading), each scaled."""
    found = {}
    for i, column in enumerate(CURRENCY_COLUMNS, 1):
        if work.number(row.get(column)) > 0:
            found[i] = work.number(row.get(column))
    found.update(work.currency_pairs(row.get("reward_currency", "")))
    return {kind: scaled(amount, multiplier) for kind, amount in found.items()
            if scaled(amount, multiplier) > 0}


def _experience(player, job, row, multiplier):
    """One entry per reward_exp pair, the girl's ability grown by it; none without the girl."""
    girl = work._girl(player, job.get("gf_id"))
    if girl is None:
        return []
    entries = []
    # The cell's pairs in their own order: the client animates the first.
    for pair in reversed(work.entries(row.get("reward_exp", ""))):
        kind = work._field(pair, 0)
        gain = scaled(work._field(pair, 1), multiplier)
        if not 1 <= kind <= 7 or gain == 0:
            continue
        ability = study._ability(girl, kind)
        study._grow(ability, gain, lambda record: True)
        entries.append(dict(ability, add_exp=gain))
    return entries


def _goods(player, row):
    wanted = [{"team": work._field(e, 0), "id": work._field(e, 1), "count": work._field(e, 2)}
              for e in reversed(work.entries(row.get("reward_goods", "")))
              if work._field(e, 0) in (1, 2, 3) and work._field(e, 2) > 0]
    if not wanted:
        return []
    return friends._grant_goods(player, wanted)


def _book(player, currencies):
    for kind, amount in currencies.items():
        work._currency(player, kind)["value"] += amount


def _unbook_step_share(player, reply):
    """The last step's share, booked by work.py, gives way to the result's reward."""
    for gain in (reply.pop("reward", None) or {}).get("currency", []):
        work._currency(player, gain["type"])["value"] -= gain["value"]


def result_reward(player, job, row, multiplier):
    currencies = reward_currencies(row, multiplier)
    _book(player, currencies)
    reward = {"currency": [{"type": k, "value": v} for k, v in sorted(currencies.items())]}
    exps = _experience(player, job, row, multiplier)
    if exps:
        reward["gf_ability_exp"] = exps
    goods = _goods(player, row)
    if goods:
        reward["goods"] = goods
    return reward


def _contest_row(job_id):
    for row in _tables().get("sys_contest").values():
        if row.get("job") == str(job_id):
            return row
    return None


def _rivals(ctx, job, row):
    people = [p for p in (row or {}).get("npc", "").split(",") if p.strip()]
    rng = work._rng(ctx.world, ctx.player["pid"], ctx.player_data("work"), "contest", job["id"])
    return [rng.randint(*RIVAL_SCORES) for _ in people]


def _rank_on_board(ctx, category, job_id, score):
    girls = rankings._first_girls(ctx)
    listed = ctx.player.get("gf") or []
    if listed:
        girls[ctx.player["pid"]] = listed[0]
    rows = rankings._board(ctx, category, rankings.week(), girls)
    own = rankings._own_row(rows, ctx.player["pid"])
    return own["rank"] if own else 0


def _job_list(ctx, job, category):
    """The refreshed categories: the finished job's category offers anew; the contest counts
    down again."""
    work_data = ctx.player_data("work")
    if category == work.CONTEST_TYPE:
        delay = jobsteps.contest_delay_ms()
        work_data["contest_at"] = work._now_ms() + delay
        for line in job.get("job_level", []):
            if line.get("type") == work.CONTEST_TYPE:
                line["left_time"] = delay
    elif category in work.BOARD_TYPES:
        work._offers_renewed(ctx.world, ctx.player["pid"], work_data, job.get("job_level", []),
                             (category,))
    return {"job_level": job.get("job_level", [])}


def _matches(row, job_row):
    """Whether an achievement's `ext_type` names the job's category and code."""
    ext = str(row.get("ext_type", "")).split("_")
    category = work.number(ext[0])
    code = work.number(ext[1]) if len(ext) > 1 else 0
    return (work.number(job_row.get("type")) == category and
            work.number(job_row.get("code")) == code)


def _qualifies(kind, row, category, reply):
    op = work.number(row.get("op_type"))
    threshold = work.number(row.get("con_value"))
    rank = reply.get("new_rank")
    if kind == 4:
        return (category == 1 and op in (2, 3, 5) and isinstance(rank, dict)
                and work.number(rank.get("rank")) <= threshold)
    if category in (1, 2, 3, 5):
        if op == 1:
            return reply.get("star", 0) >= 5
        if op in (2, 3) and isinstance(rank, dict):
            value = work.number(rank.get("score" if op == 2 else "rank"))
            return value >= threshold if op == 2 else value <= threshold
        return False
    if category == work.CONTEST_TYPE:
        place = work.number((reply.get("contest") or {}).get("rank"))
        return place != 0 and place <= threshold
    return False


def count_achievements(player, job_row, reply):
    category = work.number(job_row.get("type"))
    table = _tables().get("sys_achievement")
    for entry in player.get("achieve", {}).get("list", []):
        row = table.get(str(entry.get("id")), {})
        kind = work.number(row.get("sys_type"))
        if kind not in (2, 4) or entry.get("state") == 2 or not _matches(row, job_row):
            continue
        if _qualifies(kind, row, category, reply):
            entry["steps"] = work.number(entry.get("steps")) + 1


_finish = work.finish
_step_reward = work.step_reward


def step_reward(row, job, won):
    """The contest pays by place at its end and nothing per step."""
    if work.number(row.get("type")) == work.CONTEST_TYPE:
        return None
    return _step_reward(row, job, won)


def finish(ctx, job, reply):
    """The result keys of a job's last step, on top of the rate cut."""
    _finish(ctx, job, reply)
    player = ctx.player
    row = work.job_row(job.get("id")) or {}
    category = work.number(row.get("type"))
    percent = assessment(job)
    stars = stars_of(percent)
    job["star"] = stars
    reply["star"] = stars
    _unbook_step_share(player, reply)
    events = []
    score = percent * SCORE_PER_PERCENT
    if category == work.CONTEST_TYPE:
        rivals = _rivals(ctx, job, _contest_row(job.get("id")))
        place = place_of(score, rivals)
        multiplier = place_multiplier(place)
        reply["contest"] = {"score": score, "score_team": ",".join(str(s) for s in rivals),
                            "rank": place,
                            "reward": result_reward(player, job, row, multiplier)}
        events.append({"id": CONTEST_EVENT})
    else:
        reply["reward"] = result_reward(player, job, row, star_multiplier(stars))
    rankings.record_result(ctx, category, job.get("id"), score)
    if category in BOARD_RANKED:
        reply["new_rank"] = {"rank": _rank_on_board(ctx, category, job.get("id"), score),
                             "score": score}
    if stars == 5:
        events.append({"id": FIVE_STAR_EVENT, "reward": FIVE_STAR_REWARD})
        _book(player, {g["type"]: g["value"] for g in FIVE_STAR_REWARD["currency"]})
    reply["event_list"] = events
    reply["job_list"] = _job_list(ctx, job, category)
    count_achievements(player, row, reply)
    tasks.count(ctx, "job")


work.finish = finish
work.step_reward = step_reward
