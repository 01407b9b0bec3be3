#!/usr/bin/env python3
"""What a Windows program carries for Explorer: its version resource's
strings, its application manifest and its icon, read from the PE file.

  pe_resources.py PROGRAM.exe        prints "Name: value" for every string of
                                     the version resource, then "manifest:
                                     yes|no" and "icon: yes|no"
"""
import struct
import sys

RT_ICON_GROUP, RT_VERSION, RT_MANIFEST = 14, 16, 24


def sections(data):
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        sys.exit("pe_resources.py: not a PE file")
    count, optional_size = struct.unpack_from("<H", data, pe + 6)[0], struct.unpack_from("<H", data, pe + 20)[0]
    table = pe + 24 + optional_size
    for i in range(count):
        name, vsize, vaddr, rsize, raddr = struct.unpack_from("<8sIIII", data, table + 40 * i)
        yield name.rstrip(b"\0"), vaddr, vsize, raddr, rsize


def resources(data):
    """{type: [bytes of each resource of that type]}"""
    rsrc = next((s for s in sections(data) if s[0] == b".rsrc"), None)
    if rsrc is None:
        return {}
    _, vaddr, _, raddr, _ = rsrc
    base = raddr

    def directory(offset):
        named, ids = struct.unpack_from("<HH", data, base + offset + 12)
        for i in range(named + ids):
            ident, target = struct.unpack_from("<II", data, base + offset + 16 + 8 * i)
            yield ident, target

    found = {}

    def leaves(offset):
        for _, target in directory(offset):
            if target & 0x80000000:
                yield from leaves(target & 0x7FFFFFFF)
            else:
                rva, size = struct.unpack_from("<II", data, base + target)
                yield data[rva - vaddr + raddr:rva - vaddr + raddr + size]

    for kind, target in directory(0):
        if target & 0x80000000:
            found[kind] = list(leaves(target & 0x7FFFFFFF))
    return found


def version_strings(block):
    """The StringFileInfo strings of a VS_VERSIONINFO block."""
    strings = {}

    def walk(offset, end, depth):
        while offset < end:
            length, value_length, kind = struct.unpack_from("<HHH", block, offset)
            if length == 0:
                break
            key_end = offset + 6
            while block[key_end:key_end + 2] != b"\0\0":
                key_end += 2
            key = block[offset + 6:key_end].decode("utf-16-le")
            value_at = (key_end + 2 + 3) & ~3
            if depth == 3 and kind == 1:
                text = block[value_at:value_at + 2 * value_length].decode("utf-16-le").rstrip("\0")
                strings[key] = text
                child = offset + length
            else:
                child = value_at + (value_length if kind == 0 else 2 * value_length)
                child = (child + 3) & ~3
                walk(child, offset + length, depth + 1)
            offset = (offset + length + 3) & ~3

    walk(0, len(block), 0)
    return strings


def main():
    data = open(sys.argv[1], "rb").read()
    found = resources(data)
    for block in found.get(RT_VERSION, []):
        for key, value in version_strings(block).items():
            print(f"{key}: {value}")
    print("manifest:", "yes" if found.get(RT_MANIFEST) else "no")
    print("icon:", "yes" if found.get(RT_ICON_GROUP) else "no")
    for block in found.get(RT_MANIFEST, []):
        sys.stderr.write(block.decode("utf-8", "replace"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
