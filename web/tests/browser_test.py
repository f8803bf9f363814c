"""Plays the web build in headless Chromium: the page loads and draws with the HUD in place, a tap
on Add buys a gondola, a hidden tab stops the game clock, a reload keeps the stored stage, the CSS
safe-area insets reach the game's safe area, a lost WebGL context gets a message, the page plays
offline from its service worker, bad options end the run with one line, a new build deployed over
the old one is picked up, a reload brings back the same park, a browser killed after its page was
hidden finds the park again, a damaged store is set aside, a store that is a folder is reported,
two tabs keep each other's store writes, a browser without WebGL 2 gets a message, and a seeded
headless run in the page writes the same trace as the desktop program.

usage: browser_test.py SITE_DIR [--native-trace FILE] [--seconds N]"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.dirname(__file__))
from cdp import Browser  # noqa: E402
from png import colours_in, read_png  # noqa: E402

WEB = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


class Server:
    """web/serve.py on a free port of 127.0.0.1."""

    def __init__(self, site):
        self._process = subprocess.Popen(
            [sys.executable, os.path.join(WEB, "serve.py"), site, "0"],
            stdout=subprocess.PIPE, text=True)
        line = self._process.stdout.readline()
        if "http://" not in line:
            raise RuntimeError("the web server did not start")
        self.url = line[line.index("http://"):].strip()

    def stop(self):
        if self._process.poll() is None:
            self._process.terminate()
            self._process.wait()


def wait_first_frame(page, timeout=60):
    page.wait_for("window.ferris && (ferris.firstFrameMs !== null || ferris.run !== null || ferris.unsupported)",
                  timeout)
    problem = page.evaluate("JSON.stringify({run: ferris.run, unsupported: !!ferris.unsupported, "
                            "errors: ferris.errors})")
    state = json.loads(problem)
    if state["run"] is not None or state["unsupported"]:
        raise AssertionError(f"the page did not start playing: {problem}")


def status(page):
    return page.evaluate("ferris.status()")


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def test_page_draws_with_hud(browser, server):
    width, height, ratio = 360, 640, 2
    page = browser.open_page(server.url, width, height, ratio)
    wait_first_frame(page)
    page.wait_for("ferris.status().frames >= 5")
    s = status(page)
    check(s["screen"] == [width * ratio, height * ratio],
          f"the canvas is not the window at the device pixel ratio: {s['screen']}")
    shot_width, shot_height, rows = read_png(page.screenshot())
    check((shot_width, shot_height) == (width * ratio, height * ratio), f"screenshot {shot_width}x{shot_height}")
    everything = colours_in(rows, 0, 0, shot_width, shot_height, step=4)
    check(len(everything) > 200, f"the frame is blank or nearly one colour ({len(everything)} colours)")
    # The HUD: the money at the top, Add at the bottom left, both inside the screen and drawn.
    money, add = s.get("moneyRect"), s.get("addButton")
    check(money and add, f"no money label or Add button on screen: {s}")
    check(money[1] >= 0 and money[3] < 0.25 * shot_height, f"money label not at the top: {money}")
    check(add[3] <= shot_height + 1 and add[1] > 0.7 * shot_height and add[0] < 0.4 * shot_width,
          f"Add not at the bottom left: {add}")
    for name, rect in (("money label", money), ("Add button", add)):
        inside = colours_in(rows, int(rect[0]) + 2, int(rect[1]) + 2, int(rect[2]) - 2, int(rect[3]) - 2)
        check(len(inside) >= 3, f"the {name} is not drawn where it stands ({len(inside)} colours)")
    check(s["moneyText"].startswith("$") and s["addPrice"].startswith("$"), f"labels: {s}")
    return page


def test_tap_on_add_buys_a_gondola(browser, server, page):
    ratio = page.evaluate("devicePixelRatio")
    before = status(page)
    check(before["money"] >= int(before["addPrice"].lstrip("$")), f"cannot afford Add at start: {before}")
    left, top, right, bottom = before["addButton"]
    page.tap((left + right) / 2 / ratio, (top + bottom) / 2 / ratio)
    page.wait_for(f"ferris.status().gondolas > {before['gondolas']}", timeout=10)
    after = status(page)
    check(after["gondolas"] == before["gondolas"] + 1, f"one tap bought {after['gondolas'] - before['gondolas']}")
    check(after["money"] < before["money"], f"money did not drop: {before['money']} -> {after['money']}")
    check(after["addPrice"] != before["addPrice"], f"price label stayed {after['addPrice']}")


def test_hidden_tab_stops_the_clock(browser, server, page):
    other = browser.call("Target.createTarget", {"url": "about:blank"})["targetId"]
    browser.call("Target.activateTarget", {"targetId": other})
    page.wait_for("document.visibilityState === 'hidden'", timeout=10)
    time.sleep(0.3)
    hidden_at = status(page)["gameSeconds"]
    time.sleep(1.5)
    still = status(page)["gameSeconds"]
    check(still == hidden_at, f"the game clock ran while hidden: {hidden_at} -> {still}")
    browser.call("Target.activateTarget", {"targetId": page.target})
    browser.call("Target.closeTarget", {"targetId": other})
    page.wait_for("document.visibilityState === 'visible'", timeout=10)
    page.wait_for(f"ferris.status().gameSeconds > {still} + 0.2", timeout=10)


def test_reload_keeps_the_stage(browser, server, page):
    check(status(page)["stage"] == 1, "a fresh profile starts at stage 1")
    writes = page.evaluate("ferris.storeWrites")
    check(page.evaluate("Module._ferris_store_stage(3)") == 1, "the store refused the stage")
    page.wait_for(f"ferris.storeWrites > {writes}", timeout=10)
    page.reload()
    wait_first_frame(page)
    check(status(page)["stage"] == 3, f"stage after reload: {status(page)['stage']}")


def buy_a_gondola(page):
    """Taps Add and waits until the purchase has reached IndexedDB; the status after it."""
    before = status(page)
    writes = page.evaluate("ferris.storeWrites")
    ratio = page.evaluate("devicePixelRatio")
    left, top, right, bottom = before["addButton"]
    page.tap((left + right) / 2 / ratio, (top + bottom) / 2 / ratio)
    page.wait_for(f"ferris.status().gondolas > {before['gondolas']}", timeout=10)
    page.wait_for(f"ferris.storeWrites > {writes}", timeout=10)
    return status(page)


def park_of(s):
    return {name: s.get(name) for name in ("gondolas", "addPrice")}


def test_reload_keeps_the_park(server):
    with Browser() as browser:
        page = browser.open_page(server.url, 390, 844, 1)
        wait_first_frame(page)
        bought = buy_a_gondola(page)
        check(bought["gondolas"] == 2, f"a fresh profile starts a new park: {bought}")
        time.sleep(1.0)
        page.reload()
        wait_first_frame(page)
        page.wait_for("ferris.status().gondolas !== undefined", timeout=10)
        again = status(page)
        check(park_of(again) == park_of(bought), f"after a reload {park_of(again)}, before {park_of(bought)}")
        check(bought["money"] <= again["money"], f"money fell from {bought['money']} to {again['money']}")


def test_killed_browser_keeps_the_park_saved_when_hidden(server):
    profile = tempfile.mkdtemp(prefix="ferris-chromium-kept-")
    try:
        browser = Browser(profile=profile)
        try:
            page = browser.open_page(server.url, 390, 844, 1)
            wait_first_frame(page)
            buy_a_gondola(page)
            time.sleep(6.0)  # fares land that only the save of the hidden page keeps
            writes = page.evaluate("ferris.storeWrites")
            other = browser.call("Target.createTarget", {"url": "about:blank"})["targetId"]
            browser.call("Target.activateTarget", {"targetId": other})
            page.wait_for("document.visibilityState === 'hidden'", timeout=10)
            page.wait_for(f"ferris.storeWrites > {writes}", timeout=10)
            hidden = status(page)
        finally:
            browser.kill()
        with Browser(profile=profile) as again:
            page = again.open_page(server.url, 390, 844, 1)
            wait_first_frame(page)
            back = status(page)
            check(park_of(back) == park_of(hidden) and back["money"] == hidden["money"],
                  f"after the kill {back}, when hidden {hidden}")
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def test_plays_offline(browser, server, page):
    browser.call("Target.activateTarget", {"targetId": page.target})  # a tab in the back draws nothing
    page.wait_for("document.visibilityState === 'visible'", timeout=10)
    plays_offline(server, page)


def plays_offline(server, page):
    page.wait_for("navigator.serviceWorker.ready.then(r => r.active !== null)", timeout=20)
    page.reload()  # the service worker takes over the page from its next load
    wait_first_frame(page)
    check(page.evaluate("navigator.serviceWorker.controller !== null"), "no service worker controls the page")
    server.stop()  # no server at all from here on
    page.reload()
    wait_first_frame(page)
    frames = status(page)["frames"]
    page.wait_for(f"ferris.status().frames > {frames} + 3", timeout=10)


def test_safe_area_insets_reach_the_game(browser, server):
    width, height, ratio = 390, 844, 2
    page = browser.open_page(server.url, width, height, ratio,
                             safe_area={"top": 47, "bottom": 34, "left": 0, "right": 0})
    wait_first_frame(page)
    s = status(page)
    top, bottom = 47 * ratio, 34 * ratio
    # The game's safe area: x and y from the bottom left, width and height, in drawn pixels.
    check(s["safeArea"] == [0, bottom, width * ratio, height * ratio - top - bottom],
          f"safe area {s['safeArea']} for insets {top} top, {bottom} bottom")
    check(s["moneyRect"][1] >= top, f"the money label reaches under the notch: {s['moneyRect']}")
    check(s["addButton"][3] <= height * ratio - bottom + 1, f"Add reaches under the home bar: {s['addButton']}")
    browser.call("Target.closeTarget", {"targetId": page.target})


def test_lost_context_says_so(browser, server):
    page = browser.open_page(server.url, 360, 640, 1)
    wait_first_frame(page)
    # The canvas hands back the game's own context; the extension takes it away as a GPU reset would.
    page.evaluate("document.getElementById('canvas').getContext('webgl2')"
                  ".getExtension('WEBGL_lose_context').loseContext()")
    page.wait_for("getComputedStyle(document.getElementById('message')).display !== 'none'", timeout=10)
    text = page.evaluate("document.getElementById('message').innerText")
    check("lost" in text and "Reload" in text, f"no clear message after losing the context: {text!r}")
    browser.call("Target.closeTarget", {"targetId": page.target})


def test_no_webgl2_message(site_url):
    with Browser(["--disable-webgl", "--disable-webgl2"]) as browser:
        page = browser.open_page(site_url, 360, 640, 1)
        page.wait_for("window.ferris && ferris.unsupported", timeout=20)
        text = page.evaluate("document.getElementById('message').innerText")
        check("WebGL 2" in text and page.evaluate("getComputedStyle(message).display") != "none",
              f"no clear message without WebGL 2: {text!r}")


# The store's entries in IndexedDB as the page keeps them (Emscripten's IDBFS layout): run(store)
# gets the object store of a read-write transaction and may return a promise.
IDB = """(run) => new Promise((resolve, reject) => {
  const open = indexedDB.open('/store', 21);
  open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const transaction = open.result.transaction(['FILE_DATA'], 'readwrite');
    let value;
    Promise.resolve(run(transaction.objectStore('FILE_DATA'))).then((v) => { value = v; }, reject);
    transaction.oncomplete = () => { open.result.close(); resolve(value); };
    transaction.onerror = () => reject(transaction.error);
  };
})"""
FILE_MODE, FOLDER_MODE = 0o100644, 0o40755


def idb(page, body):
    """Runs `body` (JavaScript using `store`) on the page's IndexedDB store; its value."""
    return page.evaluate(f"({IDB})((store) => {{ {body} }})")


