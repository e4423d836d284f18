"""zarnith-tool's check against its info on the PC file with every list full
(written by build/full_pc_file), each run as a whole process with its
output going to /dev/null: wall time (min and median of the runs) and peak
memory, and check's time as a multiple of info's (the target is 1.5x at
most). Also check's JSON listing, and info and check reading the same file
from standard input.

    cmake --build build --target zarnith-tool seedgen full_pc_file
    /usr/bin/python3 bench/tool_scale.py --build build [--runs 7]

Takes well under a minute; not part of ctest. On a busy machine the
minimum is the figure to compare.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def run_once(args, stdin_path=None):
    """Wall seconds and peak resident memory (MB) of one run."""
    stdin = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
    try:
        start = time.monotonic()
        process = subprocess.Popen(args, stdin=stdin, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(process.pid, 0)
        seconds = time.monotonic() - start
    finally:
        if stdin_path:
            stdin.close()
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode not in (0, 1, 3):
        raise RuntimeError("%s ended with %d" % (" ".join(args), process.returncode))
    return seconds, usage.ru_maxrss / 1024.0


def measure(args, runs, stdin_path=None):
    results = [run_once(args, stdin_path) for _ in range(runs)]
    times = sorted(r[0] for r in results)
    return times[0], statistics.median(times), max(r[1] for r in results)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(os.path.dirname(__file__), "..", "build"))
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()
    tool = os.path.join(args.build, "zarnith-tool")
    folder = tempfile.mkdtemp(prefix="zarnith-bench-")
    path = os.path.join(folder, "FULL.INI")
    subprocess.run([os.path.join(args.build, "full_pc_file"), path], check=True)
    print("full-capacity file: %d bytes; %d runs each; wall ms min / median, peak MB"
          % (os.path.getsize(path), args.runs))
    figures = {}
    for name, command, stdin in (
            ("info", [tool, "info", path], None),
            ("check", [tool, "check", path], None),
            ("check --output json", [tool, "check", "--output", "json", path], None),
            ("info (standard input)", [tool, "info", "-"], path),
            ("check (standard input)", [tool, "check", "-"], path)):
        figures[name] = measure(command, args.runs, stdin)
        low, median, peak = figures[name]
        print("  %-24s %7.0f / %7.0f ms  %6.0f MB" % (name, low * 1000, median * 1000, peak),
              flush=True)
    print("check / info: %.2fx (min), %.2fx (median); target at most 1.5x"
          % (figures["check"][0] / figures["info"][0], figures["check"][1] / figures["info"][1]))
    os.remove(path)
    os.rmdir(folder)


if __name__ == "__main__":
    sys.exit(main())
