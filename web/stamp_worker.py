"""Writes a site's service worker (SITE/sw.js) from its template: the files it keeps for offline play
and a cache name made from their contents, so a new build of any of them is a new worker.

usage: stamp_worker.py SITE_DIR [TEMPLATE]"""
import hashlib
import json
import os
import sys

FILES = ["index.html", "page.js", "ferris-park.js", "ferris-park.wasm", "ferris-park.data",
         "manifest.webmanifest", "icon-192.png", "icon-512.png"]


def stamp(site, template):
    digest = hashlib.sha256()
    for name in FILES:
        with open(os.path.join(site, name), "rb") as f:
            digest.update(f.read())
    version = digest.hexdigest()[:16]
    with open(template) as f:
        text = f.read()
    text = text.replace("@VERSION@", version).replace("@FILES@", ", ".join(json.dumps(n) for n in FILES))
    with open(os.path.join(site, "sw.js.tmp"), "w") as f:
        f.write(text)
    os.replace(os.path.join(site, "sw.js.tmp"), os.path.join(site, "sw.js"))
    return version


if __name__ == "__main__":
    site = sys.argv[1]
    template = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "shell", "sw.js")
    print(stamp(site, template))
