#!/usr/bin/env python3
"""Prints the performance table from the JSON results scripts/bench leaves in a folder: each figure of
the game beside its anchors from the same run (the libraries alone through their own API, the
libraries with the engine's wrappers, or a bare program), the ratio, the target and whether it is met.
Exits with status 1 when a replay did not do the game's work (its figures would mean nothing)."""
import json
import re
import statistics
import sys
from pathlib import Path

UNIT_TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
ROUND = re.compile(r"^(?P<name>.*)/round:(?P<round>\d+)$")
# What Google Benchmark adds to a name for a benchmark's own settings.
SETTINGS = re.compile(r"/(iterations|repeats|min_time|min_warmup_time):[0-9.]+")


def load(folder):
    """Every result by its run name (for repeated runs, the median), and the runs measured in
    rounds (name/round:N) as lists in round order."""
    results, rounds = {}, {}
    for path in sorted(Path(folder).glob("*.json")):
        for entry in json.loads(path.read_text())["benchmarks"]:
            if entry.get("error_occurred"):
                sys.exit(f"bench: {entry['name']} failed: {entry.get('error_message', '')}")
            if entry.get("run_type") == "aggregate" and entry.get("aggregate_name") != "median":
                continue
            if entry.get("run_type") != "aggregate" and entry.get("repetitions", 1) > 1:
                continue  # one of several repetitions: its median stands for it
            name = SETTINGS.sub("", entry["run_name"])
            match = ROUND.match(name)
            if match:
                rounds.setdefault(match["name"], []).append((int(match["round"]), entry))
            else:
                results[name] = entry
    for name, entries in rounds.items():
        rounds[name] = [entry for _, entry in sorted(entries, key=lambda e: e[0])]
    return results, rounds


def ms_of(entry):
    return entry["real_time"] * UNIT_TO_MS[entry["time_unit"]]


class Table:
    def __init__(self, results, rounds):
        self.results = results
        self.rounds = rounds
        self.rows = []
        self.missed = 0
        self.broken = []

    def get(self, name):
        for run_name, entry in self.results.items():
            if run_name == name or run_name.startswith(name + "/"):
                return entry
        sys.exit(f"bench: no result for {name}")

    def ms(self, name):
        return ms_of(self.get(name))

    def rounds_of(self, name):
        """The entries of a run measured in rounds, in round order."""
        if name not in self.rounds:
            sys.exit(f"bench: no rounds for {name}")
        return self.rounds[name]

    def counter(self, name, key):
        return self.get(name)[key]

    def row(self, what, game, wrappers, anchor, ratio, target, met):
        self.missed += 0 if met in (True, None) else 1
        verdict = {True: "MET", False: "MISSED", None: ""}[met]
        self.rows.append((what, game, wrappers, anchor, ratio, target, verdict))

    def print(self):
        header = ("measure", "Ferris Park", "libraries + our wrappers", "libraries alone / bare", "ratio",
                  "target", "")
        widths = [max(len(str(r[i])) for r in self.rows + [header]) for i in range(len(header))]
        for line in [header, tuple("-" * w for w in widths)] + self.rows:
            print("  ".join(str(cell).ljust(w) for cell, w in zip(line, widths)).rstrip())


def us(ms):
    return f"{ms * 1e3:.0f} us"


def replays_agree(table, what, name):
    """The replays did the game's work: as many bodies and agents as the game had, both replays ended
    on the same poses, and frame by frame the libraries alone kept the game's bodies where the game had
    them (within a millimetre) and every agent the game had. How far the agents walked from the game's
    is shown: the crowd's avoidance amplifies differences of a frame into different routes round a
    queue, so the replay's walkers keep the game's numbers, goals and ground but not its exact paths."""
    entry = table.get(name)
    bodies = [int(entry[k]) for k in ("gameBodies", "wrappedBodies", "rawBodies")]
    agents = [int(entry[k]) for k in ("gameAgents", "wrappedAgents", "rawAgents")]
    same = bool(entry["samePoses"])
    bodies_followed = entry["bodyDriftMax"] <= 1e-3
    agents_there = int(entry["agentsMissing"]) == 0
    ok = same and bodies_followed and agents_there and len(set(bodies)) == 1 and len(set(agents)) == 1
    if not ok:
        table.broken.append(what)
    drift = (f"off the game's: bodies {entry['bodyDriftMax'] * 1e3:.2f} mm at most, agents "
             f"{entry['agentDriftMean']:.1f} m on average ({entry['agentDriftMax']:.0f} m at most"
             f"{'' if agents_there else ', some missing'})")
    table.row(f"  replay check, {what}", f"{bodies[0]} bodies, {agents[0]} agents",
              f"{bodies[1]} bodies, {agents[1]} agents", f"{bodies[2]} bodies, {agents[2]} agents; {drift}",
              "", "same poses" if same else "POSES DIFFER", ok)


