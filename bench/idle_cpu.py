"""CPU the editor uses at rest: the built zarnith-editor on Xvfb under
openbox with a new scenario, the pointer resting on the map, first with no
tool armed, then with a unit tool armed. Measured from outside the process
(its user and system time in /proc) over a fixed span; prints percent of one
core for each.

    /usr/bin/python3 bench/idle_cpu.py --binary build/zarnith-editor [--seconds 20] [--load FILE]
"""

import argparse
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))

from editor import Editor  # noqa: E402
from layout import MAIN  # noqa: E402
from xsession import Display, Session  # noqa: E402


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def rest(editor, seconds):
    time.sleep(1.0)  # let what the last input started settle
    pid = editor.process.pid
    before = cpu_seconds(pid)
    time.sleep(seconds)
    return 100.0 * (cpu_seconds(pid) - before) / seconds


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--binary", default=os.path.join(HERE, "..", "build", "zarnith-editor"))
    parser.add_argument("--seconds", type=float, default=20.0)
    parser.add_argument("--load", default=None, help="a PC file to load instead of New")
    args = parser.parse_args()
    with Session() as session:
        x = Display(session.name)
        editor = Editor(x, os.path.abspath(args.binary))
        try:
            if args.load:
                editor.load_pc(os.path.abspath(args.load))
            else:
                editor.new_scenario("4711")
            editor.hover_cell(30, 30)
            print("at rest, no tool armed:   %.2f%% of a core" % rest(editor, args.seconds))
            editor.click_row(MAIN, "UBox", 9)
            editor.hover_cell(30, 30)
            print("at rest, unit tool armed: %.2f%% of a core" % rest(editor, args.seconds))
        finally:
            editor.close()


if __name__ == "__main__":
    main()
