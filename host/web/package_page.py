"""Lays out the page's files in a folder to serve: the code, the game's files in packages, the
web app manifest and its icons, index.html and the service worker, every name but those two
carrying its content's hash, and a compressed copy (.br, .gz) beside each file that shrinks.

    python3 host/web/package_page.py --js grillvane.js --wasm grillvane.wasm --res build/res \\
        --fonts FONT_DIR [--icons build/icons] [--screenshots DIR] --out build-web/dist

The game's files go in packages by group: what the first screen shows (the intro and the
opening view) is fetched before the first frame, the rest of the art after it, the sounds last.
Pictures come in one package per scale (the art step's res/ is scale 1; res/2x/ and res/3x/
where present), as lossless WebP where that is smaller (cwebp, Debian's webp), the fonts (cut
down to the characters the game writes: pyftsubset, Debian's fonttools) and sounds in one for
all. The list of packages, each with its files'
places in it, is written into index.html (the loader reads it) and into the service worker
(which keeps exactly those files), so a new version is a new service worker and no page ever
mixes two versions' files."""
import argparse
import concurrent.futures
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

# What the first screen of a first launch (the intro) and of every later one (the opening
# view) draws; everything else may arrive while the player reads it.
FIRST_PICTURES = [
    "HelloWorld.png",
    "RQOpeningViewBk.png",
    "RQOpeningViewMenuStart.png",
    "RQOpeningViewMenuSetting.png",
    "RQOpeningViewMenuHelp.png",
    "RQOpeningViewMenuShare.png",
    "RQOpeningViewMenuRank.png",
    "RQOpeningViewMenuExport.png",
    "RQOpeningViewMenuImport.png",
    "RQBalanceSheet.png",
]
FIRST_FONTS = ["LiberationSans-Regular.ttf"]
LATER_FONTS = ["LiberationSerif-BoldItalic.ttf"]
SIZES_FILE = "pictures.json"  # the stand-ins' sizes, read when a picture is missing

# (group, phase): "first" before the first frame; "rest" before the game takes a touch
# past the first screen; "sounds" whenever they come (the music starts when they do).
GROUPS = [("first", "first"), ("rest", "rest"), ("sounds", "sounds")]
SCALE_FOLDERS = {1: "", 2: "2x", 3: "3x"}

THEME_COLOUR = "#dc4a2c"       # the icon's red tile
BACKGROUND_COLOUR = "#f59a2e"  # the intro's orange: the splash, the loading screen, the intro in a row

# The pictures go to the page as WebP, lossless and exact (the colour under see-through pixels
# kept), whose browser decoding gives the very pixels of the PNG: 2.2 MB against 4.5 MB for the
# art of scale 3 (cwebp's -z 6; -z 9 saves a few per cent more at several times the time).
WEBP_EFFORT = "6"

# The faces go to the page cut down to the characters the game writes (pyftsubset, Debian's
# fonttools): the glyphs kept are the faces' own outlines, metrics and kerning, so the text is
# drawn as from the whole faces, from a tenth of their bytes. Their names, copyright and
# licence stay in them; the hinting goes (stb_truetype draws without it).
FACE_CHARACTERS = "U+0020-007E,U+00A0-00FF,U+2010-2027,U+2030-203A,U+20AC,U+2122,U+2212"

COMPRESSIBLE = (".js", ".wasm", ".html", ".json", ".webmanifest", ".pack", ".svg")
BROTLI_QUALITY = "11"
BROTLI_WINDOW = "24"


def digest(data):
    return hashlib.sha256(data).hexdigest()[:16]


def hashed_name(stem, ext, data):
    return "%s.%s%s" % (stem, digest(data), ext)


class Inputs:
    """What a version of the page is made of: the code, the game's files by package, icons."""

    def __init__(self):
        self.js = b""
        self.wasm = b""
        self.packages = []  # {"group", "scale" (None for all), "phase", "files": {fs path: bytes}}
        self.icons = {}     # "any-192", "maskable-512", "favicon", "apple-touch-icon": PNG bytes
        self.screenshots = {}  # the manifest's, by file name: PNG bytes

    def package(self, group, scale, phase):
        for p in self.packages:
            if p["group"] == group and p["scale"] == scale:
                return p
        p = {"group": group, "scale": scale, "phase": phase, "files": {}}
        self.packages.append(p)
        return p


def read_file(path):
    with open(path, "rb") as f:
        return f.read()


