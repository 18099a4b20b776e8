"""The page in a real headless Chromium: the loading screen (without script, on a slow link,
and the browser that cannot run the game), the manifest and the install check, the offline
start and a new version taken at the next start only, a first launch, a served and collected
customer whose money is booked, a reload that keeps the books and the settings, the chart of
the month's takings against the books, the runner's
language with its line numbers and its end at `quit`, every write in IndexedDB when saved()
says so, the page's dumps and pictures against the headless runner's, a still screen drawing
nothing, a phone's turns, full screen and pixel ratio, "Share" downloading the screen or
handing it to a share sheet, a browser that keeps no storage, and keys and a controller: the
runner's `key` and `pad` lines, real key events and a controller of the Gamepad API.

    python3 tests/web/web_test.py DIST_DIR GRILLVANE_BINARY

Every case also checks that the page wrote no error to its console."""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "host", "web"))
from browser import Browser, PageError, Server, chromium_path  # noqa: E402
import package_page  # noqa: E402

DIST = None
RUNNER = None
# The page and the runner draw text with the same rasterizer and faces; what differs is WebGL
# against the software renderer, a pixel or two at the pictures' edges.
MIN_PSNR_DB = 45.0
DESIGN_H = 480  # the page is 800 x 480 here: CSS pixels are design points, y down
# A click that passes the intro and, on the opening view of a later launch, lands on nothing:
# above the balance sheet, a tap on which opens the chart of the month's takings.
FIRST_CLICK = (400, 25)

FIRST_DESSERT, LAST_DESSERT = 9, 11  # OrderNo
DESSERT_PRICE = 10
DESSERT_PICTURES = ["RQHamburgLayerDessert1.png", "RQHamburgLayerDessert2.png", "RQHamburgLayerDessert3.png"]


class Rand48:
    """The game's generator (srand48 / lrand48), to find a seed whose first customer wants a dessert."""

    def __init__(self, seed):
        self.x = ((seed & 0xFFFFFFFF) << 16) | 0x330E

    def lrand48(self):
        self.x = (0x5DEECE66D * self.x + 0xB) & ((1 << 48) - 1)
        return self.x >> 17


def seeds_for_dessert(start=1):
    seed = start
    while True:
        r = Rand48(seed)
        r.lrand48()  # the portrait
        if FIRST_DESSERT <= r.lrand48() % 14 + 1 <= LAST_DESSERT:
            yield seed
        seed += 1


def node_showing(d, image_or_text, parent_class=None):
    parents = {n["id"] for n in d["nodes"] if n["class"] == parent_class} if parent_class else None
    for n in d["nodes"]:
        if (n["image"] == image_or_text or n["text"] == image_or_text) and n["visible"]:
            if parents is None or n["parent"] in parents:
                return n
    return None


def tap_on(node):
    return "tap %r %r" % (node["wx"], node["wy"])


def game(d, cls):
    instances = d.get("game", {}).get(cls)
    return instances[0] if instances else None


def cloth(d, table):
    floor = next((n for n in d["nodes"] if n["class"] == "RQGameViewLayer"), None)
    return next((n for n in d["nodes"] if floor and n["parent"] == floor["id"] and n["tag"] == 6 + table), None)


class Play:
    """Script lines sent to the page and kept, so the runner can be given the same ones."""

    def __init__(self, browser):
        self.browser = browser
        self.lines = []

    def send(self, *lines):
        for line in lines:
            self.lines.append(line)
            self.browser.command(line)

    def dump(self):
        self.lines.append("dump")  # a dump takes the audio and host calls: the runner's must too
        return self.browser.dump()

    def tap(self, d, image_or_text, parent_class=None, after="frames 2"):
        node = node_showing(d, image_or_text, parent_class)
        if node is None:
            raise AssertionError("nothing shows %r on %s" % (image_or_text, d["scene"]))
        self.send(tap_on(node), after)

    def to_opening_view(self):
        self.send("date 2026-03-10 12:00:00", "launch")
        if self.dump()["scene"] == "HelloWorld":
            self.send("tap 400 240", "wait 1.5")

    def to_floor(self, seed, level="Easy"):
        self.to_opening_view()
        self.tap(self.dump(), "RQOpeningViewMenuStart.png")
        self.tap(self.dump(), "Continuous Mode")
        d = self.dump()
        self.send("seed %d" % seed)
        self.tap(d, level)
        self.send("wait 3")
        return self.dump()

    def throw_away_a_bun(self):
        """From the opening view, a shift in which a bun is thrown away: a waste charge booked."""
        self.tap(self.dump(), "RQOpeningViewMenuStart.png")
        self.tap(self.dump(), "Continuous Mode")
        self.tap(self.dump(), "Easy", after="wait 1")
        self.tap(self.dump(), "RQHamburgLayerBreadBelow.png")
        self.tap(self.dump(), "RQHamburgSaucer.png", after="frames 10")
        self.tap(self.dump(), "RQGameViewTrashCan.png", after="wait 1")
        return self.dump()

    def tap_all(self, *shown, after="frames 2"):
        for image in shown:
            self.tap(self.dump(), image, after=after)

    def to_busy_floor(self, seed=1):
        """A hard shift with every station at work: steaks on both grill places and sausages
        cooking, fries in both pans, three cups filling, the fries station on show with its
        smoke, customers at the tables."""
        self.to_floor(seed, "Hard")
        self.send("wait 3")
        steaks = "RQHamburgLayerSteakContainer.png"
        stove = node_showing(self.dump(), "RQHamburgLayerStove.png")
        for dy in (45, -45):  # the upper and the lower grill place
            self.tap(self.dump(), steaks)
            self.send("tap %r %r" % (stove["wx"], stove["wy"] + dy), "frames 20")
        self.tap_all("RQHamburgLayerSausageContainer.png")
        self.tap_all("RQGameViewMenuChips.png", after="frames 40")
        self.tap_all("RQChipsContainer.png", "RQChipsLayerPan1.png", "RQChipsContainer.png", "RQChipsLayerPan2.png")
        self.tap_all("RQGameViewMenuDrink.png", after="frames 40")
        self.tap_all("RQCups.png", "RQJuiceContainer.png", "RQCups.png", "RQSodaContainer.png",
                     "RQCups.png", "RQCoffeeContainer.png")
        self.tap_all("RQGameViewMenuChips.png", after="frames 40")
        return self.dump()


SCALED_PACKAGE = re.compile(r"^(?:first|rest)-(\d)x\.")


def scales_in(names):
    """The scales of the packages of pictures among these file names."""
    return {int(m.group(1)) for m in map(SCALED_PACKAGE.match, names) if m}


def fetched_by(browser):
    """The files the page asked for so far (from the network, the HTTP cache or its worker)."""
    return browser.evaluate("performance.getEntriesByType('resource').map(e => e.name.split('/').pop())")


def psnr(a, b):
    """PSNR in dB of two pictures, by ImageMagick's compare."""
    run = subprocess.run(["compare", "-metric", "PSNR", a, b, "null:"], capture_output=True, text=True, timeout=60)
    text = run.stderr.strip().split()[0] if run.stderr.strip() else ""
    if text == "inf":
        return float("inf")
    try:
        return float(text)
    except ValueError:
        raise AssertionError("compare gave no PSNR: %s" % run.stderr)


def run_runner(lines, data=None):
    """The headless runner on these script lines, fed as on a pipe; a fresh data folder unless
    one is given."""
    with tempfile.TemporaryDirectory() as scratch:
        run = subprocess.run([RUNNER, "--headless", "--data-dir", data or scratch, "--script", "-"],
                             input="\n".join(lines) + "\n", capture_output=True, text=True, timeout=120)
    return run


def runner_dumps(lines):
    run = run_runner(lines)
    if run.returncode != 0:
        raise AssertionError(run.stderr)
    return [json.loads(line) for line in run.stdout.splitlines()]


def next_version(folder):
    """Another version of the page in `folder`: the same game with one more file in each of its
    first packages (so that the first pictures of every scale are new files too)."""
    inputs = package_page.read_dist(DIST)
    for first in (p for p in inputs.packages if p["group"] == "first"):
        scale = "%dx/" % first["scale"] if first["scale"] else ""
        first["files"]["/res/%sversion.txt" % scale] = b"the next version\n"
    return package_page.build(inputs, folder, compress=False)["version"]  # sent as it is: quicker to make


class PageTest(unittest.TestCase):
    def setUp(self):
        self.server = Server(DIST)
        self.browser = Browser()
        self.console_before = []
        self.allowed_errors = []  # texts of errors a case brings about on purpose
        self.url = self.server.url + "?automation"

    def fresh_books(self):
        """The page opened anew on empty books: a fresh profile's start, in the same browser."""
        self.browser.open("about:blank")
        self.browser.send("Storage.clearDataForOrigin", {"origin": self.server.url.rstrip("/"),
                                                         "storageTypes": "indexeddb"})
        self.open()

    def fresh_browser(self, open_page=True, ratio=1):
        """A new Chromium with an empty profile (no books kept), the old one's console kept;
        its screen of that device pixel ratio."""
        self.console_before += self.browser.console
        self.browser.stop()
        self.browser = Browser(ratio=ratio)
        if open_page:
            self.open()

    def tearDown(self):
        try:
            problems = [(level, text) for level, text in self.console_before + self.browser.console
                        if level in ("error", "exception") and not any(a in (text or "") for a in self.allowed_errors)]
            self.assertEqual(problems, [], "the page's console")
        finally:
            self.browser.stop()
            self.server.stop()

    def open(self):
        self.browser.open(self.url)
        self.browser.evaluate("grillvane.ready")

    def touch(self, x, y):
        """A finger down and up at a point of the page (CSS pixels from the top left)."""
        self.browser.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        self.browser.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def frames_pass(self, count):
        """Until the browser has shown this many frames (the page's own, whether the game runs)."""
        self.browser.evaluate("new Promise(done => { let n = 0; const f = () => ++n >= %d ? done() :"
                              " requestAnimationFrame(f); requestAnimationFrame(f); })" % count)

    def serve_dessert(self, play):
        """Serves and collects one dessert; returns the dump before serving and after collecting."""
        for seed in seeds_for_dessert():
            d = play.to_floor(seed)
            self.assertEqual(d["scene"], "RQGameViewLayer")
            floor = game(d, "RQGameViewLayer")
            table = next((t for t in range(4) for o in floor["tableOrders"][t]
                          if isinstance(o, int) and FIRST_DESSERT <= o <= LAST_DESSERT), -1)
            if table >= 0:
                break
            self.browser.reload()  # the portrait draw was taken again: a new seed
            self.browser.evaluate("grillvane.ready")
            play.lines = []
        dessert = next(o for o in floor["tableOrders"][table] if isinstance(o, int) and FIRST_DESSERT <= o <= LAST_DESSERT)
        before = d
        play.tap(d, "RQGameViewMenuDrink.png")
        play.tap(play.dump(), DESSERT_PICTURES[dessert - FIRST_DESSERT], "RQGameViewDrinkLayer", after="frames 1")
        d = play.dump()
        play.send(tap_on(cloth(d, table)), "wait 2")
        d = play.dump()
        self.assertEqual(game(d, "RQGameViewLayer")["tableMoney"][table], DESSERT_PRICE)
        play.send(tap_on(cloth(d, table)), "frames 1")
        return before, play.dump()

    def worker_active(self):
        """Waits for the page's service worker to take over its registration; its state."""
        return self.browser.evaluate("""new Promise(resolve => {
            const check = () => navigator.serviceWorker.getRegistration().then(r => {
                if (r && r.active && r.active.state === 'activated') resolve(r.active.scriptURL);
                else setTimeout(check, 50);
            });
            check();
        })""")


# Every layout shift of the page, noted from its start.
NOTE_SHIFTS = """window.__shifts = [];
new PerformanceObserver((list) => { for (const e of list.getEntries()) window.__shifts.push(e.value); })
    .observe({type: 'layout-shift', buffered: true});"""

# The loading screen's progress, noted as the page sets it.
NOTE_PROGRESS = """window.__progress = [];
new MutationObserver((records) => {
    for (const r of records)
        if (r.target.id === 'loading') window.__progress.push(Number(r.target.getAttribute('aria-valuenow')));
}).observe(document, {attributes: true, subtree: true, attributeFilter: ['aria-valuenow']});"""


