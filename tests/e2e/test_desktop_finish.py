"""What a designer still tripped over on a real desktop: title bar boxes a
dialog cannot live with, titles cut by the title bar, Return and double
clicks, the hint over a file dialog, where the Problems window and the
messages open, numbers cut short, the preview after a key, the title without
a file, the load report's pointer to F8, the main window's keys from the
Problems window, and the focus mark of a list."""

import time
import unittest

from Xlib import X, Xatom
from Xlib.protocol import event

import layout
from e2e_case import A, B, TANK, EditorTestCase
from layout import (BUILDING_DIALOG, CHOOSER, MAIN, SCENARIO_DIALOG, TEAMS_DIALOG,
                    UNIT_DIALOG)
from looks import glyphs
from xsession import Clipboard, Timeout, luminance, wait_until

TITLE_DASH = " \u2014 "
MARK_COLOUR = (255, 0, 255)
ICONIC_STATE = 3


def overlap(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def root_message(x, xid, kind, data):
    """A client message to the root window about a window, as a taskbar or a
    pager sends it."""
    window = x.d.create_resource_object("window", xid)
    message = event.ClientMessage(window=window, client_type=x.atom(kind),
                                  data=(32, data + [0] * (5 - len(data))))
    x.root.send_event(message, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
    x.d.sync()


def centre(rect):
    return rect[0] + rect[2] / 2, rect[1] + rect[3] / 2


class TitleBar:
    """Reads the caption of a window as the window manager draws it: the
    columns of the title bar that hold the caption's ink. A caption the
    manager had to shorten ("H… s") shows a different run of ink than the
    same caption on a window wide enough for it."""

    def __init__(self, display):
        self.x = display

    def profile(self, xid):
        """One flag per column of the title bar: whether any pixel in it
        differs from the bar's own shade in that row."""
        fx, fy, fw, _ = self.x.frame_rect(xid)
        top = self.x.window(xid).rect[1]
        image = self.x.grab((fx, fy, fw, top - fy))
        rows = range(image.y + 3, image.y + image.height - 3)
        paper = {}
        for y in rows:
            shades = {}
            for i in range(image.width):
                shade = image.pixel(image.x + i, y)
                shades[shade] = shades.get(shade, 0) + 1
            paper[y] = luminance(max(shades, key=shades.get))
        return [any(abs(luminance(image.pixel(image.x + i, y)) - paper[y]) > 60 for y in rows)
                for i in range(image.width)]

    def caption_ink(self, caption):
        """The run of inked columns that `caption` takes in a title bar with
        room to spare: read from a window of this test's own, made the kind
        of window the dialogs are (a fixed-size dialog)."""
        d = self.x.d
        screen = d.screen()
        window = screen.root.create_window(200, 200, 900, 60, 0, screen.root_depth,
                                           X.InputOutput, X.CopyFromParent,
                                           background_pixel=screen.white_pixel)
        window.set_wm_name(caption.encode("ascii", "replace").decode())
        window.change_property(self.x.atom("_NET_WM_NAME"), self.x.atom("UTF8_STRING"), 8,
                               caption.encode("utf-8"))
        window.change_property(self.x.atom("_NET_WM_WINDOW_TYPE"), Xatom.ATOM, 32,
                               [self.x.atom("_NET_WM_WINDOW_TYPE_DIALOG")])
        window.set_wm_normal_hints(flags=16 | 32, min_width=900, min_height=60, max_width=900,
                                   max_height=60)
        window.map()
        d.sync()
        try:
            wait_until(lambda: self.x._property(window, "_NET_FRAME_EXTENTS", Xatom.CARDINAL)
                       is not None and self.x.window(window.id).mapped, 5,
                       "the window manager to frame the reference window")
            time.sleep(0.2)
            columns = self.profile(window.id)
        finally:
            window.destroy()
            d.sync()
        # The caption stands in the middle of the bar, the buttons at its ends.
        runs, start, gap = [], None, 0
        for i, ink in enumerate(columns + [False] * 12):
            if ink:
                start = i if start is None else start
                gap = 0
            elif start is not None:
                gap += 1
                if gap > 10:
                    runs.append((start, i - gap + 1))
                    start, gap = None, 0
        middle = len(columns) / 2
        first, end = min(runs, key=lambda run: abs((run[0] + run[1]) / 2 - middle))
        return columns[first:end]

    def shows_whole(self, xid, caption):
        # The window is read first, while it has the keyboard: the reference
        # window takes it when it opens, and a title bar without it is drawn
        # in other shades.
        bar = self.profile(xid)
        ink = self.caption_ink(caption)
        # Back to the window, as a click on its title bar would.
        root_message(self.x, xid, "_NET_ACTIVE_WINDOW", [2, X.CurrentTime])
        wait_until(lambda: self.x.focused_window() == xid, 3,
                   "the window to have the keyboard again")
        allowed = max(2, len(ink) // 15)
        for at in range(0, len(bar) - len(ink) + 1):
            if sum(a != b for a, b in zip(ink, bar[at:at + len(ink)])) <= allowed:
                return True
        return False


class DesktopFinishTests(EditorTestCase):

    # Helpers.

    def mapped(self, xid):
        window = self.x.window(xid)
        return window is not None and window.mapped

    def open_chooser_at(self, cell):
        self.ed.hover_cell(*cell)
        self.x.click(*self.ed.cell_point(*cell))
        return self.ed.wait_window(CHOOSER.caption)

    def place_building(self, cell, name):
        self.ed.select_row(MAIN, "BBox", layout.STRUCTURES.index(name))
        self.ed.click_cell(*cell)
        self.disarm()

    def write_scenario(self, name, replace):
        """Saves the open scenario and writes a copy with some lines changed."""
        base = self.path("base-" + name)
        self.ed.save_pc(base)
        with open(base, "rb") as f:
            text = f.read()
        for old, new in replace:
            self.assertIn(old, text)
            text = text.replace(old, new)
        path = self.path(name)
        with open(path, "wb") as f:
            f.write(text)
        return path

    # 1. A minimised dialog must not leave a disabled main window alone.

    def test_minimising_a_dialog_takes_the_main_window_along_and_back(self):
        self.open_scenario(anywhere=False)
        for button, form in layout.SETTINGS_DIALOGS.items():
            with self.subTest(dialog=form.caption):
                dialog = self.ed.open_dialog(button)
                # Fixed-size dialogs offer no maximise box.
                allowed = self.x._property(self.x.d.create_resource_object("window", dialog.xid),
                                           "_NET_WM_ALLOWED_ACTIONS", Xatom.ATOM) or []
                names = {self.x.atom_name(a) for a in allowed}
                self.assertFalse({"_NET_WM_ACTION_MAXIMIZE_HORZ",
                                  "_NET_WM_ACTION_MAXIMIZE_VERT"} & names)
                # What the title bar's minimise box asks of the window manager.
                root_message(self.x, dialog.xid, "WM_CHANGE_STATE", [ICONIC_STATE])
                wait_until(lambda: not self.mapped(dialog.xid), 3, "the dialog to minimise")
                try:
                    wait_until(lambda: not self.mapped(self.ed.main_xid), 3,
                               "the main window to go with the dialog")
                except Timeout:
                    self.fail("minimising %r leaves the disabled main window alone on the "
                              "screen" % form.caption)
                # A taskbar's click on the editor brings both back, the dialog on top.
                root_message(self.x, self.ed.main_xid, "_NET_ACTIVE_WINDOW", [2, X.CurrentTime])
                wait_until(lambda: self.mapped(self.ed.main_xid) and self.mapped(dialog.xid), 3,
                           "the main window and the dialog to come back")
                self.x.click(*self.ed.point(form, list(form.controls)[0]))
                self.x.key("Escape")
                self.ed.wait_gone(form.caption)
                self.ed.wait_idle()

    # 2. Titles shown whole.

    def test_every_title_shows_whole_in_the_title_bar(self):
        bar = TitleBar(self.x)
        shown = []

        def check(caption, window=None):
            window = window or self.ed.wait_window(caption)
            self.ed.save_look(self.x.grab(self.x.frame_rect(window.xid)), "title-" + caption)
            whole = bar.shows_whole(window.xid, window.title)
            shown.append((window.title, whole))
            with self.subTest(window=caption):
                self.assertTrue(whole, "the title bar cuts %r" % window.title)

        check(MAIN.caption, self.ed.main_window())
        self.ed.click(MAIN, "NewS")
        self.ed.click(MAIN, "OKNewMap")  # an empty seed box
        check(layout.APPLICATION_TITLE)
        self.x.key("Return")
        self.ed.wait_gone(layout.APPLICATION_TITLE)
        self.ed.type_into(MAIN, "SeedBox", "4711")
        self.ed.click(MAIN, "OKNewMap")
        wait_until(self.ed._save_enabled, 10, "the new scenario to open")
        for button, form in layout.SETTINGS_DIALOGS.items():
            self.ed.open_dialog(button)
            check(form.caption)
            self.x.key("Escape")
            self.ed.wait_gone(form.caption)
        self.ed.click(MAIN, "Button8")
        check(layout.POWER_STATS)
        self.ed.answer(layout.POWER_STATS)
        self.ed.click(MAIN, "CheckBox1")
        self.place_unit(A)
        self.place_building(B, "Windtrap")
        self.ed.click(MAIN, "CheckBox1")
        self.ed.select_row(MAIN, "UBox", TANK)
        self.ed.click_cell(*A)
        check(layout.ERROR)
        self.ed.answer(layout.ERROR)
        self.disarm()
        self.open_chooser_at(A)
        check(CHOOSER.caption)
        self.ed.click_row(CHOOSER, "sellist", 0)
        self.ed.click(CHOOSER, "Button1")
        check(UNIT_DIALOG.caption)
        self.x.key("Escape")
        self.ed.wait_gone(UNIT_DIALOG.caption)
        self.open_chooser_at(B)
        self.ed.click_row(CHOOSER, "sellist", 0)
        self.ed.click(CHOOSER, "Button1")
        check(BUILDING_DIALOG.caption)
        self.x.key("Escape")
        self.ed.wait_gone(BUILDING_DIALOG.caption)
        self.ed.wait_idle()
        self.x.key("F8")
        check("Problems")
        self.x.key("Escape")
        self.ed.wait_gone("Problems")
        self.ed.click(MAIN, "LoadPC")
        self.ed.answer_unsaved("cancel")
        self.ed.click(MAIN, "SavePC")
        check(layout.SAVE_PC_TITLE)
        self.x.key("Escape")
        self.ed.wait_gone(layout.SAVE_PC_TITLE)
        print("\ntitles as the window manager draws them:")
        for title, whole in shown:
            print("  %-5s %s" % ("whole" if whole else "CUT", title))

    # 3. Return is OK, a double click on a row chooses it and is OK.

    def test_return_and_double_click_act_as_ok(self):
        self.open_scenario()
        self.place_unit(A)
        self.place_building(B, "Windtrap")
        # Return in the chooser with a row chosen, then Return in the unit's
        # window after a new health: OK stores it.
        self.open_chooser_at(A)
        self.ed.click_row(CHOOSER, "sellist", 0)
        self.x.key("Return")
        self.ed.wait_window(UNIT_DIALOG.caption)
        self.ed.type_into(UNIT_DIALOG, "hlt", "100")
        self.x.key("Return")
        self.ed.wait_gone(UNIT_DIALOG.caption)
        self.ed.wait_idle()
        # A double click on the building's row opens its window; Return there
        # with the owner list holding the keyboard is OK.
        self.open_chooser_at(B)
        window = self.ed.find(CHOOSER.caption)
        self.x.double_click(*window.at(*CHOOSER.row("sellist", 0)))
        self.ed.wait_window(BUILDING_DIALOG.caption)
        self.ed.type_into(BUILDING_DIALOG, "Edit1", "77")
        self.x.key("Return")
        self.ed.wait_gone(BUILDING_DIALOG.caption)
        self.ed.wait_idle()
        saved = self.saved()
        self.assertEqual(saved["UNITS"], [("ID001", "Harkonnen,Tank,100,%d,64,Guard"
                                           % (A[1] * 64 + A[0]))])
        self.assertEqual(saved["STRUCTURES"], [("ID001", "Harkonnen,Windtrap,77,%d"
                                                % (B[1] * 64 + B[0]))])

    # 4. The hint goes when a box or a file dialog comes.

    def test_hint_hides_when_a_key_opens_the_save_dialog(self):
        self.open_scenario()
        self.place_unit(A)
        self.ed.hover_cell(*A)
        self.ed.wait_hint(True)
        self.x.key("ctrl+shift+s")
        dialog = self.ed.wait_window(layout.SAVE_PC_TITLE)
        try:
            self.ed.wait_hint(False, timeout=1.0)
        except Timeout:
            self.fail("the hint stays on top of the Save As dialog")
        # Working in the dialog brings no hint back.
        self.x.move(*dialog.at(dialog.rect[2] // 2, dialog.rect[3] // 2))
        time.sleep(0.3)  # several hint ticks
        self.assertIsNone(self.ed.hint())
        self.x.key("Escape")
        self.ed.wait_gone(layout.SAVE_PC_TITLE)
        self.ed.hover_cell(*A)
        self.ed.wait_hint(True)

    # 5. The Problems window opens beside the main window and never hides its mark.

    def mark_seen(self, cell):
        x, y = self.ed.main_window().at(cell[0] * layout.CELL - 4, cell[1] * layout.CELL)
        image = self.x.grab((x, y, 2, layout.CELL))
        return all(image.pixel(image.x + i, image.y + j) == MARK_COLOUR
                   for i in range(2) for j in range(layout.CELL))

    def test_problems_window_opens_beside_the_main_window_and_uncovers_its_mark(self):
        self.open_scenario()
        sand = self.find_block((0, 1), 2, 2)
        self.place_building(sand, "Windtrap")
        self.x.key("F8")
        window = self.ed.wait_window("Problems")
        problems = self.x.frame_rect(window.xid)
        main = self.x.frame_rect(self.ed.main_xid)
        self.assertFalse(overlap(problems, main),
                         "the Problems window %s opens over the main window %s" % (problems, main))
        # Moved over the map by the user, it still lets its mark show.
        # The group's caption, the finding's kind, the finding.
        bands = wait_until(lambda: (lambda b: b if len(b) >= 4 else None)(
            self.ed.text_lines(self.x.window(window.xid))), 3, "the findings to be listed")
        top, bottom = bands[2]
        row = (window.rect[2] // 3, (top + bottom) // 2)
        cx, cy = self.ed.main_window().at(sand[0] * layout.CELL, sand[1] * layout.CELL)
        grab_at = window.at(*row)
        self.x.key_down("Alt_L")
        try:
            self.x.drag(grab_at, (cx + 40, cy - 2))
        finally:
            self.x.key_up("Alt_L")
        wait_until(lambda: overlap(self.x.frame_rect(window.xid),
                                   (cx - 6, cy, 8, layout.CELL)), 3,
                   "the Problems window to lie over the cell")
        self.x.double_click(cx + 40, cy - 2)
        marked = time.monotonic()
        seen = []
        while time.monotonic() - marked < 1.5:
            seen.append(self.mark_seen(sand))
            time.sleep(0.04)
        self.assertTrue(any(seen), "the Problems window hides the frame around the cell")

    # 6. Messages open centred on their window.

    def test_messages_open_centred_on_the_main_window(self):
        missing = self.path("missing.ini")
        for launch in range(5):
            with self.subTest(launch=launch):
                self.ed.close()
                self.ed = self.start_editor(args=(missing,))
                box = self.ed.message(layout.SAVE_ERROR)
                box_centre = centre(self.x.frame_rect(box.xid))
                main_centre = centre(self.x.frame_rect(self.ed.main_xid))
                self.assertLessEqual(abs(box_centre[0] - main_centre[0]), 8,
                                     "box %s, main window %s" % (box_centre, main_centre))
                self.assertLessEqual(abs(box_centre[1] - main_centre[1]), 8,
                                     "box %s, main window %s" % (box_centre, main_centre))
                self.ed.answer(layout.SAVE_ERROR)

    # 7. Numbers shown whole.

    def test_big_numbers_show_every_figure(self):
        self.open_scenario(anywhere=False)
        big = self.write_scenario("big.ini", [
            (b"WinFlags=3", b"WinFlags=65535"), (b"LoseFlags=1", b"LoseFlags=65535"),
            (b"[TEAMS]\r\n", b"[TEAMS]\r\n1=Harkonnen,Normal,Foot,65535,65535\r\n")])
        self.ed.load_pc(big)
        cases = [("Button3", SCENARIO_DIALOG, ("WF", "LF"), None),
                 ("Button7", TEAMS_DIALOG, ("Edit1", "Edit2"), "ListBox3")]
        for button, form, boxes, entry in cases:
            window = self.ed.open_dialog(button)
            if entry:
                self.ed.click_row(form, entry, 0)
                self.ed.click_row(form, "ListBox1", 0)  # the keyboard out of the boxes
                self.ed.click_row(form, entry, 0)
            image = self.x.grab(window.rect)
            self.ed.save_look(image, "numbers-" + form.caption)
            for name in boxes:
                with self.subTest(window=form.caption, box=name):
                    x, y, w, h = form.rect(name)
                    left, top = window.at(x, y)
                    found = glyphs(image, (left + 1, top + 1, w - 2, h - 2))
                    self.assertEqual(len(found), 5, "%s shows %d of the five figures of 65535"
                                     % (name, len(found)))
            self.x.key("Escape")
            self.ed.wait_gone(form.caption)

    # 8. The preview follows a key in the palette.

    def preview_cells(self, corner, size):
        cells = [(c, r) for c in range(corner[0], corner[0] + size)
                 for r in range(corner[1], corner[1] + size)]
        return {cell for cell, colour in self.ed.map_colours(cells).items()
                if colour == layout.PREVIEW_PLACING}

    def test_preview_follows_a_key_while_the_pointer_rests_on_the_map(self):
        self.open_scenario()
        at = (30, 30)
        self.ed.select_row(MAIN, "BBox", layout.STRUCTURES.index("Palace"))
        self.ed.hover_cell(*at)
        palace = {(at[0] + c, at[1] + r) for c in range(3) for r in range(3)}
        wait_until(lambda: self.preview_cells(at, 3) == palace, 2, "the Palace outline")
        self.x.key("Down")
        width, height = layout.FOOTPRINT["Light Fctry"]
        factory = {(at[0] + c, at[1] + r) for c in range(width) for r in range(height)}
        try:
            wait_until(lambda: self.preview_cells(at, 3) == factory, 2,
                       "the Light Fctry outline under the resting pointer")
        except Timeout:
            self.fail("after the key the map shows %s" % sorted(self.preview_cells(at, 3)))

    # 9. The title names the document without a file.

    def test_title_without_a_file_reads_untitled(self):
        self.assertEqual(self.ed.title(), "Untitled" + TITLE_DASH + layout.MAIN_CAPTION)
        self.open_scenario()
        self.place_unit(A)
        wait_until(lambda: self.ed.title() == "Untitled*" + TITLE_DASH + layout.MAIN_CAPTION,
                   3, "the title to mark the unsaved change")

    # 10. The load report says where every left-out line is listed.

    def test_load_report_points_to_the_problems_window(self):
        self.open_scenario(anywhere=False)
        lines = b"".join(b"%d=Atreides,Normal,Track,2,5\r\n" % (i + 1) for i in range(9))
        path = self.write_scenario("nine.ini", [(b"[TEAMS]\r\n", b"[TEAMS]\r\n" + lines)])
        self.ed.click(MAIN, "LoadPC")
        self.ed.file_dialog(layout.LOAD_PC_TITLE, path)
        self.ed.message(layout.APPLICATION_TITLE)
        self.x.key("ctrl+c")
        text = wait_until(lambda: Clipboard(self.x.name).read(), 3, "the report's text")
        self.ed.answer(layout.APPLICATION_TITLE)
        self.assertIn("...and 4 more.", text)
        self.assertIn("The Problems window (F8) lists every line.", text)

    # 11. The main window's keys work from the Problems window.

    def test_main_window_keys_work_from_the_problems_window(self):
        self.open_scenario()
        self.place_unit(A)
        self.place_unit(B)
        self.x.key("F8")
        window = self.ed.wait_window("Problems")
        wait_until(lambda: self.ed.owns_focus(window.xid), 3,
                   "the Problems window to have the keyboard")
        self.x.key("ctrl+z")
        wait_until(lambda: not self.house_colour_at(B), 3, "Ctrl+Z to take the last tank away")
        self.assertTrue(self.ed.owns_focus(window.xid))
        self.x.key("ctrl+q")
        self.ed.answer_unsaved("discard")
        self.assertEqual(self.ed.wait_exit(5), 0)

    # 12. A list with the keyboard shows it.

    def test_a_main_window_list_with_the_keyboard_shows_a_focus_mark(self):
        self.open_scenario()
        names = ("UBox", "OBox", "BBox")

        def edge(name, keyboard):
            """The shades of the list's outermost ring of pixels, where a
            person looks for the mark whichever row is in view."""
            window = self.ed.main_window()
            x, y, w, h = MAIN.rect(name)
            image = self.x.grab(window.at(x, y) + (w, h))
            self.ed.save_look(image, "%s-%s" % (name, "keyboard" if keyboard else "without"))
            ring = [(i, 0) for i in range(w)] + [(i, h - 1) for i in range(w)] + \
                [(0, j) for j in range(1, h - 1)] + [(w - 1, j) for j in range(1, h - 1)]
            return [image.pixel(image.x + i, image.y + j) for i, j in ring]

        def give_keyboard(name):
            # Row 0 of each list is chosen already; a click on it only gives
            # the list the keyboard (and arms a tool, which the right click
            # on the map takes back).
            self.ed.click_row(MAIN, name, 0)
            self.disarm()

        for name in names:
            other = next(n for n in names if n != name)
            with self.subTest(list=name):
                give_keyboard(name)
                with_keyboard = edge(name, True)
                give_keyboard(other)
                without = edge(name, False)
                changed = sum(abs(luminance(a) - luminance(b)) > 40 or
                              max(abs(p - q) for p, q in zip(a, b)) > 80
                              for a, b in zip(with_keyboard, without))
                self.assertGreater(changed, len(without) * 3 // 4,
                                   "%s shows no mark around it while it has the keyboard" % name)


if __name__ == "__main__":
    unittest.main()
