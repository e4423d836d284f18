"""What only shows when a window system and a window manager stand between
the person and the editor: the hint under the pointer, keyboard choices,
focus, close requests, titles, and how texts and numbers look on the screen."""

import time
import unittest

import layout
from e2e_case import A, PARK, TANK, EditorTestCase
from editor import value
from layout import (CHOOSER, HOUSES_DIALOG, MAIN, REINFORCEMENTS_DIALOG,
                    SCENARIO_DIALOG, STARPORT_DIALOG, TEAMS_DIALOG, UNIT_DIALOG)
from looks import (first_row_off_background, first_white_row, glyphs, has_closed_loop,
                   ink_extent, ink_columns, background)
from xsession import Clipboard, wait_until


class HintTests(EditorTestCase):
    """The hint opens at the pointer; it must not take the pointer's clicks."""

    def assert_map_under_pointer(self, editor, display):
        editor.wait_hint(True)
        self.assertEqual(display.window_under_pointer(), editor.main_xid,
                         "the window under the pointer is not the main window while the "
                         "hint shows")

    def test_click_and_right_click_through_the_hint_reach_the_map(self):
        self.open_scenario()
        self.place_unit(A)
        self.assertTrue(self.house_colour_at(A))
        self.ed.hover_cell(*A)
        self.assert_map_under_pointer(self.ed, self.x)
        self.x.click(*self.ed.cell_point(*A))
        self.ed.wait_window(CHOOSER.caption, timeout=3)
        self.x.key("Escape")
        self.ed.wait_gone(CHOOSER.caption)
        # The chooser went with a key, so the pointer is still on the cell: the
        # hint is back, and the right click through it deletes the tank.
        self.assert_map_under_pointer(self.ed, self.x)
        self.x.click(*self.ed.cell_point(*A), button=3)
        wait_until(lambda: not self.house_colour_at(A), 3, "the tank to be deleted")
        self.ed.click(MAIN, "Button1")
        wait_until(lambda: self.house_colour_at(A), 3, "Undo to bring the tank back")



class HintWithoutWindowManagerTests(HintTests):
    WINDOW_MANAGER = False


class PaletteKeyboardTests(EditorTestCase):
    """An arrow key in a palette list chooses its row as a click would."""

    def preview_cells(self, corner, size):
        """Which cells of a size x size block at corner show the placing outline."""
        cells = [(c, r) for c in range(corner[0], corner[0] + size)
                 for r in range(corner[1], corner[1] + size)]
        return {cell for cell, colour in self.ed.map_colours(cells).items()
                if colour == layout.PREVIEW_PLACING}

    def test_arrow_key_in_building_list_arms_the_new_footprint(self):
        self.open_scenario()
        self.ed.select_row(MAIN, "BBox", layout.STRUCTURES.index("Palace"))
        self.x.key("Down")
        self.ed.hover_cell(30, 30)
        width, height = layout.FOOTPRINT["Light Fctry"]
        expected = {(30 + c, 30 + r) for c in range(width) for r in range(height)}
        wait_until(lambda: self.preview_cells((30, 30), 3) == expected, 2,
                   "the outline of a Light Fctry under the pointer")
        self.x.click(*self.ed.cell_point(30, 30))
        self.ed.click_cell(*PARK, button=3)
        saved = self.saved()
        self.assertEqual(saved["STRUCTURES"], [("ID001", "Harkonnen,Light Fctry,256,%d"
                                                % (30 * 64 + 30))])

    def test_arrow_key_in_unit_list_arms_the_unit_tool(self):
        self.open_scenario()
        self.ed.select_row(MAIN, "UBox", 0)
        self.ed.click_cell(*PARK, button=3)  # disarms; the list keeps the keyboard
        self.x.key("Down")
        self.ed.hover_cell(30, 30)
        wait_until(lambda: self.preview_cells((30, 30), 1) == {(30, 30)}, 2,
                   "the unit outline under the pointer")
        self.x.click(*self.ed.cell_point(30, 30))
        self.ed.click_cell(*PARK, button=3)
        self.assertEqual(self.saved()["UNITS"],
                         [("ID001", "Harkonnen,'Thopter,256,%d,64,Guard" % (30 * 64 + 30))])

    def test_arrow_key_in_owner_list_chooses_the_owner(self):
        self.open_scenario()
        self.ed.select_row(MAIN, "OBox", 1)
        self.x.key("Down")
        self.place_unit((30, 30))
        self.assertEqual(self.saved()["UNITS"],
                         [("ID001", "Ordos,Tank,256,%d,64,Guard" % (30 * 64 + 30))])


