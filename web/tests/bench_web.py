"""The web build's figures beside their anchors, measured in one run: the simulation frame at full
load in wasm (node) beside the native one, the download gzipped beside its 3 MB budget, page load to
the first drawn frame in headless Chromium beside its 1.0 s target, the frame rate at 540x960 with
SwiftShader, the frame rate of a dense phone screen (390x844 at device pixel ratio 3) beside the same
screen at ratio 1, and a screenshot at that phone's size and density.

usage: bench_web.py SITE_DIR NATIVE_TIMING NODE_TIMING_JS OUT_DIR"""
import gzip
import json
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from browser_test import Server, status, wait_first_frame  # noqa: E402
from cdp import Browser  # noqa: E402


def sim_frames(native, node_js, rounds=3):
    native_ms, node_ms = [], []
    for _ in range(rounds):  # alternated, so a busy moment of the machine hits both alike
        for program, into in (([native], native_ms), (["node", "--no-experimental-fetch", node_js], node_ms)):
            out = subprocess.run([*program, "15"], capture_output=True, text=True, check=True).stdout
            into.append(json.loads(out.strip().splitlines()[-1])["frameMsMedian"])
    return statistics.median(native_ms), statistics.median(node_ms)


def download(site):
    sizes = {}
    for name in ("ferris-park.wasm", "ferris-park.js", "ferris-park.data", "index.html", "page.js"):
        with open(os.path.join(site, name), "rb") as f:
            sizes[name] = len(gzip.compress(f.read(), 9))
    return sizes


def first_frames(url, loads=5):
    """Medians of page load to first frame: the page opened by a browser that is already running
    (its GPU process up, as a player's is) with nothing cached; the same page from the service
    worker's copy; and the page as the very first thing a just-started browser does."""
    running, offline, just_started = [], [], []
    for _ in range(loads):
        with Browser() as browser:  # a fresh profile: nothing cached
            warm_up = browser.open_page("about:blank", 540, 960, 1)
            warm_up.evaluate("!!document.createElement('canvas').getContext('webgl2')")
            page = browser.open_page(url, 540, 960, 1)
            wait_first_frame(page)
            running.append(page.evaluate("ferris.firstFrameMs"))
            page.wait_for("navigator.serviceWorker.ready.then(r => r.active !== null)", timeout=20)
            page.reload()
            wait_first_frame(page)
            page.reload()  # now from the service worker's copy
            wait_first_frame(page)
            offline.append(page.evaluate("ferris.firstFrameMs"))
        with Browser() as browser:
            page = browser.open_page(url, 540, 960, 1)
            wait_first_frame(page)
            just_started.append(page.evaluate("ferris.firstFrameMs"))
    return statistics.median(running), statistics.median(offline), statistics.median(just_started)


def frame_rate(url, seconds=5.0):
    with Browser() as browser:
        page = browser.open_page(url, 540, 960, 1)
        wait_first_frame(page)
        time.sleep(2.0)
        start_frames, start = status(page)["frames"], time.monotonic()
        time.sleep(seconds)
        frames, elapsed = status(page)["frames"] - start_frames, time.monotonic() - start
        return frames / elapsed


def dense_screen_rates(url, rounds=3, seconds=4.0):
    """Medians of the frame rate at 390x844 at device pixel ratio 1 and 3, taken in turns in one
    browser, so a busy moment of the machine falls on both alike; and the render scale at DPR 3."""
    rates, scale = {1: [], 3: []}, None
    with Browser() as browser:
        for _ in range(rounds):
            for ratio in (1, 3):
                page = browser.open_page(url, 390, 844, ratio)
                wait_first_frame(page)
                time.sleep(2.0)  # the render scale settles
                start_frames, start = status(page)["frames"], time.monotonic()
                time.sleep(seconds)
                s = status(page)
                rates[ratio].append((s["frames"] - start_frames) / (time.monotonic() - start))
                if ratio == 3:
                    scale = s.get("renderScale")
                browser.call("Target.closeTarget", {"targetId": page.target})
    return statistics.median(rates[1]), statistics.median(rates[3]), scale


def phone_screenshot(url, path):
    with Browser() as browser:
        page = browser.open_page(url, 390, 844, 3)
        wait_first_frame(page)
        page.wait_for("ferris.status().gameSeconds > 3", timeout=60)
        with open(path, "wb") as out:
            out.write(page.screenshot())


def main():
    site, native, node_js, out_dir = sys.argv[1:5]
    os.makedirs(out_dir, exist_ok=True)
    native_ms, node_ms = sim_frames(native, node_js)
    sizes = download(site)
    server = Server(site)
    try:
        running, offline, just_started = first_frames(server.url)
        fps = frame_rate(server.url)
        fps_single = frame_rate(server.url + "?samples=1")
        dense1, dense3, dense_scale = dense_screen_rates(server.url)
        shot = os.path.join(out_dir, "page-390x844@3x.png")
        phone_screenshot(server.url, shot)
    finally:
        server.stop()
    total = sum(sizes.values())
    rows = [
        ("sim frame, main scene at full load, wasm (node)", f"{node_ms:.3f} ms",
         f"native {native_ms:.3f} ms; ratio {node_ms / native_ms:.2f}x (target <= 1.5x)"),
        ("download gzipped: .wasm + .js + .data (+ page)",
         f"{(sizes['ferris-park.wasm'] + sizes['ferris-park.js'] + sizes['ferris-park.data']) / 1e6:.2f} MB",
         f"target <= 3 MB; wasm {sizes['ferris-park.wasm'] / 1e6:.2f}, js {sizes['ferris-park.js'] / 1e6:.2f}, "
         f"data {sizes['ferris-park.data'] / 1e6:.2f}, all {total / 1e6:.2f} MB"),
        ("page load to first drawn frame, Chromium 540x960", f"{running / 1000:.2f} s",
         f"target <= 1.0 s (a running browser, nothing cached); from the offline copy {offline / 1000:.2f} s; "
         f"as a just-started browser's first page {just_started / 1000:.2f} s (medians of 5 fresh profiles)"),
        ("frame rate, Chromium SwiftShader 540x960", f"{fps:.1f} fps",
         f"reported; 4x multisampling as shipped; {fps_single:.1f} fps without (?samples=1); an earlier spike: 47.5 fps"),
        ("frame rate 390x844 at DPR 3 beside DPR 1, Chromium", f"{dense3:.1f} fps",
         f"DPR 1 {dense1:.1f} fps; ratio {dense3 / dense1:.2f} (target >= 0.8, "
         f"{'MET' if dense3 >= 0.8 * dense1 else 'MISSED'}); render scale at DPR 3 {dense_scale}; medians of 3 turns"),
        ("screenshot 390x844 at DPR 3", shot, ""),
    ]
    width = max(len(r[0]) for r in rows)
    for name, value, anchor in rows:
        print(f"{name:<{width}}  {value:>10}  {anchor}")
    with open(os.path.join(out_dir, "figures.json"), "w") as f:
        json.dump({"simFrameMs": {"wasm": node_ms, "native": native_ms}, "gzipBytes": sizes,
                   "firstFrameMs": {"runningBrowser": running, "offlineCopy": offline, "justStartedBrowser": just_started}, "fps540x960": fps, "fps540x960NoMultisampling": fps_single,
                   "fps390x844": {"dpr1": dense1, "dpr3": dense3, "renderScaleDpr3": dense_scale}}, f, indent=2)


if __name__ == "__main__":
    main()
