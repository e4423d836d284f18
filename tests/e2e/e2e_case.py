"""The base of every end-to-end test: one X session (Xvfb and openbox) for
the whole run, a freshly started editor with its own home for each test, and
a screenshot of the screen after each test for the failures."""

import os
import re
import shutil
import tempfile
import unittest

import layout
from editor import Editor, read_pc
from layout import MAIN
from xsession import Display, Session

TANK = layout.UNITS.index("Tank")
# Cells of the tests: away from the map's frames and the cursor cell.
A = (20, 20)
B = (24, 20)
PARK = (62, 62)  # where a right click disarms a tool without touching an object

# Set by the runner before the tests start.
CONFIG = {
    "binary": None,       # the zarnith-editor to test
    "artifacts": None,    # folder for screenshots and editor logs
}

_SESSIONS = {}


def session(window_manager=True):
    """The shared X session, with openbox or without a window manager,
    started on first use."""
    if window_manager not in _SESSIONS:
        log_dir = CONFIG["artifacts"] and os.path.join(
            CONFIG["artifacts"], "x" if window_manager else "x-bare")
        s = Session(window_manager=window_manager, log_dir=log_dir)
        s.start()
        _SESSIONS[window_manager] = (s, Display(s.name))
    return _SESSIONS[window_manager]


def stop_sessions():
    for s, display in _SESSIONS.values():
        display.close()
        s.stop()
    _SESSIONS.clear()


class EditorTestCase(unittest.TestCase):
    """A test with a running editor as `self.ed` and the display as `self.x`.
    A subclass sets WINDOW_MANAGER to False to run on a bare X server."""

    WINDOW_MANAGER = True

    def setUp(self):
        _, self.x = session(self.WINDOW_MANAGER)
        self.x.release_all()
        # The pointer starts away from every window, as a hand resting aside.
        self.x.move(5, 5, steps=1)
        # The files of a test outlive the editors it starts.
        self.workdir = tempfile.mkdtemp(prefix="zarnith-e2e-files-")
        self.addCleanup(shutil.rmtree, self.workdir, True)
        self.ed = self.start_editor()

    def start_editor(self, args=()):
        editor = Editor(self.x, CONFIG["binary"], workdir=self.workdir, args=args)
        self.addCleanup(self._finish, editor)
        return editor

    def _finish(self, editor):
        artifacts = CONFIG["artifacts"]
        if artifacts:
            os.makedirs(artifacts, exist_ok=True)
            name = re.sub(r"[^A-Za-z0-9_.-]+", "_", self.id())
            try:
                editor.x.screenshot(os.path.join(artifacts, name + ".png"))
            except Exception:
                pass
            with open(os.path.join(artifacts, name + ".log"), "w") as log:
                log.write(editor.log())
        editor.x.release_all()
        editor.close()

    def restart_editor(self):
        """Ends the running editor and starts a fresh one."""
        self.ed.close()
        self.ed = self.start_editor()

    # Setting up a scenario through the window, as a person would.

    def open_scenario(self, anywhere=True, seed="4711"):
        self.ed.new_scenario(seed)
        if anywhere:
            self.ed.click(MAIN, "CheckBox1")

    def place_unit(self, cell, unit=TANK):
        self.ed.select_row(MAIN, "UBox", unit)
        self.ed.click_cell(*cell)
        self.disarm()

    def disarm(self):
        self.ed.click_cell(*PARK, button=3)

    def house_colour_at(self, cell, house=0):
        return self.ed.map_colour(*cell) == layout.HOUSE_COLOUR[house]

    def terrain(self):
        """The terrain value of every cell as the map shows it, or None where
        the cell shows something else."""
        colours = {c: v for v, c in enumerate(layout.TERRAIN_COLOUR)}
        cells = [(c, r) for c in range(layout.MAP_CELLS) for r in range(layout.MAP_CELLS)]
        return {cell: colours.get(colour) for cell, colour in self.ed.map_colours(cells).items()}

    def find_block(self, values, width=1, height=1, avoid=()):
        """The top-left cell of a block whose cells all show terrain of `values`,
        away from the map's edges and from the cells in `avoid`."""
        terrain = self.terrain()
        for r in range(3, layout.MAP_CELLS - 3 - height):
            for c in range(3, layout.MAP_CELLS - 3 - width):
                cells = [(c + i, r + j) for i in range(width) for j in range(height)]
                if any(abs(c - a[0]) < 4 and abs(r - a[1]) < 4 for a in avoid):
                    continue
                if all(terrain[cell] in values for cell in cells):
                    return (c, r)
        self.fail("no %dx%d block of terrain %s on the map" % (width, height, values))

    # Shorthands.

    def path(self, name):
        return os.path.join(self.workdir, name)

    def saved(self, name="check.ini"):
        """Saves the scenario through the PC Save button and reads the file back."""
        path = self.path(name)
        if os.path.exists(path):
            os.remove(path)
        self.ed.save_pc(path)
        self.assertTrue(os.path.exists(path), "the PC save wrote no file")
        return read_pc(path)
