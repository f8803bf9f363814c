#!/usr/bin/env python3
"""Checks of the soak runs of ferris-park (see scripts/soak).

  soak_check.py compare-at LONG_REPORT SECONDS
      prints the game time for the shorter run that the object count is compared with, or fails
      when the wheel still took on new shapes too late in the run.
  soak_check.py check LONG_DIR SHORT_DIR SECONDS SLACK_PERCENT
      checks one seed's runs; each directory holds report.json, trace.jsonl, status, stderr.
  soak_check.py check-resumed DIR
      checks a run restored from a save after time away: restored, away earnings collected, ledger.

The greedy bot keeps buying until the very end of a long run, so "after the last purchase" is
read as: once the wheel has shown every shape (expand level, gondola count) it will have, the
number of live objects stops growing. Both runs use the same seed, so the shorter run is the
first part of the long one; the long run's peak may exceed the shorter run's peak by no more than
SLACK_PERCENT of it (guests come and go: a later stretch can top the earlier one by a few).
"""

import json
import math
import sys

# Seconds after the last new shape of the wheel before its effects and walkers have settled.
SETTLE_SECONDS = 60.0
# The part of the long run after the comparison point must be at least this long.
MIN_COMPARED_SECONDS = 30.0
# How a purchase of each kind changes the wheel's shape: (fields, gondolas). A kind not named here
# leaves the shape as it is.
SHAPE_CHANGE = {"add": (0, 1), "merge": (0, -2), "expand": (1, 0)}


def load_report(path):
    with open(path) as file:
        return json.load(file)


def shapes(purchases):
    """(time, expand level, gondolas) after each purchase; the game starts with one gondola."""
    expand, gondolas, timeline = 0, 1, []
    for purchase in purchases:
        fields, added = SHAPE_CHANGE.get(purchase["kind"], (0, 0))
        expand += fields
        gondolas += added
        timeline.append((purchase["t"], expand, gondolas))
    return timeline


def last_new_shape_time(report):
    seen, last = {(0, 1)}, 0.0
    for t, expand, gondolas in shapes(report["purchases"]):
        if (expand, gondolas) not in seen:
            seen.add((expand, gondolas))
            last = t
    return last


def compare_at(report, seconds):
    """The shorter run's length, or None when no part of the run is left to compare."""
    at = max(seconds / 2.0, last_new_shape_time(report) + SETTLE_SECONDS)
    return at if at <= seconds - MIN_COMPARED_SECONDS else None


def read_trace(path, problems):
    events = []
    with open(path) as file:
        for number, line in enumerate(file, 1):
            try:
                event = json.loads(line)
            except json.JSONDecodeError as error:
                problems.append(f"{path}:{number}: not JSON ({error})")
                return events
            if not isinstance(event, dict) or "t" not in event or "event" not in event:
                problems.append(f"{path}:{number}: an event needs \"t\" and \"event\"")
                return events
            events.append(event)
    return events


def check_ledger(events, report, problems):
    """start money + every payout + earnings while away - every purchase price = final money, to the dollar.

    A restart begins a new game with its own start event and a restored park starts again from the
    money it was saved with; the report's economy is the last game's.
    """
    if not events or events[0]["event"] != "start":
        problems.append("the trace does not begin with a start event")
        return None
    start = events[0]["money"]
    money, income, away, spent, purchases, last_t = start, 0, 0, 0, [], 0.0
    for event in events[1:]:
        if event["t"] < last_t:
            problems.append(f"t={event['t']}: event time went back from {last_t}")
        last_t = event["t"]
        if event["event"] in ("start", "restore"):
            start = money = event["money"]
            income, away, spent, purchases = 0, 0, 0, []
            continue
        if event["event"] == "payout":
            money += event["amount"]
            income += event["amount"]
        elif event["event"] == "away":
            money += event["amount"]
            away += event["amount"]
        elif event["event"] == "purchase":
            money -= event["price"]
            spent += event["price"]
            purchases.append((event["kind"], event["price"]))
        else:
            continue
        if event["money"] != money:
            problems.append(f"t={event['t']}: {event['event']} says money {event['money']}, the ledger {money}")
            money = event["money"]
    if start + income + away - spent != report["money"]:
        problems.append(f"ledger: {start} + {income} + {away} - {spent} = {start + income + away - spent}, "
                        f"the report says {report['money']}")
    if report.get("startMoney", start) != start:
        problems.append(f"the trace starts the economy at {start}, the report at {report['startMoney']}")
    if income != report["income"]:
        problems.append(f"payouts add up to {income}, the report's income is {report['income']}")
    if away != report.get("awayEarnings", 0):
        problems.append(f"away credits add up to {away}, the report's awayEarnings are {report.get('awayEarnings')}")
    if purchases != [(p["kind"], p["price"]) for p in report["purchases"]]:
        problems.append("the trace's purchases differ from the report's")
    return {"start": start, "income": income, "away": away, "spent": spent, "final": report["money"]}


