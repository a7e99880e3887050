#!/usr/bin/env python3
"""Reads the running diary through the accessibility bus, as a screen reader
does: a day line's description and focus, the windows' roles, a figure's
value and the year chart's days. Exits 1 with what differed."""
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# Newer names of the interfaces' calls are not in every release of the bindings.
warnings.filterwarnings("ignore", category=DeprecationWarning)

failures = []


def check(what, got, want):
    if got != want:
        failures.append(f"{what}: got {got!r}, want {want!r}")


def children(o):
    return [c for c in (o.get_child_at_index(i) for i in range(o.get_child_count())) if c]


def find(o, pred, depth=0):
    if pred(o):
        return o
    if depth > 14:
        return None
    for c in children(o):
        found = find(c, pred, depth + 1)
        if found:
            return found
    return None


def walk(o, depth=0):
    found = [o]
    if depth <= 14:
        for c in children(o):
            found += walk(c, depth + 1)
    return found


SCREEN = Atspi.CoordType.SCREEN


def extents(o):
    return o.get_component_iface().get_extents(SCREEN)


def within(e, rect, slack=1):
    x, y, w, h = rect
    return (e.x >= x - slack and e.y >= y - slack and e.x + e.width <= x + w + slack
            and e.y + e.height <= y + h + slack)


def states(o):
    return {s.value_nick for s in o.get_state_set().get_states()}


def wait_until(condition):
    """What the bus reports follows the diary's event loop: asks again for up to 5 s."""
    for _ in range(50):
        if condition():
            return True
        time.sleep(0.1)
    return condition()


def the_diary():
    desktop = Atspi.get_desktop(0)
    for _ in range(100):
        for app in children(desktop):
            if app.get_name() == "nuvelo" and app.get_child_count() > 0:
                return app
        time.sleep(0.1)
    sys.exit("the diary never showed on the accessibility bus")


def window(app, title):
    for _ in range(50):
        for w in children(app):
            if w.get_name() == title:
                return w
        time.sleep(0.1)
    failures.append(f"no window {title!r}")
    return None


def choose(app, item):
    entry = find(app, lambda o: o.get_role_name() == "menu item" and o.get_name() == item)
    if not entry:
        sys.exit(f"no menu item {item!r}")
    entry.get_action_iface().do_action(0)


app = the_diary()
main = window(app, "Nuvelo")

# 3 May 2024, a Friday: red as a holiday, its label naming an anniversary too.
line = find(main, lambda o: o.get_role_name() == "label" and o.get_name().startswith(" 3 金"))
check("day 3's description", line and line.get_description(), "祝日: 憲法記念日、記念日: ｒｕｒｉの日")
line = find(main, lambda o: o.get_role_name() == "label" and o.get_name().startswith(" 4 土"))
check("day 4's description", line and line.get_description(), "土曜")
# The focus: every line can take it, and the line given it says so while
# the one that had it no longer does.
first = find(main, lambda o: o.get_role_name() == "label" and o.get_name().startswith(" 1 水"))
check("day 1's line focusable", first and "focusable" in states(first), True)
check("day 4's line focusable", line and "focusable" in states(line), True)
if first and line:
    # No window manager here: the window is made the active one, as a click
    # on it would on a desktop.
    subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Nuvelo$", "windowfocus"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    check("the main window active", wait_until(lambda: "active" in states(main)), True)
    first.get_component_iface().grab_focus()
    check("day 1's line focused", wait_until(lambda: "focused" in states(first)), True)
    check("day 4's line focused", "focused" in states(line), False)
    line.get_component_iface().grab_focus()
    check("day 4's line focused after grab_focus", wait_until(lambda: "focused" in states(line)), True)
    check("day 1's line focused after day 4's", "focused" in states(first), False)
up = find(main, lambda o: o.get_role_name() == "push button" and o.get_name() == "▲")
check("▲'s description", up and up.get_description(), "次の月")
# The emblem's colour blocks are not in the tree: nothing in it is of their
# kind (an image), lies where they are drawn, or answers a point on them.
# They are placed in twips beside the month's total of repetitions.
everything = walk(main)
check("images in the main window", [o.get_name() for o in everything if o.get_role_name() == "image"], [])
total = find(main, lambda o: o.get_role_name() == "label" and o.get_name() == "月計 3,000遍")
if total:
    t = extents(total)
    twip = t.width / 1721
    blocks = [(t.x + (left - 6240) * twip, t.y + (120 - 240) * twip, 255 * twip, 375 * twip) for left in (8172, 8415, 8642)]
    inside = [o.get_role_name() for o in everything for b in blocks if within(extents(o), b)]
    check("objects where the colour blocks are", inside, [])
    client = find(main, lambda o: o.get_role_name() == "filler" and o.get_name() == "Nuvelo")
    hits = [client.get_component_iface().get_accessible_at_point(int(x + w / 2), int(y + h / 2), SCREEN)
            for x, y, w, h in blocks]
    check("objects at the colour blocks' centres", [h.get_role_name() for h in hits if h], [])
else:
    failures.append("no month's total of repetitions")

choose(app, "推移(G)")
progress = window(app, "記録の推移")
if progress:
    check("記録の推移's role", progress.get_role_name(), "frame")
    # The figures' captions are in their names; the caption labels are not in the tree.
    check("images in 記録の推移", [o.get_name() for o in walk(progress) if o.get_role_name() == "image"], [])
    figure = find(progress, lambda o: o.get_role_name() == "label" and o.get_name().startswith("合計時間"))
    check("合計時間", figure and figure.get_name(), "合計時間 167分")
    chart = find(progress, lambda o: o.get_role_name() == "chart" and o.get_name() == "年の記録の図")
    if chart:
        check("days of 2024", chart.get_child_count(), 366)
        check("15 June", chart.get_child_at_index(166).get_name(), "2024/06/15(土) 107分 5,350遍 朝の勤行")
        # With the focus the cursor's day (1 January: today is not in 2024) is the focused one.
        chart.get_component_iface().grab_focus()
        check("1 January focused", wait_until(lambda: "focused" in states(chart.get_child_at_index(0))), True)
    else:
        failures.append("no year chart")
    bars = find(progress, lambda o: o.get_role_name() == "chart" and o.get_name() == "月ごとの記録の図")
    check("June's bar", bars and bars.get_child_at_index(5).get_name(), "6月 107分 5,350遍")

choose(app, "唱題ﾀｲﾏｰ(C)")
timer = window(app, "唱題ﾀｲﾏｰ")
if timer:
    check("唱題ﾀｲﾏｰ's role", timer.get_role_name(), "frame")

for f in failures:
    print("FAIL:", f)
if failures:
    sys.exit(1)
print("read through the accessibility bus: day lines and their focus, the emblem left out, figures, chart days, window roles")