def gather(js, wasm, res, fonts, icons, screenshots=None):
    """The inputs from the build's outputs: the art step's folder, the font folder, icons, the
    screenshots of the game the install sheet shows."""
    inputs = Inputs()
    inputs.js, inputs.wasm = read_file(js), read_file(wasm)
    for scale, sub in SCALE_FOLDERS.items():
        folder = os.path.join(res, sub) if sub else res
        if not os.path.isdir(folder):
            continue
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if not os.path.isfile(path):
                continue
            target = "/res/" + (sub + "/" if sub else "") + name
            if name.endswith(".mp3"):
                if scale == 1:
                    inputs.package("sounds", None, "sounds")["files"][target] = read_file(path)
            elif name == SIZES_FILE:
                if scale == 1:
                    inputs.package("first", None, "first")["files"][target] = read_file(path)
            else:
                group = "first" if name in FIRST_PICTURES else "rest"
                inputs.package(group, scale, group)["files"][target] = read_file(path)
    for names, group in ((FIRST_FONTS, "first"), (LATER_FONTS, "rest")):
        for name in names:
            inputs.package(group, None, group)["files"]["/fonts/" + name] = read_file(os.path.join(fonts, name))
    if icons and os.path.isdir(icons):
        # The home screen's icon on an iPhone: opaque to the corners, which iOS rounds itself (it
        # fills a clear corner black), so the full tile of the maskable icon.
        wanted = {"favicon": "grillvane-32.png", "apple-touch-icon": "grillvane-maskable-180.png",
                  "any-192": "grillvane-192.png", "any-512": "grillvane-512.png",
                  "maskable-192": "grillvane-maskable-192.png", "maskable-512": "grillvane-maskable-512.png"}
        for key, name in wanted.items():
            path = os.path.join(icons, name)
            if os.path.isfile(path):
                inputs.icons[key] = read_file(path)
    if screenshots and os.path.isdir(screenshots):
        for name in sorted(os.listdir(screenshots)):
            if name.endswith(".png"):
                inputs.screenshots[name] = read_file(os.path.join(screenshots, name))
    order = {group: i for i, (group, _) in enumerate(GROUPS)}
    inputs.packages.sort(key=lambda p: (order[p["group"]], p["scale"] or 0))
    as_webp(inputs)
    cut_faces(inputs)
    return inputs


def cut_faces(inputs):
    """Every face of the packages cut down to FACE_CHARACTERS; kept whole without pyftsubset."""
    subset = shutil.which("pyftsubset")
    if not subset:
        print("package_page: no pyftsubset here: the faces go whole", file=sys.stderr)
        return
    work = tempfile.mkdtemp(prefix="gv-faces-")
    try:
        for p in inputs.packages:
            for path in sorted(p["files"]):
                if not path.endswith(".ttf"):
                    continue
                source, target = os.path.join(work, "whole.ttf"), os.path.join(work, "cut.ttf")
                with open(source, "wb") as f:
                    f.write(p["files"][path])
                subprocess.run([subset, source, "--unicodes=" + FACE_CHARACTERS, "--name-IDs=*", "--no-hinting",
                                "--output-file=" + target], check=True, stderr=subprocess.DEVNULL)
                p["files"][path] = read_file(target)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def as_webp(inputs):
    """Every picture of a scale's package re-encoded as lossless WebP where that is smaller; it
    keeps its name (the engine reads either from its header, the browser decodes either)."""
    cwebp = shutil.which("cwebp")
    if not cwebp:
        print("package_page: no cwebp here: the pictures go as PNG", file=sys.stderr)
        return
    work = tempfile.mkdtemp(prefix="gv-webp-")

    def one(job):
        n, data = job
        source, target = os.path.join(work, "%d.png" % n), os.path.join(work, "%d.webp" % n)
        with open(source, "wb") as f:
            f.write(data)
        subprocess.run([cwebp, "-quiet", "-lossless", "-exact", "-z", WEBP_EFFORT, source, "-o", target], check=True)
        packed = read_file(target)
        return packed if len(packed) < len(data) else data

    try:
        pictures = [(p, path) for p in inputs.packages if p["scale"] for path in sorted(p["files"])]
        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 1) as pool:
            encoded = list(pool.map(one, [(n, p["files"][path]) for n, (p, path) in enumerate(pictures)]))
        for (p, path), data in zip(pictures, encoded):
            p["files"][path] = data
    finally:
        shutil.rmtree(work, ignore_errors=True)


def package_name(p):
    return p["group"] + ("-%dx" % p["scale"] if p["scale"] else "")


