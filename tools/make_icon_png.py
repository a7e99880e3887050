#!/usr/bin/env python3
"""Writes the program icon (three blocks: blue, yellow, red) as a PNG of SIZE pixels."""
import struct
import sys
import zlib


def icon_pixels(size):
    blue, yellow, red, black = (0, 0, 255, 255), (255, 255, 0, 255), (255, 0, 0, 255), (0, 0, 0, 255)
    clear = (0, 0, 0, 0)
    scale = size / 128.0
    top, bottom = int(24 * scale), int(104 * scale)
    edges = [int(v * scale) for v in (10, 46, 82, 118)]
    border = max(1, int(round(2 * scale / 2)))
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            px = clear
            if top <= y < bottom and edges[0] <= x < edges[3]:
                block = 0 if x < edges[1] else 1 if x < edges[2] else 2
                px = (blue, yellow, red)[block]
                if (y - top < border or bottom - 1 - y < border or
                        any(abs(x - e) < border for e in edges) or edges[3] - 1 - x < border):
                    px = black
            row.append(px)
        rows.append(row)
    return rows


def png(size):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in icon_pixels(size))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    size = int(sys.argv[1])
    with open(sys.argv[2], "wb") as f:
        f.write(png(size))