class Loading(PageTest):
    """The loading screen: there before any script, a bar over the bytes, and a plain word when
    the browser cannot run the game."""

    def test_the_loading_screen_needs_no_script(self):
        self.browser.send("Emulation.setScriptExecutionDisabled", {"value": True})
        self.browser.open(self.server.url)
        self.browser.send("DOM.enable")
        root = self.browser.send("DOM.getDocument")["root"]["nodeId"]
        for selector, text in (("#loading h1", "Grillvane"), ("#loading .bar", ""), ("#loading .status", "Loading")):
            with self.subTest(selector):
                node = self.browser.send("DOM.querySelector", {"nodeId": root, "selector": selector})["nodeId"]
                box = self.browser.send("DOM.getBoxModel", {"nodeId": node})["model"]  # fails when not drawn
                self.assertGreater(box["width"] * box["height"], 0)
                html = self.browser.send("DOM.getOuterHTML", {"nodeId": node})["outerHTML"]
                self.assertIn(text, html)

    def test_a_slow_link_shows_the_bytes_coming_and_the_game_needs_only_the_first_screens(self):
        self.browser.before_each_document(NOTE_PROGRESS)
        self.browser.throttle(kbit=1600, latency_ms=60)
        self.browser.open(self.server.url)
        self.assertTrue(self.browser.wait_until("performance.getEntriesByName('grillvane-first-frame').length",
                                                timeout=60))
        progress = self.browser.evaluate("window.__progress")
        self.assertEqual(progress, sorted(progress), "the bar only grows")
        self.assertEqual(progress[-1], 100)
        self.assertTrue([p for p in progress if 0 < p < 100], "the bar stood between empty and full: %s" % progress)
        self.assertTrue(self.browser.evaluate("document.getElementById('loading').hidden"), "gone at the first frame")
        self.assertFalse(self.browser.evaluate("grillvane.stats().restIn"),
                         "the first frame came before the rest of the art, on this link")
        fetched = fetched_by(self.browser)
        files = package_page.read_list(DIST)
        first = [p["url"] for p in files["packages"] if p["phase"] == "first" and p["scale"] in (None, 1)]
        for name in first + [files["code"]["js"], files["code"]["wasm"]]:
            self.assertIn(name, fetched)

        # A screen of ratio 1 draws from the pictures of scale 1: neither the page nor its
        # service worker fetches another scale's, the whole visit long.
        self.browser.throttle()
        self.worker_active()
        served = [name for name, *_ in self.server.served]
        self.assertEqual(scales_in(fetched_by(self.browser)), {1})
        self.assertEqual(scales_in(served), {1}, "served: %s" % served)

    def test_the_pictures_fetched_are_of_the_scale_the_canvas_draws_at(self):
        # The window (CSS pixels) and its device pixel ratio: the canvas's pixels are the
        # largest 5:3 box at that ratio (in automation the design size at it), and the scale
        # is the smallest of 1 to 3 at or above their width over 800, as the Director has it.
        cases = [
            ("a laptop's screen", 800, 480, 1, "", 1),
            ("a zoom to 125 %", 800, 480, 1.25, "", 2),
            ("a pixel past the design size", 801, 481, 1, "", 2),
            ("a wide window at ratio 1: bands beside", 1000, 480, 1, "", 1),
            ("a phone sideways at ratio 3", 844, 390, 3, "", 3),
            ("a desktop monitor", 1920, 1080, 1, "", 3),
            ("automation at ratio 1.5", 1280, 720, 1.5, "?automation", 2),
        ]
        for name, width, height, ratio, query, scale in cases:
            with self.subTest(name):
                self.browser.width, self.browser.height = width, height
                self.browser.set_ratio(ratio)
                self.browser.open(self.server.url + query)
                self.browser.evaluate("grillvane.ready")
                self.assertEqual(self.browser.evaluate("[Module.gvLoader.scale, Module._gv_art_scale()]"),
                                 [scale, scale], "the loader's scale and the Director's")
                fetched = fetched_by(self.browser)
                self.assertIn(next(p["url"] for p in package_page.read_list(DIST)["packages"]
                                   if p["group"] == "first" and p["scale"] == scale), fetched)
                self.assertEqual(scales_in(fetched), {scale})

    def test_a_tap_waits_for_the_second_face_not_for_the_rest_of_the_art_and_a_failed_download_is_tried_again(self):
        files = package_page.read_list(DIST)
        # Which package does not come, and whether a tap on the intro waits for it.
        cases = [("the rest of the art", "rest", 1, False), ("the second face", "rest", None, True)]
        for what, group, scale, waits in cases:
            with self.subTest(what):
                self.fresh_browser(open_page=False)
                blocked = next(p["url"] for p in files["packages"] if p["group"] == group and p["scale"] == scale)
                self.browser.send("Network.enable")
                self.browser.send("Network.setBlockedURLs", {"urls": ["*" + blocked]})
                self.allowed_errors.append("ERR_BLOCKED_BY_CLIENT")
                self.browser.open(self.server.url)
                self.browser.evaluate("grillvane.ready")
                self.assertTrue(self.browser.wait_until("performance.getEntriesByName('grillvane-first-frame').length"))
                self.browser.click(*FIRST_CLICK)  # past the intro
                box = "document.getElementById('rest')"
                self.assertTrue(self.browser.wait_until("!%s.hidden && !%s.querySelector('button').hidden" % (box, box)),
                                "the player is told the rest did not come, and offered another try")
                if waits:
                    self.assertEqual(self.browser.dump()["scene"], "HelloWorld", "the tap waits")
                else:
                    self.assertTrue(self.browser.wait_until("JSON.parse(grillvane.dump()).scene === 'RQOpeningView'",
                                                            timeout=5), "the tap is the game's at once")
                self.browser.send("Network.setBlockedURLs", {"urls": []})
                self.browser.evaluate("%s.querySelector('button').click()" % box)
                self.assertTrue(self.browser.wait_until("JSON.parse(grillvane.dump()).scene === 'RQOpeningView'",
                                                        timeout=10), "the held tap is the game's once the rest is in")
                self.assertTrue(self.browser.wait_until("%s.hidden" % box))

    def test_the_game_and_the_turn_notice_are_in_their_place_from_the_first_paint(self):
        # The canvas at 5:3 as large as the screen holds it (CSS pixels), and the notice to turn
        # the phone; drawn so without any script, and the same once the game runs, nothing moved.
        cases = [
            ("a phone sideways", InPlay.SIDEWAYS, [97, 0, 650, 390], False),
            ("a phone upright", InPlay.UPRIGHT, [0, 305, 390, 234], True),
        ]
        canvas = "(() => { const r = canvas.getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; })()"
        turn = "getComputedStyle(document.getElementById('turn')).display !== 'none'"
        self.browser.before_each_document(NOTE_SHIFTS)
        # As the page's first paint lays them out: once it is parsed, before its scripts' work.
        self.browser.before_each_document("document.addEventListener('DOMContentLoaded', () => {"
                                          " window.__first = [%s, %s]; });" % (canvas, turn))
        for name, metrics, box, upright in cases:
            with self.subTest(name):
                self.browser.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
                self.browser.send("Emulation.setDeviceMetricsOverride", metrics)
                self.browser.open(self.server.url)
                self.assertEqual(self.browser.evaluate("window.__first"), [box, upright], "at the first paint")
                self.assertTrue(self.browser.wait_until("performance.getEntriesByName('grillvane-started').length"))
                if not upright:
                    self.assertTrue(self.browser.wait_until(
                        "performance.getEntriesByName('grillvane-first-frame').length"))
                self.frames_pass(10)
                self.assertEqual((self.browser.evaluate(canvas), self.browser.evaluate(turn)), (box, upright),
                                 "once the game runs")
                self.assertEqual(self.browser.evaluate("window.__shifts"), [], "nothing moved on the page")

    def test_try_again_takes_a_touch_and_the_bar_keeps_clear_of_the_first_screens_button(self):
        files = package_page.read_list(DIST)
        rest = next(p["url"] for p in files["packages"] if p["group"] == "rest" and p["scale"] == 1)
        self.browser.send("Network.enable")
        self.browser.send("Network.setBlockedURLs", {"urls": ["*" + rest]})
        self.allowed_errors.append("ERR_BLOCKED_BY_CLIENT")
        self.browser.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.browser.open(self.server.url)
        self.browser.evaluate("grillvane.ready")
        self.assertTrue(self.browser.wait_until("performance.getEntriesByName('grillvane-first-frame').length"))
        self.touch(400, 240)  # on the intro: held, and the player is told why
        button = "document.querySelector('#rest button')"
        self.assertTrue(self.browser.wait_until("!%s.hidden" % button), "Try again is offered")
        # The intro's "Tap to start", at the foot of its picture (design points from the top left).
        bar = self.browser.evaluate("(() => { const r = document.getElementById('rest').getBoundingClientRect();"
                                    " return [r.left, r.top, r.right, r.bottom]; })()")
        tap_to_start = (260, 398, 540, 456)
        self.assertTrue(bar[2] <= tap_to_start[0] or bar[0] >= tap_to_start[2] or
                        bar[3] <= tap_to_start[1] or bar[1] >= tap_to_start[3],
                        "the bar %s clear of the intro's button %s" % (bar, tap_to_start))
        self.browser.send("Network.setBlockedURLs", {"urls": []})
        x, y = self.browser.evaluate("(() => { const r = %s.getBoundingClientRect();"
                                     " return [r.x + r.width / 2, r.y + r.height / 2]; })()" % button)
        self.touch(x, y)
        self.assertTrue(self.browser.wait_until("JSON.parse(grillvane.dump()).scene === 'RQOpeningView'", timeout=10),
                        "the touch on Try again brought the rest, and the held tap is the game's")

    def test_a_browser_that_cannot_run_the_game_is_told_why(self):
        cases = [
            ("no WebAssembly", "delete window.WebAssembly;", None, "it has no WebAssembly"),
            ("no WebGL", "const real = HTMLCanvasElement.prototype.getContext;"
             "HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {"
             " return /webgl/.test(kind) ? null : real.call(this, kind, ...rest); };", None, "WebGL"),
            ("the code not coming", "", "*.wasm", "could not be downloaded"),
        ]
        self.browser.send("Network.enable")
        for name, script, blocked, said in cases:
            with self.subTest(name):
                handle = self.browser.before_each_document(script) if script else None
                try:
                    self.browser.send("Network.setBlockedURLs", {"urls": [blocked] if blocked else []})
                    self.see_it_fail(said, retry=bool(blocked))
                finally:
                    if handle:
                        self.browser.forget_script(handle)

    def see_it_fail(self, said, retry):
        self.browser.open(self.server.url)
        self.assertTrue(self.browser.wait_until(
            "document.getElementById('loading').dataset.state === 'failed'", timeout=30))
        problem = self.browser.evaluate("document.querySelector('#loading .problem').textContent")
        self.assertIn(said, problem)
        self.allowed_errors += [problem, "ERR_BLOCKED_BY_CLIENT"]
        offered = self.browser.evaluate("getComputedStyle(document.querySelector('#loading button')).display !== 'none'")
        self.assertEqual(offered, retry, "only a download is offered another try")
        if retry:
            self.browser.send("Network.setBlockedURLs", {"urls": []})
            self.browser.events = [e for e in self.browser.events if e.get("method") != "Page.loadEventFired"]
            self.browser.evaluate("document.querySelector('#loading button').click()")
            self.browser.wait_event("Page.loadEventFired")
            self.browser.evaluate("grillvane.ready")
            self.assertEqual(self.browser.dump()["scene"], "HelloWorld", "the game runs after the try")


class Installable(PageTest):
    def test_the_page_is_installable_with_its_icons(self):
        self.browser.open(self.server.url)
        self.browser.evaluate("grillvane.ready")
        self.assertEqual(self.browser.send("Page.getInstallabilityErrors")["installabilityErrors"], [])
        manifest = self.browser.send("Page.getAppManifest")
        self.assertEqual(manifest.get("errors"), [])
        data = json.loads(manifest["data"])
        self.assertEqual((data["name"], data["short_name"]), ("Grillvane", "Grillvane"))
        self.assertIn(data["display"], ("fullscreen", "standalone"))
        self.assertEqual(data["orientation"], "landscape")
        for key in ("theme_color", "background_color"):
            self.assertRegex(data[key], r"^#[0-9a-f]{6}$")
        shipped = {(icon["sizes"], icon.get("purpose", "any")) for icon in data["icons"]}
        self.assertTrue({("192x192", "any"), ("512x512", "any"), ("512x512", "maskable")} <= shipped, shipped)
        self.assertTrue(data.get("description"))
        links = self.browser.evaluate("[...document.querySelectorAll('link[rel~=icon], link[rel=apple-touch-icon]')]"
                                      ".map(l => [l.rel, l.href])")
        sizes = {"icon": 32, "apple-touch-icon": 180}
        self.assertEqual(sorted(rel for rel, _ in links), sorted(sizes))
        self.assertTrue(data.get("screenshots"), "the install sheet shows the game")
        shots = [("screenshot", s["src"], s["sizes"]) for s in data["screenshots"]]
        for rel, href, size in [(rel, href, None) for rel, href in links] + \
                [("manifest", i["src"], None) for i in data["icons"]] + shots:
            with self.subTest(picture=href):
                head = self.browser.evaluate("fetch(%s).then(r => r.arrayBuffer()).then(b => [...new Uint8Array(b, 0, 26)])"
                                             % json.dumps(href))
                self.assertEqual(bytes(head[:8]), b"\x89PNG\r\n\x1a\n")
                width, height = int.from_bytes(bytes(head[16:20]), "big"), int.from_bytes(bytes(head[20:24]), "big")
                if rel in sizes:
                    self.assertEqual(width, sizes[rel])
                if size:
                    self.assertEqual("%dx%d" % (width, height), size)
                if rel == "apple-touch-icon":  # iOS fills a clear corner black
                    self.assertIn(head[25], (0, 2), "an icon without an alpha channel: opaque to the corners")