def write_output(out, name, data, written):
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
    written.append(name)


def png_size(data):
    """A PNG's width and height, from its header."""
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise SystemExit("package_page: a screenshot is not a PNG")
    return int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")


def screenshot_label(name):
    """What a screenshot shows, from its file name: "02-opening.png" is "Grillvane: opening"."""
    words = re.sub(r"^[0-9]+[-_ ]*", "", os.path.splitext(name)[0]).replace("-", " ").replace("_", " ").strip()
    return "Grillvane: " + words if words else "Grillvane"


def manifest(icon_names, screenshots=()):
    """`screenshots`: (file name served, the name it was made as, width, height)."""
    icons = []
    for key, size in (("any-192", 192), ("any-512", 512), ("maskable-192", 192), ("maskable-512", 512)):
        if key in icon_names:
            icons.append({"src": icon_names[key], "sizes": "%dx%d" % (size, size), "type": "image/png",
                          "purpose": key.split("-")[0]})
    return {
        "id": "./",
        "name": "Grillvane",
        "short_name": "Grillvane",
        "description": "Run a fast-food grill: steaks, fries and drinks, served before the customers lose patience.",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "display_override": ["fullscreen", "standalone"],
        "orientation": "landscape",
        "theme_color": THEME_COLOUR,
        "background_color": BACKGROUND_COLOUR,
        "icons": icons,
        "screenshots": [{"src": src, "sizes": "%dx%d" % (w, h), "type": "image/png", "label": screenshot_label(made)}
                        for src, made, w, h in screenshots],
    }


def build(inputs, out, templates=HERE, compress=True):
    """Writes the page into `out` (made anew), with the compressed copies unless told not to.
    Returns the list the loader and the worker read."""
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    written = []
    js_name = hashed_name("grillvane", ".js", inputs.js)
    wasm_name = hashed_name("grillvane", ".wasm", inputs.wasm)
    write_output(out, js_name, inputs.js, written)
    write_output(out, wasm_name, inputs.wasm, written)

    packages = []
    for p in inputs.packages:
        blob, index = bytearray(), []
        for path in sorted(p["files"]):
            data = p["files"][path]
            index.append([path, len(blob), len(data)])
            blob += data
        blob = bytes(blob)
        name = hashed_name(package_name(p), ".pack", blob)
        write_output(out, name, blob, written)
        packages.append({"url": name, "group": p["group"], "scale": p["scale"], "phase": p["phase"],
                         "bytes": len(blob), "files": index})

    icon_names = {}
    for key, data in sorted(inputs.icons.items()):
        icon_names[key] = hashed_name("icon-" + key, ".png", data)
        write_output(out, icon_names[key], data, written)
    # Only the install sheet shows the screenshots: the service worker does not keep them.
    shots = []
    for made, data in sorted(inputs.screenshots.items()):
        served = hashed_name("screenshot-" + os.path.splitext(made)[0], ".png", data)
        write_output(out, served, data, written)
        shots.append((served, made) + png_size(data))
    manifest_bytes = json.dumps(manifest(icon_names, shots), indent=1).encode()
    manifest_name = hashed_name("grillvane", ".webmanifest", manifest_bytes)
    write_output(out, manifest_name, manifest_bytes, written)

    shell = [manifest_name] + [icon_names[k] for k in sorted(icon_names)]
    version = digest("\n".join(sorted(written)).encode() + b"".join(
        read_file(os.path.join(templates, name)) for name in ("index.html", "books_lock.js", "loader.js", "sw.js")))
    files = {"version": version,
             "code": {"js": js_name, "jsBytes": len(inputs.js), "wasm": wasm_name, "wasmBytes": len(inputs.wasm)},
             "packages": packages, "shell": shell, "screenshots": [(served, made) for served, made, _, _ in shots]}
    listing = json.dumps(files, separators=(",", ":"))

    head = ['<link rel="manifest" href="%s">' % manifest_name,
            '<meta name="theme-color" content="%s">' % THEME_COLOUR]
    if "favicon" in icon_names:
        head.append('<link rel="icon" type="image/png" sizes="32x32" href="%s">' % icon_names["favicon"])
    else:
        head.append('<link rel="icon" href="data:,">')
    if "apple-touch-icon" in icon_names:
        head.append('<link rel="apple-touch-icon" href="%s">' % icon_names["apple-touch-icon"])
    page = read_file(os.path.join(templates, "index.html")).decode()
    lock = read_file(os.path.join(templates, "books_lock.js")).decode()
    loader = read_file(os.path.join(templates, "loader.js")).decode()
    # The list sits in a JSON script element: "</" may not appear inside it.
    page = (page.replace("<!--gv:head-->", "\n".join(head))
                .replace("/*gv:files*/", listing.replace("</", "<\\/"))
                .replace("/*gv:lock*/", lock)
                .replace("/*gv:loader*/", loader)
                .replace("%GV_BACKGROUND%", BACKGROUND_COLOUR))
    for token in ("<!--gv:", "/*gv:", "%GV_"):
        if token in page:
            raise SystemExit("package_page: index.html still holds a %s placeholder" % token)
    write_output(out, "index.html", page.encode(), written)
    worker = read_file(os.path.join(templates, "sw.js")).decode().replace("/*gv:files*/null", listing)
    if "/*gv:" in worker:
        raise SystemExit("package_page: sw.js still holds a placeholder")
    write_output(out, "sw.js", worker.encode(), written)
    if compress:
        compress_all(out, written)
    return files


