#!/usr/bin/env python3
"""Writes the program icon as a Windows .ico: the sizes Explorer and the title
bar ask for, drawn by make_icon_png. Sizes up to 64 are stored as bitmaps,
which every Windows shell reads; 128 and 256 as PNG, as Windows keeps the
large ones."""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_icon_png import icon_pixels, png  # noqa: E402

SIZES = (16, 20, 24, 32, 40, 48, 64, 128, 256)


def bitmap(size):
    """A 32-bit BGRA DIB, bottom row first, with its 1-bit AND mask."""
    rows = icon_pixels(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_row_bytes = (size + 31) // 32 * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_row_bytes)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:  # transparent where the shell draws without alpha
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + colour + bytes(mask)


def ico(sizes=SIZES):
    images = [png(s) if s >= 128 else bitmap(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(sizes, images):
        side = 0 if size >= 256 else size  # 0 stands for 256
        out += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_icon_ico.py OUT.ico")
    with open(sys.argv[1], "wb") as f:
        f.write(ico())
