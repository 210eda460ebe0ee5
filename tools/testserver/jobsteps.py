"""The job steps' rules on top of work.py: the paid retry, the rate cut, the contest job and
scripted outcomes.

The retry (CHANGE_FAIL_JOB_KEY, field `gfId`): allowed only right after a lost step of the job
under way that was not its last, while the retries used (`reset_count`) are below the job's
limit, the first field of "sys_job" "change_result". It charges the pairs after the limit as the
client reads them (a currency type 1 to 5 and an amount above 0; an incomplete pair or another
type costs nothing) and makes the step won: the streak goes on from where the loss broke it, the
step pays a won step's share, `steps` stay and `reset_count` grows by one. Every refusal answers
an `error_code` whose "error" row says why, and changes nothing.

The rate cut: a job whose lost steps outnumber its won ones ends with `reduce_finish_rate`, a
cut of CUT_PER_LOSS for every lost step more than won, at most the finish rate itself.

The contest job: a player's contest opens VELISSE_CONTEST_DELAY_MS after the player was made (a
whole number of 0 or more; unset: an hour). Until then WORK_KEY refuses its job (error row 124);
from then on it is taken even while another job runs, and replaces it. A login reply's contest
category tells the time left as it is now.

Outcomes: VELISSE_JOB_SCRIPT, a text of "w" and "l", decides the steps of every
job in order: its first letter the first step, and so on; a step beyond the script, or a letter
that is neither, is drawn as work.py draws it (repeating under --seed).

Per player, this module keeps in work.py's dict the contest's opening (`contest_at`, epoch
milliseconds) and, in the job record, the streak a lost step broke (`broken_streak`).
"""

import os

import commands
import work

CHANGE_FAIL_JOB_KEY = 10011

CONTEST_DELAY_ENV = "VELISSE_CONTEST_DELAY_MS"
JOB_SCRIPT_ENV = "VELISSE_JOB_SCRIPT"
DEFAULT_CONTEST_DELAY_MS = 3600000
CUT_PER_LOSS = 1500

ERROR_NOTHING_TO_RETRY = 127  # "error" row 127: no lost step to retry
ERROR_NO_RETRY_LEFT = 128  # "error" row 128: the job's retries are used up

# A script set here (tests) wins over the environment's; None: the environment's.
job_script = None


def contest_delay_ms():
    """VELISSE_CONTEST_DELAY_MS, a whole number of 0 or more; an hour when unset or not one."""
    text = os.environ.get(CONTEST_DELAY_ENV, "")
    return int(text) if text.isascii() and text.isdigit() else DEFAULT_CONTEST_DELAY_MS


def script():
    text = job_script if job_script is not None else os.environ.get(JOB_SCRIPT_ENV, "")
    return text.strip().lower()


def scripted(step_index):
    """The scripted outcome of a job's step (0 the first): True won, False lost, None drawn."""
    text = script()
    if step_index < 0 or step_index >= len(text):
        return None
    return {"w": True, "l": False}.get(text[step_index])


def retry_terms(cell):
    """The limit and the price of a retry as the client reads "change_result": the limit (0
    when it is no number) and type -> amount, the first pair of a type winning."""
    fields = (cell or "").split(":")
    limit = work.number(fields[0]) if fields else 0
    price = {}
    for i in range(1, len(fields) - 1, 2):
        kind, amount = work.number(fields[i]), work.number(fields[i + 1])
        if 1 <= kind <= 5 and amount > 0 and kind not in price:
            price[kind] = amount
    return limit, price


def rate_of(job):
    return max(work.MIN_RATE, int(work.FULL_RATE * (job["wins"] + work.LOST_SHARE * job["losses"])
                                  / job["max_steps"]))


def rate_cut(job):
    """The cut at a job's end: CUT_PER_LOSS per lost step more than won, at most the rate."""
    more = job.get("losses", 0) - job.get("wins", 0)
    if more <= 0:
        return 0
    return min(job.get("finish_rate", 0), CUT_PER_LOSS * more)


def contest_open(world, pid):
    work_data = world.player_data(pid, "work")
    return work._now_ms() >= work_data.get("contest_at", 0)


# ===== The draws, the taking of a job and its end, as work.py runs them ======================

_drawn = work.decide
_take = work.take
_finish = work.finish


def decide(ctx, work_data, girl, needs, job):
    """The script's outcome when it names this step, else the draw. A loss remembers the streak
    it breaks, for a retry to mend."""
    won = scripted(job["steps"])
    if won is None:
        won = _drawn(ctx, work_data, girl, needs, job)
    job["broken_streak"] = 0 if won else job.get("win_count", 0)
    return won


def _started(job):
    job["reduce_finish_rate"] = 0
    job["broken_streak"] = 0


