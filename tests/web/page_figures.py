"""Figures of the page in headless Chromium, served from the loopback (not a test):
navigation to the first frame, what the page downloads, and the frame time on the floor
during a shift, reached by clicks as a player taps.

    python3 tests/web/page_figures.py DIST_DIR GRILLVANE_BINARY"""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Server  # noqa: E402
from web_test import Play  # noqa: E402

# One frame of the game per requestAnimationFrame, through the runner's language, timed.
FRAME_LOOP = """new Promise(resolve => {
  const raf = [], wasm = []; let last = null, n = 0;
  function step(now) {
    if (last !== null) raf.push(now - last);
    last = now;
    const t0 = performance.now();
    grillvane.command('frames 1');
    wasm.push(performance.now() - t0);
    if (++n < %d) requestAnimationFrame(step); else resolve({raf, wasm});
  }
  requestAnimationFrame(step);
})"""


def spread(values):
    ordered = sorted(values)
    return "median %.2f ms, p95 %.2f, worst %.2f" % (
        statistics.median(ordered), ordered[int(len(ordered) * 0.95)], ordered[-1])

DESIGN_H = 480


def runner_points(runner):
    """Where the runner's dumps put what a player taps to start a shift (the page lays it out
    the same way): the start button, the first mode, the first level."""
    points, script = [], "date 2026-03-10 12:00:00\nlaunch\ntap 400 240\nwait 1.5\n"
    for shown in ("RQOpeningViewMenuStart.png", "Continuous Mode", "Easy"):
        with tempfile.TemporaryDirectory() as data:
            out = subprocess.run([runner, "--headless", "--data-dir", data, "--script", "-"], input=script + "dump\n",
                                 capture_output=True, text=True, timeout=60).stdout.splitlines()
        node = next(n for n in json.loads(out[-1])["nodes"] if shown in (n["image"], n["text"]))
        points.append((node["wx"], node["wy"]))
        script += "tap %r %r\nframes 2\n" % points[-1]
    return points


def click(browser, x, y):
    browser.click(x, DESIGN_H - y)  # the page is 800 x 480: CSS pixels are design points, y down


def main(dist, runner):
    server = Server(dist)
    try:
        with Browser() as browser:
            browser.open(server.url)
            browser.evaluate("grillvane.ready")
            time.sleep(0.5)
            first = browser.evaluate("performance.getEntriesByName('grillvane-first-frame')[0].startTime")
            resources = browser.evaluate(
                "[performance.getEntriesByType('navigation')[0], ...performance.getEntriesByType('resource')]"
                ".map(e => [e.name.split('/').pop() || 'index.html', e.encodedBodySize])")
            total = sum(size for _, size in resources)
            marks = [browser.evaluate("performance.getEntriesByName('%s')[0].startTime" % m)
                     for m in ("grillvane-runtime", "grillvane-started")]
            print("navigation to first frame: %.0f ms (runtime and books ready at %.0f ms, WebGL context and the "
                  "game's launch done at %.0f ms)" % (first, marks[0], marks[1]))
            print("downloaded: %.2f MB in %d files; largest: %s" % (
                total / 1e6, len(resources),
                ", ".join("%s %.2f MB" % (n, s / 1e6) for n, s in sorted(resources, key=lambda r: -r[1])[:3])))

            points = runner_points(runner)
            click(browser, 400, 240)      # past the first screen
            time.sleep(1.5)
            for point in points:
                click(browser, *point)
                time.sleep(0.3)
            time.sleep(12)                # customers walk in and sit down
            browser.evaluate("void 0")
            stats = browser.evaluate("grillvane.stats()")
            raf, wasm = stats["rafMs"][-300:], stats["wasmMs"][-300:]
            state = json.loads(browser.evaluate("grillvane.dump()"))
            seated = len(state.get("game", {}).get("RQCustomer", []))
            print("scene %s with %d customers" % (state["scene"], seated))
            print("floor, last %d frames: rAF to rAF median %.2f ms (p95 %.2f, %.1f fps); "
                  "wasm tick+draw median %.2f ms (p95 %.2f)" % (
                      len(raf), statistics.median(raf), sorted(raf)[int(len(raf) * 0.95)],
                      1000 / statistics.mean(raf), statistics.median(wasm), sorted(wasm)[int(len(wasm) * 0.95)]))
        with Browser() as browser:
            browser.open(server.url + "?automation")
            browser.evaluate("grillvane.ready")
            d = Play(browser).to_busy_floor()
            times = browser.evaluate(FRAME_LOOP % 600)
            raf, wasm = times["raf"], times["wasm"]
            print("busiest floor (%d customers, every station at work), %d frames: rAF to rAF %s (%.1f fps); "
                  "wasm tick+draw %s" % (len(d.get("game", {}).get("RQCustomer", [])), len(raf) + 1, spread(raf),
                                         1000 / statistics.mean(raf), spread(wasm)))
            problems = [c for c in browser.console if c[0] in ("error", "exception")]
            if problems:
                print("console:", problems)
    finally:
        server.stop()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    main(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]))