class SeedRowKeyboardTests(EditorTestCase):

    def test_new_gives_the_seed_box_the_keyboard_and_return_is_ok(self):
        self.ed.click(MAIN, "NewS")
        self.x.type("4711")
        self.x.key("Return")
        wait_until(self.ed._save_enabled, 10, "Return to make the scenario")
        self.assertEqual(value(self.saved(), "MAP", "Seed"), "4711")

    def test_escape_in_the_seed_box_is_cancel(self):
        self.open_scenario()
        self.ed.click(MAIN, "NewS")
        wait_until(lambda: not self.ed._save_enabled(), 3, "New to leave the editing state")
        self.x.type("99")
        self.x.key("Escape")
        wait_until(self.ed._save_enabled, 3, "Escape to return to the scenario")
        self.assertFalse(self.ed.control_enabled(MAIN, "OKNewMap"))
        self.assertEqual(value(self.saved(), "MAP", "Seed"), "4711")


class CloseMainWindowTests(EditorTestCase):
    """Closing the main window ends the program whatever else is open."""

    def close_main_and_expect_exit(self, asks):
        self.ed.close_window(self.ed.main_xid)
        if asks:
            # The placed unit is unsaved: the question comes first, even over
            # a modal dialog, and Discard then ends the program.
            self.ed.answer_unsaved("discard")
        self.ed.wait_exit(5)

    def open_chooser(self):
        self.place_unit(A)
        self.ed.hover_cell(*A)
        self.x.click(*self.ed.cell_point(*A))
        self.ed.wait_window(CHOOSER.caption)

    def test_with_each_window_open(self):
        def chooser():
            self.open_chooser()

        def unit_properties():
            self.open_chooser()
            self.ed.click_row(CHOOSER, "sellist", 0)
            self.ed.click(CHOOSER, "Button1")
            self.ed.wait_window(UNIT_DIALOG.caption)

        def houses():
            self.ed.open_dialog("Button2")

        def teams():
            self.ed.open_dialog("Button7")

        def power_stats():
            self.ed.click(MAIN, "Button8")
            self.ed.message(layout.POWER_STATS)

        # The chooser and the unit's dialog need a placed unit, which is
        # unsaved work; the others open on an untouched new scenario.
        for name, opening, asks in [("chooser", chooser, True),
                                    ("Unit properties", unit_properties, True),
                                    ("Houses", houses, False), ("Teams", teams, False),
                                    ("Power stats", power_stats, False)]:
            with self.subTest(open=name):
                self.restart_editor()
                self.open_scenario()
                opening()
                self.close_main_and_expect_exit(asks)


class TitleTests(EditorTestCase):
    """Each window's title is exactly its caption."""

    def check(self, caption):
        window = self.ed.wait_window(caption)
        with self.subTest(window=caption):
            self.assertEqual(window.title, caption)

    def test_every_window_title_is_its_caption(self):
        # The main window names its document before the caption.
        self.assertEqual(self.ed.title(), "Untitled \u2014 " + layout.MAIN_CAPTION)
        self.open_scenario(anywhere=False)
        for button, form in layout.SETTINGS_DIALOGS.items():
            self.ed.open_dialog(button)
            self.check(form.caption)
            self.x.key("Escape")
            self.ed.wait_gone(form.caption)
        self.ed.click(MAIN, "Button8")
        self.check(layout.POWER_STATS)
        self.ed.answer(layout.POWER_STATS)
        # A refused placement: a second ground unit on the same cell.
        self.ed.click(MAIN, "CheckBox1")
        self.place_unit(A)
        self.ed.click(MAIN, "CheckBox1")
        self.ed.select_row(MAIN, "UBox", TANK)
        self.ed.click_cell(*A)
        self.check(layout.ERROR)
        self.ed.answer(layout.ERROR)
        self.ed.click_cell(*PARK, button=3)
        self.ed.hover_cell(*A)
        self.x.click(*self.ed.cell_point(*A))
        self.check(CHOOSER.caption)
        self.ed.click_row(CHOOSER, "sellist", 0)
        self.ed.click(CHOOSER, "Button1")
        self.check(UNIT_DIALOG.caption)
        self.x.key("Escape")
        self.ed.wait_gone(UNIT_DIALOG.caption)
        self.ed.click(MAIN, "LoadPC")
        self.check(layout.APPLICATION_TITLE)  # the placed unit is unsaved
        self.ed.answer_unsaved("discard")
        self.check(layout.LOAD_PC_TITLE)
        self.x.key("Escape")
        self.ed.wait_gone(layout.LOAD_PC_TITLE)