def idb_put(page, path, text=None):
    """A file with `text` at `path`, or a folder where text is None."""
    entry = (f"{{timestamp: new Date(), mode: {FOLDER_MODE}}}" if text is None else
             f"{{timestamp: new Date(), mode: {FILE_MODE}, contents: new TextEncoder().encode({json.dumps(text)})}}")
    idb(page, f"store.put({entry}, {json.dumps(path)});")


def idb_files(page):
    """Every entry of the store: path -> its text, or None for a folder."""
    return idb(page, """return new Promise((resolve) => {
        const files = {};
        store.openCursor().onsuccess = (event) => {
          const cursor = event.target.result;
          if (!cursor) return resolve(files);
          const contents = cursor.value.contents;
          files[cursor.key] = contents ? new TextDecoder().decode(contents) : null;
          cursor.continue();
        };
      });""")


def wait_run_or_frame(page, timeout=60):
    page.wait_for("window.ferris && (ferris.firstFrameMs !== null || ferris.run !== null)", timeout)


def test_bad_options_end_the_run_with_one_line(browser, server):
    page = browser.open_page("about:blank", 360, 640, 1)
    cases = [("bot=hacker", "--bot"), ("samples=-1", "--samples"), ("seconds=nan", "--seconds"),
             ("seed=" + "9" * 5000, "--seed"), ("scene=" + "x" * 200_000, "characters long")]
    for query, said in cases:
        page.navigate(f"{server.url}?{query}")
        page.wait_for("window.ferris && ferris.run !== null", timeout=60)
        run = page.evaluate("ferris.run")
        text = page.evaluate("getComputedStyle(message).display !== 'none' && message.innerText")
        check(run["exitCode"] == 2, f"?{query[:40]}: exit {run['exitCode']}")
        check(text and said in text and len(text) < 400, f"?{query[:40]}: the page shows {str(text)[:120]!r}")
    browser.call("Target.closeTarget", {"targetId": page.target})


