"""A headless Chromium driven over its DevTools protocol on a pipe (fds 3 and 4), and the
page's own server (host/web/page_server.py) on the loopback. No library beyond Python's own."""
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "host", "web"))
from page_server import PageServer as Server  # noqa: E402,F401


class PageError(Exception):
    """The page threw: message is the page's error text."""


def chromium_path():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


class Browser:
    """One headless Chromium with one page attached. Every wait is bounded; stop() ends the
    process (and is called on exit from a with-block)."""

    TIMEOUT = 60.0

    def __init__(self, width=800, height=480, ratio=1):
        self.width, self.height, self.ratio = width, height, ratio
        self.profile = tempfile.mkdtemp(prefix="grillvane-chromium-")
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()
        args = [chromium_path(), "--headless", "--remote-debugging-pipe", "--use-angle=swiftshader",
                "--enable-unsafe-swiftshader", "--disable-quic", "--no-first-run", "--no-default-browser-check",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--disable-extensions", "--disable-features=Translate,MediaRouter", "--mute-audio",
                "--user-data-dir=" + self.profile, "--window-size=%d,%d" % (width, height), "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium refuses to run as root inside its sandbox

        def wire_pipes():
            # Through fresh numbers first, so neither end is overwritten by the other's dup2.
            reading, writing = os.dup(to_browser_r), os.dup(from_browser_w)
            os.dup2(reading, 3)
            os.dup2(writing, 4)

        # The child closes every descriptor not named here after wire_pipes has run.
        self.process = subprocess.Popen(args, pass_fds=(3, 4), preexec_fn=wire_pipes,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._buffer = b""
        self._next_id = 0
        self.events = []
        self.console = []  # (level, text) of console calls, exceptions and log entries
        self.session = None
        try:
            self._attach()
        except Exception:
            self.stop()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()

    def stop(self):
        if self.process.poll() is None:
            try:
                self.send("Browser.close", session=False, timeout=5)
            except Exception:
                pass
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(timeout=5)
        for fd in (self._to_browser, self._from_browser):
            try:
                os.close(fd)
            except OSError:
                pass
        shutil.rmtree(self.profile, ignore_errors=True)

    # ---- protocol ---------------------------------------------------------------------------
    def _read_message(self, deadline):
        import select
        while b"\0" not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("no answer from Chromium")
            ready, _, _ = select.select([self._from_browser], [], [], left)
            if ready:
                chunk = os.read(self._from_browser, 1 << 20)
                if not chunk:
                    raise EOFError("Chromium closed its pipe")
                self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def _note(self, message):
        method, params = message.get("method"), message.get("params", {})
        if method and method.startswith("Network."):
            return  # only the throttle needs the domain; its events are not kept
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
            self.console.append((params.get("type"), text))
        elif method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            self.console.append(("exception", details.get("exception", {}).get("description", details.get("text"))))
        elif method == "Log.entryAdded":
            entry = params.get("entry", {})
            self.console.append((entry.get("level"), entry.get("text")))
        self.events.append(message)

    def send(self, method, params=None, session=True, timeout=None):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        data = json.dumps(message).encode() + b"\0"
        while data:
            data = data[os.write(self._to_browser, data):]
        deadline = time.monotonic() + (timeout or self.TIMEOUT)
        while True:
            answer = self._read_message(deadline)
            if answer.get("id") == self._next_id:
                if "error" in answer:
                    raise RuntimeError("%s: %s" % (method, answer["error"]))
                return answer.get("result", {})
            self._note(answer)

    def _ours(self, message, method):
        """An event of that method from the page in use (or from the browser itself)."""
        return message.get("method") == method and message.get("sessionId") in (None, self.session)

    def wait_event(self, method, timeout=None):
        for i, event in enumerate(self.events):
            if self._ours(event, method):
                del self.events[i]
                return event
        deadline = time.monotonic() + (timeout or self.TIMEOUT)
        while True:
            message = self._read_message(deadline)
            if self._ours(message, method):
                self._note(message)
                self.events.remove(message)
                return message
            self._note(message)

    def _attach(self, target=None):
        deadline = time.monotonic() + 10
        while target is None:  # the first page may come a moment after the browser answers
            targets = self.send("Target.getTargets", session=False)["targetInfos"]
            page = next((t for t in targets if t["type"] == "page"), None)
            if page:
                target = page["targetId"]
            elif time.monotonic() > deadline:
                raise RuntimeError("Chromium opened no page")
            else:
                time.sleep(0.05)
        self.target = target
        self.session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True},
                                 session=False)["sessionId"]
        for domain in ("Page", "Runtime", "Log"):
            self.send(domain + ".enable")
        # Headless windows keep room for a window frame: the page gets exactly the size asked.
        self.set_ratio(self.ratio)

    def set_ratio(self, ratio):
        """The screen's device pixel ratio (the page's size in CSS pixels unchanged)."""
        self.ratio = ratio
        self.send("Emulation.setDeviceMetricsOverride", {"width": self.width, "height": self.height,
                                                         "deviceScaleFactor": ratio, "mobile": False})

    def capture(self, path):
        """The page as the screen shows it, at its device pixels, written as a PNG."""
        shot = self.send("Page.captureScreenshot", {"format": "png", "clip": {
            "x": 0, "y": 0, "width": self.width, "height": self.height, "scale": 1}})
        with open(path, "wb") as f:
            f.write(base64.b64decode(shot["data"]))
        return path

    def new_page(self):
        """Closes the page and opens a new one in the same browser and profile, as a player who
        closed the game's tab and opened it again."""
        blank = self.send("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
        self.send("Target.closeTarget", {"targetId": self.target}, session=False)
        deadline = time.monotonic() + self.TIMEOUT
        while any(t["targetId"] == self.target for t in self.send("Target.getTargets", session=False)["targetInfos"]):
            if time.monotonic() > deadline:
                raise TimeoutError("the old page did not close")
            time.sleep(0.05)
        self.events = []
        self._attach(blank)

    def open_tab(self):
        """Another page in the same browser and profile, as a second tab of the same site;
        returns its handle for use(). The page in use stays the one it was."""
        before = (self.target, self.session)
        blank = self.send("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
        self._attach(blank)
        tab = (self.target, self.session)
        self.target, self.session = before
        return tab

    def use(self, tab):
        """Page calls, events and input go to that tab (a handle of open_tab, or tab() of the
        first) from now on."""
        self.target, self.session = tab

    def tab(self):
        """The handle of the page in use."""
        return (self.target, self.session)

    def throttle(self, cpu=1, kbit=None, latency_ms=0, offline=False):
        """The main thread slowed `cpu` times, the link cut to `kbit` kbit/s with `latency_ms`
        (None: as fast as it goes), or no link at all."""
        self.send("Network.enable")
        self.send("Emulation.setCPUThrottlingRate", {"rate": cpu})
        rate = kbit * 1000 / 8 if kbit else -1
        self.send("Network.emulateNetworkConditions", {"offline": offline, "latency": latency_ms,
                                                       "downloadThroughput": rate, "uploadThroughput": rate})

    # ---- the page ---------------------------------------------------------------------------
    def before_each_document(self, source):
        """Runs `source` before the page's own scripts in every document from now on; returns
        the handle that forget_script takes."""
        return self.send("Page.addScriptToEvaluateOnNewDocument", {"source": source})["identifier"]

    def forget_script(self, handle):
        self.send("Page.removeScriptToEvaluateOnNewDocument", {"identifier": handle})

    def open(self, url):
        self.events = [e for e in self.events if not self._ours(e, "Page.loadEventFired")]
        self.send("Page.navigate", {"url": url})
        self.wait_event("Page.loadEventFired")

    def reload(self):
        """As the player reloads (not a hard reload, which would pass by the service worker)."""
        self.events = [e for e in self.events if not self._ours(e, "Page.loadEventFired")]
        self.send("Page.reload", {"ignoreCache": False})
        self.wait_event("Page.loadEventFired")

    def evaluate(self, expression, await_promise=True):
        result = self.send("Runtime.evaluate", {"expression": expression, "awaitPromise": await_promise,
                                                "returnByValue": True})
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise PageError(text.split("\n")[0].replace("Error: ", "", 1))
        return result["result"].get("value")

    def click(self, x, y):
        """A left click at a point of the page (CSS pixels from the top left)."""
        point = {"x": x, "y": y, "button": "left", "clickCount": 1}
        self.send("Input.dispatchMouseEvent", dict(point, type="mousePressed", buttons=1))
        self.send("Input.dispatchMouseEvent", dict(point, type="mouseReleased", buttons=0))

    def wait_until(self, expression, timeout=10.0):
        """Polls a page expression until it is truthy; returns its last value."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value or time.monotonic() > deadline:
                return value
            time.sleep(0.05)

    def console_lines(self, keep, count=1, timeout=5.0):
        """The console's texts that `keep` takes, once there are `count` of them (they come in
        between the answers to later calls) or the time is up."""
        deadline = time.monotonic() + timeout
        while True:
            lines = [text for level, text in self.console if keep(level, text or "")]
            if len(lines) >= count or time.monotonic() > deadline:
                return lines
            self.evaluate("0")
            time.sleep(0.05)

    def command(self, line):
        """One line of the runner's language on the page; returns the dump line for `dump`."""
        return self.evaluate("grillvane.command(%s)" % json.dumps(line))

    def dump(self):
        return json.loads(self.evaluate("grillvane.dump()"))

    def file(self, path):
        return base64.b64decode(self.evaluate("grillvane.file(%s)" % json.dumps(path)))
