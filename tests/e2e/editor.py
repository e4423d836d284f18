"""The built zarnith-editor as a person meets it: started on the test
display with a home of its own, driven through the pointer and the keyboard,
and read back from its windows, the screen and its files."""

import os
import shutil
import signal
import stat
import subprocess
import tempfile
import time

import layout
from layout import CELL, MAIN
from xsession import Timeout, luminance, start_child, wait_until

# Qt on X appends " - <application name>" with this dash when it decorates
# titles; flows accept it so that each title fault fails only its own test.
TITLE_SUFFIX_DASH = " \u2014 "


def title_matches(title, caption):
    return title == caption or (title or "").startswith(caption + TITLE_SUFFIX_DASH)


class Editor:
    """One running editor with a fresh home, settings and working folder."""

    WINDOW_TIMEOUT = 10.0

    def __init__(self, display, binary, workdir=None, args=()):
        self.x = display
        self.binary = binary
        self.home = tempfile.mkdtemp(prefix="zarnith-e2e-")
        self.workdir = workdir or os.path.join(self.home, "work")
        os.makedirs(self.workdir, exist_ok=True)
        self.document_log = os.path.join(self.home, "opened-documents")
        self.process = self._start(args)
        # A file named on the command line may bring up its message box at
        # once; the main window is the one that is no dialog.
        self.main_xid = self.wait_window(lambda w: not w.override and "DIALOG" not in w.kind,
                                         "the main window").xid
        self.x.on_input = self.sync

    def _environment(self):
        bin_dir = os.path.join(self.home, "bin")
        os.makedirs(bin_dir, exist_ok=True)
        # The help button hands its document to the desktop's opener; here the
        # opener only notes what it was asked to open.
        opener = os.path.join(bin_dir, "xdg-open")
        with open(opener, "w") as script:
            script.write('#!/bin/sh\nprintf "%%s\\n" "$*" >> "%s"\n' % self.document_log)
        os.chmod(opener, os.stat(opener).st_mode | stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH)
        runtime = os.path.join(self.home, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env = {
            "PATH": bin_dir + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin"),
            "DISPLAY": self.x.name,
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, "config"),
            "XDG_DATA_HOME": os.path.join(self.home, "data"),
            "XDG_CACHE_HOME": os.path.join(self.home, "cache"),
            "XDG_STATE_HOME": os.path.join(self.home, "state"),
            "XDG_RUNTIME_DIR": runtime,
            "QT_QPA_PLATFORM": "xcb",
            "NO_AT_BRIDGE": "1",
            "LANG": "C.UTF-8",
        }
        for name in ("LD_LIBRARY_PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            if name in os.environ:
                env[name] = os.environ[name]
        return env

    def _start(self, args):
        self.log_path = os.path.join(self.home, "editor.log")
        with open(self.log_path, "wb") as log:
            return start_child([self.binary, *args], env=self._environment(), cwd=self.workdir,
                               stdout=log, stderr=subprocess.STDOUT)

    # Life of the process.

    def alive(self):
        return self.process.poll() is None

    def wait_exit(self, timeout=5.0):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Timeout("the editor did not end within %.1f s" % timeout)

    def sync(self):
        """Waits until the editor has handled the input sent so far. The
        answer to a first ping shows its event queue was read; the answer to
        a second one, asked after it, that what was read has been handled
        (the editor takes the pointer position when it handles a click, so
        the next move must wait for it)."""
        if self.alive():
            for _ in range(2):
                if not self.x.ping(self.main_xid, 2.0):
                    return

    def close(self):
        if self.x.on_input == self.sync:
            self.x.on_input = None
        if self.alive():
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.home, ignore_errors=True)

    def log(self):
        try:
            with open(self.log_path, "rb") as f:
                return f.read().decode("utf-8", "replace")
        except OSError:
            return ""

    # Windows.

    def windows(self, mapped=True):
        found = self.x.windows(self.process.pid)
        return [w for w in found if w.mapped] if mapped else found

    def top_levels(self):
        """The mapped windows a person sees as windows: not the hint or menus."""
        return [w for w in self.windows() if not w.override]

    def find(self, caption):
        for w in self.top_levels():
            if title_matches(w.title, caption):
                return w
        return None

    def wait_window(self, which, what=None, timeout=None):
        """Waits for a mapped window with the caption `which` (or for which the
        function `which` is true) and returns it."""
        if isinstance(which, str):
            caption = which
            which = lambda w: title_matches(w.title, caption)  # noqa: E731
            what = what or "the window %r" % caption

        def found():
            if not self.alive():
                raise AssertionError("the editor ended while waiting for %s:\n%s"
                                     % (what, self.log()))
            for w in self.top_levels():
                if which(w):
                    return w
            return None

        window = wait_until(found, timeout or self.WINDOW_TIMEOUT, what)
        # A window the manager has just mapped may still be moving into place.
        time.sleep(0.05)
        return self.x.window(window.xid) or window

    def wait_gone(self, caption, timeout=None):
        wait_until(lambda: self.find(caption) is None, timeout or self.WINDOW_TIMEOUT,
                   "the window %r to close" % caption)

    def main_window(self):
        return self.x.window(self.main_xid)

    def hint(self):
        """The cell hint, when it is on the screen."""
        for w in self.windows():
            if w.override and "TOOLTIP" in w.kind:
                return w
        return None

    def wait_hint(self, shown=True, timeout=2.0):
        return wait_until(lambda: (self.hint() is not None) == shown, timeout,
                          "the cell hint to be %s" % ("shown" if shown else "hidden"))

    # Pointing at things.

    def point(self, form, name, window=None):
        window = window or self._window_of(form)
        return window.at(*form.centre(name))

    def _window_of(self, form):
        if form is MAIN:
            return self.main_window()
        w = self.find(form.caption)
        if w is None:
            raise AssertionError("the window %r is not open" % form.caption)
        return w

    def click(self, form, name, button=1, window=None):
        self.x.click(*self.point(form, name, window), button=button)

    def click_row(self, form, name, index, top_row=0, modifiers=(), window=None):
        window = window or self._window_of(form)
        self.x.click(*window.at(*form.row(name, index, top_row)), modifiers=modifiers)

    WHEEL_ROWS = 3  # rows a list scrolls for one notch of the wheel

    def scroll_to_row(self, form, name, index, count=None, window=None):
        """Turns the wheel over a list until row `index` is in view; returns
        the row then at the top. The list is first turned back to its top."""
        window = window or self._window_of(form)
        count = count if count is not None else len(form.lists[name])
        visible = form.visible_rows(name)
        if index < visible:
            top = 0
            notches = 0
        else:
            notches = -(-(index - visible + 1) // self.WHEEL_ROWS)
            top = min(notches * self.WHEEL_ROWS, max(0, count - visible))
        over = window.at(*form.row(name, 0))
        self.x.wheel(*over, -(count // self.WHEEL_ROWS + 1))
        if notches:
            self.x.wheel(*over, notches)
        time.sleep(0.05)
        return top

    def select_row(self, form, name, index, count=None, modifiers=(), window=None):
        """Brings a row into view with the wheel and clicks it."""
        window = window or self._window_of(form)
        top = self.scroll_to_row(form, name, index, count, window)
        self.click_row(form, name, index, top, modifiers, window)

    def click_radio(self, form, name, index, window=None):
        window = window or self._window_of(form)
        self.x.click(*window.at(*form.radio(name, index)))

    def cell_point(self, column, row):
        return self.main_window().at(column * CELL + 3, row * CELL + 3)

    def hover_cell(self, column, row):
        self.x.move(*self.cell_point(column, row))
        time.sleep(self.x.HOVER)

    def click_cell(self, column, row, button=1):
        self.x.click(*self.cell_point(column, row), button=button)

    def type_into(self, form, name, text, clear=True, window=None):
        """Clicks into an edit box and types over its text."""
        self.click(form, name, window=window)
        if clear:
            # Typing over the selected text replaces it in one change, as a
            # person does; only an emptied box needs the Backspace.
            self.x.key("ctrl+a")
            if not text:
                self.x.key("BackSpace")
        self.x.type(text)

    def choose_combo(self, form, name, index, window=None):
        """Opens a drop-down list with the mouse and clicks the item."""
        window = window or self._window_of(form)
        before = {w.xid for w in self.windows()}
        self.click(form, name, window=window)
        popup = wait_until(
            lambda: next((w for w in self.windows() if w.override and w.xid not in before
                          and w.rect[3] > 20), None), 3, "the drop-down list of %s" % name)
        items = len(form.lists[name])
        x, y, w, h = popup.rect
        frame = 2
        step = (h - 2 * frame) / items
        self.x.click(x + w // 2, int(y + frame + step * (index + 0.5)))
        wait_until(lambda: self.x.window(popup.xid) is None or not self.x.window(popup.xid).mapped,
                   3, "the drop-down list to close")

    # Reading the screen.

    def grab_main(self):
        return self.x.grab(self.main_window().rect)

    def map_colours(self, cells):
        """The colour inside each cell, {(column, row): (r, g, b)}. A hint over
        the map would hide cells, so the pointer first moves off the map, as a
        person's eye looks past the hint."""
        window = self.main_window()
        hint = self.hint()
        if hint is not None and _overlap(hint.rect, window.rect):
            self.x.move(*window.at(*layout.MAIN_REST))
            wait_until(lambda: self.hint() is None, 2, "the hint to go off the map")
        image = self.x.grab(window.rect)
        return {(c, r): image.pixel(*window.at(c * CELL + 3, r * CELL + 3)) for c, r in cells}

    def map_colour(self, column, row):
        return self.map_colours([(column, row)])[(column, row)]

    def main_enabled(self):
        """Whether the main window takes input, seen as a person sees it: the
        always-enabled Help button shows dark text only while it does."""
        return self.control_enabled(MAIN, "Button11")

    # Messages.

    def message(self, caption, timeout=None):
        """Waits for a message box with the caption and returns it. The text
        of a box cannot be copied on this platform; tests read what it did."""
        return self.wait_window(caption, timeout=timeout)

    def text_lines(self, window):
        """The rows of text in a window's client area, as (top, bottom) pairs:
        bands of rows with dark ink above the buttons' row."""
        image = self.x.grab(window.rect)
        rows = []
        for j in range(image.height):
            y = image.y + j
            dark = sum(1 for i in range(0, image.width)
                       if luminance(image.pixel(image.x + i, y)) < 90)
            rows.append(dark > 0)
        bands, start = [], None
        for j, ink in enumerate(rows + [False]):
            if ink and start is None:
                start = j
            elif not ink and start is not None:
                bands.append((start, j))
                start = None
        return bands

    def answer(self, caption, key="Return"):
        """Answers an open message box with a key and waits for it to go."""
        self.wait_window(caption)
        self.x.key(key)
        self.wait_gone(caption)

    # The question about unsaved changes: Save is the default button, Discard
    # the next one along, Cancel the escape button.
    UNSAVED_KEYS = {"save": ("Return",), "discard": ("Tab", "space"), "cancel": ("Escape",)}

    def answer_unsaved(self, choice):
        """Waits for the unsaved-changes question and answers it from the
        keyboard with "save", "discard" or "cancel"."""
        box = self.wait_window(layout.APPLICATION_TITLE, "the unsaved-changes question")
        for key in self.UNSAVED_KEYS[choice]:
            self.x.key(key)
            time.sleep(0.1)
        wait_until(lambda: not self.alive() or self.x.window(box.xid) is None
                   or not self.x.window(box.xid).mapped, self.WINDOW_TIMEOUT,
                   "the unsaved-changes question to close")

    def title(self):
        return self.main_window().title

    # Files.

    def file_dialog(self, title, path, timeout=None):
        """Types a full path into the open file dialog and confirms it."""
        self.wait_window(title, timeout=timeout)
        for attempt in range(3):
            time.sleep(0.2)
            if attempt:
                # The name box's completion list may have taken the keys: the
                # name is typed again over whatever the box holds.
                self.x.key("ctrl+a")
            self.x.type(path)
            time.sleep(0.3)
            for _ in range(2):
                # A first Return may only close the completion list.
                self.x.key("Return")
                try:
                    self.wait_gone(title, timeout=1.5)
                    return
                except Timeout:
                    pass
        self.wait_gone(title, timeout=0.1)

    def new_scenario(self, seed="4711", keyboard=False):
        self.click(MAIN, "NewS")
        if keyboard:
            self.x.type(seed)
            self.x.key("Return")
        else:
            self.type_into(MAIN, "SeedBox", seed)
            self.click(MAIN, "OKNewMap")
        wait_until(lambda: self._save_enabled(), 10, "the new scenario to open")

    def _save_enabled(self):
        return self.control_enabled(MAIN, "SavePC")

    def save_pc(self, path, overwrite=None):
        self.click(MAIN, "SavePC")
        self._save(path, overwrite)

    def save_amiga(self, path, overwrite=None):
        self.click(MAIN, "SaveAMIGA")
        self._save(path, overwrite, layout.SAVE_AMIGA_TITLE)

    # The overwrite question: Cancel is its default and escape button, OK
    # answers to its mnemonic.
    OVERWRITE_KEYS = {True: "alt+o", False: "Escape"}

    def _save(self, path, overwrite, title=layout.SAVE_PC_TITLE):
        self.file_dialog(title, path)
        if overwrite is not None:
            self.answer(layout.APPLICATION_TITLE, self.OVERWRITE_KEYS[overwrite])
        self.wait_idle()

    def load_pc(self, path):
        self.click(MAIN, "LoadPC")
        self.file_dialog(layout.LOAD_PC_TITLE, path)
        self.wait_idle()

    def load_amiga(self, path):
        self.click(MAIN, "LoadAMIGA")
        self.file_dialog(layout.LOAD_AMIGA_TITLE, path)
        self.wait_idle()

    def wait_idle(self, timeout=10.0):
        """Waits until only the main window is open and it takes input."""
        wait_until(lambda: [w.xid for w in self.top_levels()] == [self.main_xid]
                   and self.main_enabled(), timeout, "the main window to be idle")

    def open_dialog(self, button):
        form = layout.SETTINGS_DIALOGS[button]
        self.click(MAIN, button)
        window = self.wait_window(form.caption)
        # The dialog fills itself from the model a millisecond after it shows.
        time.sleep(0.1)
        return window

    def close_box(self, caption):
        """Clicks the close button in the title bar of the window with the caption."""
        self.close_window(self.find(caption).xid)
        self.wait_gone(caption)

    def close_window(self, xid):
        """Clicks the close button at the right end of a window's title bar."""
        window = self.x.window(xid)
        fx, fy, fw, fh = self.x.frame_rect(xid)
        title_height = window.rect[1] - fy
        self.x.click(fx + fw - 4 - title_height // 2, fy + title_height // 2)

    def owns_focus(self, xid):
        return self.x.focused_window() == xid

    def control_enabled(self, form, name, window=None):
        """Whether a control's caption or text shows dark, as enabled ones do."""
        window = window or self._window_of(form)
        x, y, w, h = form.rect(name)
        left, top = window.at(x + 3, y + 3)
        image = self.x.grab((left, top, w - 6, h - 6))
        darkest = min(luminance(image.pixel(image.x + i, image.y + j))
                      for i in range(image.width) for j in range(image.height))
        return darkest < 100

    def save_look(self, image, name):
        """Keeps a picture of what a test looked at, for a person to check."""
        folder = os.environ.get("E2E_LOOKS")
        if folder:
            os.makedirs(folder, exist_ok=True)
            safe = "".join(c if c.isalnum() or c in "-_." else "_" for c in name)
            image.save(os.path.join(folder, safe + ".png"))


def _overlap(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def read_pc(path):
    """A PC scenario file as {section: [(key, value), ...]}, with the comment
    lines under the key None."""
    sections = {None: []}
    current = None
    with open(path, "rb") as f:
        text = f.read().decode("latin-1")
    for line in text.split("\r\n"):
        if line.startswith(";"):
            sections[None].append(line)
        elif line.startswith("[") and line.endswith("]"):
            current = line[1:-1]
            sections[current] = []
        elif "=" in line:
            key, value = line.split("=", 1)
            sections.setdefault(current, []).append((key, value))
    return sections


def value(sections, section, key):
    for k, v in sections.get(section, []):
        if k == key:
            return v
    return None