def test_damaged_store_is_set_aside(browser, server, page):
    idb_put(page, "/store/prefs.txt", "not a store\n")
    page.reload()
    wait_first_frame(page)
    page.wait_for(f"({IDB})((store) => new Promise((resolve) => {{"
                  "store.get('/store/prefs.txt.corrupt').onsuccess = (e) => resolve(!!e.target.result); }))",
                  timeout=10)
    files = idb_files(page)
    check(files.get("/store/prefs.txt.corrupt") == "not a store\n", f"the damaged store was not kept: {files}")
    check(files.get("/store/prefs.txt", "").startswith("ferris-park-prefs") or "/store/prefs.txt" not in files,
          f"the damaged store stayed in place: {files}")


def test_store_that_is_a_folder_is_reported(browser, server, page):
    idb(page, "store.clear();")
    idb_put(page, "/store/prefs.txt")
    page.reload()
    wait_run_or_frame(page)
    page.wait_for("ferris.run !== null || ferris.notices.length > 0", timeout=10)
    check(page.evaluate("ferris.run") is None, f"the run ended: {page.evaluate('ferris.run')}")
    shown = page.evaluate("ferris.notices")
    check(any("prefs.txt" in line and "folder" in line for line in shown),
          f"no notice about the store on the page: {shown!r}")
    # The game plays on with its settings in memory.
    frames = status(page)["frames"]
    page.wait_for(f"ferris.run !== null || ferris.status().frames > {frames} + 3", timeout=10)
    check(page.evaluate("ferris.run") is None, f"the run ended: {page.evaluate('ferris.run')}")
    idb(page, "store.clear();")