def three_layers(table, what, game, wrapped, raw, libraries, target):
    table.row(what, us(game), f"{us(wrapped)} (x{wrapped / raw:.2f})", f"{us(raw)} ({libraries})",
              f"{game / raw:.2f}", f"<= {target:.2f}" if target else "", game / raw <= target if target else None)


def in_turns(entry):
    """The game's, the wrappers' and the libraries' milliseconds per frame, measured in turns."""
    return entry["gameUs"] * 1e-3, entry["wrappersUs"] * 1e-3, entry["librariesUs"] * 1e-3


def simulation(table):
    game, wrapped, raw = in_turns(table.get("BM_MainSceneInTurns"))
    three_layers(table, "main scene frame at full load", game, wrapped, raw, "Bullet + DetourCrowd", 1.10)
    replays_agree(table, "main scene", "BM_MainSceneReplaysAgree")
    game, wrapped, raw = in_turns(table.get("BM_LateGameInTurns"))
    three_layers(table, "late game frame (field 3 full, busy crowd)", game, wrapped, raw, "Bullet + DetourCrowd",
                 1.10)
    replays_agree(table, "late game", "BM_LateGameReplaysAgree")
    extra = {}
    for guests in (100, 1000, 5000):
        game, wrapped, raw = zip(*(in_turns(entry) for entry in table.rounds_of(f"BM_StressInTurns/{guests}")))
        # What the game adds per guest on top of the crowd, round by round.
        extra[guests] = [(g - r) * 1e3 / guests for g, r in zip(game, raw)]
        three_layers(table, f"stress frame, {guests:,} guests (median of {len(game)} rounds)",
                     statistics.median(game), statistics.median(wrapped), statistics.median(raw), "DetourCrowd",
                     1.10 if guests == 1000 else None)
        replays_agree(table, f"stress {guests:,}", f"BM_StressReplaysAgree/{guests}")
    per_guest(table, extra[1000], extra[5000])


def per_guest(table, at1000, at5000):
    """Linear: what the game adds per guest on top of the crowd stays put as the park fills. The
    crowd's own cost per agent grows with density; that is not the game's. Steady: the even and the
    odd rounds, two runs of their own, give growths within 0.10 of each other."""
    def growth(rounds):
        return statistics.median(at5000[r] for r in rounds) / statistics.median(at1000[r] for r in rounds)

    count = min(len(at1000), len(at5000))
    overall, even, odd = growth(range(count)), growth(range(0, count, 2)), growth(range(1, count, 2))
    steady = abs(even - odd) <= 0.10
    table.row("game's cost per guest, 1,000 -> 5,000",
              f"x{overall:.2f} ({statistics.median(at1000):.2f} -> {statistics.median(at5000):.2f} us/guest)", "",
              f"even rounds x{even:.2f}, odd rounds x{odd:.2f}", f"{overall:.2f}", "<= 1.10 and steady",
              overall <= 1.10 and steady)


def fast_forward(table):
    """The program's own run against the libraries' limit for the same run, played in the benchmark the
    way the program plays it (for 3 hours from a third of its stretches)."""
    for label, seconds, sample in (("30 min", 1800, 1), ("3 h", 10800, 3)):
        game = table.counter(f"BM_FastForwardProgram/{seconds}", "gameSecondsPerCpuSecond")
        entry = table.get(f"BM_FastForwardInProcess/{seconds}/{sample}")
        raw, wrapped = entry["librariesGameSecondsPerCpuSecond"], entry["wrappedGameSecondsPerCpuSecond"]
        table.row(f"headless fast-forward, {label} greedy bot (per CPU s)", f"{game:.1f} game s/s",
                  f"{wrapped:.1f} game s/s (x{raw / wrapped:.2f} time)", f"{raw:.1f} game s/s (libraries' limit)",
                  f"{game / raw:.2f}", ">= 0.90", game / raw >= 0.90)


# Parts of the frame switched off one at a time (BM_RenderMainSceneWithout/PART/SAMPLES), as named
# in the table.
FRAME_PARTS = (("Sky", "sky"), ("BlobShadows", "blob shadows"), ("BlendedMeshes", "blended meshes"),
               ("Particles", "particles"), ("Floors", "floors"), ("OpaqueMeshes", "opaque meshes"),
               ("Hud", "HUD"))