def take(ctx, job, job_id, row):
    """The contest job, once open, is taken whatever runs and replaces it; other jobs as before.
    A new job starts without a cut."""
    if work.number(row.get("type")) != work.CONTEST_TYPE:
        fresh = job.get("state") != work.UNDER_WAY
        _take(ctx, job, job_id, row)
        if fresh:
            _started(job)
        return
    if not contest_open(ctx.world, ctx.player["pid"]):
        raise commands.Refused(work.ERROR_CONTEST_CLOSED)
    if job.get("state") == work.UNDER_WAY and work.number(job.get("id")) == job_id:
        return
    if not work._on_offer(job, job_id, work.CONTEST_TYPE):
        raise commands.Refused(work.ERROR_NOT_ON_OFFER)
    job.update({"id": job_id, "cur_job_id": job_id, "pos": 0,
                "gf_id": work.number(ctx.fields.get("gfId")), "steps": 0,
                "max_steps": max(1, work.number(row.get("need_steps"))), "win_count": 0,
                "wins": 0, "losses": 0, "finish_rate": work.MIN_RATE, "reset_count": 0})
    _started(job)


def finish(ctx, job, reply):
    """A job's end: the rate cut, when its lost steps outnumber its won ones."""
    cut = rate_cut(job)
    job["reduce_finish_rate"] = cut
    reply["reduce_finish_rate"] = cut
    _finish(ctx, job, reply)


work.decide = decide
work.take = take
work.finish = finish


@commands.command("show", CHANGE_FAIL_JOB_KEY)
def retry(ctx):
    """CHANGE_FAIL_JOB_KEY: the lost step just played becomes won, for the job's retry price."""
    player = ctx.player
    job = player["job"]
    if (job.get("state") != work.UNDER_WAY or job.get("is_win", True)
            or not 0 < job.get("steps", 0) < job.get("max_steps", 0)):
        raise commands.Refused(ERROR_NOTHING_TO_RETRY)
    if work.number(ctx.fields.get("gfId")) != job.get("gf_id"):
        raise commands.Refused(work.ERROR_NO_SUCH_GIRL)
    row = work.job_row(job.get("id"))
    if row is None:
        raise commands.Refused(ERROR_NOTHING_TO_RETRY)
    limit, price = retry_terms(row.get("change_result", ""))
    if job.get("reset_count", 0) >= limit:
        raise commands.Refused(ERROR_NO_RETRY_LEFT)
    work.charge_currencies(player, price)
    job["reset_count"] = job.get("reset_count", 0) + 1
    job["is_win"] = True
    job["wins"] += 1
    job["losses"] -= 1
    job["win_count"] = job.get("broken_streak", 0) + 1
    job["broken_streak"] = 0
    job["finish_rate"] = rate_of(job)
    reply = {key: job[key] for key in ("id", "cur_job_id", "pos", "gf_id", "is_win", "win_count",
                                      "steps", "max_steps", "finish_rate", "reset_count",
                                      "state")}
    # The step's tiredness was booked with the step.
    reply["tired_point"] = 0
    reward = work.step_reward(row, job, True)
    if reward:
        for gain in reward["currency"]:
            work._currency(player, gain["type"])["value"] += gain["value"]
        reply["reward"] = reward
    reply["ap"] = player["ap"]
    return reply


# ===== New players and their logins =========================================================

def _new_player_with_a_contest(make):
    def made(world, *args, **kwargs):
        player = make(world, *args, **kwargs)
        delay = contest_delay_ms()
        world.player_data(player["pid"], "work")["contest_at"] = work._now_ms() + delay
        for category in player["job"].get("job_level", []):
            if category.get("type") == work.CONTEST_TYPE:
                category["left_time"] = delay
        return player

    return made


def _with_contest_left(handler):
    """A login reply's contest category tells the time left to the contest as it is now."""

    def told(ctx):
        reply = handler(ctx)
        job = reply.get("job") if isinstance(reply, dict) else None
        if isinstance(job, dict) and "pid" in reply:
            work_data = ctx.world.player_data(str(reply["pid"]), "work")
            if "contest_at" in work_data:
                left = max(0, work_data["contest_at"] - work._now_ms())
                # A copy: the player's own record keeps the time it was made with.
                reply["job"] = dict(job, job_level=[
                    dict(c, left_time=left)
                    if isinstance(c, dict) and c.get("type") == work.CONTEST_TYPE else c
                    for c in job.get("job_level", [])])
        return reply

    return told


for _key in list(commands._registry):
    if _key != ("show", CHANGE_FAIL_JOB_KEY):
        commands._registry[_key] = _with_contest_left(commands._registry[_key])

commands.new_player = _new_player_with_a_contest(commands.new_player)
