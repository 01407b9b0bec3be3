#!/usr/bin/env python3
"""Pictures of windows on Xvfb, read from its frame buffer file (-fbdir).

  window_picture.py save SCREEN X Y W H OUT   the window's rectangle as OUT.png
                                              (to look at) and OUT.ppm (to probe)
  window_picture.py probe A.ppm B.ppm X R,G,B DX,DY ...
      finds in both pictures the first row whose pixel in column X has the
      colour R,G,B (the anchor: the heights of the menu bar and the tab bar
      are the style's), then compares the colour at each point DX,DY from
      (0, that row); exits 1 when any differs
  window_picture.py text A.ppm B.ppm X R,G,B DX,DY,W,H ...
      with the same anchor, counts the text's dark pixels in each rectangle
      of both pictures (a field's digits, a caption); exits 1 when A has
      none there (the rectangle misses the text) or B has fewer than half
      of A's (text invisible or clipped in B); a rectangle written -DX,DY,W,H
      must stay free of dark pixels in B as it is in A (no scroll bar's arrow
      where the Linux window has none)
"""
import struct
import sys
import zlib


def read_xwd(path):
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, bits_per_pixel, bytes_per_line = fields[0], fields[11], fields[12]
    width, height, ncolors, byte_order = fields[4], fields[5], fields[19], fields[7]
    if bits_per_pixel != 32:
        sys.exit(f"window_picture.py: {bits_per_pixel} bits a pixel, expected 32")
    start = header_size + 12 * ncolors
    return data[start:], width, height, bytes_per_line, byte_order


def crop(path, x, y, w, h):
    pixels, width, height, stride, byte_order = read_xwd(path)
    rows = []
    for row in range(y, min(y + h, height)):
        line = bytearray()
        for col in range(x, min(x + w, width)):
            b = pixels[row * stride + col * 4: row * stride + col * 4 + 4]
            # LSBFirst (0): B G R X in memory.
            line += bytes((b[2], b[1], b[0])) if byte_order == 0 else bytes((b[1], b[2], b[3]))
        rows.append(bytes(line))
    return rows


def write_png(path, rows):
    h, w = len(rows), len(rows[0]) // 3

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    raw = b"".join(b"\x00" + r for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def write_ppm(path, rows):
    with open(path, "wb") as f:
        f.write(b"P6 %d %d 255\n" % (len(rows[0]) // 3, len(rows)) + b"".join(rows))


def read_ppm(path):
    data = open(path, "rb").read()
    header, _, body = data.partition(b"\n")
    _, w, h, _ = header.split()
    return body, int(w), int(h)


def dark_pixels(data, w, top, rect):
    dx, dy, rw, rh = rect
    count = 0
    for y in range(top + dy, top + dy + rh):
        for x in range(dx, dx + rw):
            if max(data[(y * w + x) * 3:(y * w + x) * 3 + 3]) < 110:
                count += 1
    return count


def text_probe(a, aw, b, bw, ya, yb, rects):
    failed = 0
    for rect_text in rects:
        blank = rect_text.startswith("-")
        rect = tuple(map(int, rect_text.lstrip("-").split(",")))
        na, nb = dark_pixels(a, aw, ya, rect), dark_pixels(b, bw, yb, rect)
        ok = (na == 0 and nb == 0) if blank else (na > 0 and 2 * nb >= na)
        failed += not ok
        verdict = ("blank" if ok else "NOT BLANK") if blank else ("text" if ok else "TEXT MISSING")
        print(f"{rect_text}: {na} {nb} dark pixels {verdict}")
    return 1 if failed else 0


def main():
    if sys.argv[1] == "save":
        screen, x, y, w, h, out = sys.argv[2], *map(int, sys.argv[3:7]), sys.argv[7]
        rows = crop(screen, x, y, w, h)
        write_png(out + ".png", rows)
        write_ppm(out + ".ppm", rows)
        return 0
    a, aw, ah = read_ppm(sys.argv[2])
    b, bw, bh = read_ppm(sys.argv[3])
    column = int(sys.argv[4])
    anchor = tuple(map(int, sys.argv[5].split(",")))

    def pixel(data, w, x, y):
        return tuple(data[(y * w + x) * 3:(y * w + x) * 3 + 3])

    def anchor_row(data, w, h):
        return next((y for y in range(h) if pixel(data, w, column, y) == anchor), None)

    ya, yb = anchor_row(a, aw, ah), anchor_row(b, bw, bh)
    if ya is None or yb is None:
        print(f"anchor colour {anchor} not found in column {column}: rows {ya}, {yb}")
        return 1
    if sys.argv[1] == "text":
        return text_probe(a, aw, b, bw, ya, yb, sys.argv[6:])
    differ = 0
    for point in sys.argv[6:]:
        dx, dy = map(int, point.split(","))
        ca, cb = pixel(a, aw, dx, ya + dy), pixel(b, bw, dx, yb + dy)
        same = "same" if ca == cb else "DIFFERENT"
        differ += ca != cb
        print(f"{dx},{dy}: {ca} {cb} {same}")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
