#!/usr/bin/env python3
"""check_manual.py finds the faults it is there for, on small trees of its own."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_manual  # noqa: E402

PNG = b"\x89PNG\r\n\x1a\n" + b"\0" * 16


def write(path, content):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb" if isinstance(content, bytes) else "w", encoding=None if isinstance(content, bytes) else "utf-8") as f:
        f.write(content)


class ManualTree(unittest.TestCase):
    """A manual of two pages and a command page in cli/, each with a picture."""

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        root = self.dir.name
        self.sources = os.path.join(root, "docs")
        self.built = os.path.join(root, "src")
        self.html = os.path.join(root, "html")
        write(os.path.join(self.sources, "index.rst"), "Руководство\n===========\n\n.. figure:: pictures/window.png\n")
        write(os.path.join(self.sources, "cli", "check.rst"), "check\n=====\n\n.. image:: ../pictures/check.png\n   :alt: x\n")
        for name in ("window.png", "check.png"):
            write(os.path.join(self.built, "pictures", name), PNG)
        write(os.path.join(self.html, "index.html"),
              '<html><head><link href="_static/basic.css" rel="stylesheet"></head><body>'
              '<a href="cli/check.html#check">check</a> <a href="#top" id="top">вверх</a>'
              '<img src="_images/window.png"> <a href="https://example.org/">вне</a>'
              '<a href="mailto:a@b">почта</a></body></html>')
        write(os.path.join(self.html, "cli", "check.html"),
              '<html><body><section id="check"><a href="../index.html">назад</a>'
              '<a href="../">корень</a></section></body></html>')
        write(os.path.join(self.html, "_static", "basic.css"), "a { background: url(file.png) }")
        write(os.path.join(self.html, "_static", "file.png"), PNG)
        write(os.path.join(self.html, "_images", "window.png"), PNG)

    def tearDown(self):
        self.dir.cleanup()

    def faults(self):
        return check_manual.picture_faults(self.sources, self.built) + check_manual.link_faults(self.html)

    def test_a_whole_manual_has_no_faults(self):
        self.assertEqual(self.faults(), [])
        self.assertEqual(check_manual.main(["check", self.sources, self.built, self.html]), 0)

    def test_each_fault_is_named(self):
        cases = [
            ("a picture not made", lambda: os.remove(os.path.join(self.built, "pictures", "check.png")),
             "cli/check.rst: the picture pictures/check.png was not made"),
            ("a picture that is not a PNG", lambda: write(os.path.join(self.built, "pictures", "window.png"), "text"),
             "index.rst: the picture pictures/window.png is not a PNG"),
            ("a page linked to that is not there", lambda: os.remove(os.path.join(self.html, "cli", "check.html")),
             "index.html: cli/check.html#check names no file"),
            ("an image of a page that is not there", lambda: os.remove(os.path.join(self.html, "_images", "window.png")),
             "index.html: _images/window.png names no file"),
            ("a style sheet that is not there", lambda: os.remove(os.path.join(self.html, "_static", "basic.css")),
             "index.html: _static/basic.css names no file"),
            ("a place on a page that is not there",
             lambda: write(os.path.join(self.html, "cli", "check.html"), '<a href="../index.html#bottom">x</a>'),
             "cli/check.html: ../index.html#bottom names no place in index.html"),
            ("a style sheet's picture that is not there", lambda: os.remove(os.path.join(self.html, "_static", "file.png")),
             "_static/basic.css: url(file.png) names no file"),
            ("a link out of the manual",
             lambda: write(os.path.join(self.html, "cli", "check.html"), '<a href="../../docs/index.rst">x</a>'),
             "cli/check.html: ../../docs/index.rst leads out of the manual"),
            ("no contents", lambda: os.rename(os.path.join(self.html, "index.html"), os.path.join(self.html, "main.html")),
             "no contents page"),
        ]
        for what, damage, expected in cases:
            with self.subTest(what):
                self.tearDown()  # a whole tree for each case
                self.setUp()
                damage()
                faults = self.faults()
                self.assertTrue(any(expected in fault for fault in faults), f"{expected!r} not in {faults}")
                self.assertEqual(check_manual.main(["check", self.sources, self.built, self.html]), 1)

    def test_a_manual_not_built_fails(self):
        self.assertEqual(check_manual.main(["check", self.sources, self.built, os.path.join(self.dir.name, "none")]), 1)


if __name__ == "__main__":
    unittest.main()
