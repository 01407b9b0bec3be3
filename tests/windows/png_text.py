#!/usr/bin/env python3
"""Text pixels of two PNG pictures of the same drawing (the Linux and the
Windows program's), compared in rectangles:

  png_text.py A.png B.png X,Y,W,H ...
      counts the dark pixels (text, lines) of each rectangle in both; exits 1
      when the pictures differ in height or by more than 5 % in width (the
      heading's width is the rasteriser's), A has none in a rectangle (it misses
      the text), or B has fewer than half of A's (boxes or nothing instead
      of text, a font that does not render).
"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"png_text.py: {path} is no PNG file")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4, 0: 1, 4: 2}.get(colour)
    if depth != 8 or channels is None or interlace:
        sys.exit(f"png_text.py: {path}: only 8-bit, non-interlaced grey or RGB(A) pictures")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


def dark(picture, rect):
    width, height, channels, rows = picture
    x0, y0, w, h = rect
    count = 0
    for y in range(y0, min(y0 + h, height)):
        for x in range(x0, min(x0 + w, width)):
            if max(rows[y][x * channels:x * channels + min(channels, 3)]) < 110:
                count += 1
    return count


def main():
    a, b = read_png(sys.argv[1]), read_png(sys.argv[2])
    if a[1] != b[1] or abs(a[0] - b[0]) * 20 > a[0]:
        print(f"sizes differ: {a[0]}x{a[1]} and {b[0]}x{b[1]}")
        return 1
    failed = 0
    for text in sys.argv[3:]:
        rect = tuple(map(int, text.split(",")))
        na, nb = dark(a, rect), dark(b, rect)
        ok = na > 0 and 2 * nb >= na
        failed += not ok
        print(f"{text}: {na} {nb} dark pixels {'text' if ok else 'TEXT MISSING'}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
