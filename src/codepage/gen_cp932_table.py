#!/usr/bin/env python3
"""Writes src/codepage/cp932_table.txt from Python's own 'cp932' codec.

The table is a second, independent account of code page 932 against which the
diary's codec is checked. One line for every single byte and every lead/trail
pair that Python decodes:

    <bytes hex> <code point hex> <bytes Python encodes that code point to>

The third column differs from the first for characters with two codes (NEC and
IBM duplicates), where the encoder picks its preferred one.

Usage: src/codepage/gen_cp932_table.py [output]   (default: src/codepage/cp932_table.txt)
"""
import pathlib
import sys


def entries():
    for b in range(256):
        try:
            yield bytes([b]), bytes([b]).decode("cp932")
        except UnicodeDecodeError:
            pass
    for lead in range(0x81, 0x100):
        for trail in range(0x40, 0x100):
            raw = bytes([lead, trail])
            try:
                text = raw.decode("cp932")
            except UnicodeDecodeError:
                continue
            if len(text) == 1:  # a pair, not a single byte followed by another
                yield raw, text


def main():
    here = pathlib.Path(__file__).resolve().parent
    root = here.parent.parent
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else here / "cp932_table.txt"
    lines = [
        "# Code page 932 as Python's 'cp932' codec sees it; made by src/codepage/gen_cp932_table.py.",
        "# bytes codepoint preferred-bytes",
    ]
    singles = set()
    for raw, text in entries():
        if len(raw) == 1:
            singles.add(raw[0])
        elif raw[0] in singles:
            continue  # a single-byte character cannot lead a pair
        back = text.encode("cp932")
        lines.append(f"{raw.hex().upper()} {ord(text):04X} {back.hex().upper()}")
    out.write_text("\n".join(lines) + "\n", encoding="ascii")
    print(f"{out}: {len(lines) - 2} entries")


if __name__ == "__main__":
    main()
