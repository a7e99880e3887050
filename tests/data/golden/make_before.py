#!/usr/bin/env python3
"""Writes the folder the end-to-end session test starts from, with Python's
cp932 codec: settings at December 1998 and 3000 an hour, a December block with
hand-edited fields ("005", half-width letters), January 1999, and a full 2000."""
import pathlib
import shutil

HERE = pathlib.Path(__file__).resolve().parent
BEFORE = HERE / "before"
LEDGER = HERE.parent / "ledger"


def rec(month, minutes, note):
    raw = f"{month:02d}".encode() + minutes.encode("ascii") + (note + "\u3000" * 16)[:16].encode("cp932").ljust(32, b" ")
    assert len(raw) == 37
    return raw


def main():
    (BEFORE / "REDOZAV").mkdir(parents=True, exist_ok=True)
    ini = "[PERN]\r\nNAME=山田太郎" + "\u3000" * 8 + "\r\nBIRTH=2001/01/01\r\nRIZUMU=3000\r\nNOWYM=199812\r\n"
    (BEFORE / "NUVELO.INI").write_bytes(ini.encode("cp932"))
    december = {1: ("005", ""), 3: (" 45", "ｶﾅabc"), 14: (" 30", "小樽"), 20: ("138", "")}
    dec = b"".join(rec(12, *december.get(d, ("   ", ""))) for d in range(1, 32))
    (BEFORE / "REDOZAV" / "1998.pelrin").write_bytes((LEDGER / "1998_mar_jan.pelrin").read_bytes() + dec)
    january = {2: ("005", "初勤行"), 9: (" 60", "")}
    (BEFORE / "REDOZAV" / "1999.pelrin").write_bytes(
        b"".join(rec(1, *january.get(d, ("   ", ""))) for d in range(1, 32)))
    shutil.copyfile(LEDGER / "2000_all.pelrin", BEFORE / "REDOZAV" / "2000.pelrin")


if __name__ == "__main__":
    main()