class TextLookTests(EditorTestCase):
    """No caption is cut off."""

    def test_buildings_layer_caption_is_as_wide_as_the_buildings_label(self):
        self.open_scenario(anywhere=False)
        window = self.ed.main_window()
        image = self.ed.grab_main()
        lx, ly, _, _ = MAIN.rect("Label3")
        anywhere_x = MAIN.rect("CheckBox1")[0]
        label = ink_extent(image, (window.rect[0] + lx, window.rect[1] + ly,
                                   anywhere_x - lx - 1, 14))
        bx, by, _, bh = MAIN.rect("LBuilding")
        combo_x = MAIN.rect("OwnerLayer")[0]
        # The caption starts right of the box's indicator; the drop-down list
        # starts right of where the caption may run.
        indicator = 16
        box = ink_extent(image, (window.rect[0] + bx + indicator, window.rect[1] + by,
                                 combo_x - bx - indicator - 1, bh))
        self.assertIsNotNone(label)
        self.assertIsNotNone(box)
        self.assertEqual(box[1] - box[0], label[1] - label[0],
                         "the 'Buildings' check box shows its caption %d pixels wide, the "
                         "label %d" % (box[1] - box[0] + 1, label[1] - label[0] + 1))

    def test_no_text_runs_into_a_window_edge(self):
        self.open_scenario(anywhere=False)
        windows = [self.ed.main_window()]
        for button, form in layout.SETTINGS_DIALOGS.items():
            self.ed.open_dialog(button)
            windows.append(self.ed.find(form.caption))
            image = self.x.grab(windows[-1].rect)
            self.ed.save_look(image, form.caption)
            x, y, w, h = windows[-1].rect
            with self.subTest(window=form.caption):
                self.assertEqual(ink_columns(image, (x + w - 1, y, 1, h)), [],
                                 "text touches the right edge of %r" % form.caption)
            self.x.key("Escape")
            self.ed.wait_gone(form.caption)


class FocusTests(EditorTestCase):
    """After a message box or a file dialog the window that opened it has the
    keyboard again, and the hint works without another click."""

    def assert_main_has_focus_and_hint_works(self):
        wait_until(lambda: self.ed.owns_focus(self.ed.main_xid), 3,
                   "the main window to get the keyboard back")
        self.ed.hover_cell(*A)
        self.ed.wait_hint(True)

    def test_after_the_power_stats_box(self):
        self.open_scenario()
        self.place_unit(A)
        self.ed.click(MAIN, "Button8")
        self.ed.answer(layout.POWER_STATS)
        self.assert_main_has_focus_and_hint_works()

    def test_after_a_cancelled_file_dialog(self):
        self.open_scenario()
        self.place_unit(A)
        self.ed.click(MAIN, "LoadPC")
        self.ed.answer_unsaved("discard")
        self.ed.wait_window(layout.LOAD_PC_TITLE)
        self.x.key("Escape")
        self.ed.wait_gone(layout.LOAD_PC_TITLE)
        self.assert_main_has_focus_and_hint_works()

    def test_a_dialog_gets_the_keyboard_back_after_its_message(self):
        self.open_scenario()
        dialog = self.ed.open_dialog("CHOAMBU")
        self.ed.type_into(STARPORT_DIALOG, "CHOAMount", "")
        self.ed.click(STARPORT_DIALOG, "CADD")
        self.ed.answer(layout.APPLICATION_TITLE)
        wait_until(lambda: self.ed.owns_focus(dialog.xid), 3,
                   "the Starport dialog to get the keyboard back")


class FocusWithoutWindowManagerTests(FocusTests):
    WINDOW_MANAGER = False