class Offline(PageTest):
    """After one visit the page starts without a network, from the files of its version, and
    takes a new version only when it is opened again after every page of it was closed."""

    def kept(self):
        """The names of the files the service worker keeps for the page's version."""
        return self.browser.evaluate("caches.open('grillvane-' + grillvane.version()).then(c => c.keys())"
                                     ".then(k => k.map(r => r.url.split('/').pop()))")

    def test_after_one_visit_the_game_starts_offline_with_the_books_of_that_visit(self):
        self.open()
        play = Play(self.browser)
        _, served = self.serve_dessert(play)
        self.browser.evaluate("grillvane.saved()")
        self.worker_active()
        self.assertEqual(scales_in(self.kept()), {1})
        # The page again on a finer screen (a zoom): the pictures of scale 2 come through the
        # worker, which keeps them beside those of scale 1.
        self.browser.set_ratio(2)
        self.browser.reload()
        self.browser.evaluate("grillvane.ready")
        deadline = time.monotonic() + 10
        while scales_in(self.kept()) != {1, 2} and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertEqual(scales_in(self.kept()), {1, 2})
        self.server.stop()  # the link gone for good: nothing more can come from the server
        self.browser.throttle(offline=True)
        self.allowed_errors.append("ERR_INTERNET_DISCONNECTED")
        self.browser.reload()
        self.browser.evaluate("grillvane.ready")
        self.assertTrue(self.browser.evaluate("navigator.serviceWorker.controller !== null"))
        self.browser.command("date 2026-03-10 12:00:00")
        again = Play(self.browser)
        d = again.dump()
        self.assertEqual(d["db"], served["db"], "the books of the first visit")
        self.assertEqual(d["prefs"]["totalMoney"], served["prefs"]["totalMoney"])
        again.tap(again.dump(), "RQOpeningViewMenuStart.png")
        again.tap(again.dump(), "Continuous Mode")
        again.tap(again.dump(), "Easy")
        again.send("wait 3")
        self.assertEqual(again.dump()["scene"], "RQGameViewLayer", "the shift plays offline")

        # Offline on a screen finer still: the worker kept no pictures of scale 3, so the game
        # starts with those of scale 2, stretched.
        self.allowed_errors.append("ERR_FAILED")  # the worker's answer for what it does not keep
        self.browser.set_ratio(3)
        self.browser.reload()
        self.browser.evaluate("grillvane.ready")
        self.assertEqual(self.browser.evaluate("[Module.gvLoader.scale, Module._gv_art_scale()]"), [2, 3])
        self.browser.command("date 2026-03-10 12:00:00")
        self.assertEqual(self.browser.dump()["scene"], "RQOpeningView")

    def wait_for_one_worker(self):
        """Until the page's registration holds one worker, activated (the browser lets the one
        that waited take over a moment after the last page of the old one closed)."""
        self.browser.send("ServiceWorker.enable")
        versions = {}
        deadline = time.monotonic() + 30
        while True:
            live = [v for v in versions.values() if v["status"] != "redundant"]
            if len(live) == 1 and live[0]["status"] == "activated":
                break
            self.assertLess(time.monotonic(), deadline, versions)
            event = self.browser.wait_event("ServiceWorker.workerVersionUpdated", timeout=30)
            for v in event["params"]["versions"]:
                versions[v["versionId"]] = v
        self.browser.send("ServiceWorker.disable")

    def test_a_new_version_is_taken_at_the_next_start_and_never_mixed_with_the_old(self):
        old = package_page.read_list(DIST)
        self.browser.set_ratio(2)  # a screen that draws from the pictures of scale 2
        self.open()
        self.browser.command("date 2026-03-10 12:00:00")
        money = self.browser.dump()["prefs"]["totalMoney"]
        self.browser.evaluate("grillvane.saved()")
        self.worker_active()

        folder = tempfile.mkdtemp(prefix="grillvane-next-")
        self.addCleanup(shutil.rmtree, folder, True)
        new_version = next_version(folder)
        self.assertNotEqual(new_version, old["version"])
        self.server.folder = folder  # the new version is put in place on the server
        del self.server.served[:]

        def fetched():
            return self.browser.evaluate("performance.getEntriesByType('resource').map(e => e.name.split('/').pop())")

        old_names = {old["code"]["js"], old["code"]["wasm"]} | {p["url"] for p in old["packages"]} | set(old["shell"])
        for visit in ("the reload that finds the new version", "a reload while it waits"):
            with self.subTest(visit):
                self.browser.reload()
                self.browser.evaluate("grillvane.ready")
                self.assertEqual(self.browser.evaluate("grillvane.version()"), old["version"])
                self.assertLessEqual(set(fetched()) - {"sw.js"}, old_names, "only the old version's files")
                self.assertTrue(self.browser.evaluate("""new Promise(resolve => {
                    const check = () => navigator.serviceWorker.getRegistration().then(r =>
                        r.waiting ? resolve(true) : setTimeout(check, 50));
                    check();
                })"""), "the new version waits")
        self.assertTrue([name for name, *_ in self.server.served if name.startswith("first.")],
                        "the new worker fetched the new version's files meanwhile")
        kept = self.browser.evaluate("caches.open('grillvane-%s').then(c => c.keys())"
                                     ".then(k => k.map(r => r.url.split('/').pop()))" % new_version)
        self.assertEqual({name for name in kept if scales_in([name])},
                         {p["url"] for p in package_page.read_list(folder)["packages"] if p["scale"] == 2},
                         "with the pictures of the scale the old version kept, and no other's")

        self.browser.new_page()  # the game closed, and opened again once the browser took the new version
        self.wait_for_one_worker()
        self.browser.open(self.url)
        self.browser.evaluate("grillvane.ready")
        self.assertEqual(self.browser.evaluate("grillvane.version()"), new_version)
        self.assertTrue(self.browser.evaluate("grillvane.file('/res/version.txt')"))
        new = package_page.read_list(folder)
        new_names = {new["code"]["js"], new["code"]["wasm"]} | {p["url"] for p in new["packages"]} | set(new["shell"])
        self.assertTrue(old_names - new_names, "the versions differ in a file")
        self.assertLessEqual(set(fetched()) - {"sw.js"}, new_names, "only the new version's files")
        self.browser.command("date 2026-03-10 12:00:00")
        self.assertEqual(self.browser.dump()["prefs"]["totalMoney"], money, "the books are kept across versions")
        caches = self.browser.evaluate("caches.keys()")
        self.assertEqual(caches, ["grillvane-" + new_version], "the old version's files are let go")


class FirstLaunch(PageTest):
    def test_fresh_page_starts_the_game_with_new_books(self):
        self.open()
        # The books' code ran once beside the downloads, on the worker's instance of its own,
        # to its end (nothing it called was missing there).
        self.assertTrue(self.browser.wait_until("performance.getEntriesByName('grillvane-books-warm').length"))
        self.assertTrue(self.browser.evaluate("grillvane.storageKept()"))
        self.browser.command("date 2026-03-10 12:00:00")
        first = self.browser.dump()
        self.assertEqual(first["frame"], 1, "dump launches the game and runs its first frame")
        self.assertEqual(first["scene"], "HelloWorld")
        self.assertEqual(first["db"], {"gameInfo": [[1, 3, 10, 0, 2026]], "storeInfo": [[1, 3, 10, 1, 2026]],
                                       "playerCash": [[1, 5000, 0]]},
                         "the first day opened with the starting cash in the books, nothing earned")
        self.assertEqual(first["prefs"].get("totalMoney"), 5000, "the starting cash")
        self.assertEqual(self.browser.evaluate("document.getElementById('notice').hidden"), True)
        play = Play(self.browser)
        play.send("tap 400 240", "wait 1.5")
        self.assertEqual(play.dump()["scene"], "RQOpeningView")

    def test_commands_take_the_runners_language_and_throw_its_errors(self):
        self.open()
        cases = [
            ("jump", 'line 1: unknown command "jump"'),
            ("tap 1", "line 2: wrong number of arguments, expected: tap X Y"),
            ("wait abc", 'line 3: "abc" is not a number of seconds'),
            ("date 2026-02-30", "line 4: no such date: 2026-02-30"),
            ("screenshot /nowhere/x.png", "line 5: no folder /nowhere for the screenshot"),
            ("screenshot /tmp/x.png 2", "line 6: the art of scale 2 is not on the page (grillvane.fetchArt(2) brings it)"),
        ]
        for line, error in cases:
            with self.subTest(line=line):
                with self.assertRaises(PageError) as raised:
                    self.browser.command(line)
                self.assertEqual(str(raised.exception), error)
        self.assertIsNone(self.browser.command("# a comment"))
        self.assertEqual(self.browser.dump()["frame"], 1, "no failing line launched or ran anything")
        self.assertEqual(json.loads(self.browser.command("dump"))["scene"], "HelloWorld")
        with self.assertRaises(PageError) as raised:
            self.browser.command("launch")
        self.assertIn("already launched", str(raised.exception))
        self.browser.command("quit")
        with self.assertRaises(PageError) as raised:
            self.browser.command("frames 1")
        self.assertEqual(str(raised.exception), "line 12: the run has ended (quit)")


# What IndexedDB holds for the page (emscripten's IDBFS: one store of path -> {contents, ...}).
IDB_FILES = """new Promise((resolve, reject) => {
    const opened = indexedDB.open('/books');
    opened.onerror = () => reject(opened.error);
    opened.onsuccess = () => {
        const db = opened.result;
        if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve({}); return; }
        const store = db.transaction('FILE_DATA').objectStore('FILE_DATA'), files = {};
        store.openCursor().onsuccess = (e) => {
            const cursor = e.target.result;
            if (!cursor) { db.close(); resolve(files); return; }
            const v = cursor.value;
            files[cursor.key] = v.contents ? new TextDecoder('latin1').decode(v.contents) : null;
            cursor.continue();
        };
    };
})"""


class Automation(PageTest):
    """The runner's language on the page: its line numbers, the end of a run at `quit`, and
    saved() waiting for every write."""

    def page_lines(self, lines):
        """Runs the lines on the page, dump() for a `dump`; the error of the first that fails."""
        for line in lines:
            try:
                if line == "dump":
                    self.browser.dump()
                else:
                    self.browser.command(line)
            except PageError as error:
                return str(error)
        return None

    def test_lines_are_numbered_as_the_runner_numbers_them(self):
        cases = [
            ("dumps are lines", ["date 2026-03-10 12:00:00", "dump", "dump", "jump"]),
            ("comments and blank lines too", ["# a note", "", "launch", "dump", "tap 1"]),
            ("a dump before the launch", ["dump", "frames 2", "dump", "wait soon"]),
        ]
        for name, lines in cases:
            with self.subTest(name):
                self.fresh_books()
                page = self.page_lines(lines)
                self.assertIsNotNone(page, "the last line fails")
                runner = run_runner(lines)
                self.assertEqual(runner.returncode, 2)
                self.assertIn("grillvane: <stdin> " + page, runner.stderr)

    def test_nothing_answers_after_quit_and_a_quit_before_any_launch_writes_nothing(self):
        cases = [
            ("after a launch", ["launch", "dump", "quit"], "line 4: the run has ended (quit)"),
            ("before any launch", ["quit"], "line 2: the run has ended (quit)"),
        ]
        for name, lines, refusal in cases:
            with self.subTest(name):
                self.fresh_books()
                self.assertIsNone(self.page_lines(lines))
                for call in ("grillvane.dump()", "grillvane.command('frames 1')"):
                    with self.assertRaises(PageError) as raised:
                        self.browser.evaluate(call)
                    self.assertEqual(str(raised.exception), refusal)
                    refusal = refusal.replace("line %d" % (len(lines) + 1), "line %d" % (len(lines) + 2))
                self.browser.evaluate("grillvane.saved()")
                files = self.browser.evaluate(IDB_FILES)
                if name == "before any launch":
                    self.assertEqual(files, {}, "no launch, no books")
                else:
                    self.assertIn("/books/User.db", files)

    def test_saved_waits_for_the_preferences_written_without_a_sync(self):
        self.open()
        play = Play(self.browser)
        self.serve_dessert(play)
        play.tap(play.dump(), "RQGameViewMenuSetting.png")  # the pause menu writes the cash's copy
        money = play.dump()["prefs"]["totalMoney"]
        self.browser.command("quit")
        self.browser.evaluate("grillvane.saved()")
        stored = json.loads(self.browser.evaluate(IDB_FILES)["/books/preferences.json"])
        self.assertEqual(stored["totalMoney"], money, "IndexedDB holds what the game wrote")

        self.browser.reload()
        self.browser.evaluate("grillvane.ready")
        self.browser.command("date 2026-03-10 12:00:00")
        again = self.browser.dump()
        self.assertEqual(again["prefs"]["totalMoney"], money)
        self.assertEqual([line for line in again["log"] if "the books win" in line], [])