def idb_prefs_hold(*lines):
    """An expression: IndexedDB's prefs.txt holds every one of `lines`."""
    return f"""({IDB})((store) => new Promise((resolve) => {{
        store.get('/store/prefs.txt').onsuccess = (e) => {{
          const text = e.target.result ? new TextDecoder().decode(e.target.result.contents) : '';
          resolve({json.dumps(list(lines))}.every((line) => text.split('\\n').includes(line)));
        }}; }}))"""


def test_two_tabs_keep_each_others_store_writes(browser, server, page):
    page.reload()
    wait_first_frame(page)
    other = browser.open_page(server.url, 360, 640, 1)
    wait_first_frame(other)
    writes = page.evaluate("ferris.storeWrites")
    page.evaluate("FS.writeFile('/store/save.txt', 'the park'); Module.persistStorage()")
    page.wait_for(f"ferris.storeWrites > {writes}", timeout=10)
    # Each tab changes a key of its own, one right after the other: the second may write before it
    # hears of the first. Each write is waited for in IndexedDB itself: a count of a tab's writes
    # also moves when it takes in the other's, and the key press is only read at the tab's next frame.
    page.evaluate("Module._ferris_store_stage(5)")
    other.key("m")
    try:
        page.wait_for(idb_prefs_hold("5 Ingame", "1 SoundMuted"), timeout=30)
    except TimeoutError:
        raise AssertionError(f"IndexedDB's prefs after both tabs wrote: "
                             f"{idb_files(page).get('/store/prefs.txt')!r}") from None
    browser.call("Target.closeTarget", {"targetId": other.target})
    files = idb_files(page)
    check(files.get("/store/save.txt") == "the park", f"a file of the store was lost: {sorted(files)}")
    page.reload()
    wait_first_frame(page)
    check(status(page)["stage"] == 5, f"stage after both tabs wrote: {status(page)['stage']}")
    check(page.evaluate(idb_prefs_hold("5 Ingame", "1 SoundMuted")),
          f"the prefs after the other tab closed: {idb_files(page).get('/store/prefs.txt')!r}")