class RowChoiceTests(EditorTestCase):
    """The highlighted row of a list is always the row the dialog works on,
    however the person moved it; so is the checked item of a radio group."""

    def houses_credits_after(self, move):
        """Opens Houses, moves the row with `move`, types credits 4321."""
        self.open_scenario(anywhere=False)
        self.ed.open_dialog("Button2")
        move()
        self.ed.type_into(HOUSES_DIALOG, "Edit2", "4321")
        self.x.key("Escape")
        self.ed.wait_gone(HOUSES_DIALOG.caption)
        saved = self.saved()
        return {house: value(saved, house, "Credits") for house in layout.HOUSE_SETTINGS}

    def test_houses_list_every_way_of_moving_the_row(self):
        rows = HOUSES_DIALOG

        def click(index, modifiers=()):
            return lambda: self.ed.click_row(rows, "ListBox1", index, modifiers=modifiers)

        def keys(*names):
            def press():
                self.ed.click_row(rows, "ListBox1", 0)
                for name in names:
                    self.x.key(name)
            return press

        def drag(start, end):
            window = lambda: self.ed.find(rows.caption)  # noqa: E731
            return lambda: self.x.drag(window().at(*rows.row("ListBox1", start)),
                                       window().at(*rows.row("ListBox1", end)))

        cases = [
            ("press on one row, release on another", drag(0, 2), "Ordos"),
            ("drag across rows", drag(1, 4), "Fremen"),
            ("arrow key", keys("Down"), "Atreides"),
            ("End", keys("End"), "Mercenary"),
            ("End then Home", keys("End", "Home"), "Harkonnen"),
            ("Page Down", keys("Next"), "Mercenary"),
            ("typed first letter", keys("s"), "Sardaukar"),
            ("ctrl+click on the chosen row", click(0, ("Control_L",)), "Harkonnen"),
        ]
        for name, move, house in cases:
            with self.subTest(way=name):
                self.restart_editor()
                credits = self.houses_credits_after(move)
                expected = {h: ("4321" if h == house else "1000") for h in credits}
                self.assertEqual(credits, expected)

    def test_scenario_picture_press_and_release_on_another_row(self):
        self.open_scenario(anywhere=False)
        window = self.ed.open_dialog("Button3")
        self.ed.click_radio(SCENARIO_DIALOG, "RadioGroup1", 1)  # Lose
        self.x.drag(window.at(*SCENARIO_DIALOG.row("ListBox1", 2)),
                    window.at(*SCENARIO_DIALOG.row("ListBox1", 4)))
        self.x.key("Escape")
        self.ed.wait_gone(SCENARIO_DIALOG.caption)
        self.assertEqual(value(self.saved(), "BASIC", "LosePicture"), layout.PICTURES[4])

    def test_arrow_keys_in_radio_groups_choose(self):
        self.open_scenario(anywhere=False)
        self.ed.open_dialog("Button3")
        self.ed.click_radio(SCENARIO_DIALOG, "RadioGroup2", 0)
        self.x.key("Down")  # Large -> Small
        self.ed.click_radio(SCENARIO_DIALOG, "RadioGroup1", 0)
        self.x.key("Down")  # Win -> Lose
        self.ed.click_row(SCENARIO_DIALOG, "ListBox1", 3)
        self.x.key("Escape")
        self.ed.wait_gone(SCENARIO_DIALOG.caption)
        saved = self.saved()
        self.assertEqual(value(saved, "BASIC", "MapScale"), "1")
        self.assertEqual(value(saved, "BASIC", "LosePicture"), layout.PICTURES[3])
        self.assertEqual(value(saved, "BASIC", "WinPicture"), layout.PICTURES[0])

    def test_ctrl_click_keeps_the_chosen_row_of_an_entry_dialog(self):
        self.open_scenario(anywhere=False)
        self.ed.open_dialog("Button4")
        form = REINFORCEMENTS_DIALOG
        self.ed.click_row(form, "ListBox3", 1)  # Atreides
        self.ed.click_row(form, "ListBox3", 1, modifiers=("Control_L",))
        self.ed.click(form, "Button1")
        self.x.key("Escape")
        self.ed.wait_gone(form.caption)
        self.assertEqual(self.saved()["REINFORCEMENTS"], [("1", "Atreides,Carryall,North,0")])

    def test_arrow_key_in_an_entry_list_loads_the_entry(self):
        self.open_scenario(anywhere=False)
        self.ed.open_dialog("Button7")
        form = TEAMS_DIALOG
        for kind, maximum in ((0, "3"), (1, "7")):
            self.ed.click_row(form, "ListBox1", kind)
            self.ed.type_into(form, "Edit2", maximum)
            self.ed.click(form, "Button1")
        self.ed.click_row(form, "ListBox3", 0)
        self.x.key("Down")
        # Edit writes what the controls show into the highlighted entry.
        self.ed.click(form, "Button2")
        self.x.key("Escape")
        self.ed.wait_gone(form.caption)
        self.assertEqual(self.saved()["TEAMS"], [("1", "Harkonnen,Normal,Foot,0,3"),
                                                 ("2", "Harkonnen,Normal,Tracked,0,7")])