def compress_all(out, names):
    """A .gz and a .br beside every file that comes out smaller by at least 2 % and 512 bytes."""
    brotli = shutil.which("brotli")

    def one(name):
        path = os.path.join(out, name)
        data = read_file(path)
        worth = lambda packed: len(packed) <= len(data) * 0.98 and len(data) - len(packed) >= 512  # noqa: E731
        packed = gzip.compress(data, 9, mtime=0)
        if worth(packed):
            with open(path + ".gz", "wb") as f:
                f.write(packed)
        if brotli:
            run = subprocess.run([brotli, "-q", BROTLI_QUALITY, "-w", BROTLI_WINDOW, "-c", path], capture_output=True,
                                 check=True)
            if worth(run.stdout):
                with open(path + ".br", "wb") as f:
                    f.write(run.stdout)

    # The largest first, so that the longest brotli runs do not start last.
    worth_trying = sorted((n for n in names if n.endswith(COMPRESSIBLE)),
                          key=lambda n: os.path.getsize(os.path.join(out, n)), reverse=True)
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(4, os.cpu_count() or 1)) as pool:
        list(pool.map(one, worth_trying))


def read_list(dist):
    """The list a built page was made with, from its index.html."""
    page = read_file(os.path.join(dist, "index.html")).decode()
    found = re.search(r'<script id="gv-files" type="application/json">(.*?)</script>', page, re.S)
    return json.loads(found.group(1).replace("<\\/", "</"))


def read_dist(dist):
    """The inputs a built page was made from, to make another version of it."""
    files = read_list(dist)
    inputs = Inputs()
    inputs.js = read_file(os.path.join(dist, files["code"]["js"]))
    inputs.wasm = read_file(os.path.join(dist, files["code"]["wasm"]))
    for p in files["packages"]:
        blob = read_file(os.path.join(dist, p["url"]))
        package = inputs.package(p["group"], p["scale"], p["phase"])
        for path, at, size in p["files"]:
            package["files"][path] = blob[at:at + size]
    for name in files["shell"]:
        if name.startswith("icon-"):
            inputs.icons[name[len("icon-"):].rsplit(".", 2)[0]] = read_file(os.path.join(dist, name))
    for served, made in files.get("screenshots", []):
        inputs.screenshots[made] = read_file(os.path.join(dist, served))
    return inputs


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--js", required=True)
    parser.add_argument("--wasm", required=True)
    parser.add_argument("--res", required=True, help="the art step's folder (scale 1; 2x/ and 3x/ inside)")
    parser.add_argument("--fonts", required=True, help="the folder of the Liberation faces")
    parser.add_argument("--icons", help="the art step's icon folder")
    parser.add_argument("--screenshots", help="a folder of screenshots of the game (PNG) for the install sheet")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    if not shutil.which("brotli"):
        print("package_page: no brotli here: only .gz copies are written", file=sys.stderr)
    files = build(gather(args.js, args.wasm, args.res, args.fonts, args.icons, args.screenshots), args.out)
    first = files["code"]["jsBytes"] + files["code"]["wasmBytes"] + sum(
        p["bytes"] for p in files["packages"] if p["phase"] == "first" and p["scale"] in (None, 1))
    print("package_page: version %s, %d packages, %.2f MB before the first frame (uncompressed)" % (
        files["version"], len(files["packages"]), first / 1e6))


if __name__ == "__main__":
    main()