class Shift(PageTest):
    def test_served_customer_pays_and_the_money_is_booked_and_kept_over_a_reload(self):
        self.open()
        play = Play(self.browser)
        before, after = self.serve_dessert(play)
        self.assertEqual(game(after, "RQGameViewLayer")["money"], DESSERT_PRICE)
        ledger_before = before["db"]["gameInfo"][-1][3]
        self.assertEqual(after["db"]["gameInfo"][-1][3], ledger_before + DESSERT_PRICE, "the day's ledger")
        self.assertEqual(after["prefs"]["totalMoney"], before["prefs"]["totalMoney"] + DESSERT_PRICE)

        self.browser.evaluate("grillvane.saved()")
        self.browser.reload()
        self.browser.evaluate("grillvane.ready")
        self.browser.command("date 2026-03-10 12:00:00")  # the same day, so the game starts no new one
        again = self.browser.dump()
        self.assertEqual(again["db"], after["db"], "the books after a reload")
        self.assertEqual(again["prefs"]["totalMoney"], after["prefs"]["totalMoney"])
        for key, value in after["prefs"].items():
            with self.subTest(setting=key):
                self.assertEqual(again["prefs"].get(key), value)


# The notice over the page while another tab plays the books: its text, or None when hidden.
ELSEWHERE = ("(() => { const c = document.getElementById('elsewhere');"
             " return c.hidden ? null : c.querySelector('.text').textContent; })()")
# Every write to IndexedDB waits this long before it begins: a tab asked to step back right after
# a booking still has it to write.
SLOW_SYNCS = """(() => {
    const real = FS.syncfs;
    FS.syncfs = function (populate, done) {
        if (populate) return real.call(FS, populate, done);
        setTimeout(() => real.call(FS, populate, done), 300);
    };
})()"""


# When the page first opened IndexedDB, where the books are (the clock of the whole machine).
NOTE_BOOKS_READ = """window.__booksReadAt = [];
const open = IDBFactory.prototype.open;
IDBFactory.prototype.open = function (...args) {
    window.__booksReadAt.push(performance.timeOrigin + performance.now());
    return open.apply(this, args);
};"""
# When the page showed that it plays elsewhere: once its books were written, as it let go.
NOTE_STEPPED_BACK = """(() => {
    const cover = document.getElementById('elsewhere');
    new MutationObserver(() => {
        if (!cover.hidden && !window.__steppedBackAt) window.__steppedBackAt = performance.timeOrigin + performance.now();
    }).observe(cover, {attributes: true});
})()"""


class OneTabPlays(PageTest):
    """Two tabs of the game (or the installed app beside a tab) share the books in IndexedDB:
    one plays them at a time, and a booking is never lost or counted twice, whichever plays."""

    def play_here(self):
        """A click on the notice's button, as the player gives it."""
        box = self.browser.evaluate("(() => { const r = document.querySelector('#elsewhere button')"
                                    ".getBoundingClientRect(); return r.width ? [r.x + r.width / 2, r.y + r.height / 2]"
                                    " : null; })()")
        self.assertIsNotNone(box, "the notice offers to play here")
        self.browser.click(*box)

    def cash_and_days(self, d):
        return d["db"]["playerCash"], d["db"]["gameInfo"]

    def test_a_second_tab_waits_takes_the_books_over_and_gives_them_back_with_every_booking(self):
        first = self.browser.tab()
        self.open()
        self.browser.evaluate(SLOW_SYNCS)
        a = Play(self.browser)
        a.to_opening_view()
        booked_a = a.throw_away_a_bun()  # in the middle of a shift, its charge not in IndexedDB yet
        charge = booked_a["db"]["gameInfo"][-1][3]
        self.assertLess(charge, 0, "a waste charge was booked")

        self.browser.evaluate(NOTE_STEPPED_BACK)

        second = self.browser.open_tab()
        self.browser.use(second)
        self.browser.before_each_document(NOTE_BOOKS_READ)
        self.browser.open(self.url)
        self.assertEqual(self.browser.wait_until(ELSEWHERE), "The game is open in another tab.")
        self.play_here()
        self.browser.evaluate("grillvane.ready")
        self.assertIsNone(self.browser.evaluate(ELSEWHERE))
        read_at = self.browser.evaluate("window.__booksReadAt")
        self.browser.use(first)
        stepped_back_at = self.browser.evaluate("window.__steppedBackAt")
        self.browser.use(second)
        self.assertTrue(read_at and stepped_back_at)
        self.assertGreater(min(read_at), stepped_back_at, "the second tab read the books only once the first let go")
        b = Play(self.browser)
        b.to_opening_view()
        self.assertEqual(self.cash_and_days(b.dump()), self.cash_and_days(booked_a),
                         "the first tab's booking, written before it stepped back")

        self.browser.use(first)
        self.assertEqual(self.browser.wait_until(ELSEWHERE), "The game is playing in another tab.")
        with self.assertRaises(PageError) as raised:
            self.browser.command("dump")
        self.assertEqual(str(raised.exception), "the game is playing in another tab")

        self.browser.use(second)
        self.browser.evaluate(SLOW_SYNCS)
        booked_b = b.throw_away_a_bun()
        self.assertEqual(booked_b["db"]["playerCash"][0][1], 5000 + 2 * charge)

        self.browser.use(first)
        self.play_here()  # the first tab, which played before, starts afresh once it holds them
        self.browser.wait_event("Page.loadEventFired")
        self.browser.evaluate("grillvane.ready")
        again = Play(self.browser)
        again.to_opening_view()
        self.assertEqual(self.cash_and_days(again.dump()), self.cash_and_days(booked_b),
                         "every booking of both tabs, each once")
        self.browser.use(second)
        self.assertEqual(self.browser.wait_until(ELSEWHERE), "The game is playing in another tab.")

        # The tab that gave them back writes nothing more: the first tab's next booking stays.
        self.browser.use(first)
        booked = again.throw_away_a_bun()
        self.assertEqual(booked["db"]["playerCash"][0][1], 5000 + 3 * charge)
        self.browser.evaluate("grillvane.saved()")
        self.browser.reload()
        self.browser.evaluate("grillvane.ready")
        self.browser.command("date 2026-03-10 12:00:00")
        self.assertEqual(self.cash_and_days(self.browser.dump()), self.cash_and_days(booked))

    def test_a_duplicated_tab_with_the_playing_tabs_storage_is_told_the_game_is_open_elsewhere(self):
        # A reload's page waits for the page it replaces to let go of the lock, known by the
        # id the tab's storage keeps; a duplicated tab keeps that storage too, yet the game
        # plays on in the tab it was copied from.
        self.open()
        self.browser.command("launch")
        holder = self.browser.evaluate("sessionStorage.getItem('grillvane-holder')")
        self.assertTrue(holder)
        copy = self.browser.open_tab()
        self.browser.use(copy)
        self.browser.before_each_document("sessionStorage.setItem('grillvane-holder', %s);" % json.dumps(holder))
        self.browser.open(self.url)
        self.assertEqual(self.browser.wait_until(ELSEWHERE), "The game is open in another tab.")


class TakingsChart(PageTest):
    def test_a_tap_on_the_balance_sheet_shows_the_months_takings_day_by_day(self):
        """Nothing sold on the 5th, a bun thrown away; on the 10th the chart shows every day of
        the month's window, that day below 0 and the rest at 0."""
        self.open()
        play = Play(self.browser)
        play.send("date 2026-03-05 12:00:00", "launch")
        if play.dump()["scene"] == "HelloWorld":
            play.send("tap 400 240", "wait 1.5")
        play.throw_away_a_bun()
        play.send("date 2026-03-10 12:00:00", "back", "frames 2")
        play.tap(play.dump(), "RQGameMenuHome.png")
        self.assertEqual(play.dump()["scene"], "RQOpeningView")
        play.send("tap 200 300", "frames 1")
        d = play.dump()
        chart = game(d, "RQLedgerChart")
        self.assertIsNotNone(chart, "the chart is open")
        books = {(row[4], row[1], row[2]): row[3] for row in d["db"]["gameInfo"]}
        self.assertLess(books[(2026, 3, 5)], 0, "the waste charge")
        # 11 February to 10 March: a common February keeps the days after the same day number.
        expected = [[2026, 2, day, 0] for day in range(11, 29)] + [[2026, 3, day, 0] for day in range(1, 11)]
        for entry in expected:
            entry[3] = books.get(tuple(entry[:3]), 0)
        self.assertEqual(chart["days"], expected)
        play.send("back", "frames 1")
        self.assertIsNone(game(play.dump(), "RQLedgerChart"), "the back key closes it")


class SameAsTheRunner(PageTest):
    def test_a_scripted_shift_ends_in_the_runners_dump_at_every_pixel_ratio(self):
        lines = runner = None
        for ratio in (1, 2, 3):  # the canvas drawn at 800 x 480 times it, from the art of that scale
            self.fresh_browser(ratio=ratio)
            self.assertEqual(self.browser.evaluate("[canvas.width, canvas.height, Module._gv_art_scale()]"),
                             [800 * ratio, 480 * ratio, ratio])
            play = Play(self.browser)
            play.to_busy_floor()
            page = json.loads(self.browser.command("dump"))
            if runner is None:
                lines = play.lines
                with tempfile.TemporaryDirectory() as data:
                    run = subprocess.run([RUNNER, "--headless", "--data-dir", data, "--script", "-"],
                                         input="\n".join(lines + ["dump"]) + "\n", capture_output=True,
                                         text=True, timeout=120)
                self.assertEqual(run.returncode, 0, run.stderr)
                runner = json.loads(run.stdout.splitlines()[-1])
            self.assertEqual(play.lines, lines, "the same taps at ratio %s" % ratio)
            self.assertEqual(page["scene"], "RQGameViewLayer")
            for key in sorted(set(page) | set(runner)):
                with self.subTest(ratio=ratio, key=key):
                    self.assertEqual(page.get(key), runner.get(key))


    def test_a_steak_turned_over_dumps_as_in_the_runner_at_every_frame(self):
        self.open()
        play = Play(self.browser)
        play.to_floor(1, "Hard")
        play.send("wait 3")
        stove = node_showing(play.dump(), "RQHamburgLayerStove.png")
        for dy in (45, -45):  # the upper and the lower grill place (one of them takes it)
            play.tap(play.dump(), "RQHamburgLayerSteakContainer.png")
            play.send("tap %r %r" % (stove["wx"], stove["wy"] + dy), "frames 20")
        play.send("wait 9")  # the first side cooked
        d = play.dump()
        steaks = {n["id"] for n in d["nodes"] if n["class"] == "RQSteak"}
        steak = next(n for n in d["nodes"] if n["parent"] in steaks and (n["image"] or "").startswith("RQSteak"))
        play.send("swipe %r %r %r %r" % (steak["wx"], steak["wy"], steak["wx"] + 30, steak["wy"]))
        page = []
        for _ in range(125):  # the whole turn, 2 s
            play.send("frames 1")
            page.append(play.dump())
        runner = runner_dumps(play.lines)[-len(page):]
        turning = [d for d in page if any(n["sx"] not in (1.0, -1.0) for n in d["nodes"] if n["id"] == steak["id"])]
        self.assertGreater(len(turning), 100, "the dumps are taken while it turns")
        for at, (mine, theirs) in enumerate(zip(page, runner)):
            self.assertEqual(mine, theirs, "frame %d of the turn" % (at + 1))


    def test_the_settings_second_page_and_the_clear_cues_dump_as_in_the_runner(self):
        self.open()
        play = Play(self.browser)
        play.to_opening_view()
        play.tap_all("RQOpeningViewMenuSetting.png", "RQSettingsMore.png", "RQVolumeDown.png", "RQClearCuesOff.png")
        play.send("back", "frames 2", "back", "frames 2")
        play.tap_all("RQOpeningViewMenuStart.png", "Continuous Mode")
        play.send("seed 1")
        play.tap_all("Easy")
        play.send("wait 3")
        stove = node_showing(play.dump(), "RQHamburgLayerStove.png")
        play.send("tap %r %r" % (stove["wx"], stove["wy"] + 45), "wait 9")  # the upper grill place
        page = play.dump()
        self.assertIsNotNone(node_showing(page, "RQCueCooked.png"), "the steak's first side is marked cooked")
        self.assertEqual((page["prefs"].get("clearCues"), page["prefs"].get("musicVolume")), (True, 90))
        runner = runner_dumps(play.lines)
        self.assertIn("volume music 90", [line for d in runner for line in d["audio"]])
        for key in sorted(set(page) | set(runner[-1])):
            with self.subTest(key=key):
                self.assertEqual(page.get(key), runner[-1].get(key))


