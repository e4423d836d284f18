"""The scenario as a document on a real desktop: the question before unsaved
work is lost, a file named on the command line, the keys, and the Problems
window pointing at a cell of the map."""

import os
import time
import unittest

import layout
from e2e_case import A, B, EditorTestCase
from editor import read_pc
from layout import MAIN
from xsession import wait_until

TITLE_DASH = " \u2014 "
MARK_COLOUR = (255, 0, 255)


class CloseQuestionTests(EditorTestCase):
    """Closing the main window with unsaved work asks first."""

    def test_cancel_keeps_the_unit_and_discard_ends_the_program(self):
        self.open_scenario()
        self.place_unit(A)
        self.assertEqual(self.ed.title(), "Untitled*" + TITLE_DASH + layout.MAIN_CAPTION)
        self.ed.close_window(self.ed.main_xid)
        self.ed.answer_unsaved("cancel")
        self.ed.wait_idle()
        self.assertTrue(self.ed.alive())
        self.assertTrue(self.house_colour_at(A))
        # Asked again on the next close; Discard lets the program end.
        self.ed.close_window(self.ed.main_xid)
        self.ed.answer_unsaved("discard")
        self.assertEqual(self.ed.wait_exit(5), 0)

    def test_save_asks_for_a_name_writes_the_file_and_ends(self):
        self.open_scenario()
        self.place_unit(A)
        target = self.path("closing.ini")
        self.ed.close_window(self.ed.main_xid)
        self.ed.answer_unsaved("save")
        # No file yet, so the save asks where to write.
        self.ed.file_dialog(layout.SAVE_PC_TITLE, target)
        self.assertEqual(self.ed.wait_exit(5), 0)
        self.assertEqual(len(read_pc(target)["UNITS"]), 1)

    def test_save_goes_to_the_current_file_without_asking(self):
        self.open_scenario()
        target = self.path("current.ini")
        self.ed.save_pc(target)
        self.assertEqual(self.ed.title(), "current.ini" + TITLE_DASH + layout.MAIN_CAPTION)
        self.place_unit(A)
        wait_until(lambda: self.ed.title() == "current.ini*" + TITLE_DASH + layout.MAIN_CAPTION,
                   3, "the title to show the unsaved change")
        self.ed.close_window(self.ed.main_xid)
        self.ed.answer_unsaved("save")
        self.assertEqual(self.ed.wait_exit(5), 0)
        self.assertEqual(len(read_pc(target)["UNITS"]), 1)

    def test_no_question_without_changes(self):
        self.open_scenario()
        self.place_unit(A)
        self.ed.save_pc(self.path("saved.ini"))
        self.ed.close_window(self.ed.main_xid)
        self.assertEqual(self.ed.wait_exit(5), 0)


class CommandLineTests(EditorTestCase):
    """`zarnith-editor FILE` opens the file at start."""

    def start_with(self, path):
        self.ed.close()
        self.ed = self.start_editor(args=(path,))

    def test_opens_the_named_scenario(self):
        self.open_scenario()
        self.place_unit(A)
        scenario = self.path("scenario.ini")
        self.ed.save_pc(scenario)
        self.start_with(scenario)
        wait_until(lambda: self.ed.title() == "scenario.ini" + TITLE_DASH + layout.MAIN_CAPTION,
                   10, "the title to name the file")
        self.ed.wait_idle()
        self.assertTrue(self.house_colour_at(A), "the file's tank is not on the map")
        self.assertTrue(self.ed.control_enabled(MAIN, "SavePC"))

    def test_a_failing_file_gives_its_message_and_an_empty_editor(self):
        damaged = self.path("damaged.ini")
        with open(damaged, "wb") as f:
            f.write(b"\x00\x03\xff\xff")  # an Amiga record running past the end
        cases = [("a damaged file", damaged, layout.APPLICATION_TITLE),
                 ("a missing file", self.path("missing.ini"), layout.SAVE_ERROR)]
        for name, path, caption in cases:
            with self.subTest(file=name):
                self.start_with(path)
                self.ed.answer(caption, "Return")
                self.ed.wait_idle()
                self.assertEqual(self.ed.title(), "Untitled" + TITLE_DASH + layout.MAIN_CAPTION)
                self.assertFalse(self.ed.control_enabled(MAIN, "SavePC"))
                self.assertTrue(self.ed.control_enabled(MAIN, "NewS"))


class KeyTests(EditorTestCase):

    def test_ctrl_z_undoes_a_placement(self):
        self.open_scenario()
        self.place_unit(A)
        self.place_unit(B)
        self.x.key("ctrl+z")
        wait_until(lambda: not self.house_colour_at(B), 3, "Ctrl+Z to take the last tank away")
        self.assertTrue(self.house_colour_at(A))
        self.assertEqual(len(self.saved()["UNITS"]), 1)


class ProblemsWindowTests(EditorTestCase):
    """F8 lists the check's findings; a double click on one with a cell makes
    a frame blink around that cell for two seconds."""

    def mark_seen(self, cell):
        """Whether the frame's colour shows on the left side of the frame
        around the cell (4 pixels off the cell, 2 wide)."""
        x, y = self.ed.main_window().at(cell[0] * layout.CELL - 4, cell[1] * layout.CELL)
        image = self.x.grab((x, y, 2, layout.CELL))
        return all(image.pixel(image.x + i, image.y + j) == MARK_COLOUR
                   for i in range(2) for j in range(layout.CELL))

    def test_f8_lists_a_finding_and_double_click_marks_its_cell(self):
        self.open_scenario()
        # A windtrap on sand, placed with the terrain rules off: the check
        # finds it and names its cell.
        sand = self.find_block((0, 1), 2, 2)
        self.ed.select_row(MAIN, "BBox", layout.STRUCTURES.index("Windtrap"))
        self.ed.click_cell(*sand)
        self.disarm()
        self.assertFalse(self.mark_seen(sand))
        self.x.key("F8")
        window = self.ed.wait_window("Problems")
        self.assertNotEqual(window.xid, self.ed.main_xid)
        self.assertTrue(self.ed.main_enabled(), "the Problems window must be modeless")
        # The first group's caption, the kind of its one finding, then the finding.
        bands = wait_until(lambda: (lambda b: b if len(b) >= 4 else None)(
            self.ed.text_lines(self.x.window(window.xid))), 3, "the findings to be listed")
        self.ed.save_look(self.x.grab(window.rect), "Problems")
        top, bottom = bands[2]
        x0, y0, w, _ = window.rect
        point = (x0 + w // 3, y0 + (top + bottom) // 2)
        self.x.double_click(*point)
        marked = time.monotonic()
        seen = []
        while time.monotonic() - marked < 1.5:
            seen.append(self.mark_seen(sand))
            time.sleep(0.04)
        self.assertTrue(any(seen), "no frame around the finding's cell")
        self.assertFalse(all(seen), "the frame does not blink")
        # Gone after its two seconds, and stays gone.
        wait_until(lambda: not self.mark_seen(sand), 3, "the frame to go")
        time.sleep(max(0.0, marked + 2.6 - time.monotonic()))
        self.assertFalse(any(self.mark_seen(sand) for _ in range(10)))
        # Escape closes the window; the scenario is unchanged.
        self.x.key("Escape")
        self.ed.wait_gone("Problems")
        self.assertEqual(len(self.saved()["STRUCTURES"]), 1)


if __name__ == "__main__":
    unittest.main()
