#!/usr/bin/env python3
"""Every chapter F1 opens is in the built user manual:

  check_chapters.py LAUNCHER_H HTML

reads the chapters of `namespace manualchapter` in LAUNCHER_H
(src/shell/launcher.h: "page" or "page#section") and checks that HTML has
page.html and, for a section, an element of that id on it. Prints every
fault and exits 1 when there is one, 2 when LAUNCHER_H names no chapter.
"""
import os
import re
import sys
from html.parser import HTMLParser

NAMESPACE = re.compile(r"namespace manualchapter \{(.*?)\}\s*//\s*namespace manualchapter", re.DOTALL)
CHAPTER = re.compile(r'std::string_view\s+\w+\s*=\s*"([^"]+)"')


class Ids(HTMLParser):
    def __init__(self):
        super().__init__()
        self.ids = set()

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if name == "id" and value:
                self.ids.add(value)


def chapters(header):
    with open(header, encoding="utf-8") as f:
        found = NAMESPACE.search(f.read())
    return CHAPTER.findall(found.group(1)) if found else []


def faults(header, html):
    named = chapters(header)
    if not named:
        return None
    out = []
    for chapter in named:
        page, _, section = chapter.partition("#")
        path = os.path.join(html, page + ".html")
        if not os.path.isfile(path):
            out.append(f"{chapter}: no page {path}")
            continue
        if section:
            parser = Ids()
            with open(path, encoding="utf-8") as f:
                parser.feed(f.read())
            if section not in parser.ids:
                out.append(f"{chapter}: {page}.html has no section {section}")
    return out


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    found = faults(argv[1], argv[2])
    if found is None:
        print(f"{argv[1]}: no chapters found in namespace manualchapter", file=sys.stderr)
        return 2
    for fault in found:
        print(fault, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
