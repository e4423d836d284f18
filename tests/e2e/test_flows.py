"""Every flow a person goes through with the editor, from a new scenario to
the saved file, with the mouse and the keyboard on a real desktop."""

import os
import unittest

import layout
from e2e_case import A, B, TANK, EditorTestCase
from editor import read_pc, value
from layout import BUILDING_DIALOG, CHOOSER, HOUSES_DIALOG, MAIN, TEAMS_DIALOG, UNIT_DIALOG
from xsession import wait_until

SAND = (0, 1)   # terrain that takes spice, blooms and sandworms
ROCK = (2,)     # terrain that takes buildings


def cell_index(cell):
    return cell[1] * layout.MAP_CELLS + cell[0]


class NewScenarioTests(EditorTestCase):

    def test_new_with_the_mouse(self):
        self.ed.click(MAIN, "NewS")
        self.assertFalse(self.ed.control_enabled(MAIN, "NewS"))
        self.ed.click(MAIN, "SeedBox")
        self.x.type("65536")
        self.ed.click(MAIN, "OKNewMap")
        wait_until(self.ed._save_enabled, 10, "OK to make the scenario")
        # A 16-bit seed: 65536 keeps its low bits, 0.
        self.assertEqual(value(self.saved(), "MAP", "Seed"), "0")
        self.assertTrue(self.ed.control_enabled(MAIN, "NewS"))
        self.assertFalse(self.ed.control_enabled(MAIN, "OKNewMap"))

    def test_new_with_the_keyboard_and_an_invalid_seed_first(self):
        self.ed.click(MAIN, "NewS")
        self.x.type("abc")
        self.x.key("Return")
        self.ed.answer(layout.APPLICATION_TITLE, "Return")
        self.assertFalse(self.ed._save_enabled())
        self.ed.click(MAIN, "SeedBox")
        self.x.key("ctrl+a")
        self.x.type("-5")
        self.x.key("Return")
        wait_until(self.ed._save_enabled, 10, "Return to make the scenario")
        self.assertEqual(value(self.saved(), "MAP", "Seed"), "-5")

    def test_cancel_before_any_scenario_returns_to_the_start(self):
        self.ed.click(MAIN, "NewS")
        self.ed.click(MAIN, "CANewMap")
        self.assertTrue(self.ed.control_enabled(MAIN, "NewS"))
        self.assertTrue(self.ed.control_enabled(MAIN, "LoadPC"))
        self.assertFalse(self.ed._save_enabled())
        self.assertFalse(self.ed.control_enabled(MAIN, "CANewMap"))


