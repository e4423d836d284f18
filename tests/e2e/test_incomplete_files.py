"""Files the editor cannot take whole on a real desktop: what is no scenario
is refused with a message, and a save over a file whose load left lines out
keeps those lines."""

import time

import layout
from e2e_case import A, EditorTestCase
from layout import MAIN
from xsession import wait_until

TITLE_DASH = " \u2014 "

# A scenario file with two lines the editor cannot read: a starport unit and a
# team kind that have no name in its lists.
INCOMPLETE = (b"; Scenario 4 control for house Harkonnen.\r\n\r\n[BASIC]\r\nTimeOut=0\r\n"
              b"[MAP]\r\nSeed=4711\r\n[Harkonnen]\r\nBrain=Human\r\n"
              b"[CHOAM]\r\nThopter=5\r\n[TEAMS]\r\n1=Atreides,Normal,Track,2,5\r\n")

NOT_SCENARIOS = [("a text file", "passwd", b"root:x:0:0:root:/root:/bin/bash\n"),
                 ("a picture", "picture.png", b"\x89PNG\r\n\x1a\n\0\0\0\rIHDR"),
                 ("an empty file", "empty.ini", b"")]


def answer_box(test, key, what="a message box"):
    """Answers the next box captioned with the application's title with a key
    and waits for that very box to go: another box of the same caption may
    follow it at once."""
    box = test.ed.wait_window(layout.APPLICATION_TITLE, what)
    time.sleep(0.1)
    test.ed.x.key(key)
    def gone():
        # Looked up once: the box may vanish between two looks.
        window = test.ed.x.window(box.xid)
        return not test.ed.alive() or window is None or not window.mapped
    wait_until(gone, test.ed.WINDOW_TIMEOUT, "%s to close" % what)


class NotAScenarioTests(EditorTestCase):
    """What is no scenario leaves the editor as it was, with a message."""

    def write(self, name, data):
        path = self.path(name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def test_named_on_the_command_line_keeps_the_empty_editor(self):
        for what, name, data in NOT_SCENARIOS:
            with self.subTest(file=what):
                path = self.write(name, data)
                self.ed.close()
                self.ed = self.start_editor(args=(path,))
                answer_box(self, "Return", "the refusal")
                self.ed.wait_idle()
                self.assertEqual(self.ed.title(), "Untitled" + TITLE_DASH + layout.MAIN_CAPTION)
                self.assertFalse(self.ed.control_enabled(MAIN, "SavePC"))
                self.assertTrue(self.ed.control_enabled(MAIN, "NewS"))

    def test_loaded_over_a_scenario_keeps_the_scenario(self):
        self.open_scenario()
        self.place_unit(A)
        self.ed.save_pc(self.path("mine.ini"))
        title = self.ed.title()
        for what, name, data in NOT_SCENARIOS:
            with self.subTest(file=what):
                path = self.write(name, data)
                self.ed.click(MAIN, "LoadPC")
                self.ed.file_dialog(layout.LOAD_PC_TITLE, path)
                answer_box(self, "Return", "the refusal")
                self.ed.wait_idle()
                self.assertEqual(self.ed.title(), title)
                self.assertTrue(self.house_colour_at(A), "the scenario's tank is gone")
                self.assertTrue(self.ed.control_enabled(MAIN, "SavePC"))


class SavingOverAnIncompleteLoadTests(EditorTestCase):
    """A PC save edits the loaded file: Ctrl+S, Save onto the same name and
    Save in the unsaved-changes question keep the lines the load left out,
    add the new unit's section and line, and ask nothing more."""

    def load_incomplete(self):
        path = self.path("scena004.ini")
        with open(path, "wb") as f:
            f.write(INCOMPLETE)
        self.ed.click(MAIN, "LoadPC")
        self.ed.file_dialog(layout.LOAD_PC_TITLE, path)
        # The load's own message about the two lines.
        answer_box(self, "Return", "the load's message")
        self.ed.wait_idle()
        self.ed.click(MAIN, "CheckBox1")
        self.place_unit(A)
        wait_until(lambda: self.ed.title().startswith("scena004.ini*"), 3,
                   "the title to mark the change")
        return path

    def assert_kept_with_one_unit_more(self, path):
        with open(path, "rb") as f:
            saved = f.read()
        added = saved.splitlines(keepends=True)
        for line in INCOMPLETE.splitlines(keepends=True):
            added.remove(line)
        # The file has no [UNITS] section: the save makes one for the unit.
        added = [line for line in added if line.strip()]
        self.assertEqual(len(added), 2, added)
        self.assertEqual(added[0], b"[UNITS]\r\n")
        self.assertRegex(added[1], rb"^ID\d+=Harkonnen,Tank,256,%d,64,Guard\r\n$"
                         % (A[1] * 64 + A[0]))

    def test_ctrl_s_keeps_the_left_out_lines_and_asks_nothing(self):
        path = self.load_incomplete()
        self.ed.x.key("ctrl+s")
        wait_until(lambda: self.ed.title() == "scena004.ini" + TITLE_DASH + layout.MAIN_CAPTION,
                   5, "the save")
        self.ed.wait_idle()
        self.assertIsNone(self.ed.find(layout.APPLICATION_TITLE))
        self.assert_kept_with_one_unit_more(path)

    def test_save_onto_the_same_name_asks_only_about_overwriting(self):
        path = self.load_incomplete()
        self.ed.click(MAIN, "SavePC")
        self.ed.file_dialog(layout.SAVE_PC_TITLE, path)
        answer_box(self, "alt+o", "the overwrite question")
        self.ed.wait_idle()
        self.assert_kept_with_one_unit_more(path)
        self.assertEqual(self.ed.title(), "scena004.ini" + TITLE_DASH + layout.MAIN_CAPTION)

    def test_save_in_the_unsaved_question_writes_and_ends(self):
        path = self.load_incomplete()
        self.ed.close_window(self.ed.main_xid)
        self.ed.answer_unsaved("save")
        self.assertEqual(self.ed.wait_exit(5), 0)
        self.assert_kept_with_one_unit_more(path)
