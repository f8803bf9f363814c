#!/usr/bin/env python3
"""Prints the performance table from the JSON results scripts/bench leaves in a folder."""
import json
import sys
from pathlib import Path

UNIT_TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def load(folder):
    """Every result by its run name; for repeated runs, the median."""
    results = {}
    for path in sorted(Path(folder).glob("*.json")):
        for entry in json.loads(path.read_text())["benchmarks"]:
            if entry.get("error_occurred"):
                sys.exit(f"bench: {entry['name']} failed: {entry.get('error_message', '')}")
            aggregate = entry.get("aggregate_name")
            if aggregate not in (None, "median"):
                continue
            results[entry["run_name"]] = entry
    return results


class Table:
    def __init__(self, results):
        self.results = results
        self.rows = []
        self.missed = 0

    def get(self, name):
        for run_name, entry in self.results.items():
            if run_name == name or run_name.startswith(name + "/"):
                return entry
        sys.exit(f"bench: no result for {name}")

    def ms(self, name):
        entry = self.get(name)
        return entry["real_time"] * UNIT_TO_MS[entry["time_unit"]]

    def counter(self, name, key):
        return self.get(name)[key]

    def row(self, what, ours, theirs, ratio, target, met):
        self.missed += 0 if met in (True, None) else 1
        verdict = {True: "met", False: "MISSED", None: ""}[met]
        self.rows.append((what, ours, theirs, ratio, target, verdict))

    def print(self):
        header = ("measure", "Ferris Park", "libraries / bare", "ratio", "target", "")
        widths = [max(len(str(r[i])) for r in self.rows + [header]) for i in range(len(header))]
        for line in [header, tuple("-" * w for w in widths)] + self.rows:
            print("  ".join(str(cell).ljust(w) for cell, w in zip(line, widths)).rstrip())


def simulation(table):
    game, libs = table.ms("BM_MainSceneFrame"), table.ms("BM_MainSceneLibrariesAlone")
    table.row("main scene frame at full load", f"{game * 1e3:.0f} us", f"{libs * 1e3:.0f} us (Bullet + DetourCrowd)",
              f"{game / libs:.2f}", "<= 1.15", game / libs <= 1.15)
    extra = {}
    for guests in (100, 1000, 5000):
        game = table.ms(f"BM_StressSceneFrame/{guests}")
        crowd = table.ms(f"BM_StressCrowdAlone/{guests}")
        extra[guests] = (game - crowd) * 1e3 / guests
        table.row(f"stress frame, {guests:,} guests", f"{game * 1e3:.0f} us (+{extra[guests]:.2f} us/guest)",
                  f"{crowd * 1e3:.0f} us (DetourCrowd)", f"{game / crowd:.2f}",
                  "<= 1.2" if guests == 1000 else "", game / crowd <= 1.2 if guests == 1000 else None)
    # Linear: what the game adds per guest on top of the crowd stays put as the park fills. The
    # crowd's own cost per agent grows with density; that is not the game's.
    growth = extra[5000] / extra[1000]
    table.row("game's cost per guest, 1,000 -> 5,000", f"x{growth:.2f}", "", "", "<= 1.25 (linear)", growth <= 1.25)


def fast_forward(table):
    key = "gameSecondsPerWallSecond"
    game = table.counter("BM_FastForwardProgram", key)
    libs = table.counter("BM_FastForwardLibrariesAlone", key)
    table.row("headless fast-forward, 30 min greedy bot", f"{game:.1f} game s/s", f"{libs:.1f} game s/s (libraries' limit)",
              f"{game / libs:.2f}", ">= 0.85", game / libs >= 0.85)


def rendering(table):
    for samples in (1, 4):
        game = table.get(f"BM_RenderMainSceneAtFullLoad/{samples}")
        bare = table.get(f"BM_RenderBareTriangles/{samples}")
        table.row(f"render 540x960, {samples}x samples", f"{game['fps']:.0f} fps",
                  f"{bare['fps']:.0f} fps (bare draw, {bare['triangles'] / 1e3:.0f}k triangles)",
                  f"{game['fps'] / bare['fps']:.2f}", ">= 120 fps", game["fps"] >= 120)
    calls = table.counter("BM_RenderMainSceneAtFullLoad/4", "drawCalls")
    table.row("draw calls per frame", f"{calls:.0f}", "1", "", "<= 30", calls <= 30)


def launch(table):
    bare_ms = table.ms("BM_LaunchBareWindow")
    bare_mb = table.counter("BM_LaunchBareWindow", "peakMegabytes")
    for samples in (1, 4):
        name = f"BM_LaunchFerrisPark/{samples}"
        game_ms, game_mb = table.ms(name), table.counter(name, "peakMegabytes")
        table.row(f"start to first frame, {samples}x samples", f"{game_ms:.0f} ms", f"{bare_ms:.0f} ms (bare SDL2+GL+ImGui)",
                  f"{game_ms / bare_ms:.2f}", "<= 1.5", game_ms / bare_ms <= 1.5)
        table.row(f"peak memory, {samples}x samples", f"{game_mb:.0f} MB", f"{bare_mb:.0f} MB",
                  f"{game_mb / bare_mb:.2f}", "<= 1.5", game_mb / bare_mb <= 1.5)
    baked, built = table.ms("BM_MainNavFromBake"), table.ms("BM_MainNavFromGround"),
    table.row("main scene navigation mesh at launch", f"{baked:.2f} ms (bake)", f"{built:.0f} ms (built)", "", "", None)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: bench_table.py RESULTS_FOLDER")
    table = Table(load(sys.argv[1]))
    for section in (simulation, fast_forward, rendering, launch):
        section(table)
    table.print()
    print(f"\n{table.missed} target(s) missed" if table.missed else "\nevery target met")


if __name__ == "__main__":
    main()
