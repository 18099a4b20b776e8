"""Serves a built page (build-web/dist) on the loopback as a web server should: each file's
compressed copy (.br, else .gz) to a browser that takes it, with its Content-Encoding; the
content-hashed files cached for good, index.html and the service worker looked at again on
every visit. scripts/web --serve runs it; the page's tests and figures serve through it too.

    python3 host/web/page_server.py DIST [PORT]"""
import hashlib
import http.server
import os
import re
import socket
import sys
import threading

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
         ".json": "application/json", ".webmanifest": "application/manifest+json", ".png": "image/png",
         ".pack": "application/octet-stream", ".ico": "image/x-icon", ".svg": "image/svg+xml"}
HASHED = re.compile(r"\.[0-9a-f]{16}\.[a-z0-9]+$")  # name.<content hash>.ext never changes
FOREVER = "public, max-age=31536000, immutable"
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The codings an Accept-Encoding header takes (q=0 refuses)."""
    taken = set()
    for part in (header or "").split(","):
        fields = [f.strip() for f in part.split(";")]
        name = fields[0].lower()
        q = next((f[2:] for f in fields[1:] if f.startswith("q=")), "1")
        try:
            if name and float(q) > 0:
                taken.add(name)
        except ValueError:
            pass
    return taken


class PageHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    folder = None        # set per server
    log_requests = False
    served = None        # a list each answer is noted in: (path, status, coding, bytes sent)
    open_connections = None  # the connections being served, ended when the server stops

    def log_message(self, *args):
        if self.log_requests:
            super().log_message(*args)

    def handle(self):
        self.open_connections.add(self.connection)
        try:
            super().handle()
        except (ConnectionResetError, BrokenPipeError, OSError):
            pass  # the browser let go of the connection (a page closed, a fetch cancelled), or the server stopped
        finally:
            self.open_connections.discard(self.connection)

    def do_HEAD(self):
        self.answer(body=False)

    def do_GET(self):
        self.answer(body=True)

    def answer(self, body):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        name = "index.html" if path in ("", "/") else path.lstrip("/")
        folder = os.path.realpath(self.folder())
        file = os.path.realpath(os.path.join(folder, name))
        ext = os.path.splitext(name)[1]
        if (not file.startswith(folder + os.sep) or not os.path.isfile(file) or ext in (".br", ".gz") or
                ext not in TYPES):
            return self.refuse(404, "not found")
        sent, coding = file, None
        taken = accepted(self.headers.get("Accept-Encoding"))
        for name_of, suffix in ENCODINGS:
            if name_of in taken and os.path.isfile(file + suffix):
                sent, coding = file + suffix, name_of
                break
        try:
            with open(sent, "rb") as f:
                data = f.read()
        except OSError:
            return self.refuse(404, "not found")
        tag = '"%s%s"' % (hashlib.sha256(data).hexdigest()[:20], "-" + coding if coding else "")
        if tag in [t.strip() for t in (self.headers.get("If-None-Match") or "").split(",")]:
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Cache-Control", FOREVER if HASHED.search(name) else "no-cache")
            self.send_header("Content-Length", "0")
            self.end_headers()
            self.served.append((name, 304, coding, 0))
            return
        self.send_response(200)
        self.send_header("Content-Type", TYPES[ext])
        self.send_header("ETag", tag)
        self.send_header("Content-Length", str(len(data)))
        if coding:
            self.send_header("Content-Encoding", coding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", FOREVER if HASHED.search(name) else "no-cache")
        self.end_headers()
        if body:
            self.wfile.write(data)
        self.served.append((name, 200, coding, len(data) if body else 0))

    def refuse(self, code, text):
        data = text.encode()
        self.send_response(code)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(data)
        self.served.append((self.path, code, None, len(data)))


class PageServer:
    """The page served on 127.0.0.1 from a background thread; `folder` may be changed while it
    runs (a new version put in place). `served` lists what went out, in order."""

    def __init__(self, folder, port=0, log_requests=False):
        self.folder = os.path.abspath(folder)
        self.served = []
        self.open_connections = set()
        handler = type("Handler", (PageHandler,), {"folder": lambda _: self.folder, "log_requests": log_requests,
                                                   "served": self.served, "open_connections": self.open_connections})
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
        self.httpd.daemon_threads = True
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        """Nothing more is served, also on the connections a browser keeps open."""
        self.httpd.shutdown()
        self.httpd.server_close()
        for connection in list(self.open_connections):
            try:
                connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


def main():
    if len(sys.argv) not in (2, 3) or not os.path.isdir(sys.argv[1]):
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 8000
    server = PageServer(sys.argv[1], port, log_requests=True)
    print("page_server: serving %s at %s (Ctrl-C ends)" % (sys.argv[1], server.url), flush=True)
    try:
        server.thread.join()
    except KeyboardInterrupt:
        server.stop()


if __name__ == "__main__":
    main()
