"""The base of every end-to-end test: one X session (Xvfb and openbox) for
the whole run, a freshly started editor with its own home for each test, and
a screenshot of the screen after each test for the failures."""

import os
import re
import unittest

from editor import Editor, read_pc
from xsession import Display, Session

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
        self.ed = self.start_editor()

    def start_editor(self, args=()):
        editor = Editor(self.x, CONFIG["binary"], args=args)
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

    # Shorthands.

    def path(self, name):
        return os.path.join(self.ed.workdir, name)

    def saved(self, name="check.ini"):
        """Saves the scenario through the PC Save button and reads the file back."""
        path = self.path(name)
        if os.path.exists(path):
            os.remove(path)
        self.ed.save_pc(path)
        self.assertTrue(os.path.exists(path), "the PC save wrote no file")
        return read_pc(path)
