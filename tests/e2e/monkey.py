"""A seeded random run over the whole editor on Xvfb under openbox: clicks,
right clicks, hovers, drags, wheel turns and keys on every window that opens,
answers to every dialog and file dialog. All the while it checks that the
process lives and answers, that it always shows a window, and that the main
window is never left disabled with nothing else open. At the end it saves the
scenario through the window, loads it back and saves it again: both files
must be equal.

    python3 tests/e2e/monkey.py --minutes 10 [--seed N] [--binary build/zarnith-editor]

It prints its seed first; the same seed replays the same run."""

import argparse
import collections
import json
import os
import random
import shutil
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import layout  # noqa: E402
from editor import Editor, title_matches  # noqa: E402
from layout import MAIN  # noqa: E402
from xsession import Display, Session, Timeout  # noqa: E402

FORMS = [layout.HOUSES_DIALOG, layout.SCENARIO_DIALOG, layout.STARPORT_DIALOG,
         layout.REINFORCEMENTS_DIALOG, layout.TEAMS_DIALOG, layout.CHOOSER, layout.UNIT_DIALOG,
         layout.BUILDING_DIALOG]
FILE_DIALOGS = [layout.SAVE_PC_TITLE, layout.SAVE_AMIGA_TITLE, layout.LOAD_PC_TITLE,
                layout.LOAD_AMIGA_TITLE]
MESSAGES = [layout.ERROR, layout.SAVE_ERROR, layout.POWER_STATS, layout.APPLICATION_TITLE]
# Keys a person presses in passing. Alt+F4, Ctrl+Q and the like are left out:
# closing the main window ends the program, which is a test of its own. New and
# Load may ask about unsaved changes; that question is answered like any box
# titled with the application's name.
KEYS = ["Return", "Escape", "Tab", "shift+Tab", "space", "Up", "Down", "Left", "Right",
        "Home", "End", "Prior", "Next", "BackSpace", "Delete", "ctrl+a", "ctrl+c", "ctrl+v",
        "ctrl+z", "ctrl+x", "ctrl+n", "ctrl+o", "ctrl+s", "F8"]
TEXT_CHARS = "0123456789-abcxyzAQ +"


class Violation(AssertionError):
    pass


