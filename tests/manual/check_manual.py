#!/usr/bin/env python3
"""The built user manual holds together:

  check_manual.py SOURCES BUILT_SOURCES HTML

- every picture a page of SOURCES (docs/manual, `.. figure::` and
  `.. image::` in any .rst below it) names was made: the file is in
  BUILT_SOURCES (build/docs/manual/src, where the pictures tool wrote it)
  and is a PNG;
- every internal link of the HTML (href and src of every page, url() of
  every style sheet) names a file of HTML, and a link with a fragment an id
  of that page;
- HTML has its contents page, index.html.

Builds nothing: the target `manual` does. Prints every fault and exits 1
when there is one.
"""
import os
import re
import sys
from html.parser import HTMLParser
from urllib.parse import unquote, urlsplit

PICTURE = re.compile(r"^\s*\.\.\s+(?:figure|image)::\s*(\S+)\s*$", re.MULTILINE)
CSS_URL = re.compile(r"url\(\s*['\"]?([^'\")]+)['\"]?\s*\)")
PNG_MAGIC = b"\x89PNG\r\n\x1a\n"


def named_pictures(sources):
    """(rst file, picture path relative to the sources) for every picture named."""
    found = []
    for folder, dirs, files in os.walk(sources):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(".rst"):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as f:
                text = f.read()
            for target in PICTURE.findall(text):
                if target.startswith("/"):  # Sphinx: relative to the source root
                    rel = target.lstrip("/")
                else:
                    rel = os.path.normpath(os.path.join(os.path.relpath(folder, sources), target))
                found.append((os.path.relpath(path, sources), rel))
    return found


def picture_faults(sources, built):
    faults = []
    for page, rel in named_pictures(sources):
        made = os.path.join(built, rel)
        if not os.path.isfile(made):
            faults.append(f"{page}: the picture {rel} was not made (no {made})")
            continue
        with open(made, "rb") as f:
            if f.read(8) != PNG_MAGIC:
                faults.append(f"{page}: the picture {rel} is not a PNG")
    return faults


class Links(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.links = []
        self.ids = set()

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if name in ("id", "name") and value:
                self.ids.add(value)
            if name in ("href", "src") and value is not None:
                self.links.append(value)


def internal(link):
    """The (path, fragment) a link names in the manual, or None for one outside it."""
    parts = urlsplit(link)
    if parts.scheme or parts.netloc:
        return None  # http:, mailto:, data:, javascript: ...
    return unquote(parts.path), unquote(parts.fragment)


def link_faults(html, counted=None):
    faults = []
    if not os.path.isfile(os.path.join(html, "index.html")):
        faults.append(f"no contents page {os.path.join(html, 'index.html')}")
    pages = {}
    styles = []
    for folder, dirs, files in os.walk(html):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(folder, name)
            if name.endswith(".html"):
                parser = Links()
                with open(path, encoding="utf-8") as f:
                    parser.feed(f.read())
                pages[os.path.normpath(path)] = parser
            elif name.endswith(".css"):
                styles.append(path)
    root = os.path.normpath(html)
    for path, parser in sorted(pages.items()):
        for link in parser.links:
            target = internal(link)
            if target is None:
                continue
            if counted is not None:
                counted.append(link)
            rel_path, fragment = target
            resolved = path if rel_path == "" else os.path.normpath(os.path.join(os.path.dirname(path), rel_path))
            where = os.path.relpath(path, root)
            if not (resolved == root or resolved.startswith(root + os.sep)):
                faults.append(f"{where}: {link} leads out of the manual")
            elif os.path.isdir(resolved):
                if not os.path.isfile(os.path.join(resolved, "index.html")):
                    faults.append(f"{where}: {link} names a folder without index.html")
            elif not os.path.isfile(resolved):
                faults.append(f"{where}: {link} names no file")
            elif fragment and resolved in pages and fragment not in pages[resolved].ids:
                faults.append(f"{where}: {link} names no place in {os.path.relpath(resolved, root)}")
    for path in styles:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for link in CSS_URL.findall(text):
            target = internal(link)
            if target is None or not target[0]:
                continue
            resolved = os.path.normpath(os.path.join(os.path.dirname(path), target[0]))
            if not os.path.isfile(resolved):
                faults.append(f"{os.path.relpath(path, root)}: url({link}) names no file")
    return faults


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    sources, built, html = argv[1:]
    if not os.path.isdir(html):
        print(f"check_manual.py: no manual at {html} (build the target manual)", file=sys.stderr)
        return 1
    links = []
    faults = picture_faults(sources, built) + link_faults(html, links)
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        return 1
    print(f"check_manual.py: the {len(named_pictures(sources))} pictures named in {sources} were made,"
          f" the {len(links)} internal links of {html} resolve")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
