#!/usr/bin/env python3
"""trace_wire_time.py TRACE.txt: from a frame trace (zenod-cli --trace), the
bytes that went over the line both ways, their wire time at 57600 baud (10
bits a byte), the span the trace covers, and span / wire time.

A request is its code (one wire byte a hex digit: one for codes up to 0F,
two above; hex in the trace), its number (one wire byte a hex digit; decimal
in the trace), two wire bytes a data byte and the checksum (2); a reply the
same without the number."""
import re
import sys

LINE_BYTES_PER_SECOND = 5760


def main():
    wire = 0
    first = last = None
    for line in open(sys.argv[1], encoding="utf-8"):
        m = re.match(r"\s*(\d+) ([<>=]) (.*)$", line)
        if not m:
            continue
        at, kind, rest = int(m.group(1)), m.group(2), m.group(3).split()
        code_bytes = 1 if kind != "=" and rest[0] != "bad" and int(rest[0], 16) <= 0x0F else 2
        first = at if first is None else first
        last = at
        if kind == ">":
            number = int(next((f for f in rest if f.startswith("#")), "#0")[1:])
            data = [f for f in rest[1:] if not f.startswith("#")]
            wire += code_bytes + len(format(number, "x")) + 2 * len(data) + 2
        elif kind == "<" and rest[0] != "bad":
            wire += code_bytes + 2 * (len(rest) - 1) + 2
    wire_s = wire / LINE_BYTES_PER_SECOND
    span_s = (last - first) / 1000 if first is not None else 0.0
    print(f"wire_bytes={wire} wire_s={wire_s:.2f} span_s={span_s:.2f} ratio={span_s / wire_s:.3f}")


if __name__ == "__main__":
    main()
