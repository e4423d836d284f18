"""A real X session for the end-to-end tests: an Xvfb server, optionally the
openbox window manager, and everything a test does on that display from
outside the editor's process: pointer and keyboard input through the XTEST
extension, the list of windows with their titles and states, screenshots and
the clipboard."""

import os
import shutil
import subprocess
import threading
import time

from Xlib import X, XK, Xatom, display, error
from Xlib.ext import xtest

HERE = os.path.dirname(os.path.abspath(__file__))
SCREEN_WIDTH = 1280
SCREEN_HEIGHT = 1024


def _die_with_parent():
    """Run in a child before exec: the child gets SIGTERM when the test run
    ends in any way, so no server or editor outlives it."""
    try:
        import ctypes
        libc = ctypes.CDLL(None, use_errno=True)
        libc.prctl(1, 15)  # PR_SET_PDEATHSIG, SIGTERM
    except Exception:
        pass


def start_child(args, **kwargs):
    return subprocess.Popen(args, preexec_fn=_die_with_parent, **kwargs)


class Timeout(AssertionError):
    """Something a test waited for did not happen in time."""


def wait_until(condition, timeout, what, interval=0.02):
    """Polls `condition` until it returns a true value, which is returned."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise Timeout("timed out after %.1f s waiting for %s" % (timeout, what))
        time.sleep(interval)


class Session:
    """Starts Xvfb (and openbox when `window_manager` is true) on a display
    the server picks itself, so parallel runs never collide."""

    def __init__(self, window_manager=True, log_dir=None):
        self.window_manager = window_manager
        self.log_dir = log_dir
        self.server = None
        self.wm = None
        self.name = None

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()

    def _log(self, name):
        if not self.log_dir:
            return subprocess.DEVNULL
        os.makedirs(self.log_dir, exist_ok=True)
        return open(os.path.join(self.log_dir, name), "ab")

    def start(self):
        self.server, self.name = self._start_server()
        if self.window_manager:
            self.wm = start_child(
                ["openbox", "--sm-disable", "--config-file",
                 os.path.join(HERE, "openbox-rc.xml")],
                env=dict(os.environ, DISPLAY=self.name),
                stdout=self._log("openbox.log"), stderr=subprocess.STDOUT)
            probe = Display(self.name)
            try:
                wait_until(probe.window_manager_running, 10, "openbox to manage the screen")
            finally:
                probe.close()

    def _start_server(self):
        """Takes the first free display number from E2E_DISPLAY (default 91)."""
        first = int(os.environ.get("E2E_DISPLAY", "91"))
        for number in range(first, first + 60):
            if os.path.exists("/tmp/.X%d-lock" % number):
                continue
            server = start_child(
                ["Xvfb", ":%d" % number, "-screen", "0",
                 "%dx%dx24" % (SCREEN_WIDTH, SCREEN_HEIGHT), "-nolisten", "tcp",
                 "-dpi", "96", "+extension", "XTEST", "+extension", "SHAPE"],
                stdout=self._log("xvfb.log"), stderr=subprocess.STDOUT)
            socket = "/tmp/.X11-unix/X%d" % number
            deadline = time.monotonic() + 10
            while server.poll() is None and time.monotonic() < deadline:
                if os.path.exists(socket):
                    try:
                        display.Display(":%d" % number).close()
                        return server, ":%d" % number
                    except Exception:
                        pass
                time.sleep(0.05)
            if server.poll() is None:
                server.kill()
            server.wait()
        raise RuntimeError("found no free display for Xvfb")

    def stop(self):
        for process in (self.wm, self.server):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


class Window:
    """One X window of a client, as the window list shows it."""

    def __init__(self, xid, title, mapped, rect, kind, override):
        self.xid = xid
        self.title = title
        self.mapped = mapped
        self.rect = rect  # client area in root coordinates: x, y, width, height
        self.kind = kind  # the _NET_WM_WINDOW_TYPE names, e.g. ["DIALOG"]
        self.override = override

    def __repr__(self):
        return "Window(0x%x, %r, mapped=%s, rect=%s, kind=%s)" % (
            self.xid, self.title, self.mapped, self.rect, self.kind)

    def at(self, x, y):
        """Root coordinates of a point given in client-area pixels."""
        return self.rect[0] + x, self.rect[1] + y


class Image:
    """A screenshot of a root rectangle, 24-bit colour."""

    def __init__(self, x, y, width, height, data):
        self.x, self.y, self.width, self.height = x, y, width, height
        self.data = data

    def pixel(self, x, y):
        """The colour at root coordinates (x, y) as (r, g, b)."""
        offset = ((y - self.y) * self.width + (x - self.x)) * 4
        b, g, r = self.data[offset], self.data[offset + 1], self.data[offset + 2]
        return r, g, b

    def save(self, path):
        """Writes the image as PNG (through a PPM and ImageMagick's convert)."""
        ppm = bytearray(b"P6 %d %d 255\n" % (self.width, self.height))
        for i in range(0, len(self.data), 4):
            ppm += bytes((self.data[i + 2], self.data[i + 1], self.data[i]))
        if path.endswith(".ppm") or not shutil.which("convert"):
            with open(path, "wb") as out:
                out.write(ppm)
            return
        subprocess.run(["convert", "ppm:-", path], input=bytes(ppm), check=True)


def luminance(rgb):
    r, g, b = rgb
    return (299 * r + 587 * g + 114 * b) // 1000


KEY_NAMES = {
    "\n": "Return", "\t": "Tab", " ": "space",
}


class Display:
    """A connection to the test display with the operations of a person in
    front of it: look at the windows, move the pointer, click, type."""

    # A person's timing: the pause on a target before pressing, how long a
    # button stays down, and the gap between two keys.
    HOVER = 0.12
    PRESS = 0.05
    KEY_GAP = 0.03

    def __init__(self, name):
        self.name = name
        self.d = display.Display(name)
        self.root = self.d.screen().root
        if not self.d.has_extension("XTEST"):
            raise RuntimeError("the X server has no XTEST extension")
        self._atoms = {}
        self._held = set()
        # Called after each input, to wait until the program has taken it in:
        # a person looks at the screen before the next move.
        self.on_input = None
        self._last_click = (0.0, None, None)

    def close(self):
        if hasattr(self, "_ping"):
            self._ping.close()
        self.d.close()

    def atom(self, name):
        if name not in self._atoms:
            self._atoms[name] = self.d.intern_atom(name)
        return self._atoms[name]

    def atom_name(self, atom):
        try:
            return self.d.get_atom_name(atom)
        except error.XError:
            return "?"

    # The window list.

    def window_manager_running(self):
        prop = self.root.get_full_property(self.atom("_NET_SUPPORTING_WM_CHECK"), Xatom.WINDOW)
        return bool(prop and prop.value)

    def _property(self, window, name, kind=X.AnyPropertyType):
        try:
            prop = window.get_full_property(self.atom(name), kind)
        except error.XError:
            return None
        return prop.value if prop else None

    def _title(self, window):
        value = self._property(window, "_NET_WM_NAME", self.atom("UTF8_STRING"))
        if value is None:
            value = self._property(window, "WM_NAME")
        if value is None:
            return None
        if isinstance(value, bytes):
            return value.decode("utf-8", "replace")
        return str(value)

    def windows(self, pid):
        """Every window of the process `pid` (found through _NET_WM_PID),
        mapped or not, in stacking order from bottom to top."""
        found = []

        def walk(window):
            try:
                children = window.query_tree().children
            except error.XError:
                return
            for child in children:
                pids = self._property(child, "_NET_WM_PID", Xatom.CARDINAL)
                if pids is not None and len(pids) and pids[0] == pid:
                    item = self._describe(child)
                    if item:
                        found.append(item)
                else:
                    walk(child)

        walk(self.root)
        return found

    def _describe(self, window):
        try:
            attributes = window.get_attributes()
            geometry = window.get_geometry()
            origin = window.translate_coords(self.root, 0, 0)
        except error.XError:
            return None
        kinds = self._property(window, "_NET_WM_WINDOW_TYPE", Xatom.ATOM) or []
        kind = [self.atom_name(a).replace("_NET_WM_WINDOW_TYPE_", "") for a in kinds]
        return Window(window.id, self._title(window), attributes.map_state == X.IsViewable,
                      (-origin.x, -origin.y, geometry.width, geometry.height), kind,
                      bool(attributes.override_redirect))

    def window(self, xid):
        return self._describe(self.d.create_resource_object("window", xid))

    def frame_rect(self, xid):
        """The outer rectangle of a managed window, window-manager frame included."""
        window = self.d.create_resource_object("window", xid)
        extents = self._property(window, "_NET_FRAME_EXTENTS", Xatom.CARDINAL)
        item = self._describe(window)
        left, right, top, bottom = list(extents) if extents is not None and len(extents) == 4 \
            else (0, 0, 0, 0)
        x, y, w, h = item.rect
        return x - left, y - top, w + left + right, h + top + bottom

    def focused_window(self):
        """The X window that has the keyboard focus."""
        focus = self.d.get_input_focus().focus
        return focus.id if hasattr(focus, "id") else int(focus)

    def active_window(self):
        value = self._property(self.root, "_NET_ACTIVE_WINDOW", Xatom.WINDOW)
        return value[0] if value is not None and len(value) else None

    def window_under_pointer(self):
        """The deepest window that holds the pointer, as the server sees it."""
        window = self.root
        while True:
            reply = window.query_pointer()
            child = reply.child
            if not child or child == X.NONE:
                return window.id
            window = child

    def pointer(self):
        reply = self.root.query_pointer()
        return reply.root_x, reply.root_y

    def send_close_request(self, xid):
        """What a window manager sends when the user asks a window to close."""
        from Xlib.protocol import event
        window = self.d.create_resource_object("window", xid)
        message = event.ClientMessage(
            window=window, client_type=self.atom("WM_PROTOCOLS"),
            data=(32, [self.atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        window.send_event(message)
        self.d.sync()

    def ping(self, xid, timeout=5.0):
        """Asks the client of a window whether it is alive, as window managers
        do (_NET_WM_PING); true when it answered within the timeout."""
        from Xlib.protocol import event
        if not hasattr(self, "_ping"):
            self._ping = display.Display(self.name)
            # A window that is gone answers no ping; that is the answer.
            self._ping.set_error_handler(lambda *args: None)
            # Qt answers to the root window for StructureNotify listeners.
            self._ping.screen().root.change_attributes(event_mask=X.StructureNotifyMask)
            self._ping.sync()
            self._ping_stamp = 1
        d = self._ping
        root = d.screen().root
        self._ping_stamp += 1
        stamp = self._ping_stamp
        protocols = d.intern_atom("WM_PROTOCOLS")
        ping = d.intern_atom("_NET_WM_PING")
        window = d.create_resource_object("window", xid)
        message = event.ClientMessage(window=window, client_type=protocols,
                                      data=(32, [ping, stamp, xid, 0, 0]))
        try:
            window.send_event(message)
            d.flush()
        except error.XError:
            return False
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            while d.pending_events():
                ev = d.next_event()
                if ev.type == X.ClientMessage and ev.window.id == root.id:
                    fmt, data = ev.data
                    if data[0] == ping and data[1] == stamp:
                        return True
            time.sleep(0.01)
        return False

    # Screenshots.

    def grab(self, rect=None):
        x, y, w, h = rect or (0, 0, SCREEN_WIDTH, SCREEN_HEIGHT)
        x0, y0 = max(0, x), max(0, y)
        x1, y1 = min(SCREEN_WIDTH, x + w), min(SCREEN_HEIGHT, y + h)
        reply = self.root.get_image(x0, y0, x1 - x0, y1 - y0, X.ZPixmap, 0xFFFFFFFF)
        return Image(x0, y0, x1 - x0, y1 - y0, reply.data)

    def screenshot(self, path):
        """A PNG of the whole screen, taken by ImageMagick's import as a person's
        screenshot tool would."""
        subprocess.run(["import", "-display", self.name, "-window", "root", path], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    # Pointer.

    def move(self, x, y, steps=6, duration=0.06):
        """Moves the pointer to (x, y) in a few steps, as a hand does."""
        x, y = int(x), int(y)
        start_x, start_y = self.pointer()
        for i in range(1, steps + 1):
            px = start_x + (x - start_x) * i // steps
            py = start_y + (y - start_y) * i // steps
            xtest.fake_input(self.d, X.MotionNotify, x=px, y=py)
            self.d.sync()
            time.sleep(duration / steps)

    def press(self, button=1):
        xtest.fake_input(self.d, X.ButtonPress, button)
        self.d.sync()

    def release(self, button=1):
        xtest.fake_input(self.d, X.ButtonRelease, button)
        self.d.sync()

    DOUBLE_CLICK = 0.5  # longer than any toolkit's double-click interval

    def _settled(self):
        if self.on_input:
            self.on_input()

    def click(self, x, y, button=1, hover=None, modifiers=()):
        """Moves onto (x, y), rests there, then presses and releases. A second
        click on the same spot waits out the double-click time, as a person
        clicking twice on purpose does."""
        x, y = int(x), int(y)
        self.move(x, y)
        time.sleep(self.HOVER if hover is None else hover)
        last, spot, last_button = self._last_click
        if last_button == button and spot and abs(spot[0] - x) < 6 and abs(spot[1] - y) < 6:
            time.sleep(max(0.0, last + self.DOUBLE_CLICK - time.monotonic()))
        for name in modifiers:
            self.key_down(name)
        self.press(button)
        time.sleep(self.PRESS)
        self.release(button)
        for name in reversed(modifiers):
            self.key_up(name)
        self._last_click = (time.monotonic(), (x, y), button)
        self._settled()

    def double_click(self, x, y, button=1):
        """Moves onto (x, y), rests there, then clicks twice in quick succession."""
        x, y = int(x), int(y)
        self.move(x, y)
        time.sleep(self.HOVER)
        for _ in range(2):
            self.press(button)
            time.sleep(self.PRESS)
            self.release(button)
            time.sleep(self.PRESS)
        self._last_click = (time.monotonic(), (x, y), button)
        self._settled()

    def drag(self, start, end, button=1, steps=12):
        self.move(*start)
        time.sleep(self.HOVER)
        self.press(button)
        time.sleep(self.PRESS)
        self.move(*end, steps=steps, duration=0.2)
        time.sleep(self.PRESS)
        self.release(button)
        self._last_click = (0.0, None, None)
        self._settled()

    def wheel(self, x, y, clicks):
        self.move(x, y)
        time.sleep(self.HOVER)
        button = 4 if clicks < 0 else 5
        for _ in range(abs(clicks)):
            self.press(button)
            self.release(button)
            time.sleep(self.KEY_GAP)
        self._settled()

    # Keyboard.

    def _keycode(self, keysym):
        code = self.d.keysym_to_keycode(keysym)
        if not code:
            raise ValueError("no key for keysym 0x%x" % keysym)
        shifted = self.d.keycode_to_keysym(code, 0) != keysym
        return code, shifted

    def _named(self, name):
        keysym = XK.string_to_keysym(name)
        if not keysym:
            raise ValueError("unknown key %r" % name)
        return self._keycode(keysym)

    def key_down(self, name):
        code, _ = self._named(name)
        xtest.fake_input(self.d, X.KeyPress, code)
        self.d.sync()
        self._held.add(name)

    def key_up(self, name):
        code, _ = self._named(name)
        xtest.fake_input(self.d, X.KeyRelease, code)
        self.d.sync()
        self._held.discard(name)

    def key(self, combo):
        """Presses a key or a combination such as "Return", "ctrl+c", "alt+F4"."""
        aliases = {"ctrl": "Control_L", "shift": "Shift_L", "alt": "Alt_L",
                   "pageup": "Prior", "pagedown": "Next", "esc": "Escape", "enter": "Return"}
        parts = combo.split("+")
        names = [aliases.get(p.lower(), p) for p in parts]
        for name in names[:-1]:
            self.key_down(name)
        self.key_down(names[-1])
        time.sleep(0.02)
        self.key_up(names[-1])
        for name in reversed(names[:-1]):
            self.key_up(name)
        time.sleep(self.KEY_GAP)
        self._settled()

    def type(self, text):
        """Types the text key by key with a small gap between keys."""
        for char in text:
            if char in KEY_NAMES:
                self.key(KEY_NAMES[char])
                continue
            code, shifted = self._keycode(ord(char))
            if shifted:
                self.key_down("Shift_L")
            xtest.fake_input(self.d, X.KeyPress, code)
            self.d.sync()
            time.sleep(0.01)
            xtest.fake_input(self.d, X.KeyRelease, code)
            self.d.sync()
            if shifted:
                self.key_up("Shift_L")
            time.sleep(self.KEY_GAP)
        self._settled()

    def release_all(self):
        for name in list(self._held):
            self.key_up(name)


class Clipboard:
    """The CLIPBOARD selection seen from another program: reads what the
    editor copied, or offers a text for the editor to paste."""

    TEXT_TARGETS = ("UTF8_STRING", "STRING", "TEXT", "text/plain", "text/plain;charset=utf-8")

    def __init__(self, display_name):
        self.display_name = display_name

    def read(self, timeout=2.0):
        d = display.Display(self.display_name)
        try:
            root = d.screen().root
            window = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
            selection = d.intern_atom("CLIPBOARD")
            target = d.intern_atom("UTF8_STRING")
            prop = d.intern_atom("ZARNITH_E2E_CLIP")
            window.convert_selection(selection, target, prop, X.CurrentTime)
            d.flush()
            deadline = time.monotonic() + timeout
            while time.monotonic() < deadline:
                while d.pending_events():
                    ev = d.next_event()
                    if ev.type == X.SelectionNotify:
                        if ev.property == X.NONE:
                            return None
                        value = window.get_full_property(prop, X.AnyPropertyType)
                        if value is None:
                            return None
                        data = value.value
                        return data.decode("utf-8") if isinstance(data, bytes) else str(data)
                time.sleep(0.01)
            return None
        finally:
            d.close()

    def offer(self, text):
        """Owns the clipboard with `text` until `stop()`; returns self."""
        self._text = text.encode("utf-8")
        self._stop = threading.Event()
        self._ready = threading.Event()
        self._thread = threading.Thread(target=self._serve, daemon=True)
        self._thread.start()
        self._ready.wait(5)
        return self

    def stop(self):
        self._stop.set()
        self._thread.join(5)

    def _serve(self):
        from Xlib.protocol import event
        d = display.Display(self.display_name)
        try:
            root = d.screen().root
            window = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
            selection = d.intern_atom("CLIPBOARD")
            targets = d.intern_atom("TARGETS")
            text_atoms = {d.intern_atom(name) for name in self.TEXT_TARGETS}
            utf8 = d.intern_atom("UTF8_STRING")
            window.set_selection_owner(selection, X.CurrentTime)
            d.sync()
            self._ready.set()
            while not self._stop.is_set():
                while d.pending_events():
                    ev = d.next_event()
                    if ev.type != X.SelectionRequest:
                        continue
                    prop = ev.property if ev.property != X.NONE else ev.target
                    if ev.target == targets:
                        ev.requestor.change_property(prop, Xatom.ATOM, 32,
                                                     [targets] + sorted(text_atoms))
                    elif ev.target in text_atoms:
                        kind = utf8 if ev.target != d.intern_atom("STRING") else Xatom.STRING
                        ev.requestor.change_property(prop, kind, 8, self._text)
                    else:
                        prop = X.NONE
                    reply = event.SelectionNotify(
                        time=ev.time, requestor=ev.requestor, selection=ev.selection,
                        target=ev.target, property=prop)
                    ev.requestor.send_event(reply)
                    d.flush()
                time.sleep(0.01)
        finally:
            d.close()
