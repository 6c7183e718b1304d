#!/usr/bin/env python3
"""Stamps a built web folder with its build's version.

    python3 web/stamp.py TEMPLATE_DIR APP_DIR

Writes APP_DIR/index.html and APP_DIR/sw.js from the templates in TEMPLATE_DIR (web/):
the version (the first 12 hex digits of a SHA-256 over every served file) goes into the
page's version line and its game files' addresses, and the worker gets the version and
each file's SHA-256, so it keeps exactly this build offline. The served files are
serve.py's GAME_FILES.
"""
import hashlib
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from serve import GAME_FILES  # noqa: E402

MARK = "@GOBBLE_VERSION@"


def write(path, data):
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def main(argv):
    if len(argv) != 3:
        print("usage: stamp.py TEMPLATE_DIR APP_DIR", file=sys.stderr)
        return 2
    templates, app = argv[1], argv[2]
    read = lambda folder, name: open(os.path.join(folder, name), "rb").read()
    try:
        page, worker = read(templates, "index.html"), read(templates, "sw.js")
        kept = {name: read(app, name) for name in GAME_FILES if name not in ("index.html", "sw.js")}
    except OSError as e:
        print(f"stamp.py: {e.filename}: {e.strerror}", file=sys.stderr)
        return 1
    if MARK.encode() not in page or MARK.encode() not in worker:
        print(f"stamp.py: index.html or sw.js in {templates} has no {MARK}", file=sys.stderr)
        return 1
    # The templates count in the version, so a change to the page or worker alone is a new build.
    listing = sorted([("index.html", page), ("sw.js", worker)] + list(kept.items()))
    version = hashlib.sha256("".join(
        f"{name}\0{hashlib.sha256(data).hexdigest()}\n" for name, data in listing).encode()).hexdigest()[:12]
    page = page.replace(MARK.encode(), version.encode())
    kept["index.html"] = page
    hashes = {name: hashlib.sha256(data).hexdigest() for name, data in sorted(kept.items())}
    worker = worker.replace(MARK.encode(), version.encode()).replace(
        b"@GOBBLE_FILES@", json.dumps(hashes, separators=(",", ":")).encode())
    write(os.path.join(app, "index.html"), page)
    write(os.path.join(app, "sw.js"), worker)
    print(f"stamp.py: build {version}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