def test_a_new_build_is_picked_up(browser, site):
    """A second build deployed over the first, while a player has the first open."""
    with tempfile.TemporaryDirectory(prefix="ferris-deploy-") as deployed:
        for name in os.listdir(site):
            shutil.copy(os.path.join(site, name), deployed)
        server = Server(deployed)
        try:
            page = browser.open_page(server.url, 360, 640, 1)
            wait_first_frame(page)
            page.wait_for("navigator.serviceWorker.ready.then(r => r.active !== null)", timeout=20)
            page.reload()
            wait_first_frame(page)
            check(page.evaluate("navigator.serviceWorker.controller !== null"), "no service worker controls the page")
            with open(os.path.join(deployed, "page.js"), "a") as page_js:
                page_js.write("\nwindow.ferrisSecondBuild = true;\n")
            version = subprocess.run([sys.executable, os.path.join(WEB, "stamp_worker.py"), deployed,
                                      os.path.join(WEB, "shell", "sw.js")],
                                     check=True, capture_output=True, text=True).stdout.strip()
            page.reload()  # this load may still run the first build, but must fetch the second
            try:
                page.wait_for(f"caches.keys().then(k => k.length === 1 && k[0] === 'ferris-park-{version}')",
                              timeout=20)
            except TimeoutError:
                checked = page.evaluate("ferris.workerCheckedMs")
                raise AssertionError(f"the second build was not installed 20 s after a load (the load's update "
                                     f"check ended at {checked} ms)") from None
            page.reload()
            wait_first_frame(page)
            check(page.evaluate("window.ferrisSecondBuild === true"), "the reload after a deploy ran the old build")
            fresh = browser.open_page(server.url, 360, 640, 1)
            wait_first_frame(fresh)
            check(fresh.evaluate("window.ferrisSecondBuild === true"), "a new tab after a deploy ran the old build")
            for target in (page.target, fresh.target):
                browser.call("Target.closeTarget", {"targetId": target})
        finally:
            server.stop()