class Pictures(PageTest):
    def scratch(self):
        folder = tempfile.mkdtemp(prefix="grillvane-web-")
        self.addCleanup(shutil.rmtree, folder, True)
        return folder

    def pictures_folder(self):
        folder = os.environ.get("GV_WEB_PICTURES")  # keeps the pictures there, to look at
        if folder:
            os.makedirs(folder, exist_ok=True)
            return folder
        return self.scratch()

    def runner_screenshot(self, lines, folder, name, scale=1):
        path = os.path.join(folder, name)
        script = "\n".join(lines + ["screenshot %s %d" % (path, scale), "quit"]) + "\n"
        data = os.path.join(folder, "runner-data-" + name)
        run = subprocess.run([RUNNER, "--headless", "--data-dir", data, "--script", "-"], input=script,
                             capture_output=True, text=True, timeout=120)
        self.assertEqual(run.returncode, 0, run.stderr)
        return path

    def page_screenshot(self, play, folder, name, scale=1):
        play.browser.command("screenshot /tmp/%s %d" % (name, scale))
        path = os.path.join(folder, "page-" + name)
        with open(path, "wb") as f:
            f.write(play.browser.file("/tmp/" + name))
        return path

    def test_opening_view_and_busy_floor_look_as_the_runner_draws_them(self):
        folder = self.pictures_folder()
        self.open()
        play = Play(self.browser)
        play.to_opening_view()
        opening_lines = list(play.lines)
        page_opening = self.page_screenshot(play, folder, "opening.png")

        self.fresh_browser()  # the floor from a first launch too, as the runner starts
        play = Play(self.browser)
        play.to_busy_floor()
        page_floor = self.page_screenshot(play, folder, "floor.png")
        floor_lines = list(play.lines)

        for name, page, lines in (("opening.png", page_opening, opening_lines), ("floor.png", page_floor, floor_lines)):
            with self.subTest(picture=name):
                runner = self.runner_screenshot(lines, folder, name)
                self.assertGreaterEqual(psnr(page, runner), MIN_PSNR_DB, "%s against %s" % (page, runner))


    def test_at_a_ratio_of_2_the_canvas_shows_the_runners_screenshot_at_scale_2(self):
        folder = self.pictures_folder()
        shown = {}
        for name, reach in (("opening-2x.png", Play.to_opening_view), ("floor-2x.png", Play.to_busy_floor)):
            self.fresh_browser(ratio=2)  # each from a first launch, as the runner starts
            play = Play(self.browser)
            reach(play)
            canvas = self.browser.capture(os.path.join(folder, "canvas-" + name))
            shown[name] = (play.lines, canvas, self.page_screenshot(play, folder, name, scale=2))
        for name, (lines, canvas, screenshot) in shown.items():
            runner = self.runner_screenshot(lines, folder, name, scale=2)
            for what, page in (("the canvas", canvas), ("the page's screenshot", screenshot)):
                with self.subTest(picture=name, of=what):
                    self.assertGreaterEqual(psnr(page, runner), MIN_PSNR_DB, "%s against %s" % (page, runner))

    def test_a_lost_webgl_context_comes_back_with_every_picture(self):
        folder = self.scratch()
        self.open()
        play = Play(self.browser)
        play.to_opening_view()
        before = self.page_screenshot(play, folder, "before.png")
        restored = self.browser.evaluate("""new Promise(resolve => {
            const canvas = document.getElementById('canvas');
            const lose = canvas.getContext('webgl').getExtension('WEBGL_lose_context');
            canvas.addEventListener('webglcontextlost', () => setTimeout(() => lose.restoreContext(), 50), {once: true});
            canvas.addEventListener('webglcontextrestored', () => setTimeout(() => resolve(true), 0), {once: true});
            lose.loseContext();
        })""")
        self.assertTrue(restored)
        play.send("frames 1")
        after = self.page_screenshot(play, folder, "after.png")
        self.assertEqual(psnr(before, after), float("inf"), "the same picture after the context came back")


