"""Figures of the page in headless Chromium (not a test), served as `scripts/web --serve` serves
it (host/web/page_server.py: compressed copies, cached hashed names):

- a new player on a phone's link: the main thread slowed 4x, 9 Mbit/s with 60 ms, a fresh
  profile, a screen of 844 x 390 at a ratio of 1: the loading screen's first paint, the first
  frame and the bytes on the wire before it (three visits, each in a new browser), what the
  whole visit downloads (the pictures' bytes apart), and the WebGL draw calls a second on the
  still intro;
- the same at a ratio of 3 (a canvas of 1950 x 1170, the pictures of scale 3), its visits
  taken in turn with those at ratio 1: how much later its first frame comes;
- the second visit with no network at all (the service worker's copies), main thread 4x, and
  the draw calls a second on its still opening view;
- the frame time on the floor during a shift reached by clicks, and on the busiest floor.

    python3 tests/web/page_figures.py DIST_DIR GRILLVANE_BINARY"""
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Server  # noqa: E402
from web_test import Play  # noqa: E402

PHONE = (844, 390)
CPU_SLOWDOWN = 4
LINK_KBIT, LINK_LATENCY_MS = 9000, 60
VISITS = 3
STILL_FRAMES = 120
FINE_RATIO = 3
SCALED = re.compile(r"^(?:first|rest)-\dx\.")

COUNT_DRAWS = ("window.__draws = 0;"
               "for (const name of ['drawElements', 'drawArrays']) {"
               "  const real = WebGLRenderingContext.prototype[name];"
               "  WebGLRenderingContext.prototype[name] = function (...args) { window.__draws++;"
               "    return real.apply(this, args); }; }")
FRAMES_PASS = ("new Promise(done => { const t0 = performance.now(); let n = 0;"
               " const f = () => ++n >= %d ? done(performance.now() - t0) : requestAnimationFrame(f);"
               " requestAnimationFrame(f); })")
# The main thread's long tasks (over 50 ms), as Lighthouse counts its blocking time.
LONG_TASKS = ("window.__long = []; new PerformanceObserver(list => list.getEntries().forEach("
              "e => window.__long.push([e.startTime, e.duration]))).observe({type: 'longtask', buffered: true});")
BLOCKING = ("(() => { const fcp = performance.getEntriesByName('first-contentful-paint')[0].startTime;"
            " return window.__long.filter(t => t[0] >= fcp).reduce((n, t) => n + Math.max(0, t[1] - 50), 0); })()")
MARKS = ("Object.fromEntries(performance.getEntriesByType('mark').concat(performance.getEntriesByType('paint'))"
         ".map(m => [m.name, m.startTime]))")
# What came over the wire (compressed bytes and headers) by a moment, and in all.
WIRE = ("[performance.getEntriesByType('navigation')[0], ...performance.getEntriesByType('resource')]"
        ".filter(e => e.responseEnd <= %s).reduce((n, e) => n + e.transferSize, 0)")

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


def span(values, unit="ms", digits=0):
    return "%s (median %s of %s)" % (
        ", ".join("%.*f" % (digits, v) for v in values), "%.*f %s" % (digits, statistics.median(values), unit),
        len(values))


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


def first_visit(server, warm, ratio=1):
    """One new player: returns the marks, the bytes before the first frame and in all, and the
    draw calls a second on the still intro."""
    with Browser(*PHONE, ratio=ratio) as browser:
        if warm:  # the browser already running and drawing, as a phone's is when a link is tapped
            browser.open("data:text/html,<p>a page before")
            browser.wait_until("performance.getEntriesByType('paint').length")
        browser.before_each_document(COUNT_DRAWS + LONG_TASKS)
        browser.throttle(cpu=CPU_SLOWDOWN, kbit=LINK_KBIT, latency_ms=LINK_LATENCY_MS)
        browser.open(server.url)
        browser.wait_until("performance.getEntriesByName('grillvane-first-frame').length", timeout=60)
        before = browser.evaluate(WIRE % browser.evaluate(MARKS)["grillvane-first-frame"])
        browser.wait_until("performance.getEntriesByName('grillvane-worker-registered').length", timeout=60)
        marks = browser.evaluate(MARKS)
        marks["blocking"] = browser.evaluate(BLOCKING)
        everything = browser.evaluate(WIRE % "Infinity")
        rest = browser.evaluate("performance.getEntriesByName('grillvane-rest')[0].startTime")
        still = still_draws(browser)
        fetched = browser.evaluate("performance.getEntriesByType('resource').map(e => [e.name.split('/').pop(),"
                                   " e.transferSize, e.decodedBodySize, e.responseEnd])")
        return marks, before, everything, rest, still, fetched


def still_draws(browser):
    """WebGL draw calls a second over STILL_FRAMES frames, once the screen has settled."""
    browser.evaluate(FRAMES_PASS % 60)
    draws = browser.evaluate("window.__draws")
    seconds = browser.evaluate(FRAMES_PASS % STILL_FRAMES) / 1000
    return (browser.evaluate("window.__draws") - draws) / seconds


