"""The longest time the editor leaves input unanswered on a scenario with
every list full: the built zarnith-editor on Xvfb under openbox opens the
full-capacity PC file (written by build/full_pc_file), then
  (a) F8 opens the Problems window and fills it, and
  (b) with the Problems window open, a right click deletes an object
      (several times, on different cells).
Measured from outside the process: a probe on a connection of its own sends
the main window a window manager's ping (_NET_WM_PING) every few
milliseconds and notes when each is answered; the figure is the longest wait
for an answer between the input and the moment the editor has settled (its
CPU time stops growing, the findings worked out and listed). Prints
milliseconds for each step; the target is 100 ms.

    cmake --build build --target zarnith-editor full_pc_file seedgen
    /usr/bin/python3 bench/unanswered_input.py --binary build/zarnith-editor [--runs 3]

Takes a minute or more; not part of ctest. On a busy machine take the
smallest of several runs.
"""

import argparse
import os
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))

from Xlib import X, display  # noqa: E402
from Xlib.protocol import event  # noqa: E402

from editor import Editor  # noqa: E402
from xsession import Display, Session, wait_until  # noqa: E402


class PingProbe(threading.Thread):
    """Pings a window every `interval` seconds and keeps when each ping was
    sent and answered."""

    def __init__(self, display_name, xid, interval=0.005):
        super().__init__(daemon=True)
        self.d = display.Display(display_name)
        self.d.set_error_handler(lambda *args: None)
        self.root = self.d.screen().root
        # The answer goes to the root window, to its StructureNotify listeners.
        self.root.change_attributes(event_mask=X.StructureNotifyMask)
        self.protocols = self.d.intern_atom("WM_PROTOCOLS")
        self.ping = self.d.intern_atom("_NET_WM_PING")
        self.window = self.d.create_resource_object("window", xid)
        self.xid = xid
        self.interval = interval
        self.sent = []  # (time, stamp)
        self.answered = {}  # stamp -> time
        self.lock = threading.Lock()
        self.stopping = threading.Event()

    def run(self):
        stamp = 1000
        next_send = time.monotonic()
        while not self.stopping.is_set():
            now = time.monotonic()
            if now >= next_send:
                stamp += 1
                message = event.ClientMessage(window=self.window, client_type=self.protocols,
                                              data=(32, [self.ping, stamp, self.xid, 0, 0]))
                self.window.send_event(message)
                self.d.flush()
                with self.lock:
                    self.sent.append((now, stamp))
                next_send = now + self.interval
            while self.d.pending_events():
                ev = self.d.next_event()
                if ev.type == X.ClientMessage and ev.window.id == self.root.id:
                    data = ev.data[1]
                    if data[0] == self.ping:
                        with self.lock:
                            self.answered.setdefault(data[1], time.monotonic())
            time.sleep(0.001)

    def stop(self):
        self.stopping.set()
        self.join(5)
        self.d.close()

    def longest_wait(self, start, end):
        """The longest a ping sent in [start, end] waited for its answer, in
        seconds; one still unanswered counts until now."""
        now = time.monotonic()
        with self.lock:
            waits = [self.answered.get(stamp, now) - sent
                     for sent, stamp in self.sent if start <= sent <= end]
        return max(waits) if waits else 0.0


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def settle(pid, quiet=0.03, span=1.0, timeout=180):
    """Waits until the process used less than `quiet` s of CPU in `span` s."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        before = cpu_seconds(pid)
        time.sleep(span)
        if cpu_seconds(pid) - before < quiet:
            return
    raise AssertionError("the editor did not settle within %d s" % timeout)


def measure(probe, pid, act):
    start = time.monotonic()
    act()
    settle(pid)
    return probe.longest_wait(start, time.monotonic())


def one_run(binary, path, deletes):
    with Session() as session:
        x = Display(session.name)
        editor = Editor(x, binary, args=[path])
        x.on_input = None  # the probe alone talks to the editor while it measures
        figures = {}
        try:
            wait_until(lambda: editor.alive() and editor.main_enabled()
                       and "ZARNFULL" in (editor.title() or ""), 180, "the full file to load")
            settle(editor.process.pid)
            probe = PingProbe(session.name, editor.main_xid)
            probe.start()
            try:
                time.sleep(0.5)
                pid = editor.process.pid
                figures["idle"] = probe.longest_wait(time.monotonic() - 0.4, time.monotonic())
                figures["delete, Problems closed"] = measure(
                    probe, pid, lambda: right_click(editor, 20, 20))

                def f8():
                    x.key("F8")
                    editor.wait_window("Problems", timeout=180)
                figures["F8"] = measure(probe, pid, f8)
                for i in range(deletes):
                    figures["delete %d, Problems open" % (i + 1)] = measure(
                        probe, pid, lambda: right_click(editor, 30 + 3 * i, 30))
            finally:
                probe.stop()
        finally:
            editor.close()
    return figures


def right_click(editor, column, row):
    editor.hover_cell(column, row)
    editor.x.click(*editor.cell_point(column, row), button=3, hover=0.05)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default=os.path.join(HERE, "..", "build", "zarnith-editor"))
    parser.add_argument("--full-file-writer", default=None,
                        help="the full_pc_file program (default: beside the binary)")
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--deletes", type=int, default=3)
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    writer = args.full_file_writer or os.path.join(os.path.dirname(binary), "full_pc_file")
    folder = tempfile.mkdtemp(prefix="zarnith-bench-")
    path = os.path.join(folder, "ZARNFULL.INI")
    subprocess.run([writer, path], check=True)
    print("full-capacity file: %d bytes" % os.path.getsize(path))
    results = {}
    for run in range(args.runs):
        figures = one_run(binary, path, args.deletes)
        for name, seconds in figures.items():
            results.setdefault(name, []).append(seconds * 1000)
        print("run %d: %s" % (run + 1, ", ".join("%s %.0f ms" % (n, s * 1000)
                                                   for n, s in figures.items())), flush=True)
    print("longest unanswered (ms), min / median of %d run(s); target 100:" % args.runs)
    for name, values in results.items():
        values.sort()
        print("  %-28s %7.0f / %7.0f" % (name, values[0], values[len(values) // 2]))
    os.remove(path)
    os.rmdir(folder)


if __name__ == "__main__":
    main()