class Monkey:

    def __init__(self, display, binary, seed, workdir):
        self.x = display
        self.binary = binary
        self.rng = random.Random(seed)
        self.seed = seed
        self.workdir = workdir
        self.ed = Editor(display, binary, workdir=workdir)
        self.actions = collections.Counter()
        self.windows_seen = collections.Counter()
        self.controls_hit = collections.Counter()
        self.history = collections.deque(maxlen=40)
        self.saved_files = []
        self.last_check = 0.0

    # What is on the screen.

    def classify(self, window):
        title = window.title or ""
        if window.xid == self.ed.main_xid:
            return "main", MAIN
        for form in FORMS:
            if title_matches(title, form.caption):
                return form.caption, form
        for caption in FILE_DIALOGS:
            if title_matches(title, caption):
                return "file:" + caption, None
        for caption in MESSAGES:
            if title_matches(title, caption):
                return "message:" + caption, None
        return "other:" + title, None

    def note(self, text):
        self.history.append("%.1f %s" % (time.monotonic() - self.started, text))

    # The checks that hold all through the run.

    def check(self, settle=True):
        if not self.ed.alive():
            raise Violation("the editor ended (exit code %s)" % self.ed.process.returncode)
        tops = self.ed.top_levels()
        if not tops:
            # A window may be between hiding and showing the next one.
            time.sleep(1.0)
            if self.ed.alive() and not self.ed.top_levels():
                raise Violation("the editor runs without any window on the screen")
        tops = self.ed.top_levels()
        if [w.xid for w in tops] == [self.ed.main_xid] and not self.ed.main_enabled():
            time.sleep(1.0)
            tops = self.ed.top_levels()
            if [w.xid for w in tops] == [self.ed.main_xid] and not self.ed.main_enabled():
                raise Violation("the main window is disabled while nothing else is open")
        if not self.x.ping(self.ed.main_xid, timeout=10.0):
            raise Violation("the editor does not answer the window manager's ping")

    # Actions.

    def random_point(self, rect, margin=2):
        x, y, w, h = rect
        return (x + self.rng.randint(margin, max(margin, w - 1 - margin)),
                y + self.rng.randint(margin, max(margin, h - 1 - margin)))

    def act_on(self, window, kind, form):
        self.windows_seen[kind] += 1
        if kind.startswith("file:"):
            return self.file_dialog(kind[5:])
        if kind.startswith("message:") or kind.startswith("other:"):
            choice = self.rng.random()
            if choice < 0.45:
                return self.key(self.rng.choice(["Return", "Escape", "space"]))
            if choice < 0.6:
                return self.key(self.rng.choice(["Tab", "Left", "Right"]))
            return self.click(window, self.random_point(window.rect), kind, "surface")
        roll = self.rng.random()
        if kind == "main":
            return self.act_on_main(window, roll)
        if roll < 0.45:
            name = self.rng.choice(list(form.controls))
            return self.click_control(window, form, name, kind)
        if roll < 0.55:
            return self.click(window, self.random_point(window.rect), kind, "surface",
                              button=self.rng.choice([1, 1, 3]))
        if roll < 0.62:
            return self.drag(window, kind)
        if roll < 0.68:
            return self.wheel(window, kind)
        if roll < 0.78:
            return self.type_text()
        if roll < 0.92:
            return self.key(self.rng.choice(KEYS))
        if kind in ("Houses", "Scenario", "Starport", "Reinforcements", "Teams",
                    "Unit properties", "Building properties") and self.rng.random() < 0.5:
            self.actions["close box"] += 1
            self.note("close box of %s" % kind)
            return self.ed.close_window(window.xid)
        return self.key("Escape")

    def act_on_main(self, window, roll):
        if not self.ed.control_enabled(MAIN, "SavePC") and self.rng.random() < 0.15:
            return self.new_scenario()
        if roll < 0.35:
            return self.map_action(window)
        if roll < 0.75:
            name = self.rng.choice(list(MAIN.controls))
            if name == "Map":
                return self.map_action(window)
            return self.click_control(window, MAIN, name, "main")
        if roll < 0.8:
            return self.drag(window, "main")
        if roll < 0.84:
            return self.wheel(window, "main")
        if roll < 0.9:
            return self.type_text()
        return self.key(self.rng.choice(KEYS))

    def occupied_cells(self, window):
        """Cells whose inside shows something other than terrain: objects, as
        a person sees them on the map."""
        image = self.x.grab(window.rect)
        terrain = set(layout.TERRAIN_COLOUR)
        return [(c, r) for c in range(64) for r in range(64)
                if image.pixel(*window.at(c * layout.CELL + 3, r * layout.CELL + 3))
                not in terrain]

    def map_action(self, window):
        column, row = self.rng.randrange(64), self.rng.randrange(64)
        if self.rng.random() < 0.5:
            # Half of the time the hand goes where there is something to see.
            occupied = self.occupied_cells(window)
            if occupied:
                column, row = self.rng.choice(occupied)
        point = window.at(column * layout.CELL + 3, row * layout.CELL + 3)
        what = self.rng.random()
        if what < 0.5:
            # A person's hover: rest on the cell long enough for the hint.
            self.actions["hover then click map"] += 1
            self.x.move(*point)
            time.sleep(self.rng.uniform(0.08, 0.4))
            button = self.rng.choice([1, 1, 3])
            self.note("hover+click %d on cell %d,%d" % (button, column, row))
            self.x.click(*point, button=button, hover=0.02)
        elif what < 0.8:
            button = self.rng.choice([1, 3])
            self.actions["click map %d" % button] += 1
            self.note("click %d on cell %d,%d" % (button, column, row))
            self.x.click(*point, button=button)
        else:
            self.actions["hover map"] += 1
            self.note("hover cell %d,%d" % (column, row))
            self.x.move(*point)
            time.sleep(self.rng.uniform(0.05, 0.3))
        self.controls_hit[("main", "Map")] += 1

    def click_control(self, window, form, name, kind):
        x, y, w, h = form.controls[name]
        w, h = w or 30, h or 13
        if name in form.lists and self.rng.random() < 0.7:
            rows = min(len(form.lists[name]), form.visible_rows(name))
            point = window.at(*form.row(name, self.rng.randrange(max(rows, 1))))
        elif name in form.radios:
            point = window.at(*form.radio(name, self.rng.randrange(len(form.radios[name]))))
        else:
            point = self.random_point((window.rect[0] + x, window.rect[1] + y, w, h), 1)
        button = 1 if self.rng.random() < 0.85 else 3
        modifiers = ("Control_L",) if self.rng.random() < 0.05 else ()
        self.controls_hit[(kind, name)] += 1
        self.actions["click control"] += 1
        self.note("click %d on %s.%s %s" % (button, kind, name, "ctrl" if modifiers else ""))
        self.x.click(*point, button=button, modifiers=modifiers)

    def click(self, window, point, kind, what, button=1):
        self.actions["click %s" % what] += 1
        self.note("click %d on %s %s at %s" % (button, kind, what, point))
        self.x.click(*point, button=button)

    def drag(self, window, kind):
        start, end = self.random_point(window.rect), self.random_point(window.rect)
        self.actions["drag"] += 1
        self.note("drag on %s %s -> %s" % (kind, start, end))
        self.x.drag(start, end, button=self.rng.choice([1, 1, 3]))

    def wheel(self, window, kind):
        point = self.random_point(window.rect)
        clicks = self.rng.choice([-3, -1, 1, 2, 5])
        self.actions["wheel"] += 1
        self.note("wheel %d on %s at %s" % (clicks, kind, point))
        self.x.wheel(*point, clicks)

    def key(self, combo):
        self.actions["key"] += 1
        self.note("key %s" % combo)
        self.x.key(combo)

    def type_text(self):
        text = "".join(self.rng.choice(TEXT_CHARS) for _ in range(self.rng.randint(1, 7)))
        self.actions["type"] += 1
        self.note("type %r" % text)
        self.x.type(text)

    def new_scenario(self):
        self.actions["new scenario"] += 1
        seed = str(self.rng.randint(-70000, 70000))
        self.note("New with seed %s" % seed)
        self.ed.click(MAIN, "NewS")
        self.ed.click(MAIN, "SeedBox")
        self.x.key("ctrl+a")
        self.x.type(seed)
        self.ed.click(MAIN, "OKNewMap")

    def file_dialog(self, title):
        """File dialogs are answered with names in the run's own folder, so that
        a random walk can never write beside other files."""
        choice = self.rng.random()
        if choice < 0.3 or (title not in layout.SAVE_TITLES and not self.saved_files):
            self.actions["file dialog cancelled"] += 1
            self.note("file dialog %s: Escape" % title)
            return self.x.key("Escape")
        if title in layout.SAVE_TITLES:
            name = os.path.join(self.workdir, "monkey-%d" % self.rng.randrange(4))
            if self.rng.random() < 0.5:
                name += ".ini"
            self.actions["file dialog save"] += 1
        else:
            name = self.rng.choice(self.saved_files)
            self.actions["file dialog load"] += 1
        self.note("file dialog %s: %s" % (title, name))
        try:
            self.ed.file_dialog(title, name, timeout=3)
        except Timeout:
            self.x.key("Escape")
        if title in layout.SAVE_TITLES:
            path = name if name.endswith(".ini") else name + ".ini"
            if path not in self.saved_files:
                self.saved_files.append(path)

    # The run.

    def step(self):
        tops = self.ed.top_levels()
        if not tops:
            return
        # The window in front is where a person's attention is.
        focused = self.x.focused_window()
        window = next((w for w in tops if w.xid == focused), tops[-1])
        if window.xid == self.ed.main_xid and len(tops) > 1 and self.rng.random() < 0.8:
            window = tops[-1]
        kind, form = self.classify(window)
        self.act_on(window, kind, form)
        time.sleep(self.rng.uniform(0.02, 0.15))

    def run(self, seconds):
        self.started = time.monotonic()
        deadline = self.started + seconds
        steps = 0
        while time.monotonic() < deadline:
            self.step()
            steps += 1
            if time.monotonic() - self.last_check > 2.0:
                self.check()
                self.last_check = time.monotonic()
        self.steps = steps

    # The end: the scenario must still save and load back equal.

    def settle(self):
        """Closes everything but the main window, as a person tidying up."""
        for _ in range(60):
            # An open drop-down list would take the next click only to close.
            popups = [w for w in self.ed.windows() if w.override and "TOOLTIP" not in w.kind
                      and w.rect[3] > 20]
            if popups:
                self.x.key("Escape")
                time.sleep(0.3)
                continue
            tops = self.ed.top_levels()
            others = [w for w in tops if w.xid != self.ed.main_xid]
            if not others:
                return
            top = others[-1]
            kind, _ = self.classify(top)
            self.x.click(*top.at(2, 2))  # gives it the keyboard
            self.x.key("Escape")
            time.sleep(0.3)
            if top.xid in [w.xid for w in self.ed.top_levels()] and not kind.startswith(
                    "message:") and not kind.startswith("file:"):
                self.ed.close_window(top.xid)
                time.sleep(0.3)
        raise Violation("could not close the open windows: %s" % self.ed.top_levels())

    def final_round_trip(self):
        self.x.release_all()
        self.settle()
        self.ed.wait_idle()
        if not self.ed.control_enabled(MAIN, "SavePC"):
            self.ed.click(MAIN, "CANewMap")
            self.ed.new_scenario("4711")
        self.make_one_human()
        first = os.path.join(self.workdir, "final-1.ini")
        second = os.path.join(self.workdir, "final-2.ini")
        for path in (first, second):
            if os.path.exists(path):
                os.remove(path)
        self.ed.save_pc(first)
        self.ed.load_pc(first)
        self.ed.save_pc(second)
        with open(first, "rb") as a, open(second, "rb") as b:
            if a.read() != b.read():
                raise Violation("the scenario saved, loaded and saved again differs: %s %s"
                                % (first, second))
        return first

    def make_one_human(self):
        """The save needs exactly one human house: Harkonnen, set in the dialog."""
        self.ed.open_dialog("Button2")
        form = layout.HOUSES_DIALOG
        for row in range(len(layout.HOUSE_SETTINGS)):
            self.ed.click_row(form, "ListBox1", row)
            self.ed.click_radio(form, "RadioGroup1", 1 if row == 0 else 0)
        self.x.key("Escape")
        self.ed.wait_idle()


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--minutes", type=float, default=10.0)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--binary", default=os.path.join(HERE, "..", "..", "build",
                                                         "zarnith-editor"))
    parser.add_argument("--artifacts", default=None)
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else random.SystemRandom().randrange(1 << 31)
    print("monkey seed %d (replay: sh build.sh monkey %g %d)" % (seed, args.minutes, seed),
          flush=True)
    binary = os.path.abspath(args.binary)
    artifacts = os.path.abspath(args.artifacts or os.path.join(os.path.dirname(binary),
                                                               "monkey-artifacts"))
    os.makedirs(artifacts, exist_ok=True)
    workdir = tempfile.mkdtemp(prefix="zarnith-monkey-")
    outcome = 1
    with Session(window_manager=True, log_dir=os.path.join(artifacts, "x")) as session:
        display = Display(session.name)
        monkey = Monkey(display, binary, seed, workdir)
        started = time.monotonic()
        try:
            monkey.run(args.minutes * 60)
            monkey.check()
            final = monkey.final_round_trip()
            monkey.check()
            print("the scenario saved, loaded and saved again is equal (%d bytes)"
                  % os.path.getsize(final))
            outcome = 0
        except (Violation, Timeout, AssertionError) as failure:
            print("MONKEY FAILED: %s" % failure)
            print("last actions:\n  " + "\n  ".join(monkey.history))
            display.screenshot(os.path.join(artifacts, "monkey-failure.png"))
            with open(os.path.join(artifacts, "monkey-editor.log"), "w") as log:
                log.write(monkey.ed.log())
        finally:
            elapsed = time.monotonic() - started
            report = {
                "seed": seed, "seconds": round(elapsed), "steps": getattr(monkey, "steps", None),
                "actions": dict(monkey.actions.most_common()),
                "windows": dict(monkey.windows_seen.most_common()),
                "controls": {"%s.%s" % k: v for k, v in sorted(monkey.controls_hit.items())},
                "files saved": len(monkey.saved_files),
            }
            with open(os.path.join(artifacts, "monkey-coverage.json"), "w") as out:
                json.dump(report, out, indent=1)
            print("ran %.0f s, %s steps; windows: %s" % (elapsed, report["steps"],
                                                         report["windows"]))
            print("actions: %s" % report["actions"])
            print("controls hit: %d of %d" % (
                len(monkey.controls_hit),
                sum(len(f.controls) for f in [MAIN] + FORMS)))
            print("coverage written to %s" % os.path.join(artifacts, "monkey-coverage.json"))
            monkey.ed.close()
            display.close()
    shutil.rmtree(workdir, ignore_errors=True)
    print("monkey seed %d: %s" % (seed, "passed" if outcome == 0 else "FAILED"))
    sys.exit(outcome)


if __name__ == "__main__":
    main()
