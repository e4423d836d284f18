"""A loaded PC file is edited, not rewritten, on a real desktop: a save keeps
every byte the designer did not change, through PC Save, Ctrl+S and the
Houses dialog; and a file with a line the editor cannot read opens, after a
question, with that line left out and kept."""

import os
import re
import shutil
import time

import layout
from e2e_case import EditorTestCase
from layout import HOUSES_DIALOG, MAIN
from xsession import wait_until

TITLE_DASH = " \u2014 "
GAME_FILES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "game")

# The first file has a Harkonnen Trike alone on its cell and a Fremen section.
FIRST = "worms-teams-slab.ini"
SECOND = "three-sandworms.ini"
TRIKE_LINE = b"ID004=Harkonnen,Trike,256,1820,64,Guard\r\n"
TRIKE_CELL = (1820 % 64, 1820 // 64)
FREMEN_SECTION = [b"[Fremen]", b"Quota=0", b"Credits=0", b"Brain=CPU", b"MaxUnit=10"]

UNREADABLE_LINE = b"ID005=Atreides,Trike,256,12x,64,Guard\r\n"
FREE_CELL = (30, 30)  # nothing of the first file stands there


def lines(data):
    return data.splitlines(keepends=True)


class EditedSaveTests(EditorTestCase):

    def copy_game_file(self, name):
        path = self.path(name)
        shutil.copyfile(os.path.join(GAME_FILES, name), path)
        with open(path, "rb") as f:
            return path, f.read()

    def bytes_of(self, path):
        with open(path, "rb") as f:
            return f.read()

    def start_with(self, path):
        self.ed.close()
        self.ed = self.start_editor(args=(path,))
        self.wait_title(os.path.basename(path))
        self.ed.wait_idle()

    def wait_title(self, name, modified=False, timeout=10):
        wanted = name + ("*" if modified else "") + TITLE_DASH + layout.MAIN_CAPTION
        wait_until(lambda: self.ed.title() == wanted, timeout, "the title %r" % wanted)

    def save_to_the_file(self, path):
        """Ctrl+S, and waits until the file changed on the disk."""
        before = os.stat(path).st_mtime_ns, self.bytes_of(path)
        self.x.key("ctrl+s")
        self.wait_title(os.path.basename(path))
        self.ed.wait_idle()
        wait_until(lambda: (os.stat(path).st_mtime_ns, self.bytes_of(path)) != before, 5,
                   "the save to reach the file")
        return self.bytes_of(path)

    def answer_box(self, key, what):
        """Answers the next box titled with the application's name and waits
        for that very box to go: another may follow it at once."""
        box = self.ed.wait_window(layout.APPLICATION_TITLE, what)
        time.sleep(0.1)
        self.x.key(key)
        def gone():
            # Looked up once: the box may vanish between two looks.
            window = self.x.window(box.xid)
            return window is None or not window.mapped
        wait_until(gone, self.ed.WINDOW_TIMEOUT, "%s to close" % what)

    # (a) The file PC Save writes for a loaded file is that file, byte for byte.

    def test_pc_save_of_a_second_loaded_file_writes_its_bytes(self):
        first, _ = self.copy_game_file(FIRST)
        second, expected = self.copy_game_file(SECOND)
        self.start_with(first)
        self.ed.load_pc(second)
        self.wait_title(SECOND)
        target = self.path("copy.ini")
        self.ed.save_pc(target)
        self.wait_title("copy.ini")
        self.assertEqual(self.bytes_of(target), expected)
        self.assertEqual(self.bytes_of(second), expected)

    # (b) A unit deleted with a right click takes exactly its own line.

    def test_right_click_delete_then_ctrl_s_removes_one_line(self):
        path, original = self.copy_game_file(FIRST)
        self.assertEqual(original.count(TRIKE_LINE), 1)
        self.start_with(path)
        self.ed.hover_cell(*TRIKE_CELL)
        self.x.click(*self.ed.cell_point(*TRIKE_CELL), button=3)
        self.wait_title(FIRST, modified=True, timeout=3)
        saved = self.save_to_the_file(path)
        self.assertEqual(saved, original.replace(TRIKE_LINE, b""))

    # (c) A house set out of play in the Houses dialog loses its section.

    def test_house_out_of_play_drops_its_section(self):
        path, original = self.copy_game_file(FIRST)
        self.start_with(path)
        self.ed.open_dialog("Button2")
        self.ed.click_row(HOUSES_DIALOG, "ListBox1", layout.HOUSE_SETTINGS.index("Fremen"))
        self.ed.click_radio(HOUSES_DIALOG, "RadioGroup1",
                            HOUSES_DIALOG.radios["RadioGroup1"].index("Not in play"))
        self.x.key("Escape")
        self.ed.wait_idle()
        self.wait_title(FIRST, modified=True, timeout=3)
        saved = self.save_to_the_file(path)
        self.assertNotIn(b"[Fremen]", saved)
        # Every other line stays, in its order; the blank line that ended the
        # section is the file's business.
        before = lines(original)
        start = before.index(FREMEN_SECTION[0] + b"\r\n")
        self.assertEqual([line.rstrip(b"\r\n") for line in before[start:start + 5]],
                         FREMEN_SECTION)
        kept = before[:start] + before[start + 5:]
        self.assertEqual([line for line in lines(saved) if line.strip()],
                         [line for line in kept if line.strip()])
        # The Fremen units and teams are still there.
        self.assertEqual(saved.count(b"=Fremen,"), original.count(b"=Fremen,"))

    # (d) A line the editor cannot read: refused by default, opened on request,
    # and kept byte for byte by the save.

    def test_unreadable_line_is_left_out_on_request_and_kept(self):
        _, original = self.copy_game_file(FIRST)
        data = original.replace(TRIKE_LINE, TRIKE_LINE + UNREADABLE_LINE)
        path = self.path("unreadable.ini")
        with open(path, "wb") as f:
            f.write(data)
        # Named on the command line: the question comes at once; Enter keeps
        # the refusal.
        self.ed.close()
        self.ed = self.start_editor(args=(path,))
        self.answer_box("Return", "the question about the unreadable line")
        self.ed.wait_idle()
        self.assertEqual(self.ed.title(), "Untitled" + TITLE_DASH + layout.MAIN_CAPTION)
        self.assertFalse(self.ed.control_enabled(MAIN, "SavePC"))
        # Through PC Load, Escape refuses too; "Open without them" opens it.
        for key in ("Escape", "alt+o"):
            with self.subTest(key=key):
                self.ed.click(MAIN, "LoadPC")
                self.ed.file_dialog(layout.LOAD_PC_TITLE, path)
                self.answer_box(key, "the question about the unreadable line")
        # The load tells what it left out.
        self.answer_box("Return", "the load's message")
        self.ed.wait_idle()
        self.wait_title("unreadable.ini")
        self.ed.click(MAIN, "CheckBox1")
        self.place_unit(FREE_CELL)
        self.wait_title("unreadable.ini", modified=True, timeout=3)
        saved = self.save_to_the_file(path)
        self.assertEqual(saved.count(UNREADABLE_LINE), 1)
        # The new tank is the one line added; every other byte is the file's.
        added = [line for line in lines(saved) if line not in lines(data)]
        self.assertEqual(len(added), 1, added)
        self.assertRegex(added[0], rb"^ID\d+=Harkonnen,Tank,256,%d,64,Guard\r\n$"
                         % (FREE_CELL[1] * 64 + FREE_CELL[0]))
        self.assertEqual(saved.replace(added[0], b"", 1), data)
