#!/usr/bin/env python3
"""Writes the year ledger fixtures beside this script, with Python's own cp932
codec, so that the diary's reader and writer are checked against bytes it did
not produce itself. ledger_fixture.h computes the same day contents in C++.

  1998_mar_jan.pelrin  March 1998 saved before January: 62 records
  2000_all.pelrin      every month of leap year 2000, May first: 366 records
"""
import calendar
import pathlib

HERE = pathlib.Path(__file__).resolve().parent


def minutes(m, d):
    if d % 10 == 0:
        return "   "
    if d == 5:
        return "  5"
    if d == 6:
        return "120"
    return f"{(m * 37 + d * 11) % 1000:>3}"


def note(m, d):
    if d == 31:
        return "あいうえおかきくけこさしすせそた"
    if d % 4 == 0:
        return ""
    if d == 7:
        return "ｶﾅ～①Ⅰ"
    return f"{m}月{d}日"


def record(m, d):
    text = note(m, d) + "\u3000" * 16
    raw = f"{m:02d}{minutes(m, d)}".encode("ascii") + text[:16].encode("cp932").ljust(32, b" ")
    assert len(raw) == 37
    return raw


def year_file(year, months):
    return b"".join(record(m, d) for m in months for d in range(1, calendar.monthrange(year, m)[1] + 1))


def main():
    (HERE / "1998_mar_jan.pelrin").write_bytes(year_file(1998, [3, 1]))
    (HERE / "2000_all.pelrin").write_bytes(year_file(2000, [5, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12]))


if __name__ == "__main__":
    main()
