"""Lighthouse's figures for the page (not a test): Lighthouse 12 with its mobile preset on the
page served as `scripts/web --serve` serves it (host/web/page_server.py), once as the preset has
it (a phone held upright) and once sideways on a fine phone (844 x 390 at a pixel ratio of 3).
Each run prints the scores of performance, accessibility and best practices, the layout shift,
the total blocking time, the bytes transferred, and what Lighthouse found wanting.

    python3 tests/web/lighthouse_figures.py DIST_DIR [--runs N] [--keep DIR]

Lighthouse (npm lighthouse@12.2.3, on the machine's Node) is installed on first use into a cache
folder beside the page's build (DIST_DIR/../cache/lighthouse), never into the tree. It drives
the machine's Chromium; --keep DIR keeps each run's whole report there."""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Server, chromium_path  # noqa: E402

LIGHTHOUSE = "lighthouse@12.2.3"
RUNS = {
    "upright": [],  # the mobile preset: 412 x 823 at 1.75, 4x slower CPU, a slow 4G link (simulated)
    "sideways": ["--screenEmulation.mobile", "--screenEmulation.width=844", "--screenEmulation.height=390",
                 "--screenEmulation.deviceScaleFactor=3"],
}
CATEGORIES = ("performance", "accessibility", "best-practices")
# What the page aims at on both runs: (figure, at least or at most, bound).
GOALS = [("performance", ">=", 0.90), ("accessibility", ">=", 1.0), ("best-practices", ">=", 1.0),
         ("layout shift", "<=", 0.05), ("blocking ms", "<=", 200)]
CHROME_FLAGS = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--mute-audio"]


def installed(cache):
    """The Lighthouse command line in the cache folder, installed there first when missing."""
    cli = os.path.join(cache, "node_modules", ".bin", "lighthouse")
    package = os.path.join(cache, "node_modules", "lighthouse", "package.json")
    wanted = LIGHTHOUSE.split("@")[1]
    try:
        with open(package) as f:
            if json.load(f).get("version") == wanted and os.path.exists(cli):
                return cli
    except (OSError, ValueError):
        pass
    if not shutil.which("npm"):
        raise SystemExit("lighthouse_figures: npm is needed to install %s (scripts/setup --web)" % LIGHTHOUSE)
    os.makedirs(cache, exist_ok=True)
    print("lighthouse_figures: installing %s into %s" % (LIGHTHOUSE, cache), flush=True)
    subprocess.run(["npm", "install", "--prefix", cache, "--no-audit", "--no-fund", "--silent", LIGHTHOUSE],
                   check=True)
    return cli


def run(cli, url, extra, report):
    flags = CHROME_FLAGS + (["--no-sandbox"] if os.geteuid() == 0 else [])
    env = dict(os.environ, CHROME_PATH=chromium_path())
    done = subprocess.run([cli, url, "--output=json", "--output-path=" + report, "--quiet",
                           "--only-categories=" + ",".join(CATEGORIES), "--chrome-flags=" + " ".join(flags)] + extra,
                          env=env, capture_output=True, text=True, timeout=300)
    if done.returncode != 0 or not os.path.exists(report):
        raise SystemExit("lighthouse_figures: Lighthouse failed:\n" + done.stderr[-3000:])
    with open(report) as f:
        return json.load(f)


def figures(result):
    audits, scores = result["audits"], result["categories"]
    return {
        "performance": scores["performance"]["score"],
        "accessibility": scores["accessibility"]["score"],
        "best-practices": scores["best-practices"]["score"],
        "layout shift": audits["cumulative-layout-shift"]["numericValue"],
        "blocking ms": audits["total-blocking-time"]["numericValue"],
        "MB transferred": audits["total-byte-weight"]["numericValue"] / 1e6,
        "first paint ms": audits["first-contentful-paint"]["numericValue"],
        "largest paint ms": audits["largest-contentful-paint"]["numericValue"],
    }


def wanting(result):
    """The audits of the three categories that did not pass, with what Lighthouse says of each."""
    out = []
    for name in CATEGORIES:
        for ref in result["categories"][name]["auditRefs"]:
            audit = result["audits"][ref["id"]]
            if audit.get("score") is not None and audit["score"] < 1 and ref.get("weight", 0) > 0:
                out.append("%s %.2f%s" % (ref["id"], audit["score"],
                                          " (%s)" % audit["displayValue"] if audit.get("displayValue") else ""))
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("dist")
    parser.add_argument("--runs", type=int, default=1, help="runs of each kind (default 1)")
    parser.add_argument("--keep", help="a folder to keep each run's report in")
    args = parser.parse_args()
    dist = os.path.abspath(args.dist)
    if not chromium_path():
        raise SystemExit("lighthouse_figures: no chromium installed (scripts/setup --web)")
    cli = installed(os.path.join(os.path.dirname(dist), "cache", "lighthouse"))
    reports = args.keep or tempfile.mkdtemp(prefix="grillvane-lighthouse-")
    os.makedirs(reports, exist_ok=True)
    server = Server(dist)
    try:
        for n in range(args.runs):
            for kind, extra in RUNS.items():
                report = os.path.join(reports, "%s-%d.json" % (kind, n + 1))
                result = run(cli, server.url, extra, report)
                got = figures(result)
                print("%s: %s" % (kind, ", ".join(
                    "%s %s" % (key, ("%.2f" % value) if value < 100 else "%.0f" % value) for key, value in got.items())))
                unmet = ["%s %s %s" % (key, sign, bound) for key, sign, bound in GOALS
                         if not (got[key] >= bound if sign == ">=" else got[key] <= bound)]
                print("  goals unmet: %s" % (", ".join(unmet) or "none"))
                print("  wanting: %s" % (", ".join(wanting(result)) or "nothing"), flush=True)
    finally:
        server.stop()
        if not args.keep:
            shutil.rmtree(reports, ignore_errors=True)


if __name__ == "__main__":
    main()