def test_headless_trace_matches_desktop(browser, server, native_trace, seconds):
    page = browser.open_page(f"{server.url}?headless&bot=greedy&seed=1&seconds={seconds}&trace&report",
                             360, 640, 1)
    page.wait_for("window.ferris && ferris.run !== null", timeout=600, interval=0.5)
    run = page.evaluate("ferris.run")
    check(run["exitCode"] == 0, f"the run failed: {run['exitCode']} {page.evaluate('ferris.errors')}")
    report = json.loads(run["report"])
    check(report["frames"] >= seconds * 60, f"report: {report['frames']} frames")
    with open(native_trace) as native:
        expected = native.read()
    if run["trace"] != expected:
        ours, theirs = run["trace"].splitlines(), expected.splitlines()
        first = next((i for i, (a, b) in enumerate(zip(ours, theirs)) if a != b), min(len(ours), len(theirs)))
        raise AssertionError(f"the browser's trace differs from the desktop's at line {first + 1} "
                             f"({len(ours)} vs {len(theirs)} lines)")


class Checks:
    """Runs tests one after another, each said as PASS or FAIL: one failing must not hide the others."""

    def __init__(self):
        self.failures = []

    def run(self, name, test, *test_args):
        start = time.monotonic()
        try:
            result = test(*test_args)
            print(f"PASS {name} ({time.monotonic() - start:.1f} s)", flush=True)
            return result
        except Exception as error:
            self.failures.append(name)
            print(f"FAIL {name}: {error}", flush=True)
            if not isinstance(error, AssertionError):
                traceback.print_exc()
            return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--native-trace")
    parser.add_argument("--seconds", type=int, default=600)
    args = parser.parse_args()
    checks = Checks()
    run = checks.run
    failures = checks.failures
    server = Server(args.site)
    try:
        with Browser() as browser:
            page = run("page draws with the HUD in place", test_page_draws_with_hud, browser, server)
            if page:
                run("a tap on Add buys a gondola", test_tap_on_add_buys_a_gondola, browser, server, page)
                run("a hidden tab stops the game clock", test_hidden_tab_stops_the_clock, browser, server, page)
                run("a reload keeps the stored stage", test_reload_keeps_the_stage, browser, server, page)
            run("the CSS safe-area insets reach the game", test_safe_area_insets_reach_the_game, browser, server)
            run("a lost WebGL context gets a message", test_lost_context_says_so, browser, server)
            if page:
                run("plays offline once loaded", test_plays_offline, browser, server, page)
            run("bad options end the run with one line on the page", test_bad_options_end_the_run_with_one_line,
                browser, server)
            run("a new build deployed over the old one is picked up", test_a_new_build_is_picked_up,
                browser, args.site)
        server.stop()
        server = Server(args.site)
        run("a reload brings back the same park", test_reload_keeps_the_park, server)
        run("a browser killed after its page was hidden finds the park on relaunch",
            test_killed_browser_keeps_the_park_saved_when_hidden, server)
        server.stop()
        server = Server(args.site)
        with Browser() as browser:  # a profile of its own: the store tests write its IndexedDB directly
            page = browser.open_page(server.url, 360, 640, 1)
            wait_first_frame(page)
            run("a damaged store is set aside", test_damaged_store_is_set_aside, browser, server, page)
            run("a store that is a folder is reported on the page", test_store_that_is_a_folder_is_reported,
                browser, server, page)
            run("two tabs keep each other's store writes", test_two_tabs_keep_each_others_store_writes,
                browser, server, page)
        if args.native_trace:
            with Browser() as browser:  # a profile of its own: an empty stage store like the desktop run's
                run(f"a {args.seconds} s greedy run in the page traces like the desktop",
                    test_headless_trace_matches_desktop, browser, server, args.native_trace, args.seconds)
        run("without WebGL 2 the page says so", test_no_webgl2_message, server.url)
    finally:
        server.stop()
    if failures:
        print(f"browser tests: {len(failures)} failed: {', '.join(failures)}")
        return 1
    print("browser tests: all passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