class NumberLookTests(EditorTestCase):
    """A box too narrow for its number shows the number's start, not its end."""

    def load_big_numbers(self):
        self.open_scenario(anywhere=False)
        base = self.path("base.ini")
        self.ed.save_pc(base)
        with open(base, "rb") as f:
            text = f.read()
        text = text.replace(b"WinFlags=3", b"WinFlags=65535")
        text = text.replace(b"[TEAMS]\r\n", b"[TEAMS]\r\n1=Harkonnen,Normal,Foot,65535,65535\r\n")
        big = self.path("big.ini")
        with open(big, "wb") as f:
            f.write(text)
        self.ed.load_pc(big)

    def assert_starts_with_a_six(self, window, form, name):
        x, y, w, h = form.rect(name)
        image = self.x.grab(window.rect)
        self.ed.save_look(image, "%s-%s" % (form.caption, name))
        left, top = window.at(x, y)
        found = glyphs(image, (left + 1, top + 1, w - 2, h - 2))
        self.assertTrue(found, "%s shows nothing" % name)
        self.assertTrue(has_closed_loop(found[0]),
                        "%s of %r shows 65535 without its first figure" % (name, form.caption))

    def test_scenario_flag_box_shows_65535_from_its_start(self):
        self.load_big_numbers()
        window = self.ed.open_dialog("Button3")
        self.assert_starts_with_a_six(window, SCENARIO_DIALOG, "WF")

    def test_teams_min_and_max_show_65535_from_their_start(self):
        self.load_big_numbers()
        window = self.ed.open_dialog("Button7")
        self.ed.click_row(TEAMS_DIALOG, "ListBox3", 0)
        self.ed.click(TEAMS_DIALOG, "Button1")  # moves the keyboard out of the boxes
        self.ed.click_row(TEAMS_DIALOG, "ListBox3", 0)
        for name in ("Edit1", "Edit2"):
            with self.subTest(box=name):
                self.assert_starts_with_a_six(window, TEAMS_DIALOG, name)


class PasteTests(EditorTestCase):
    """A pasted text longer than a box's limit keeps its first characters."""

    def test_long_paste_is_cut_to_the_limit(self):
        self.open_scenario(anywhere=False)
        self.ed.open_dialog("Button2")
        clipboard = Clipboard(self.x.name).offer("123456789")
        try:
            self.ed.click(HOUSES_DIALOG, "Edit2")
            self.x.key("ctrl+a")
            self.x.key("ctrl+v")
            time.sleep(0.2)
        finally:
            clipboard.stop()
        clipboard = Clipboard(self.x.name).offer("XYZ")
        try:
            self.ed.click(HOUSES_DIALOG, "Edit4")
            self.x.key("ctrl+a")
            self.x.key("ctrl+v")
            time.sleep(0.2)
        finally:
            clipboard.stop()
        self.x.key("Escape")
        self.ed.wait_gone(HOUSES_DIALOG.caption)
        saved = self.saved()
        self.assertEqual(value(saved, "Harkonnen", "Credits"), "12345")
        self.assertEqual(saved[None][0], "; Scenario XY control for house Harkonnen.")


class FrameTests(EditorTestCase):
    """The first item of a radio group and the check boxes of a group sit
    below the group frame's top line."""

    def assert_inside(self, window, form, group, indicator_x, what):
        x, y, w, h = form.rect(group)
        image = self.x.grab(window.rect)
        self.ed.save_look(image, "%s-%s" % (form.caption, group))
        gx, gy = window.at(x, y)
        paper = background(image, gx + w - 2, gy + 1)
        line = first_row_off_background(image, gx + w - 4, gy, gy + h, paper)
        ix = window.at(indicator_x, 0)[0]
        whites = [first_white_row(image, ix + dx, gy, gy + h) for dx in (-2, 0, 2)]
        whites = [row for row in whites if row is not None]
        self.assertIsNotNone(line, "no frame line found for %s" % group)
        self.assertTrue(whites, "no indicator found in %s" % group)
        # The indicator's outline lies one pixel above its white inside.
        self.assertGreater(min(whites) - 1, line,
                           "%s overlaps the top line of the %s frame" % (what, group))

    def test_radio_groups_and_layer_boxes_sit_inside_their_frames(self):
        self.open_scenario(anywhere=False)
        lx, _, _, _ = MAIN.rect("LTerrain")
        with self.subTest(group="Layers"):
            self.assert_inside(self.ed.main_window(), MAIN, "GroupBox1", lx + 8, "Terrain")
        for button, group in (("Button2", "RadioGroup1"), ("Button3", "RadioGroup1"),
                              ("Button3", "RadioGroup2")):
            form = layout.SETTINGS_DIALOGS[button]
            window = self.ed.open_dialog(button)
            with self.subTest(group="%s %s" % (form.caption, group)):
                self.assert_inside(window, form, group, form.radio_indicator(group, 0)[0],
                                   form.radios[group][0])
            self.x.key("Escape")
            self.ed.wait_gone(form.caption)


if __name__ == "__main__":
    unittest.main()