def offline_visits(server):
    """Visits with no link after a first one: the first frames, the scene shown and the draw
    calls a second on it."""
    with Browser(*PHONE) as browser:
        browser.before_each_document(COUNT_DRAWS)
        browser.open(server.url)
        browser.evaluate("grillvane.ready")
        browser.evaluate("navigator.serviceWorker.ready.then(() => true)")
        browser.wait_until("navigator.serviceWorker.getRegistration().then(r => r.active.state === 'activated')")
        browser.throttle(cpu=CPU_SLOWDOWN, offline=True)
        firsts = []
        for _ in range(VISITS):
            browser.open(server.url)
            browser.wait_until("performance.getEntriesByName('grillvane-first-frame').length", timeout=60)
            if not browser.evaluate("navigator.serviceWorker.controller !== null"):
                raise SystemExit("page_figures: the offline visit did not come from the service worker")
            firsts.append(browser.evaluate("performance.getEntriesByName('grillvane-first-frame')[0].startTime"))
        scene = json.loads(browser.evaluate("grillvane.dump()"))["scene"]
        return firsts, scene, still_draws(browser)


def canvas_pixels(ratio):
    """The canvas's own pixels on the phone's screen: the largest 5:3 box, at that ratio."""
    css_w = min(PHONE[0], PHONE[1] * 800 / DESIGN_H)
    return round(css_w * ratio), round(css_w * DESIGN_H / 800 * ratio)


def picture_bytes(fetched):
    """The bytes on the wire of each package of pictures a visit fetched, by name."""
    return {name.split(".")[0]: transfer for name, transfer, _, _ in fetched if SCALED.match(name)}


def main(dist, runner):
    server = Server(dist)
    try:
        visits, finer = [], []
        for _ in range(VISITS):  # in turn, so that the machine's load weighs on both alike
            visits.append(first_visit(server, warm=True))
            finer.append(first_visit(server, warm=True, ratio=FINE_RATIO))
        cold = first_visit(server, warm=False)[0]
        paints = [m["first-contentful-paint"] for m, *_ in visits]
        firsts = [m["grillvane-first-frame"] for m, *_ in visits]
        print("first visit, %dx%d at ratio 1, main thread %dx slower, %d kbit/s with %d ms, fresh profile:" % (
            PHONE[0], PHONE[1], CPU_SLOWDOWN, LINK_KBIT, LINK_LATENCY_MS))
        print("  loading screen painted at %s; in a browser started for it %.0f ms" % (
            span(paints), cold["first-contentful-paint"]))
        print("  first frame at %s" % span(firsts))
        print("  on the wire before it: %s" % span([v[1] / 1e6 for v in visits], "MB", 2))
        m = visits[0][0]
        print("  where the time goes (first visit): files in %.0f ms, the books' code compiled on the loader's worker "
              "%s, runtime and books %.0f ms, game launched %.0f ms, rest of the art in %.0f ms" % (
                  m["grillvane-downloaded"], "%.0f ms" % m["grillvane-books-warm"] if "grillvane-books-warm" in m
                  else "never", m["grillvane-runtime"], m["grillvane-started"], visits[0][3]))
        print("  the whole visit downloads %s (every package, the service worker's copies from the HTTP cache)" %
              span([v[2] / 1e6 for v in visits], "MB", 2))
        print("  files: " + ", ".join("%s %.0f kB (%.0f kB unpacked) at %.0f ms" % (n, t / 1e3, d / 1e3, at)
                                      for n, t, d, at in visits[0][5]))
        print("  still intro: %s WebGL draw calls a second" % span([v[4] for v in visits], "", 1))
        print("  the main thread blocked (long tasks' time past 50 ms, from the first paint to the end of "
              "the visit's downloads): %s" % span([m["blocking"] for m, *_ in visits]))
        print("  the pictures' packages on the wire: %s" % ", ".join(
            "%s %.0f kB" % item for item in sorted((n, t / 1e3) for n, t in picture_bytes(visits[0][5]).items())))
        fine_firsts = [m["grillvane-first-frame"] for m, *_ in finer]
        print("the same at ratio %d (a canvas of %dx%d, the pictures of scale 3), visits taken in turn:" % (
            (FINE_RATIO,) + canvas_pixels(FINE_RATIO)))
        print("  first frame at %s: %.0f ms after the ratio-1 screen's (medians)" % (
            span(fine_firsts), statistics.median(fine_firsts) - statistics.median(firsts)))
        print("  on the wire before it: %s; the whole visit %s" % (
            span([v[1] / 1e6 for v in finer], "MB", 2), span([v[2] / 1e6 for v in finer], "MB", 2)))
        print("  the pictures' packages on the wire: %s" % ", ".join(
            "%s %.0f kB" % item for item in sorted((n, t / 1e3) for n, t in picture_bytes(finer[0][5]).items())))
        answered = [m.get("grillvane-input", m.get("grillvane-rest", 0)) - m["grillvane-first-frame"] for m, *_ in finer]
        print("  taps answered from %s after the first frame; the rest of the art in %s after it" % (
            span(answered), span([v[3] - m["grillvane-first-frame"] for v in finer for m in [v[0]]])))
        print("  the main thread blocked: %s" % span([m["blocking"] for m, *_ in finer]))
        offline, scene, draws = offline_visits(server)
        print("second visit offline (service worker), main thread %dx slower: first frame at %s" % (
            CPU_SLOWDOWN, span(offline)))
        print("  still %s: %.1f WebGL draw calls a second" % (scene, draws))

        with Browser() as browser:
            browser.open(server.url)
            browser.evaluate("grillvane.ready")
            time.sleep(0.5)
            points = runner_points(runner)
            click(browser, 400, 240)      # past the first screen
            time.sleep(1.5)
            for point in points:
                click(browser, *point)
                time.sleep(0.3)
            time.sleep(12)                # customers walk in and sit down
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
