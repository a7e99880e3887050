#!/usr/bin/python3
"""Writes tests/data/jp_holidays_1972_2050.txt from Debian's python3-holidays.

The list is a second, independent account of Japan's national holidays against
which the diary's holiday laws are checked. It is generated once and committed;
the tests never run this script. One line a holiday, in date order:

    YYYY-MM-DD<TAB>name as the library gives it

Run it with the system Python, which is where python3-holidays is installed.

Usage: tools/gen_holiday_list.py [output]   (default: tests/data/jp_holidays_1972_2050.txt)
"""
import pathlib
import sys

import holidays

FIRST_YEAR = 1972
LAST_YEAR = 2050


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    default = root / "tests" / "data" / f"jp_holidays_{FIRST_YEAR}_{LAST_YEAR}.txt"
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else default
    days = holidays.Japan(years=range(FIRST_YEAR, LAST_YEAR + 1))
    lines = [
        f"# Japan's national holidays {FIRST_YEAR}-{LAST_YEAR} as python3-holidays "
        f"{holidays.__version__} gives them; made by tools/gen_holiday_list.py.",
    ]
    lines += [f"{day.isoformat()}\t{name}" for day, name in sorted(days.items())]
    out.write_text("\n".join(lines) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
