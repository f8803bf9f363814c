"""Plays the web build in WebKit (webkit.py): in one page load it draws, a tap on the wheel and then a
key press leave the page alive (its page process once crashed there, starting sound without a
device), a tap on Add buys a gondola, a reload keeps the stored stage and the page plays offline; a
seeded headless run traces like the desktop program. Run with Debian's python (/usr/bin/python3).

usage: webkit_test.py SITE_DIR --native-trace FILE --seconds N"""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
import browser_test  # noqa: E402
from browser_test import Checks, Server, check, status, wait_first_frame  # noqa: E402
from webkit import WebKit  # noqa: E402


def test_page_draws(page):
    wait_first_frame(page)
    frames = status(page)["frames"]
    page.wait_for(f"ferris.status().frames > {frames} + 5", timeout=20)
    s = status(page)
    check(s.get("addButton") and s.get("moneyText", "").startswith("$"), f"no HUD: {s}")


def test_tap_then_key_keeps_the_page_alive(page):
    """The steps that crashed WebKit's page process: a tap on the wheel, 1.5 s, a key on the canvas."""
    width, height = page.evaluate("[innerWidth, innerHeight]")
    page.tap(width * 0.55, height * 0.25)
    time.sleep(1.5)
    page.key("a")
    frames = status(page)["frames"]
    page.wait_for(f"ferris.status().frames > {frames} + 10", timeout=20)
    sound = page.evaluate("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'")
    check(sound in ("running", "suspended"), f"the tap made no audio context that plays: {sound}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--native-trace", required=True)
    parser.add_argument("--seconds", type=int, required=True)
    args = parser.parse_args()
    checks = Checks()
    run = checks.run
    server = Server(args.site)
    try:
        with WebKit() as webkit:
            page = webkit.open_page(server.url, 390, 844)
            run("WebKit: the page draws with its HUD", test_page_draws, page)
            if not checks.failures:
                run("WebKit: a tap on the wheel, then a key, and the page plays on",
                    test_tap_then_key_keeps_the_page_alive, page)
                run("WebKit: a tap on Add buys a gondola", browser_test.test_tap_on_add_buys_a_gondola,
                    None, server, page)
                run("WebKit: a reload keeps the stored stage", browser_test.test_reload_keeps_the_stage,
                    None, server, page)
            run(f"WebKit: a {args.seconds} s greedy run in the page traces like the desktop",
                browser_test.test_headless_trace_matches_desktop, webkit, server, args.native_trace, args.seconds)
            run("WebKit: plays offline once loaded",
                lambda: browser_test.plays_offline(server, webkit.open_page(server.url, 390, 844)))
    finally:
        server.stop()
    if checks.failures:
        print(f"WebKit tests: {len(checks.failures)} failed: {', '.join(checks.failures)}")
        return 1
    print("WebKit tests: all passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