def rendering(table):
    """The frame against two anchors of as many triangles: the fair one draws the frame's own mesh
    instances with the game's shader and depth in one instanced pass, the flat floor one draw of flat
    triangles. Then what each part of the frame costs: the frame without it."""
    for samples, fps_target, share_target in ((1, 120, 0.85), (4, 60, None)):
        game = table.get(f"BM_RenderMainSceneAtFullLoad/{samples}")
        fair = table.get(f"BM_RenderOneInstancedPass/{samples}")
        bare = table.get(f"BM_RenderBareTriangles/{samples}")
        share = game["fps"] / fair["fps"]
        target = f">= {fps_target} fps" + (f" and >= {share_target:.2f}" if share_target else "")
        met = game["fps"] >= fps_target and (share_target is None or share >= share_target)
        table.row(f"render 540x960, {samples}x samples", f"{game['fps']:.0f} fps ({game['triangles'] / 1e3:.0f}k triangles)",
                  "", f"{fair['fps']:.0f} fps (its {fair['triangles'] / 1e3:.0f}k world triangles in one instanced pass)",
                  f"{share:.2f}", target, met)
        table.row("  flat floor", "", "", f"{bare['fps']:.0f} fps (one flat draw, {bare['triangles'] / 1e3:.0f}k triangles)",
                  f"{game['fps'] / bare['fps']:.2f}", "", None)
        frame_ms = 1e3 / game["fps"]
        for part, name in FRAME_PARTS:
            without = table.get(f"BM_RenderMainSceneWithout/{part}/{samples}")
            table.row(f"  without {name}", f"{without['fps']:.0f} fps", "",
                      f"{frame_ms - 1e3 / without['fps']:+.1f} ms of the frame", "", "", None)
    calls = table.counter("BM_RenderMainSceneAtFullLoad/4", "drawCalls")
    table.row("draw calls per frame", f"{calls:.0f}", "", "1", "", "<= 30", calls <= 30)


def launch(table):
    """Start to first frame and peak memory, each against the bare window drawing with as many samples."""
    for samples in (1, 4):
        name, bare = f"BM_LaunchFerrisPark/{samples}", f"BM_LaunchBareWindow/{samples}"
        game_ms, game_mb = table.ms(name), table.counter(name, "peakMegabytes")
        bare_ms, bare_mb = table.ms(bare), table.counter(bare, "peakMegabytes")
        # 4x is what a player gets by default; 1x is shown for comparison.
        gated = samples == 4
        table.row(f"start to first frame, {samples}x samples", f"{game_ms:.0f} ms", "",
                  f"{bare_ms:.0f} ms (bare SDL2+GL+ImGui, {samples}x)", f"{game_ms / bare_ms:.2f}",
                  "<= 1.5" if gated else "", game_ms / bare_ms <= 1.5 if gated else None)
        table.row(f"peak memory, {samples}x samples", f"{game_mb:.0f} MB", "", f"{bare_mb:.0f} MB",
                  f"{game_mb / bare_mb:.2f}", "<= 1.5" if gated else "", game_mb / bare_mb <= 1.5 if gated else None)
    baked, built = table.ms("BM_MainNavFromBake"), table.ms("BM_MainNavFromGround")
    table.row("main scene navigation mesh at launch", f"{baked:.2f} ms (bake)", "", f"{built:.0f} ms (built)", "",
              "", None)


def web(table, folder):
    """The web build's figures (scripts/bench --web), measured by web/tests/bench_web.py."""
    path = Path(folder) / "web" / "figures.json"
    if not path.exists():
        return
    figures = json.loads(path.read_text())
    wasm, native = figures["simFrameMs"]["wasm"], figures["simFrameMs"]["native"]
    table.row("web: sim frame at full load, wasm (node)", f"{wasm * 1e3:.0f} us", "", f"{native * 1e3:.0f} us (native)",
              f"{wasm / native:.2f}", "<= 1.5", wasm / native <= 1.5)
    sizes = figures["gzipBytes"]
    shipped = sum(sizes[k] for k in ("ferris-park.wasm", "ferris-park.js", "ferris-park.data")) / 1e6
    table.row("web: download gzipped (.wasm + .js + .data)", f"{shipped:.2f} MB", "", "", "", "<= 3 MB",
              shipped <= 3.0)
    first = figures["firstFrameMs"]["runningBrowser"] / 1e3
    table.row("web: page load to first frame, Chromium", f"{first:.2f} s", "", "", "", "<= 1.0 s", first <= 1.0)
    table.row("web: frame rate, Chromium SwiftShader 540x960", f"{figures['fps540x960']:.1f} fps", "",
              f"{figures['fps540x960NoMultisampling']:.1f} fps without multisampling", "", "", None)
    dense = figures.get("fps390x844")
    if dense:
        ratio = dense["dpr3"] / dense["dpr1"]
        table.row("web: frame rate 390x844, DPR 3 beside DPR 1", f"{dense['dpr3']:.1f} fps", "",
                  f"{dense['dpr1']:.1f} fps at DPR 1 (render scale {dense['renderScaleDpr3']:.2f})", f"{ratio:.2f}",
                  ">= 0.8", ratio >= 0.8)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: bench_table.py RESULTS_FOLDER")
    table = Table(*load(sys.argv[1]))
    for section in (simulation, fast_forward, rendering, launch):
        section(table)
    web(table, sys.argv[1])
    table.print()
    print(f"\n{table.missed} target(s) missed" if table.missed else "\nevery target met")
    if table.broken:
        print(f"bench: the replays did not do the game's work: {', '.join(table.broken)}", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
