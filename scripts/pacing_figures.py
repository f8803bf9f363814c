#!/usr/bin/env python3
"""The pacing of one headless run, from its report and trace.

scripts/pacing_figures.py REPORT TRACE

Prints when the park was complete, each field's share of the game, the income per minute at every
whole minute and the longest stretch in which that income reached no new high. scripts/check-feel
uses the same functions.
"""
import json
import sys

NEW_HIGH = 1.01  # a reading this much above the best so far counts as a rise, not as noise


def read_trace(path):
    with open(path) as f:
        return [json.loads(line) for line in f]


def field_spans(report):
    """(start, end) of each field played, the last one ending at the clear (or the run's end)."""
    starts = [report.get("gameStartedAt", 0.0)]
    starts += [p["t"] for p in report["purchases"] if p["kind"] == "expand"]
    end = report["clearedAt"] if report.get("clearedAt") is not None else report["seconds"]
    return [(a, b) for a, b in zip(starts, starts[1:] + [end])]


def field_shares(report):
    spans = field_spans(report)
    total = spans[-1][1] - spans[0][0]
    return [(b - a) / total if total > 0 else 0.0 for a, b in spans]


def income_per_minute(trace, until, step=1.0):
    """[(t, fares paid in (t - 60, t])] every `step` seconds from 60 s on, up to `until`."""
    payouts = [(e["t"], e["amount"]) for e in trace if e.get("event") == "payout"]
    readings, first, total, t = [], 0, 0, 60.0
    last = 0
    while t <= until + 1e-9:
        while last < len(payouts) and payouts[last][0] <= t:
            total += payouts[last][1]
            last += 1
        while first < last and payouts[first][0] <= t - 60.0:
            total -= payouts[first][1]
            first += 1
        readings.append((t, total))
        t += step
    return readings


def longest_without_new_high(readings):
    """(seconds, from, to) of the longest stretch in which the income per minute set no new high."""
    best, since, longest = None, None, (0.0, None, None)
    for t, value in readings:
        if best is None or value > best * NEW_HIGH:
            if since is not None and t - since > longest[0]:
                longest = (t - since, since, t)
            best, since = value, t
    if since is not None and readings and readings[-1][0] - since > longest[0]:
        longest = (readings[-1][0] - since, since, readings[-1][0])
    return longest


def summary(report, trace):
    cleared = report.get("clearedAt")
    until = cleared if cleared is not None else report["seconds"]
    readings = income_per_minute(trace, until)
    plateau, frm, to = longest_without_new_high(readings)
    expands = [round(p["t"]) for p in report["purchases"] if p["kind"] == "expand"]
    merges = sum(1 for p in report["purchases"] if p["kind"] == "merge")
    return {
        "clearedAt": cleared,
        "expands": expands,
        "merges": merges,
        "fieldShares": [round(s, 2) for s in field_shares(report)],
        "longestWithoutNewHigh": (round(plateau), frm and round(frm), to and round(to)),
        "incomePerMinute": [(round(t), v) for t, v in readings if abs(t % 60.0) < 1e-6],
    }


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    with open(sys.argv[1]) as f:
        report = json.load(f)
    figures = summary(report, read_trace(sys.argv[2]))
    cleared = figures["clearedAt"]
    print(f"park complete at {'-' if cleared is None else f'{cleared:.0f} s ({cleared / 60:.1f} min)'}, "
          f"Expands at {figures['expands']} s, {figures['merges']} merges")
    print(f"field shares {figures['fieldShares']}")
    seconds, frm, to = figures["longestWithoutNewHigh"]
    print(f"longest stretch without a new high of the income per minute: {seconds} s ({frm}-{to} s)")
    print("income per minute: " + ", ".join(f"{t // 60}:{v}" for t, v in figures["incomePerMinute"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