class InPlay(PageTest):
    """The page in play (no automation): real clicks, the real-time loop, Web Audio."""

    def click_on(self, image):
        d = self.browser.dump()
        node = node_showing(d, image)
        self.assertIsNotNone(node, "nothing shows %s on %s" % (image, d["scene"]))
        self.browser.click(node["wx"], DESIGN_H - node["wy"])

    def sound(self):
        return self.browser.evaluate("grillvane.sound()")

    def scene_is(self, scene):
        return self.browser.wait_until("JSON.parse(grillvane.dump()).scene === %s" % json.dumps(scene), timeout=5)

    def start_shift(self):
        for shown in ("RQOpeningViewMenuStart.png", "Continuous Mode", "Easy"):
            time.sleep(0.2)
            self.click_on(shown)
        self.assertTrue(self.scene_is("RQGameViewLayer"))

    def test_sound_starts_at_the_first_touch_and_both_switches_work(self):
        self.browser.open(self.server.url)
        self.browser.evaluate("grillvane.ready")
        self.assertEqual(self.sound()["context"], "none", "nothing may sound before a touch")
        self.browser.click(*FIRST_CLICK)
        self.assertTrue(self.browser.wait_until("grillvane.sound().musicPlaying"), self.sound())
        self.assertEqual(self.sound()["context"], "running")
        self.assertTrue(self.sound()["music"].endswith("/bkMusic.mp3"))
        self.assertTrue(self.scene_is("RQOpeningView"))
        self.start_shift()
        self.assertTrue(self.browser.wait_until("grillvane.sound().effectsStarted > 0", timeout=10),
                        "a customer walking in is heard")

        # The switches, in a new page (the settings are kept): music off and on, effects off.
        self.browser.reload()
        self.browser.evaluate("grillvane.ready")
        self.browser.click(*FIRST_CLICK)
        self.assertTrue(self.scene_is("RQOpeningView"))
        self.click_on("RQOpeningViewMenuSetting.png")
        self.assertTrue(self.scene_is("RQGameSettingView"))
        self.click_on("RQGameMenuMusic.png")
        self.assertTrue(self.browser.wait_until("!grillvane.sound().musicPlaying"), "music switched off")
        self.click_on("RQGameMenuNoMusic.png")
        self.assertTrue(self.browser.wait_until("grillvane.sound().musicPlaying"), "music switched on again")
        self.click_on("RQGameMenuEffect.png")
        self.browser.send("Input.dispatchKeyEvent", {"type": "keyDown", "key": "Escape", "code": "Escape",
                                                      "windowsVirtualKeyCode": 27})
        self.browser.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": "Escape", "code": "Escape",
                                                      "windowsVirtualKeyCode": 27})
        self.assertTrue(self.scene_is("RQOpeningView"), "Escape is the back key")
        self.start_shift()
        self.assertTrue(self.browser.wait_until("(JSON.parse(grillvane.dump()).game || {}).RQCustomer", timeout=10))
        time.sleep(1)
        self.assertEqual(self.sound()["effectsStarted"], 0, "effects switched off")
        prefs = self.browser.dump()["prefs"]
        self.assertEqual((prefs.get("hasMusic"), prefs.get("hasEffect")), (True, False))


    def test_the_volumes_set_on_the_second_page_are_the_gains_the_page_plays_at(self):
        self.browser.open(self.server.url)
        self.browser.evaluate("grillvane.ready")
        self.browser.click(*FIRST_CLICK)
        self.assertTrue(self.scene_is("RQOpeningView"))
        self.assertTrue(self.browser.wait_until("grillvane.sound().musicPlaying"), self.sound())
        self.assertEqual((self.sound()["musicGain"], self.sound()["effectsGain"]), (1, 1))
        self.click_on("RQOpeningViewMenuSetting.png")
        self.assertTrue(self.scene_is("RQGameSettingView"))
        self.click_on("RQSettingsMore.png")
        self.assertTrue(self.scene_is("RQGameSettingViewMore"))
        downs = [n for n in self.browser.dump()["nodes"]
                 if n["class"] == "MenuItemImage" and n["image"] == "RQVolumeDown.png"]
        self.assertEqual(len(downs), 2, "the music's row, then the effects'")
        for node in (downs[0], downs[0], downs[0], downs[1]):
            self.browser.click(node["wx"], DESIGN_H - node["wy"])
            time.sleep(0.1)
        gains = "Math.abs(grillvane.sound().musicGain - %s) < 1e-6 && Math.abs(grillvane.sound().effectsGain - %s) < 1e-6"
        self.assertTrue(self.browser.wait_until(gains % (0.7, 0.9)), self.sound())
        self.assertTrue(self.sound()["musicPlaying"], "the music plays on, softer")
        self.browser.send("Input.dispatchKeyEvent", {"type": "keyDown", "key": "Escape", "code": "Escape",
                                                      "windowsVirtualKeyCode": 27})
        self.browser.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": "Escape", "code": "Escape",
                                                      "windowsVirtualKeyCode": 27})
        self.assertTrue(self.scene_is("RQGameSettingView"), "Escape leads back to the first page")

        # A new page plays at the kept volumes from the first touch.
        self.browser.reload()
        self.browser.evaluate("grillvane.ready")
        self.browser.click(*FIRST_CLICK)
        self.assertTrue(self.scene_is("RQOpeningView"))
        self.assertTrue(self.browser.wait_until("grillvane.sound().musicPlaying"), self.sound())
        self.assertTrue(self.browser.wait_until(gains % (0.7, 0.9)), self.sound())

    # A phone held sideways and upright: 844 x 390 CSS pixels at a ratio of 3, touch.
    SIDEWAYS = {"width": 844, "height": 390, "deviceScaleFactor": 3, "mobile": True,
                "screenOrientation": {"type": "landscapePrimary", "angle": 90}}
    UPRIGHT = {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True,
               "screenOrientation": {"type": "portraitPrimary", "angle": 0}}

    def hold(self, metrics):
        self.browser.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.browser.send("Emulation.setDeviceMetricsOverride", metrics)

    def frame(self):
        return self.browser.dump()["frame"]

    def test_a_phone_plays_sideways_between_bands_and_asks_for_the_whole_screen(self):
        self.hold(self.SIDEWAYS)
        self.browser.open(self.server.url)
        self.browser.evaluate("grillvane.ready")
        box = self.browser.evaluate("(() => { const r = canvas.getBoundingClientRect();"
                                    " return [r.left, r.top, r.width, r.height, canvas.width, canvas.height]; })()")
        left, top, width, height, pixels_wide, pixels_high = box
        self.assertEqual((width, height), (650, 390), "as high as the screen, at 5:3")
        self.assertEqual((left, top), (97, 0), "bands beside it")
        self.assertEqual((pixels_wide, pixels_high), (1950, 1170), "drawn at the screen's pixel ratio")

        # Past the intro. A finger down is not yet the player's gesture to a browser, which
        # refuses sound made then (and says so in the console): it starts with the finger up.
        self.browser.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": 422, "y": 195}]})
        self.assertEqual(self.sound()["context"], "none")
        self.browser.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        self.assertTrue(self.browser.wait_until("grillvane.sound().musicPlaying"), "the first touch starts the sound")
        self.assertTrue(self.scene_is("RQOpeningView"))
        self.assertTrue(self.browser.wait_until("!!document.fullscreenElement"), "the first tap asks for the whole screen")
        said = self.browser.console_lines(lambda level, text: level == "debug" and "full screen" in text)
        self.assertEqual(len(said), 1, "what came of it, for whoever looks: %s" % said)
        start = node_showing(self.browser.dump(), "RQOpeningViewMenuStart.png")
        self.touch(40, 10 + (DESIGN_H - start["wy"]) * height / DESIGN_H)  # on the band beside it: nothing
        self.frames_pass(10)
        self.assertEqual(self.browser.dump()["scene"], "RQOpeningView")
        self.touch(left + start["wx"] * width / 800, top + (DESIGN_H - start["wy"]) * height / DESIGN_H)
        self.assertTrue(self.scene_is("RQPlaceChoosingView"), "the tap lands on the start button")

    def test_held_upright_the_game_waits_behind_a_notice_until_turned_back(self):
        self.hold(self.SIDEWAYS)
        self.browser.open(self.server.url)
        self.browser.evaluate("grillvane.ready")
        self.touch(422, 195)
        self.assertTrue(self.scene_is("RQOpeningView"))
        self.assertTrue(self.browser.wait_until("grillvane.sound().musicPlaying"))
        notice = "!document.getElementById('turn').hidden"

        self.hold(self.UPRIGHT)
        self.assertTrue(self.browser.wait_until(notice), "the notice covers the game")
        self.assertTrue(self.browser.evaluate("grillvane.stats().background"))
        upright_at = self.frame()
        self.frames_pass(30)
        self.assertEqual(self.frame(), upright_at, "no frames run while upright")
        self.assertFalse(self.browser.evaluate("grillvane.sound().musicPlaying"), "the music waits")

        self.hold(self.SIDEWAYS)
        self.assertTrue(self.browser.wait_until("!(%s)" % notice), "turned back: the notice goes")
        self.assertTrue(self.browser.wait_until("JSON.parse(grillvane.dump()).frame > %d" % (upright_at + 10)),
                        "frames run again")
        self.assertTrue(self.browser.wait_until("grillvane.sound().musicPlaying"))

    def test_a_new_pixel_ratio_redraws_the_canvas_at_it(self):
        metrics = dict(self.SIDEWAYS, deviceScaleFactor=2)
        self.hold(metrics)
        self.browser.open(self.server.url)
        self.browser.evaluate("grillvane.ready")
        self.assertEqual(self.browser.evaluate("[canvas.width, canvas.height]"), [1300, 780])
        drawn = self.browser.evaluate("grillvane.stats().drawn")
        self.hold(dict(metrics, deviceScaleFactor=3))  # the same size in CSS pixels: no resize
        self.assertEqual(self.browser.wait_until("canvas.width === 1950 && [canvas.width, canvas.height]"), [1950, 1170])
        self.assertTrue(self.browser.wait_until("grillvane.stats().drawn > %d" % drawn), "drawn again at the new size")

    def test_a_finer_ratio_fetches_its_pictures_then_and_draws_from_them(self):
        folder = tempfile.mkdtemp(prefix="grillvane-web-")
        self.addCleanup(shutil.rmtree, folder, True)
        runner = os.path.join(folder, "opening-2x.png")
        run = run_runner(["date 2026-03-10 12:00:00", "launch", "tap 400 240", "wait 1.5",
                          "screenshot %s 2" % runner])
        self.assertEqual(run.returncode, 0, run.stderr)
        twice = [p["url"] for p in package_page.read_list(DIST)["packages"] if p["scale"] == 2]
        self.browser.send("Network.enable")
        self.browser.send("Network.setBlockedURLs", {"urls": ["*" + name for name in twice]})
        self.allowed_errors.append("ERR_BLOCKED_BY_CLIENT")
        self.browser.open(self.server.url)
        self.browser.evaluate("grillvane.ready")
        self.browser.click(*FIRST_CLICK)
        self.assertTrue(self.scene_is("RQOpeningView"))
        self.assertTrue(self.browser.wait_until("grillvane.stats().restIn"))
        self.frames_pass(75)  # past the transition
        self.assertEqual(scales_in(fetched_by(self.browser)), {1})

        def shown(name):
            # Once a frame has asked for the pictures that came and the decoder has handed them
            # all over, however long the machine takes to decode them.
            self.frames_pass(2)
            self.assertTrue(self.browser.wait_until("!Module._gv_canvas_waiting()", timeout=20))
            self.frames_pass(2)
            return psnr(self.browser.capture(os.path.join(folder, name)), runner)

        # A zoom to 200 % while the pictures of scale 2 cannot come: the canvas at its new pixels,
        # drawn from the pictures of scale 1, stretched; the game plays on.
        self.browser.set_ratio(2)
        self.assertTrue(self.browser.wait_until("canvas.width === 1600 && Module._gv_art_scale() === 2"))
        said = self.browser.console_lines(lambda level, text: level == "warning" and "scale 2 did not come" in text)
        self.assertEqual(len(said), 1, "asked for at once, and said that they did not come: %s" % said)
        stretched = shown("stretched.png")
        self.assertLess(stretched, MIN_PSNR_DB, "drawn from the pictures of scale 1 meanwhile")
        self.assertGreater(stretched, 20, "but drawn")
        self.click_on("RQOpeningViewMenuSetting.png")
        self.assertTrue(self.scene_is("RQGameSettingView"), "the game plays on")
        self.browser.send("Input.dispatchKeyEvent", {"type": "keyDown", "key": "Escape", "code": "Escape",
                                                      "windowsVirtualKeyCode": 27})
        self.browser.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": "Escape", "code": "Escape",
                                                      "windowsVirtualKeyCode": 27})
        self.assertTrue(self.scene_is("RQOpeningView"))
        self.frames_pass(75)

        # The link back: they are asked for again and drawn from once in.
        self.browser.send("Network.setBlockedURLs", {"urls": []})
        self.browser.evaluate("window.dispatchEvent(new Event('online'))")
        self.assertTrue(self.browser.wait_until("performance.getEntriesByType('resource')"
                                                ".filter(e => /(first|rest)-2x/.test(e.name) && e.transferSize > 0)"
                                                ".length === 2", timeout=20))
        self.assertGreaterEqual(shown("sharp.png"), MIN_PSNR_DB, "drawn from the pictures of scale 2")

    def go_back(self):
        """The browser's back, as the phone's back gesture gives it."""
        history = self.browser.send("Page.getNavigationHistory")
        self.browser.send("Page.navigateToHistoryEntry",
                          {"entryId": history["entries"][history["currentIndex"] - 1]["id"]})

    def shows(self, cls):
        return self.browser.wait_until("JSON.parse(grillvane.dump()).nodes.some(n => n.class === %s)"
                                       % json.dumps(cls), timeout=5)

    def test_the_browsers_back_is_the_games_back_key_and_leaves_from_the_opening_view(self):
        self.browser.open("data:text/html,<title>before</title>the page before the game")
        self.browser.open(self.server.url)
        self.browser.evaluate("grillvane.ready")
        self.browser.click(*FIRST_CLICK)  # past the intro: the player's first gesture
        self.assertTrue(self.scene_is("RQOpeningView"))
        self.frames_pass(75)  # past the transition
        entries = len(self.browser.send("Page.getNavigationHistory")["entries"])

        def settled(scene):
            self.assertTrue(self.scene_is(scene))
            self.frames_pass(75)

        cases = [
            ("the chart over the opening view closes",
             lambda: self.browser.click(200, DESIGN_H - 300), lambda: self.shows("RQLedgerChart"),
             lambda: not self.shows("RQLedgerChart")),
            ("the settings go back to the opening view",
             lambda: self.click_on("RQOpeningViewMenuSetting.png"), lambda: self.scene_is("RQGameSettingView"),
             lambda: self.scene_is("RQOpeningView")),
            ("a shift pauses", self.start_shift, lambda: not self.shows("RQGameMenu"), lambda: self.shows("RQGameMenu")),
            ("and goes on", lambda: None, lambda: self.shows("RQGameMenu"), lambda: not self.shows("RQGameMenu")),
        ]
        for name, reach, reached, after_back in cases:
            with self.subTest(name):
                reach()
                self.assertTrue(reached())
                self.frames_pass(75)
                self.go_back()
                self.assertTrue(after_back(), "the game took the back")
                self.assertTrue(self.browser.evaluate("location.href").startswith(self.server.url), "the page stays")
                self.assertEqual(len(self.browser.send("Page.getNavigationHistory")["entries"]), entries,
                                 "one history entry of the page's own, kept")
        self.browser.send("Input.dispatchKeyEvent", {"type": "keyDown", "key": "Escape", "code": "Escape",
                                                      "windowsVirtualKeyCode": 27})  # the pause menu again
        self.assertTrue(self.shows("RQGameMenu"))
        self.click_on("RQGameMenuHome.png")
        settled("RQOpeningView")
        self.go_back()  # the game leaves from its opening view: so does the page
        self.assertTrue(self.browser.wait_until("location.href.startsWith('data:')", timeout=10),
                        "back on the page before the game")

    def test_a_new_version_is_offered_on_the_opening_view_only_and_restarts_into_it(self):
        self.browser.open(self.server.url)
        self.browser.evaluate("grillvane.ready")
        self.browser.click(*FIRST_CLICK)
        self.assertTrue(self.scene_is("RQOpeningView"))
        self.worker_active()
        folder = tempfile.mkdtemp(prefix="grillvane-next-")
        self.addCleanup(shutil.rmtree, folder, True)
        new_version = next_version(folder)
        self.server.folder = folder

        notice = "(() => { const u = document.getElementById('update'); return !u.hidden && u.textContent; })()"
        self.browser.reload()  # the old version still, with the new one waiting
        self.browser.evaluate("grillvane.ready")
        self.assertTrue(self.scene_is("RQOpeningView"))
        self.assertIn("A new version is ready", self.browser.wait_until(notice, timeout=30) or "")
        self.start_shift()
        self.assertFalse(self.browser.evaluate(notice), "never during a shift")
        self.browser.send("Input.dispatchKeyEvent", {"type": "keyDown", "key": "Escape", "code": "Escape",
                                                      "windowsVirtualKeyCode": 27})
        self.assertTrue(self.browser.wait_until("JSON.parse(grillvane.dump()).nodes.some(n => n.class === 'RQGameMenu')"))
        self.assertFalse(self.browser.evaluate(notice), "nor over its pause menu")
        self.click_on("RQGameMenuHome.png")
        self.assertTrue(self.scene_is("RQOpeningView"))
        self.assertTrue(self.browser.wait_until(notice), "back on the opening view")
        money = self.browser.dump()["prefs"]["totalMoney"]

        self.browser.events = [e for e in self.browser.events if e.get("method") != "Page.loadEventFired"]
        x, y = self.browser.evaluate("(() => { const r = document.querySelector('#update button').getBoundingClientRect();"
                                     " return [r.x + r.width / 2, r.y + r.height / 2]; })()")
        self.browser.click(x, y)
        self.browser.wait_event("Page.loadEventFired")
        self.browser.evaluate("grillvane.ready")
        self.assertEqual(self.browser.evaluate("grillvane.version()"), new_version, "restarted into the new version")
        self.assertIsNone(self.browser.evaluate("document.getElementById('update').hidden ? null : 'shown'"))
        self.assertEqual(self.browser.dump()["prefs"]["totalMoney"], money, "with the books")

    def test_after_a_shift_the_browser_is_asked_to_keep_the_books_and_the_sheet_says_what_it_keeps(self):
        note = "(() => { const k = document.getElementById('kept'); return !k.hidden && k.textContent; })()"
        for keeps in (False, True):
            with self.subTest(browser_keeps=keeps):
                self.fresh_browser(open_page=False)
                self.browser.before_each_document(
                    "window.__asked = 0;"
                    "navigator.storage.persist = () => { window.__asked++; return Promise.resolve(%s); };"
                    "navigator.storage.persisted = () => Promise.resolve(%s && window.__asked > 0);"
                    % (json.dumps(keeps), json.dumps(keeps)))
                self.browser.open(self.server.url)
                self.browser.evaluate("grillvane.ready")
                self.browser.click(*FIRST_CLICK)
                self.assertTrue(self.scene_is("RQOpeningView"))
                self.assertEqual(self.browser.evaluate("window.__asked"), 0, "not before a shift was played")
                self.start_shift()
                self.browser.send("Input.dispatchKeyEvent", {"type": "keyDown", "key": "Escape", "code": "Escape",
                                                              "windowsVirtualKeyCode": 27})
                self.assertTrue(self.browser.wait_until(
                    "JSON.parse(grillvane.dump()).nodes.some(n => n.class === 'RQGameMenu')"))
                self.click_on("RQGameMenuHome.png")
                self.assertTrue(self.scene_is("RQOpeningView"))
                self.assertEqual(self.browser.wait_until("window.__asked"), 1, "asked once the shift was played")
                if keeps:
                    self.frames_pass(10)
                    self.assertFalse(self.browser.evaluate(note), "nothing to say where the browser keeps them")
                    continue
                said = "This browser keeps your books only as long as it has room to spare."
                self.assertEqual(self.browser.wait_until(note), said, "on the balance sheet")
                self.frames_pass(75)  # past the transition
                self.browser.click(200, DESIGN_H - 300)  # the chart over the sheet
                self.assertTrue(self.browser.wait_until("!(%s)" % note), "not over the chart")
                self.browser.reload()  # a later visit says so before any shift
                self.browser.evaluate("grillvane.ready")
                self.assertEqual(self.browser.wait_until(note), said)
                self.assertEqual(self.browser.evaluate("window.__asked"), 0)

    def test_a_still_screen_draws_nothing(self):
        self.browser.before_each_document(
            "window.__draws = 0;"
            "for (const name of ['drawElements', 'drawArrays']) {"
            "  const real = WebGLRenderingContext.prototype[name];"
            "  WebGLRenderingContext.prototype[name] = function (...args) { window.__draws++;"
            "    return real.apply(this, args); }; }")
        self.browser.open(self.server.url)
        self.browser.evaluate("grillvane.ready")
        # The rest of the art, arriving after the first frame, is drawn once when it comes (a
        # picture may now have a file of its own scale): a still screen is still only after it.
        self.assertTrue(self.browser.wait_until("performance.getEntriesByName('grillvane-rest').length > 0"),
                        "the rest of the art came")
        for screen, step, settle in (("HelloWorld", None, 5), ("RQOpeningView", (400, 240), 75)):
            with self.subTest(screen):
                if step:
                    self.browser.click(*step)
                self.assertTrue(self.scene_is(screen))
                self.frames_pass(settle)  # past the transition
                draws, frame = self.browser.evaluate("window.__draws"), self.frame()
                self.frames_pass(30)
                self.assertGreater(self.frame(), frame, "the game runs")
                self.assertEqual(self.browser.evaluate("window.__draws"), draws, "and draws nothing")
        self.click_on("RQOpeningViewMenuStart.png")
        self.assertTrue(self.browser.wait_until("window.__draws > %d" % draws), "a change is drawn")

    def test_a_hidden_page_sends_the_game_to_the_background_and_back(self):
        self.browser.before_each_document(
            "window.__visibility = 'visible';"
            "Object.defineProperty(Document.prototype, 'visibilityState', {get: () => window.__visibility});")
        self.browser.open(self.server.url)
        self.browser.evaluate("grillvane.ready")
        self.browser.click(*FIRST_CLICK)
        self.assertTrue(self.scene_is("RQOpeningView"))

        def frame():
            return self.browser.dump()["frame"]

        def turn(state):
            self.browser.evaluate("window.__visibility = %s; document.dispatchEvent(new Event('visibilitychange'))"
                                  % json.dumps(state))

        turn("hidden")
        hidden_at = frame()
        time.sleep(0.5)
        self.assertEqual(frame(), hidden_at, "no frames run in the background")
        self.assertTrue(self.browser.evaluate("grillvane.saved().then(() => true)"))
        turn("visible")
        self.assertTrue(self.browser.wait_until("JSON.parse(grillvane.dump()).frame > %d" % (hidden_at + 10)),
                        "frames run again in the foreground")

    def test_share_downloads_the_screen_or_hands_it_to_the_share_sheet(self):
        share_name = re.compile(r"^Grillvane-\d{8}-\d{6}\.png$")
        folder = tempfile.mkdtemp(prefix="gv-web-share-")
        self.addCleanup(shutil.rmtree, folder, True)
        self.browser.send("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": folder},
                          session=False)

        def tap_share():
            self.browser.evaluate("grillvane.ready")
            self.browser.click(*FIRST_CLICK)
            self.assertTrue(self.scene_is("RQOpeningView"), self.browser.dump()["scene"])
            time.sleep(0.2)
            self.click_on("RQOpeningViewMenuShare.png")

        def pictures():
            return sorted(n for n in os.listdir(folder) if n.endswith(".png"))

        def share_lines(count):
            """The "Share: " lines of the game's log, shown in the console for debugging."""
            return self.browser.console_lines(lambda level, text: level == "debug" and text.startswith("Share: "),
                                              count)

        # No share sheet in headless Chromium: the picture is downloaded.
        self.browser.open(self.server.url)
        tap_share()
        deadline = time.monotonic() + 10
        while not pictures() and time.monotonic() < deadline:
            time.sleep(0.05)
        names = pictures()
        self.assertEqual(len(names), 1, os.listdir(folder))
        self.assertRegex(names[0], share_name)
        with open(os.path.join(folder, names[0]), "rb") as f:
            head = f.read(24)
        self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n")
        self.assertEqual((int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")), (800, 480))
        self.assertEqual(share_lines(1), ["Share: downloaded the screen as " + names[0]])
        self.assertIn("Share: downloaded the screen as " + names[0], self.browser.dump()["log"], "in the game's log")

        # A browser with a share sheet gets one PNG file, asked for within the tap's gesture;
        # a closed sheet is the player's choice, a refusing one still leaves the picture.
        self.browser.before_each_document(
            "window.__shared = []; window.__sheet = 'share';"
            "navigator.canShare = (data) => !!(data && data.files && data.files.length);"
            "navigator.share = (data) => { window.__shared.push({title: data.title,"
            " files: data.files.map((f) => ({name: f.name, type: f.type, size: f.size})),"
            " inGesture: navigator.userActivation.isActive});"
            " if (window.__sheet === 'close') return Promise.reject(new DOMException('closed', 'AbortError'));"
            " if (window.__sheet === 'refuse') return Promise.reject(new DOMException('no', 'NotAllowedError'));"
            " return Promise.resolve(); };")
        self.browser.reload()
        cases = [("share", "Share: shared the screen as %s", 0),
                 ("close", "Share: the share sheet was closed", 0),
                 ("refuse", "Share: the share sheet refused (NotAllowedError); downloaded the screen as %s", 1)]
        downloads = 1
        for n, (sheet, line, downloaded) in enumerate(cases, start=1):
            with self.subTest(sheet=sheet):
                self.browser.evaluate("window.__sheet = %s" % json.dumps(sheet))
                if n == 1:
                    tap_share()
                else:
                    time.sleep(0.2)
                    self.click_on("RQOpeningViewMenuShare.png")
                shared = self.browser.wait_until("window.__shared.length >= %d && window.__shared" % n)
                self.assertEqual(len(shared), n, shared)
                asked = shared[-1]
                self.assertEqual(asked["title"], "Grillvane")
                self.assertTrue(asked["inGesture"])
                self.assertEqual(len(asked["files"]), 1)
                file = asked["files"][0]
                self.assertRegex(file["name"], share_name)
                self.assertEqual(file["type"], "image/png")
                self.assertGreater(file["size"], 1000)
                self.assertEqual(share_lines(1 + n)[n], line.replace("%s", file["name"]))
                downloads += downloaded
                deadline = time.monotonic() + 5
                while len(pictures()) < downloads and time.monotonic() < deadline:
                    time.sleep(0.05)
                self.assertEqual(len(pictures()), downloads, pictures())

# A key as the keyboard gives it to the page: DevTools' key event with the key, the code and the
# virtual key code a real one has, by the name the runner's `key` lines use.
KEYS = {
    "Tab": ("Tab", "Tab", 9), "Return": ("Enter", "Enter", 13), "Space": (" ", "Space", 32),
    "Keypad Enter": ("Enter", "NumpadEnter", 13), "Escape": ("Escape", "Escape", 27),
    "Backspace": ("Backspace", "Backspace", 8), "Up": ("ArrowUp", "ArrowUp", 38),
    "Down": ("ArrowDown", "ArrowDown", 40), "Right": ("ArrowRight", "ArrowRight", 39), "2": ("2", "Digit2", 50),
}
SHIFT = 8  # DevTools' modifier bit

# The standard mapping's buttons, as the Gamepad API numbers them.
PAD_BUTTONS = {"a": 0, "b": 1, "start": 9, "up": 12, "down": 13, "left": 14, "right": 15}

# A controller the page finds through the Gamepad API, worked by the test: each change the test
# asks for (a button down, up again, the stick) comes at one look of the page's each.
STUB_GAMEPADS = """(() => {
    const buttons = Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}));
    const pad = {id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
                 buttons: buttons, axes: [0, 0, 0, 0], timestamp: 0};
    const changes = [];
    let plugged = false;
    const set = (i, down) => () => { buttons[i].pressed = down; buttons[i].value = down ? 1 : 0; };
    window.__pad = {
        plug: (on) => { plugged = on; },
        press: (i) => { changes.push(set(i, true), set(i, false)); },
        stick: (x, y) => { changes.push(() => { pad.axes[0] = x; pad.axes[1] = y; }); },
        pending: () => changes.length,
    };
    Object.defineProperty(navigator, 'getGamepads', {configurable: true, value: () => {
        const next = changes.shift();
        if (next) next();
        pad.timestamp = performance.now();
        return plugged ? [pad, null, null, null] : [null, null, null, null];
    }});
})();"""


def focus_of(d):
    """The scene and what holds the focus there, as a dump has them."""
    node = next((n for n in d["nodes"] if n.get("focus")), None)
    return d["scene"], node and (node["class"], node["image"], node["text"], node["wx"], node["wy"])


class KeysAndPads(PageTest):
    """Keys and a controller on the page: the runner's `key` and `pad` lines in its automation,
    and in play real key events and a controller of the Gamepad API, each step bringing the
    focus where the runner's same line brings it."""

    # The steps of the window's tests: the intro, the opening view, the settings, the ranks,
    # the modes and difficulties into a shift, a table by its digit, the pause menu.
    KEY_STEPS = ["key Tab", "key Return", "key Down", "key Up", "key Tab", "key shift+Tab", "key Return",
                 "key Escape", "key Down", "key Down", "key Down", "key Space", "key Backspace", "key Up", "key Up", "key Up",
                 "key Keypad Enter", "key Down", "key Return", "key Down", "key Return", "key 2", "key Escape"]
    # The intro and opening view by the d-pad and the stick, the settings left by B and the
    # modes by Start, a shift begun, paused by Start and taken up by B; unplugged, Escape pauses
    # it; plugged in again, A on home leaves it. (None: the page's own, no line of the runner's.)
    PAD_STEPS = [("pad a", "a"), ("pad a", "a"), ("pad down", "down"), ("pad up", (0, -1)), ("pad a", "a"),
                 ("pad b", "b"), ("pad right", (0.9, -0.2)), ("pad a", "a"), ("pad start", "start"),
                 ("pad up", "up"), ("pad up", "up"), ("pad a", "a"), ("pad down", "down"), ("pad a", "a"),
                 ("pad down", "down"), ("pad a", "a"), ("pad start", "start"), ("pad b", "b"),
                 (None, "unplug"), ("key Escape", None), (None, "plug"), ("pad a", "a")]

    def reference(self, lines):
        """The scene and focus after each line in the runner, each given time to settle."""
        script = ["date 2026-03-10 12:00:00", "launch"]
        for line in lines:
            script += [line, "wait 2.5", "dump"]
        return [focus_of(d) for d in runner_dumps(script)]

    def press_key(self, line):
        name = line.split(" ", 1)[1]
        shift = name.startswith("shift+")
        key, code, vk = KEYS[name[len("shift+"):] if shift else name]
        event = {"key": key, "code": code, "windowsVirtualKeyCode": vk, "modifiers": SHIFT if shift else 0}
        self.browser.send("Input.dispatchKeyEvent", dict(event, type="keyDown"))
        self.browser.send("Input.dispatchKeyEvent", dict(event, type="keyUp"))

    def reaches(self, expected, what):
        """Until the page's scene and focus are the runner's (10 s at most)."""
        deadline = time.monotonic() + 10
        while focus_of(self.browser.dump()) != expected and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertEqual(focus_of(self.browser.dump()), expected, what)

    def history(self):
        history = self.browser.send("Page.getNavigationHistory")
        return history["currentIndex"], len(history["entries"]), self.browser.evaluate("location.href")

    def test_key_and_pad_lines_dump_as_the_runners(self):
        self.open()
        play = Play(self.browser)
        play.send("date 2026-03-10 12:00:00", "launch")
        page = []
        for line in self.KEY_STEPS + [line for line, _ in self.PAD_STEPS if line]:
            play.send(line, "wait 2.5")
            page.append(play.dump())
        runner = runner_dumps(play.lines)
        self.assertEqual(len(runner), len(page))
        self.assertTrue(any(focus_of(d)[1] for d in page), "the focus is marked")
        for line, mine, theirs in zip(self.KEY_STEPS + [line for line, _ in self.PAD_STEPS if line], page, runner):
            with self.subTest(line):
                self.assertEqual(mine, theirs)

    def test_real_keys_move_the_focus_tap_and_go_back_and_never_the_browsers_back(self):
        expected = self.reference(self.KEY_STEPS)
        self.browser.before_each_document("window.__wentBack = 0; addEventListener('popstate', () => ++__wentBack);")
        self.browser.open(self.server.url)
        self.browser.evaluate("grillvane.ready")
        self.assertEqual(focus_of(self.browser.dump())[1], None, "no focus before a key")
        kept = None
        for line, reached in zip(self.KEY_STEPS, expected):
            self.press_key(line)
            self.reaches(reached, line)
            if kept is None:
                kept = self.history()  # the page's own entry, made at the first key
            self.assertEqual(self.history(), kept, "%s: the browser went nowhere" % line)
            self.assertEqual(self.browser.evaluate("__wentBack"), 0, "%s: the browser's back was never taken" % line)
        self.assertIsNotNone(game(self.browser.dump(), "RQGameViewLayer"))
        self.assertTrue(self.shows_pause_menu(), "Escape paused the shift")

    def shows_pause_menu(self):
        return any(n["class"] == "RQGameMenu" for n in self.browser.dump()["nodes"])

    def test_a_controller_of_the_gamepad_api_moves_the_focus_taps_and_goes_back(self):
        expected = iter(self.reference([line for line, _ in self.PAD_STEPS if line]))
        self.browser.before_each_document(STUB_GAMEPADS)
        self.browser.open(self.server.url)
        self.browser.evaluate("grillvane.ready")
        self.browser.evaluate("__pad.plug(true)")
        for line, action in self.PAD_STEPS:
            if action in ("plug", "unplug"):
                self.browser.evaluate("__pad.plug(%s)" % json.dumps(action == "plug"))
                self.frames_pass(5)
                continue
            if action is None:
                self.press_key(line)
            elif isinstance(action, tuple):
                self.browser.evaluate("__pad.stick(%r, %r); __pad.stick(0, 0)" % action)
            else:
                self.browser.evaluate("__pad.press(%d)" % PAD_BUTTONS[action])
            self.assertTrue(self.browser.wait_until("__pad.pending() === 0"), "the page looks at the pad each frame")
            self.reaches(next(expected), line)
        self.assertEqual(self.browser.dump()["scene"], "RQOpeningView")
        plugged = self.browser.console_lines(lambda level, text: "Test pad (STANDARD GAMEPAD) plugged in" in text, 2)
        self.assertEqual(len(plugged), 2, "plugged in twice")


class MovingBooks(PageTest):
    """The books moved in and out of the page by the player: Export downloads a books file,
    Import takes one through the browser's file chooser; the same file moves between the page
    and the desktop's runner, and a damaged one is refused on both."""

    BOOKS_NAME = re.compile(r"^Grillvane-books-\d{8}-\d{6}\.gvbooks$")
    click_on = InPlay.click_on
    scene_is = InPlay.scene_is

    def on_opening_view(self):
        self.browser.open(self.server.url)
        self.browser.evaluate("grillvane.ready")
        self.browser.click(*FIRST_CLICK)
        self.assertTrue(self.scene_is("RQOpeningView"))
        self.frames_pass(75)  # past the transition

    def sheet(self):
        return self.browser.wait_until("JSON.parse(grillvane.dump()).game?.RQBooksSheet?.[0]")

    def choose(self, path):
        """Import tapped, and `path` chosen in the file chooser it opens."""
        self.click_on("RQOpeningViewMenuImport.png")
        self.assertTrue(self.browser.wait_until("!!document.getElementById('books-file')"), "a file chooser")
        found = self.browser.send("Runtime.evaluate", {"expression": "document.getElementById('books-file')"})
        self.browser.send("DOM.setFileInputFiles", {"files": [path], "objectId": found["result"]["objectId"]})
        return self.sheet()

    def click_label(self, text):
        node = node_showing(self.browser.dump(), text)
        self.assertIsNotNone(node, text)
        self.browser.click(node["wx"], DESIGN_H - node["wy"])

    def runner(self, data, *lines):
        run = run_runner(list(lines), data)
        self.assertEqual(run.returncode, 0, run.stderr)
        return [json.loads(line) for line in run.stdout.splitlines()]

    def test_a_books_file_moves_from_the_page_to_the_runner_and_back_and_a_damaged_one_is_refused(self):
        folder = tempfile.mkdtemp(prefix="gv-web-books-")
        self.addCleanup(shutil.rmtree, folder, True)
        downloads = os.path.join(folder, "downloads")
        os.mkdir(downloads)
        self.browser.send("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads},
                          session=False)
        self.on_opening_view()

        # Export: a download of the books as they stand, the note saying so.
        self.click_on("RQOpeningViewMenuExport.png")
        deadline = time.monotonic() + 10
        while not [n for n in os.listdir(downloads) if n.endswith(".gvbooks")] and time.monotonic() < deadline:
            time.sleep(0.05)
        names = [n for n in os.listdir(downloads) if n.endswith(".gvbooks")]
        self.assertEqual(len(names), 1, os.listdir(downloads))
        self.assertRegex(names[0], self.BOOKS_NAME)
        self.assertTrue(any(n["text"] == "Books saved as %s (downloaded)" % names[0] for n in self.browser.dump()["nodes"]))
        page_cash = self.browser.dump()["db"]["playerCash"][0][1]

        # The page's file read by the runner, on a store of its own.
        runner_store = os.path.join(folder, "runner")
        d = self.runner(runner_store, "date 2026-04-02 12:00:00", "launch", "tap 400 240", "wait 1.5",
                        "import " + os.path.join(downloads, names[0]), "frames 1", "dump")[-1]
        offered = game(d, "RQBooksSheet")
        self.assertTrue(offered["confirming"], offered)
        self.assertEqual(offered["cash"], page_cash)

        # A file of the runner's, two days of books, taken in by the page on Replace.
        theirs = os.path.join(folder, "theirs.gvbooks")
        their_store = os.path.join(folder, "theirs")
        self.runner(their_store, "date 2026-02-20 12:00:00", "launch")
        self.runner(their_store, "date 2026-02-21 12:00:00", "launch", "export " + theirs)
        offered = self.choose(theirs)
        self.assertTrue(offered["confirming"], offered)
        self.assertEqual((offered["days"], offered["newest"]), (2, [2026, 2, 21]))
        self.click_label("Replace")
        self.assertTrue(self.browser.wait_until(
            "JSON.parse(grillvane.dump()).db.storeInfo[0][1] === 2"), "the runner's store, opened in February")
        def store_and_cash():
            db = self.browser.dump()["db"]
            return db["storeInfo"][0][1:3], db["playerCash"][0][1], [2, 21] in [r[1:3] for r in db["gameInfo"]]
        # The page's clock is the real one: today's row comes in as at a launch, the rest are the file's.
        self.assertEqual(store_and_cash(), ([2, 20], 5000, True))
        # Kept over a reload: the page's IndexedDB holds the new books.
        self.browser.evaluate("grillvane.saved()")
        self.browser.reload()
        self.browser.evaluate("grillvane.ready")
        self.assertEqual(store_and_cash()[:2], ([2, 20], 5000))

        # A damaged file is refused in plain words, and the books stay as they are.
        with open(theirs, "rb") as f:
            damaged = bytearray(f.read())
        damaged[len(damaged) // 2] ^= 1
        broken = os.path.join(folder, "broken.gvbooks")
        with open(broken, "wb") as f:
            f.write(damaged)
        self.browser.click(*FIRST_CLICK)
        self.frames_pass(75)
        before = self.browser.dump()["db"]
        offered = self.choose(broken)
        self.assertFalse(offered["confirming"])
        self.assertIn("This books file is damaged: its checksum does not match", offered["refusal"])
        self.click_label("OK")
        self.assertTrue(self.browser.wait_until("!JSON.parse(grillvane.dump()).game?.RQBooksSheet"))
        self.assertEqual(self.browser.dump()["db"], before)
        # And by the runner the same.
        d = self.runner(runner_store, "date 2026-04-02 12:00:00", "launch", "import " + broken, "frames 1", "dump")[-1]
        self.assertIn("This books file is damaged", game(d, "RQBooksSheet")["refusal"])


class FirstScreenFiles(unittest.TestCase):
    def test_the_first_packages_hold_every_picture_of_the_first_screens(self):
        files = package_page.read_list(DIST)
        first = {path for p in files["packages"] if p["phase"] == "first" for path, _, _ in p["files"]}
        with tempfile.TemporaryDirectory() as data:
            shown = []
            for script in (["date 2026-03-10 12:00:00", "launch", "dump", "tap 400 240", "wait 1.5", "dump"],
                           ["date 2026-03-11 12:00:00", "launch", "dump"]):  # a first launch, then a later one
                run = run_runner(script, data)
                self.assertEqual(run.returncode, 0, run.stderr)
                shown += [json.loads(line) for line in run.stdout.splitlines()]
        self.assertEqual([d["scene"] for d in shown], ["HelloWorld", "RQOpeningView", "RQOpeningView"])
        pictures = {"/res/" + n["image"] for d in shown for n in d["nodes"] if n["image"]}
        self.assertEqual(pictures - first, set(), "drawn on a first screen but fetched after it")

    def test_the_packed_faces_hold_every_character_the_games_screens_write(self):
        # The page's faces are cut down to some characters: a text beyond them would be drawn as
        # the faces' blank box on the page and rightly in the runner.
        files = package_page.read_list(DIST)
        faces = {}
        for p in files["packages"]:
            with open(os.path.join(DIST, p["url"]), "rb") as f:
                blob = f.read()
            faces.update({path: mapped_characters(blob[at:at + size]) for path, at, size in p["files"]
                          if path.endswith(".ttf")})
        self.assertEqual(sorted(faces), ["/fonts/LiberationSans-Regular.ttf", "/fonts/LiberationSerif-BoldItalic.ttf"])
        lines, texts = ["date 2026-03-10 12:00:00", "launch", "tap 400 240", "wait 1.5"], set()
        for shown in ("RQOpeningViewMenuSetting.png", None, "RQOpeningViewMenuRank.png", None,
                      "RQOpeningViewMenuHelp.png", None, "RQOpeningViewMenuStart.png", "Continuous Mode", "Hard"):
            d = runner_dumps(lines + ["dump"])[-1]
            texts |= {n["text"] for n in d["nodes"] if n.get("text")}
            lines += ["back", "frames 2"] if shown is None else [tap_on(node_showing(d, shown)), "frames 2"]
        lines += ["wait 20"]
        texts |= {n["text"] for n in runner_dumps(lines + ["dump"])[-1]["nodes"] if n.get("text")}
        written = {c for text in texts for c in text if not c.isspace()}
        self.assertGreater(len(written), 30, "the screens' texts: %r" % sorted(texts))
        for path, mapped in faces.items():
            self.assertEqual(written - mapped, set(), path)


def mapped_characters(face):
    """The characters a TrueType face maps to a glyph (its cmap's Unicode subtable of format 4)."""
    u16 = lambda at: int.from_bytes(face[at:at + 2], "big")  # noqa: E731
    tables = {face[12 + 16 * i:16 + 16 * i]: int.from_bytes(face[20 + 16 * i:24 + 16 * i], "big")
              for i in range(u16(4))}
    cmap = tables[b"cmap"]
    for i in range(u16(cmap + 2)):
        platform, encoding = u16(cmap + 4 + 8 * i), u16(cmap + 6 + 8 * i)
        at = cmap + int.from_bytes(face[cmap + 8 + 8 * i:cmap + 12 + 8 * i], "big")
        if (platform, encoding) in ((3, 1), (0, 3)) and u16(at) == 4:
            segments = u16(at + 6) // 2
            ends, starts = at + 14, at + 16 + 2 * segments
            deltas, offsets = starts + 2 * segments, starts + 4 * segments
            mapped = set()
            for k in range(segments):
                end, start, delta, offset = (u16(ends + 2 * k), u16(starts + 2 * k), u16(deltas + 2 * k),
                                             u16(offsets + 2 * k))
                for c in range(start, min(end, 0xfffe) + 1):
                    glyph = c if offset == 0 else u16(offsets + 2 * k + offset + 2 * (c - start))
                    if glyph and (glyph + delta) & 0xffff:
                        mapped.add(chr(c))
            return mapped
    raise AssertionError("the face has no Unicode map of format 4")


def screen_pixels(path):
    """A PNG's width, height and RGB bytes (by ImageMagick's convert)."""
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True, timeout=60)
    width, height = map(int, size.stdout.split())
    rgb = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, timeout=60).stdout
    return width, height, rgb


def band_lines(picture, game, band):
    """The middle line of a band beside the game (left, right) and the game's outermost column
    beside it, each as a list of (r, g, b) down the game's height."""
    width, height, rgb = picture
    x, y, w, h = game
    middle, edge = (x // 2, x) if band == "left" else ((x + w + width) // 2, x + w - 1)
    column = lambda at: [tuple(rgb[((y + i) * width + at) * 3:((y + i) * width + at) * 3 + 3]) for i in range(h)]
    return column(middle), column(edge)


def band_stray(picture, game, band):
    """How far a band strays from continuing the game's picture beside it: each line of the band
    against the mean of the game's outermost pixels within ten design points of it, the mean
    difference over the band (0 to 255). Blended stops of 20 points off a plain backdrop stray a
    few levels, a checkered floor a dozen; black bands beside a lit game a hundred and more."""
    shown, edge = band_lines(picture, game, band)
    half = round(10 * game[2] / 800)
    off = 0
    for i, colour in enumerate(shown):
        near = edge[max(0, i - half):i + half + 1]
        off += sum(abs(colour[c] - sum(p[c] for p in near) / len(near)) for c in range(3)) / 3
    return off / len(shown)


def band_brightness(picture, game, band):
    """The mean of a band's middle line, its channels summed (0 to 765)."""
    shown, _ = band_lines(picture, game, band)
    return sum(sum(colour) for colour in shown) / len(shown)


class Bands(PageTest):
    """Beside the canvas the page's own background goes on from the screen's backdrop."""

    PHONE = (844, 390)  # a phone's 19.5:9, held sideways
    GAME = (97, 0, 650, 390)  # the canvas on it, CSS pixels from the top left
    STRAYS = 20

    def test_the_bands_go_on_from_the_screens_backdrop_and_follow_the_screen(self):
        self.browser.stop()
        self.browser = Browser(*self.PHONE)
        self.browser.before_each_document("document.addEventListener('DOMContentLoaded', () => {"
                                          " window.__band = getComputedStyle(document.documentElement).backgroundColor; });")
        self.open()
        self.assertEqual(self.browser.evaluate("window.__band"), "rgb(245, 154, 46)",
                         "the intro's orange from the first paint")
        folder = tempfile.mkdtemp(prefix="grillvane-web-")
        self.addCleanup(shutil.rmtree, folder, True)
        play = Play(self.browser)
        play.to_opening_view()
        self.frames_pass(2)
        opening = screen_pixels(self.browser.capture(os.path.join(folder, "opening.png")))
        for band in ("left", "right"):
            with self.subTest(screen="opening view", band=band):
                self.assertLessEqual(band_stray(opening, self.GAME, band), self.STRAYS)
        self.assertGreater(band_brightness(opening, self.GAME, "left"), 300, "the sunburst's oranges, not black")

        play.tap(play.dump(), "RQOpeningViewMenuStart.png")
        play.tap(play.dump(), "Continuous Mode")
        play.tap(play.dump(), "Easy", after="wait 3")
        self.assertEqual(play.dump()["scene"], "RQGameViewLayer")
        self.frames_pass(2)
        floor = screen_pixels(self.browser.capture(os.path.join(folder, "floor.png")))
        for band in ("left", "right"):
            with self.subTest(screen="floor", band=band):
                self.assertLessEqual(band_stray(floor, self.GAME, band), self.STRAYS)
        self.assertGreater(abs(band_brightness(floor, self.GAME, "left") - band_brightness(opening, self.GAME, "left")),
                           80, "the bands follow the screen")


class NoStorage(PageTest):
    def test_a_browser_that_keeps_nothing_plays_on_and_says_so_once(self):
        self.browser.before_each_document(
            "IDBFactory.prototype.open = function () { throw new DOMException('refused', 'SecurityError'); };")
        self.open()
        self.assertFalse(self.browser.evaluate("grillvane.storageKept()"))
        notice = self.browser.evaluate("document.getElementById('notice').textContent")
        self.assertIn("keep", notice)
        play = Play(self.browser)
        play.to_opening_view()
        d = play.dump()
        self.assertEqual(d["scene"], "RQOpeningView")
        log = [line for line in self.browser.dump()["log"] + d["log"] if "keeps no storage" in line]
        self.assertLessEqual(len(log), 1)
        shown = self.browser.console_lines(lambda level, text: "keeps no storage" in text)
        self.assertEqual([level for level, text in self.browser.console if "keeps no storage" in (text or "")],
                         ["debug"], "the game's log is for debugging, not a warning: %s" % shown)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        print("usage: web_test.py DIST_DIR GRILLVANE_BINARY [unittest args]", file=sys.stderr)
        sys.exit(2)
    DIST, RUNNER = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if not chromium_path():
        print("web_test: no chromium installed", file=sys.stderr)
        sys.exit(1)
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
