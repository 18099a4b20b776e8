"""The page's memory in headless Chromium (not a test): the wasm's memory (HEAP8.length, which
only grows) at a pixel ratio of 3 on reaching the floor and after each of three whole shifts
(hard, time-limited, each through its earnings sheet to the choice of a mode), the
median of RUNS runs; beside it the same of an older build's page when one is named.

    python3 bench/page_memory.py DIST_DIR [OLD_DIST_DIR] [RUNS]"""
import os
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
from browser import Browser, Server  # noqa: E402
from web_test import Play  # noqa: E402

RATIO = 3
SHIFTS = 3
SHIFT_SECONDS = 185  # a time-limited shift and its end


def mib(browser):
    return browser.evaluate("HEAP8.length") / (1 << 20)


NEXT_ON_THE_SHEET = "tap 285 90"  # the earnings sheet's "next": the choice of a mode again


def one_run(dist):
    server = Server(dist)
    browser = Browser(ratio=RATIO)
    try:
        browser.open(server.url + "?automation")
        browser.evaluate("grillvane.ready")
        play = Play(browser)
        play.to_opening_view()
        play.tap(play.dump(), "RQOpeningViewMenuStart.png")
        figures = []
        for shift in range(SHIFTS):
            play.tap(play.dump(), "Time Limited Mode")
            play.tap(play.dump(), "Hard")
            play.send("wait 5")
            if shift == 0:
                figures.append(mib(browser))
            play.send("wait %d" % SHIFT_SECONDS, NEXT_ON_THE_SHEET, "wait 1.5")
            figures.append(mib(browser))
        return figures
    finally:
        browser.stop()
        server.stop()


def figures_of(dist, runs):
    all_runs = [one_run(dist) for _ in range(runs)]
    medians = [statistics.median(r[i] for r in all_runs) for i in range(SHIFTS + 1)]
    return "on the floor %.0f MB, after shifts 1 to %d: %s MB" % (
        medians[0], SHIFTS, ", ".join("%.0f" % m for m in medians[1:]))


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    dist = sys.argv[1]
    old = sys.argv[2] if len(sys.argv) > 2 and sys.argv[2] else None
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    line = "the page at ratio %d: %s" % (RATIO, figures_of(dist, runs))
    if old:
        line += "; older build: %s" % figures_of(old, runs)
    print(line)


if __name__ == "__main__":
    main()