class PlacementTests(EditorTestCase):
    """Each tool of the palette, placed under the rules, as the file shows it."""

    def test_every_tool_places_what_it_names(self):
        self.open_scenario(anywhere=False)
        rock = self.find_block(ROCK, 3, 3)
        sand = self.find_block(SAND, 2, 2, avoid=[rock])
        spots = {}

        def at(name, cell):
            spots[name] = cell
            self.ed.click_cell(*cell)

        self.ed.select_row(MAIN, "UBox", layout.UNITS.index("Infantry"))
        at("unit", (rock[0], rock[1] + 4))
        self.ed.select_row(MAIN, "OBox", 2)  # Ordos from here on
        self.ed.select_row(MAIN, "BBox", layout.STRUCTURES.index("Concrete"))
        at("slab", (rock[0] + 2, rock[1] + 2))
        self.ed.select_row(MAIN, "BBox", layout.STRUCTURES.index("Wall"))
        at("wall", (rock[0] + 2, rock[1]))
        self.ed.select_row(MAIN, "BBox", layout.STRUCTURES.index("Concrete4"))
        at("concrete4", rock)
        self.ed.select_row(MAIN, "BBox", layout.STRUCTURES.index("Windtrap"))
        # A building may stand on slabs.
        at("building", rock)
        self.ed.click(MAIN, "BField")
        at("spice", sand)
        self.ed.click(MAIN, "BBloom")
        at("bloom", sand)
        self.ed.click(MAIN, "Button5")
        at("mappos", (30, 31))
        self.ed.click(MAIN, "Button6")
        at("cursor", (32, 33))
        self.disarm()
        self.assertEqual(self.ed.top_levels()[0].xid, self.ed.main_xid)
        saved = self.saved()
        p = {name: cell_index(cell) for name, cell in spots.items()}
        c4 = p["concrete4"]
        self.assertEqual(saved["UNITS"], [("ID001", "Harkonnen,Infantry,256,%d,64,Guard"
                                           % p["unit"])])
        self.assertEqual(saved["STRUCTURES"], [
            ("GEN%d" % p["slab"], "Ordos,Concrete"),
            ("GEN%d" % p["wall"], "Ordos,Wall"),
            ("GEN%d" % c4, "Ordos,Concrete"), ("GEN%d" % (c4 + 1), "Ordos,Concrete"),
            ("GEN%d" % (c4 + 64), "Ordos,Concrete"), ("GEN%d" % (c4 + 65), "Ordos,Concrete"),
            ("ID001", "Ordos,Windtrap,256,%d" % p["building"])])
        self.assertEqual(value(saved, "MAP", "Field"), str(p["spice"]))
        self.assertEqual(value(saved, "MAP", "Bloom"), str(p["bloom"]))
        self.assertEqual(value(saved, "BASIC", "TacticalPos"), str(p["mappos"]))
        self.assertEqual(value(saved, "BASIC", "CursorPos"), str(p["cursor"]))

    def test_each_refusal_shows_its_message_and_places_nothing(self):
        self.open_scenario(anywhere=False)
        rock = self.find_block(ROCK, 2, 2)
        sand = self.find_block(SAND, 1, 1, avoid=[rock])
        # A tank on the rock, then everything that may not go there.
        self.ed.select_row(MAIN, "UBox", TANK)
        self.ed.click_cell(*rock)
        refusals = [
            ("a second tank on the tank", lambda: self.ed.select_row(MAIN, "UBox", TANK), rock),
            ("a windtrap over the tank",
             lambda: self.ed.select_row(MAIN, "BBox", layout.STRUCTURES.index("Windtrap")),
             rock),
            ("a windtrap on sand",
             lambda: self.ed.select_row(MAIN, "BBox", layout.STRUCTURES.index("Windtrap")),
             sand),
            ("spice on rock", lambda: self.ed.click(MAIN, "BField"), rock),
            ("a bloom on rock", lambda: self.ed.click(MAIN, "BBloom"), rock),
        ]
        for name, arm, cell in refusals:
            with self.subTest(refusal=name):
                arm()
                self.ed.click_cell(*cell)
                box = self.ed.message(layout.ERROR)
                self.assertEqual(len(self.ed.text_lines(box)), 2, "one line of text and OK")
                self.x.key("Return")
                self.ed.wait_gone(layout.ERROR)
        self.disarm()
        saved = self.saved()
        self.assertEqual(len(saved["UNITS"]), 1)
        self.assertEqual(saved["STRUCTURES"], [])
        self.assertIsNone(value(saved, "MAP", "Field"))
        self.assertIsNone(value(saved, "MAP", "Bloom"))

    def test_a_click_beside_the_map_disarms_the_tool(self):
        self.open_scenario()
        self.ed.select_row(MAIN, "UBox", TANK)
        # The window's own surface, between the palette lists.
        x, y, w, h = MAIN.rect("UBox")
        self.x.click(*self.ed.main_window().at(x + w + 3, y + h // 2))
        self.ed.click_cell(*A)
        self.assertFalse(self.house_colour_at(A))
        self.assertEqual(self.saved()["UNITS"], [])


class ObjectTests(EditorTestCase):
    """Hover, click, choose, edit; right click to delete; Undo."""

    def open_chooser(self, cell):
        self.ed.hover_cell(*cell)
        self.x.click(*self.ed.cell_point(*cell))
        return self.ed.wait_window(CHOOSER.caption)

    def test_chooser_opens_the_unit_dialog_and_ok_stores_the_edit(self):
        self.open_scenario()
        self.ed.click(MAIN, "BBloom")
        self.ed.click_cell(*A)
        self.place_unit(A)
        self.open_chooser(A)
        self.ed.click_row(CHOOSER, "sellist", 1)  # Bloom, then the tank
        self.ed.click(CHOOSER, "Button1")
        self.ed.wait_window(UNIT_DIALOG.caption)
        self.ed.choose_combo(UNIT_DIALOG, "own", layout.HOUSES.index("Atreides"))
        self.ed.type_into(UNIT_DIALOG, "hlt", "1x99")
        # The bearing from the keyboard: E (64) and two steps on is S.
        self.ed.click(UNIT_DIALOG, "rot")
        self.x.key("Escape")  # closes the list that the click opened
        self.x.key("Down")
        self.x.key("Down")
        self.ed.click(UNIT_DIALOG, "Button1")
        self.ed.wait_gone(UNIT_DIALOG.caption)
        self.ed.wait_idle()
        self.assertEqual(self.saved()["UNITS"],
                         [("ID001", "Atreides,Tank,199,%d,128,Guard" % cell_index(A))])

    def test_chooser_opens_the_building_dialog(self):
        self.open_scenario()
        self.ed.select_row(MAIN, "BBox", layout.STRUCTURES.index("Palace"))
        self.ed.click_cell(*A)
        self.disarm()
        inner = (A[0] + 1, A[1] + 2)  # any cell of the palace lists it
        self.open_chooser(inner)
        self.ed.click_row(CHOOSER, "sellist", 0)
        self.ed.click(CHOOSER, "Button1")
        self.ed.wait_window(BUILDING_DIALOG.caption)
        self.ed.choose_combo(BUILDING_DIALOG, "ComboBox1", layout.HOUSES.index("Mercenary"))
        self.ed.type_into(BUILDING_DIALOG, "Edit1", "999")
        self.ed.click(BUILDING_DIALOG, "Button1")
        self.ed.wait_idle()
        self.assertEqual(self.saved()["STRUCTURES"],
                         [("ID001", "Mercenary,Palace,256,%d" % cell_index(A))])

    def test_delete_from_the_dialogs_and_the_bloom_question(self):
        self.open_scenario()
        self.ed.click(MAIN, "BBloom")
        self.ed.click_cell(*B)
        self.place_unit(A)
        self.open_chooser(A)
        self.ed.click_row(CHOOSER, "sellist", 0)
        self.ed.click(CHOOSER, "Button1")
        self.ed.wait_window(UNIT_DIALOG.caption)
        self.ed.click(UNIT_DIALOG, "Button2")
        self.ed.wait_idle()
        self.assertFalse(self.house_colour_at(A))
        # The bloom: a question; Escape keeps it, Return deletes it.
        for key, kept in (("Escape", True), ("Return", False)):
            self.open_chooser(B)
            self.ed.click_row(CHOOSER, "sellist", 0)
            self.ed.click(CHOOSER, "Button1")
            self.ed.answer(layout.APPLICATION_TITLE, key)
            self.ed.wait_idle()
            wait_until(lambda: (self.ed.map_colour(*B) == layout.BLOOM_COLOUR) == kept, 2,
                       "the bloom to be %s" % ("kept" if kept else "deleted"))
        saved = self.saved()
        self.assertEqual(saved["UNITS"], [])
        self.assertIsNone(value(saved, "MAP", "Bloom"))

    def test_chooser_cancel_and_escape_change_nothing(self):
        self.open_scenario()
        self.place_unit(A)
        for close in ("Cancel", "Escape"):
            with self.subTest(close=close):
                self.open_chooser(A)
                if close == "Cancel":
                    self.ed.click(CHOOSER, "Button2")
                else:
                    self.x.key("Escape")
                self.ed.wait_gone(CHOOSER.caption)
                self.ed.wait_idle()
        self.assertEqual(len(self.saved()["UNITS"]), 1)

    def test_right_click_deletes_and_undo_brings_back(self):
        self.open_scenario()
        self.place_unit(A)
        self.place_unit(B, unit=layout.UNITS.index("Quad"))
        self.ed.hover_cell(*A)
        self.x.click(*self.ed.cell_point(*A), button=3)
        wait_until(lambda: not self.house_colour_at(A), 3, "the tank to go")
        self.ed.click(MAIN, "Button1")
        wait_until(lambda: self.house_colour_at(A), 3, "Undo to bring the tank back")
        # The restored unit comes back at the end of the list; a second Undo does nothing.
        self.ed.click(MAIN, "Button1")
        self.assertEqual(self.saved()["UNITS"], [
            ("ID001", "Harkonnen,Quad,256,%d,64,Guard" % cell_index(B)),
            ("ID002", "Harkonnen,Tank,256,%d,64,Guard" % cell_index(A))])

    def test_undo_takes_back_a_placement(self):
        self.open_scenario()
        self.ed.select_row(MAIN, "BBox", layout.STRUCTURES.index("Concrete4"))
        self.ed.click_cell(*A)
        self.disarm()
        self.ed.click(MAIN, "Button1")
        self.assertEqual(self.saved()["STRUCTURES"], [])


class SettingsDialogTests(EditorTestCase):
    """Each settings dialog from its button: edited with the mouse and the
    keyboard, closed with its close box, opened again and closed with Escape."""

    def edit(self, button, change, close="box"):
        form = layout.SETTINGS_DIALOGS[button]
        self.ed.open_dialog(button)
        self.assertFalse(self.ed.main_enabled())
        change(form)
        if close == "box":
            self.ed.close_box(form.caption)
        else:
            self.x.key("Escape")
            self.ed.wait_gone(form.caption)
        self.ed.wait_idle()

    def test_houses(self):
        def change(form):
            self.ed.click_radio(form, "RadioGroup1", 0)   # Harkonnen: CPU
            self.ed.click_row(form, "ListBox1", layout.HOUSE_SETTINGS.index("Sardaukar"))
            self.ed.click_radio(form, "RadioGroup1", 1)   # Sardaukar: Human
            self.ed.type_into(form, "Edit1", "7a5")        # quota: digits only
            self.ed.type_into(form, "Edit2", "99999")      # credits: clamped
            self.ed.type_into(form, "Edit3", "")           # max units: empty is 0
            self.ed.type_into(form, "Edit4", "12")

        self.open_scenario(anywhere=False)
        self.edit("Button2", change)
        # Opened again, the dialog shows Sardaukar; Escape closes it.
        self.edit("Button2", lambda form: None, close="escape")
        saved = self.saved()
        self.assertEqual(saved["Sardaukar"], [("Quota", "75"), ("Credits", "65535"),
                                              ("Brain", "Human"), ("MaxUnit", "0")])
        self.assertEqual(value(saved, "Harkonnen", "Brain"), "CPU")
        self.assertEqual(saved[None][0], "; Scenario 12 control for house Sardaukar.")

    def test_scenario(self):
        def change(form):
            self.ed.click_radio(form, "RadioGroup1", 2)   # Brief
            self.ed.click_row(form, "ListBox1", 5)
            self.ed.click_radio(form, "RadioGroup2", 1)   # Small
            self.ed.type_into(form, "Edit1", "12x4")
            self.ed.click(form, "CheckBox9")              # lose: timeout reached
            self.ed.click(form, "CheckBox2")              # win: no longer bit 1

        self.open_scenario(anywhere=False)
        self.edit("Button3", change, close="escape")
        self.edit("Button3", lambda form: None)
        basic = dict(self.saved()["BASIC"])
        self.assertEqual(basic["BriefPicture"], layout.PICTURES[5])
        self.assertEqual(basic["WinPicture"], layout.PICTURES[0])
        self.assertEqual(basic["MapScale"], "1")
        self.assertEqual(basic["TimeOut"], "124")
        self.assertEqual(basic["LoseFlags"], "9")
        self.assertEqual(basic["WinFlags"], "1")

    def test_starport(self):
        def change(form):
            self.ed.select_row(form, "CHOAMUnits", layout.UNITS.index("Trike"))
            self.ed.type_into(form, "CHOAMount", "5")
            self.ed.click(form, "CADD")
            self.ed.select_row(form, "CHOAMUnits", layout.UNITS.index("Quad"))
            self.ed.type_into(form, "CHOAMount", "-2")
            self.ed.click(form, "CADD")
            self.ed.type_into(form, "CHOAMount", "4x0000")  # clamped to 32767
            self.ed.click(form, "CADD")
            self.ed.click_row(form, "CHOAMList", 1)
            self.ed.click(form, "CDEL")

        self.open_scenario(anywhere=False)
        self.edit("CHOAMBU", change)
        self.edit("CHOAMBU", lambda form: None, close="escape")
        self.assertEqual(self.saved()["CHOAM"], [("Trike", "5"), ("Quad", "32767")])

    def test_reinforcements(self):
        def change(form):
            self.ed.click_row(form, "ListBox3", layout.HOUSES.index("Sardaukar"))
            self.ed.select_row(form, "ListBox2", layout.UNITS.index("Quad"))
            self.ed.click_row(form, "ListBox1", layout.LOCATIONS.index("Air"))
            self.ed.type_into(form, "Edit1", "12")
            self.ed.click(form, "CheckBox1")
            self.ed.click(form, "Button1")
            self.ed.click(form, "CheckBox1")
            self.ed.type_into(form, "Edit1", "7")
            self.ed.click(form, "Button1")
            self.ed.click_row(form, "ListBox4", 0)
            self.ed.click_row(form, "ListBox3", layout.HOUSES.index("Ordos"))
            self.ed.click(form, "Button2")

        self.open_scenario(anywhere=False)
        self.edit("Button4", change, close="escape")
        self.edit("Button4", lambda form: None)
        self.assertEqual(self.saved()["REINFORCEMENTS"],
                         [("1", "Ordos,Quad,Air,12+"), ("2", "Sardaukar,Quad,Air,7")])

    def test_teams(self):
        def change(form):
            self.ed.click_row(form, "ListBox1", layout.TEAM_KINDS.index("Tracked"))
            self.ed.click_row(form, "ListBox2", layout.TEAM_BEHAVIOURS.index("Kamikaze"))
            self.ed.choose_combo(form, "ComboBox1", layout.HOUSES.index("Atreides"))
            self.ed.type_into(form, "Edit2", "8")
            self.ed.type_into(form, "Edit1", "5")
            self.ed.click(form, "Button1")
            self.ed.type_into(form, "Edit2", "3")  # pulls Min down to 3
            self.ed.click(form, "Button1")
            self.ed.click_row(form, "ListBox3", 0)
            self.ed.click(form, "Button3")

        self.open_scenario(anywhere=False)
        self.edit("Button7", change)
        self.edit("Button7", lambda form: None, close="escape")
        self.assertEqual(self.saved()["TEAMS"], [("1", "Atreides,Kamikaze,Tracked,3,3")])

    def test_layers(self):
        self.open_scenario()
        self.place_unit(A)
        self.ed.click(MAIN, "LTerrain")
        self.assertEqual(self.ed.map_colour(*B), layout.TERRAIN_COLOUR[0])
        self.ed.click(MAIN, "LUnit")  # Harkonnen's units off
        wait_until(lambda: not self.house_colour_at(A), 2, "Harkonnen's units to hide")
        self.ed.choose_combo(MAIN, "OwnerLayer", layout.HOUSES.index("Ordos"))
        self.ed.choose_combo(MAIN, "OwnerLayer", 0)
        self.ed.click(MAIN, "LUnit")
        wait_until(lambda: self.house_colour_at(A), 2, "Harkonnen's units to show again")


class PowerAndHelpTests(EditorTestCase):

    def test_power_stats_lists_six_houses(self):
        self.open_scenario()
        self.ed.select_row(MAIN, "BBox", layout.STRUCTURES.index("Windtrap"))
        self.ed.click_cell(*A)
        self.disarm()
        for key in ("Return", "Escape"):
            self.ed.click(MAIN, "Button8")
            box = self.ed.message(layout.POWER_STATS)
            self.assertEqual(len(self.ed.text_lines(box)), 7, "six houses and the OK button")
            self.ed.answer(layout.POWER_STATS, key)
            self.ed.wait_idle()

    def test_help_opens_the_manual(self):
        self.ed.click(MAIN, "Button11")
        wait_until(lambda: os.path.exists(self.ed.document_log), 5, "the manual to open")
        with open(self.ed.document_log) as log:
            self.assertTrue(log.read().strip().endswith("manual.htm"))


class FileTests(EditorTestCase):
    """Save and Load through the real file dialogs."""

    def make_content(self):
        self.open_scenario()
        self.place_unit(A)
        self.ed.click(MAIN, "BBloom")
        self.ed.click_cell(*B)
        self.disarm()
        self.ed.open_dialog("Button7")
        self.ed.type_into(TEAMS_DIALOG, "Edit2", "4")
        self.ed.click(TEAMS_DIALOG, "Button1")
        self.x.key("Escape")
        self.ed.wait_idle()

    def round_trip(self, save, load, name):
        first, second = self.path(name + "-1.ini"), self.path(name + "-2.ini")
        save(first)
        self.restart_editor()
        load(first)
        wait_until(lambda: self.house_colour_at(A), 3, "the loaded tank on the map")
        save(second)
        with open(first, "rb") as a, open(second, "rb") as b:
            self.assertEqual(a.read(), b.read())

    def test_pc_round_trip(self):
        self.make_content()
        self.round_trip(self.ed_save_pc, self.ed_load_pc, "pc")

    def test_amiga_round_trip(self):
        self.make_content()
        self.round_trip(self.ed_save_amiga, self.ed_load_amiga, "amiga")

    def ed_save_pc(self, path):
        self.ed.save_pc(path)

    def ed_load_pc(self, path):
        self.ed.load_pc(path)

    def ed_save_amiga(self, path):
        self.ed.save_amiga(path)

    def ed_load_amiga(self, path):
        self.ed.load_amiga(path)

    def test_extension_and_overwrite_no_and_yes(self):
        self.open_scenario()
        target = self.path("mission.ini")
        self.ed.save_pc(self.path("mission"))  # the ".ini" is added
        with open(target, "rb") as f:
            before = f.read()
        self.place_unit(A)
        # Cancel is the default: Enter declines as Escape does.
        for key in ("Escape", "Return"):
            with self.subTest(key=key):
                self.ed.click(MAIN, "SavePC")
                self.ed.file_dialog(layout.SAVE_PC_TITLE, target)
                self.ed.answer(layout.APPLICATION_TITLE, key)
                self.ed.wait_idle()
                with open(target, "rb") as f:
                    self.assertEqual(f.read(), before)
        self.ed.save_pc(target, overwrite=True)
        self.assertEqual(len(read_pc(target)["UNITS"]), 1)

    def test_failing_save_says_so_and_changes_nothing(self):
        self.open_scenario()
        # The name the save settles on is a folder: writing over it fails.
        os.mkdir(self.path("blocked.ini"))
        self.ed.click(MAIN, "SavePC")
        self.ed.file_dialog(layout.SAVE_PC_TITLE, self.path("blocked"))
        self.ed.answer(layout.APPLICATION_TITLE, "alt+o")  # overwrite? yes
        self.ed.answer(layout.SAVE_ERROR, "Return")
        self.ed.wait_idle()
        self.assertTrue(os.path.isdir(self.path("blocked.ini")))
        self.assertEqual(sorted(os.listdir(self.workdir)), ["blocked.ini"])

    def test_save_refused_without_one_human_house(self):
        self.open_scenario(anywhere=False)
        self.ed.open_dialog("Button2")
        self.ed.click_radio(HOUSES_DIALOG, "RadioGroup1", 0)
        self.x.key("Escape")
        self.ed.wait_idle()
        for button in ("SavePC", "SaveAMIGA"):
            with self.subTest(format=button):
                self.ed.click(MAIN, button)
                self.ed.answer(layout.SAVE_ERROR, "Escape")
                self.ed.wait_idle()

    def test_cancelled_load_keeps_the_scenario(self):
        self.open_scenario()
        self.place_unit(A)
        for button, title in (("LoadPC", layout.LOAD_PC_TITLE),
                              ("LoadAMIGA", layout.LOAD_AMIGA_TITLE)):
            self.ed.click(MAIN, button)
            # The unit is unsaved work: Load asks first, and going on without
            # saving must still lose nothing when no file is chosen.
            self.ed.answer_unsaved("discard")
            self.ed.wait_window(title)
            self.x.key("Escape")
            self.ed.wait_gone(title)
            self.ed.wait_idle()
        self.assertTrue(self.house_colour_at(A))

    def test_loading_a_file_that_is_not_a_scenario(self):
        self.open_scenario()
        self.place_unit(A)
        junk = self.path("junk.ini")
        with open(junk, "wb") as f:
            f.write(b"\x00\x01 not a scenario")
        self.ed.click(MAIN, "LoadAMIGA")
        self.ed.answer_unsaved("discard")
        self.ed.file_dialog(layout.LOAD_AMIGA_TITLE, junk)
        # Whatever the reader says, the scenario stays as it was.
        for w in self.ed.top_levels():
            if w.xid != self.ed.main_xid:
                self.x.key("Return")
        self.ed.wait_idle()
        self.assertTrue(self.house_colour_at(A))


if __name__ == "__main__":
    unittest.main()