def check_resumed(directory):
    """A park played, saved, and played on from the save after time away: it must come back and
    collect, and its ledger must hold."""
    problems = []
    if not check_process(directory, problems):
        return problems, None
    report = load_report(f"{directory}/report.json")
    events = read_trace(f"{directory}/trace.jsonl", problems)
    ledger = check_ledger(events, report, problems)
    # The random taps may restart the park later on (PLAY AGAIN): the trace tells what happened first.
    kinds = [event["event"] for event in events[:10]]
    if "restore" not in kinds:
        problems.append("the park was not restored from its save")
    collected = [event["amount"] for event in events if event["event"] == "away"]
    if not collected:
        problems.append("nothing was collected for the time away")
    return problems, {"restoredFrom": report.get("restoredFrom"), "collected": collected, "ledger": ledger}


def check_process(directory, problems):
    with open(f"{directory}/status") as file:
        status = file.read().strip()
    if status != "0":
        problems.append(f"{directory}: exit status {status}")
    with open(f"{directory}/stderr", errors="replace") as file:
        stderr = file.read()
    if stderr:
        lines = stderr.splitlines()
        problems.append(f"{directory}: stderr is not empty (sanitizer report?):\n    " + "\n    ".join(lines[:20]))
    return status == "0"


def check_objects(long_report, short_report, slack_percent, problems):
    short_purchases = short_report["purchases"]
    if short_purchases != long_report["purchases"][:len(short_purchases)]:
        problems.append("the shorter run with the same seed bought differently: the runs do not repeat")
    slack = math.ceil(short_report["peakObjectsAlive"] * slack_percent / 100.0)
    limit = short_report["peakObjectsAlive"] + slack
    for name in ("peakObjectsAlive", "objectsAlive"):
        if long_report[name] > limit:
            problems.append(f"objects grow: {name} {long_report[name]} at the end, at most "
                            f"{short_report['peakObjectsAlive']} (+{slack}) alive in the first "
                            f"{short_report['seconds']:.0f} s")


def check(long_dir, short_dir, seconds, slack_percent):
    problems = []
    ran = check_process(long_dir, problems)
    ran = check_process(short_dir, problems) and ran
    if not ran:
        return problems, None
    long_report = load_report(f"{long_dir}/report.json")
    short_report = load_report(f"{short_dir}/report.json")
    if abs(long_report["seconds"] - seconds) > 0.1:
        problems.append(f"the run stopped at {long_report['seconds']} s, not {seconds} s")
    ledger = check_ledger(read_trace(f"{long_dir}/trace.jsonl", problems), long_report, problems)
    check_objects(long_report, short_report, slack_percent, problems)
    summary = {
        "seconds": round(long_report["seconds"]),
        "wallSeconds": round(long_report["wallSeconds"], 1),
        "purchases": len(long_report["purchases"]),
        "lastPurchaseAt": round(long_report["purchases"][-1]["t"]) if long_report["purchases"] else None,
        "objectsAlive": long_report["objectsAlive"],
        "peakObjectsAlive": long_report["peakObjectsAlive"],
        "comparedWith": {"seconds": round(short_report["seconds"]),
                         "peakObjectsAlive": short_report["peakObjectsAlive"]},
        "ledger": ledger,
    }
    return problems, summary


def main(arguments):
    if len(arguments) == 3 and arguments[0] == "compare-at":
        at = compare_at(load_report(arguments[1]), float(arguments[2]))
        if at is None:
            print(f"the wheel took on a new shape at {last_new_shape_time(load_report(arguments[1])):.0f} s, "
                  f"too late to compare the object count within the run", file=sys.stderr)
            return 1
        print(f"{at:.2f}")
        return 0
    if len(arguments) == 2 and arguments[0] == "check-resumed":
        problems, summary = check_resumed(arguments[1])
        if summary:
            print(json.dumps(summary))
        for problem in problems:
            print(f"FAIL: {problem}")
        return 1 if problems else 0
    if len(arguments) == 5 and arguments[0] == "check":
        problems, summary = check(arguments[1], arguments[2], float(arguments[3]), float(arguments[4]))
        if summary:
            print(json.dumps(summary))
        for problem in problems:
            print(f"FAIL: {problem}")
        return 1 if problems else 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
