"""Where everything is: the captions, control rectangles and list items of
the editor's windows, in client-area pixels, as the editor's window layout
fixes them. The tests aim at these rectangles and nothing else, so that a
control that moves shows up here once and not as numbers scattered in tests.

Rectangles are (x, y, width, height). Labels and check boxes whose width the
layout leaves to their text carry a width of None."""

# Geometry shared by all windows.
LIST_ROW = 13           # height of one list box row
LIST_FRAME = 1          # frame of a list box above its first row
CELL = 7                # a map cell is 7 x 7 pixels, grid line included
MAP_CELLS = 64
RADIO_CAPTION = 14      # a radio group's caption band above its first item

# Vocabularies, in list order.
UNITS = ["Carryall", "'Thopter", "Infantry", "Troopers", "Soldier", "Trooper", "Saboteur",
         "Launcher", "Deviator", "Tank", "Siege Tank", "Devastator", "Sonic Tank", "Trike",
         "Raider Trike", "Quad", "Harvester", "MCV", "Death Hand", "Rocket", "ARocket",
         "GRocket", "MiniRocket", "Bullet", "Sonic Blast", "Sandworm", "Frigate"]
STRUCTURES = ["Concrete", "Concrete4", "Palace", "Light Fctry", "Heavy Fctry", "Hi-Tech", "IX",
              "WOR", "Const Yard", "Windtrap", "Barracks", "Starport", "Refinery", "Repair",
              "Wall", "Turret", "R-Turret", "Spice Silo", "Outpost"]
FOOTPRINT = {"Concrete": (1, 1), "Concrete4": (2, 2), "Palace": (3, 3), "Light Fctry": (2, 2),
             "Heavy Fctry": (3, 2), "Hi-Tech": (3, 2), "IX": (2, 2), "WOR": (2, 2),
             "Const Yard": (2, 2), "Windtrap": (2, 2), "Barracks": (2, 2), "Starport": (3, 3),
             "Refinery": (3, 2), "Repair": (3, 2), "Wall": (1, 1), "Turret": (1, 1),
             "R-Turret": (1, 1), "Spice Silo": (2, 2), "Outpost": (2, 2)}
HOUSES = ["Harkonnen", "Atreides", "Ordos", "Fremen", "Sardaukar", "Mercenary"]
HOUSE_SETTINGS = ["Harkonnen", "Atreides", "Ordos", "Sardaukar", "Fremen", "Mercenary"]
UNIT_BEHAVIOURS = ["Attack", "Move", "Retreat", "Guard", "Area Guard", "Harvest", "Return",
                   "Stop", "Ambush", "Sabotage", "Die", "Hunt", "Deploy", "Destruct"]
BEARINGS = ["N", "NE", "E", "SE", "S", "SW", "W", "NW"]
TEAM_KINDS = ["Foot", "Tracked", "Harvester", "Wheeled", "Winged", "Slither"]
TEAM_BEHAVIOURS = ["Normal", "Staging", "Flee", "Kamikaze"]
LOCATIONS = ["North", "East", "South", "West", "Air", "Visible", "EnemyBase", "HomeBase"]
PICTURES = ["4SLAB.WSA", "BARRAC.WSA", "CARRYALL.WSA", "CONSTRUC.WSA", "FARTR.WSA", "FHARK.WSA",
            "FORDOS.WSA", "FREMEN.WSA", "FRIGATE.WSA", "GOLD-BB.WSA", "HARKTANK.WSA",
            "HARVEST.WSA", "HEADQRTS.WSA", "HITCFTRY.WSA", "HTANK.WSA", "HVYFTRY.WSA",
            "HYINFY.WSA", "INFANTRY.WSA", "IX.WSA", "LITEFTRY.WSA", "LOSTBILD.WSA",
            "LOSTVEHC.WSA", "LTANK.WSA", "MCV.WSA", "ORDRTANK.WSA", "ORNI.WSA", "OTRIKE.WSA",
            "PALACE.WSA", "QUAD.WSA", "REFINERY.WSA", "REPAIR.WSA", "RTANK.WSA", "RTURRET.WSA",
            "SABOTURE.WSA", "SARDUKAR.WSA", "SLAB.WSA", "STANK.WSA", "STARPORT.WSA",
            "STATIC.WSA", "STORAGE.WSA", "TRIKE.WSA", "TURRET.WSA", "WALL.WSA", "WIN1.WSA",
            "WIN2.WSA", "WINDTRAP.WSA", "WOR.WSA", "WORM.WSA"]

# Map colours (r, g, b).
TERRAIN_COLOUR = [(207, 136, 48), (239, 87, 16), (143, 136, 96), (127, 63, 0)]
HOUSE_COLOUR = [(255, 0, 0), (0, 0, 255), (0, 192, 0), (0, 127, 192), (255, 0, 255),
                (127, 127, 127)]
SLAB_COLOUR = (215, 215, 215)
SPICE_COLOUR = (255, 127, 0)
BLOOM_COLOUR = (192, 192, 0)
CURSOR_COLOUR = (255, 255, 255)
PREVIEW_PLACING = (255, 255, 0)
PREVIEW_POSITION = (255, 255, 255)


class Form:
    """One window: its caption, client size and controls."""

    def __init__(self, caption, size, controls, lists=None, radios=None):
        self.caption = caption
        self.size = size
        self.controls = controls
        self.lists = lists or {}
        self.radios = radios or {}

    def rect(self, name):
        return self.controls[name]

    def centre(self, name):
        x, y, w, h = self.controls[name]
        return x + (w or 10) // 2, y + (h or 17) // 2

    def row(self, name, index, top_row=0):
        """Centre of row `index` of a list box whose first visible row is `top_row`."""
        x, y, w, h = self.controls[name]
        return x + min(w // 2, 30), y + LIST_FRAME + (index - top_row) * LIST_ROW + LIST_ROW // 2

    def visible_rows(self, name):
        return (self.controls[name][3] - 2 * LIST_FRAME) // LIST_ROW

    def radio(self, name, index):
        """Centre of the caption of item `index` of a radio group."""
        x, y, w, h = self.controls[name]
        items = len(self.radios[name])
        band = (h - RADIO_CAPTION) / items
        return x + 8 + 20, int(y + RADIO_CAPTION + band * (index + 0.5))

    def radio_indicator(self, name, index):
        x, y, w, h = self.controls[name]
        items = len(self.radios[name])
        band = (h - RADIO_CAPTION) / items
        return x + 8 + 6, int(y + RADIO_CAPTION + band * (index + 0.5))


# The main window. Check boxes and the label inside the "Layers" group are
# given in the window's coordinates (the group starts at 456,216).
_LAYERS = (456, 216)


def _in_layers(x, y, w=None, h=17):
    return (_LAYERS[0] + x, _LAYERS[1] + y, w, h)


# The main window's caption names the maker and the web address.
MAIN_CAPTION = "Korvane - Ostrevar - https://zarnith-editor.example.org"

MAIN = Form(
    caption=MAIN_CAPTION,
    size=(631, 453),
    controls={
        "Map": (0, 0, 449, 449),
        "Label1": (456, 8, None, None),
        "UBox": (456, 24, 97, 84),
        "Label2": (560, 8, None, None),
        "OBox": (560, 24, 65, 84),
        "Label3": (456, 112, None, None),
        "CheckBox1": (504, 110, 121, 17),
        "BBox": (456, 128, 97, 84),
        "BBloom": (560, 128, 65, 17),
        "BField": (560, 144, 65, 17),
        "Button1": (560, 160, 65, 17),
        "Button11": (560, 192, 67, 17),
        "GroupBox1": (456, 216, 169, 113),
        "LTerrain": _in_layers(8, 16),
        "LPlacedSpice": _in_layers(8, 32),
        "LBloom": _in_layers(8, 48),
        "Label4": _in_layers(73, 64, None, None),
        "LUnit": _in_layers(8, 72),
        "OwnerLayer": _in_layers(72, 80, 89, 21),
        "LBuilding": _in_layers(8, 88),
        "CHOAMBU": (456, 336, 57, 17),
        "Button2": (512, 336, 57, 17),
        "Button3": (568, 336, 57, 17),
        "Button4": (456, 352, 81, 17),
        "Button5": (536, 352, 49, 17),
        "Button6": (584, 352, 41, 17),
        "Button7": (456, 368, 57, 17),
        "Button8": (512, 368, 113, 17),
        "NewS": (456, 392, 33, 33),
        "LoadPC": (488, 392, 41, 17),
        "SavePC": (528, 392, 41, 17),
        "Label5": (576, 392, None, None),
        "LoadAMIGA": (488, 408, 41, 17),
        "SaveAMIGA": (528, 408, 41, 17),
        "Label6": (576, 408, None, None),
        "SeedBox": (456, 432, 97, 21),
        "OKNewMap": (556, 432, 21, 21),
        "CANewMap": (578, 432, 47, 21),
    },
    lists={"UBox": UNITS, "OBox": HOUSES, "BBox": STRUCTURES, "OwnerLayer": HOUSES},
)

# A spot of the main window's own surface, between the map and the palette,
# where the pointer rests without touching a control or a cell.
MAIN_REST = (452, 300)

# The texts of the main window, for the look of every caption.
MAIN_TEXTS = {
    "Label1": "Units", "Label2": "Owner", "Label3": "Buildings",
    "CheckBox1": "Can place anywhere", "BBloom": "Pl. Bloom", "BField": "Pl. Spice",
    "Button1": "Undo", "Button11": "Help", "LTerrain": "Terrain",
    "LPlacedSpice": "Placed spice fields", "LBloom": "Blooms", "Label4": "Owner",
    "LUnit": "Units", "LBuilding": "Buildings", "CHOAMBU": "Starport", "Button2": "Houses",
    "Button3": "Scenario", "Button4": "Reinforcements", "Button5": "MapPos",
    "Button6": "Cursor", "Button7": "Teams", "Button8": "Power Supply Stats", "NewS": "New",
    "LoadPC": "Load", "SavePC": "Save", "Label5": "PC format", "LoadAMIGA": "Load",
    "SaveAMIGA": "Save", "Label6": "AMIGA f.", "OKNewMap": "OK", "CANewMap": "Cancel",
}

HOUSES_DIALOG = Form(
    caption="Houses",
    size=(137, 286),
    controls={
        "Label2": (0, 0, None, None),
        "ListBox1": (0, 16, 57, 85),
        "RadioGroup1": (64, 8, 73, 56),  # grown from 49 for its third item
        "Label5": (64, 64, None, None),
        "Edit4": (64, 80, 73, 21),
        "Label1": (0, 104, None, None),
        "Label3": (48, 104, None, None),
        "Label4": (96, 104, None, None),
        "Edit1": (0, 120, 41, 21),
        "Edit2": (48, 120, 41, 21),
        "Edit3": (96, 120, 41, 21),
        "Memo1": (0, 144, 137, 145),
    },
    lists={"ListBox1": HOUSE_SETTINGS},
    radios={"RadioGroup1": ["CPU", "Human", "Not in play"]},
)

SCENARIO_DIALOG = Form(
    caption="Scenario",
    size=(196, 334),
    controls=dict({
        "Label1": (0, 0, None, None),
        "ListBox1": (0, 16, 121, 161),
        "RadioGroup1": (128, 8, 65, 65),
        "RadioGroup2": (128, 80, 65, 49),
        "Label2": (128, 142, None, None),
        "Edit1": (128, 156, 65, 21),
        "Label3": (8, 184, None, None),
        "Label4": (8, 200, None, None),
        # Wider than drawn, so that five figures show; the right column's
        # number a row lower.
        "WF": (8, 304, 36, 14),
        "LF": (24, 318, 36, 14),
    }, **{"CheckBox%d" % (bit + 1): (8, 216 + 16 * bit, 17, 17) for bit in range(5)},
        **{"CheckBox%d" % (bit + 6): (24, 216 + 16 * bit, 17, 17) for bit in range(5)},
        **{"Label%d" % (bit + 7): (44, 216 + 16 * bit, None, None) for bit in range(5)}),
    lists={"ListBox1": PICTURES},
    radios={"RadioGroup1": ["Win", "Lose", "Brief"], "RadioGroup2": ["Large", "Small"]},
)

STARPORT_DIALOG = Form(
    caption="Starport",
    size=(171, 185),
    controls={
        "CHOAMUnits": (0, 0, 121, 97),
        "Label1": (128, 1, None, None),
        "CHOAMount": (128, 16, 41, 21),
        "CADD": (128, 40, 41, 17),
        "CEDIT": (128, 56, 41, 17),
        "CDEL": (128, 72, 41, 17),
        "CHOAMList": (0, 102, 171, 83),
    },
    lists={"CHOAMUnits": UNITS},
)

REINFORCEMENTS_DIALOG = Form(
    caption="Reinforcements",
    size=(241, 173),
    controls={
        "Label1": (0, 0, None, None),
        "ListBox3": (0, 16, 65, 82),
        "Label2": (72, 0, None, None),
        "ListBox2": (72, 16, 81, 82),
        "Label3": (160, 0, None, None),
        "ListBox1": (160, 16, 81, 82),
        "Label4": (176, 104, None, None),
        "Edit1": (176, 120, 25, 21),
        "CheckBox1": (176, 144, 25, 17),
        "Button1": (208, 104, 33, 17),
        "Button2": (208, 120, 33, 17),
        "Button3": (208, 136, 33, 17),
        "ListBox4": (0, 103, 172, 70),
    },
    lists={"ListBox3": HOUSES, "ListBox2": UNITS, "ListBox1": LOCATIONS},
)

TEAMS_DIALOG = Form(
    caption="Teams",
    size=(165, 265),
    controls={
        "Label1": (0, 0, None, None),
        "ListBox1": (0, 16, 57, 82),
        "Label2": (64, 0, None, None),
        "ListBox2": (64, 16, 57, 61),
        "Label4": (128, 0, None, None),
        "Edit1": (128, 16, 37, 21),
        "Label3": (128, 40, None, None),
        "Edit2": (129, 56, 36, 21),
        "Button1": (64, 80, 25, 17),
        "Button2": (96, 80, 25, 17),
        "Button3": (128, 80, 25, 17),
        "ComboBox1": (0, 104, 153, 21),
        "ListBox3": (0, 128, 153, 137),
    },
    lists={"ListBox1": TEAM_KINDS, "ListBox2": TEAM_BEHAVIOURS, "ComboBox1": HOUSES},
)

# The object chooser and the two property dialogs: their layout is the
# editor's own (the documentation gives their controls but no places).
CHOOSER = Form(
    caption="Selected field contains:",
    size=(177, 151),
    controls={
        "sellist": (8, 8, 161, 106),
        "Button1": (8, 120, 77, 23),
        "Button2": (92, 120, 77, 23),
    },
)

UNIT_DIALOG = Form(
    caption="Unit properties",
    size=(209, 131),
    controls={
        "own": (8, 24, 97, 21),
        "beh": (112, 24, 89, 21),
        "hlt": (8, 68, 97, 21),
        "rot": (112, 68, 89, 21),
        "Button1": (8, 100, 57, 23),
        "Button2": (72, 100, 129, 23),
    },
    lists={"own": HOUSES, "beh": UNIT_BEHAVIOURS, "rot": BEARINGS},
)

BUILDING_DIALOG = Form(
    caption="Building properties",
    size=(209, 91),
    controls={
        "ComboBox1": (8, 24, 97, 21),
        "Edit1": (112, 24, 89, 21),
        "Button1": (8, 60, 57, 23),
        "Button2": (72, 60, 129, 23),
    },
    lists={"ComboBox1": HOUSES},
)

SETTINGS_DIALOGS = {
    # main window button: the dialog it opens
    "CHOAMBU": STARPORT_DIALOG,
    "Button2": HOUSES_DIALOG,
    "Button3": SCENARIO_DIALOG,
    "Button4": REINFORCEMENTS_DIALOG,
    "Button7": TEAMS_DIALOG,
}

# Captions of the message boxes and file dialogs.
ERROR = "Error."
SAVE_ERROR = "Error"
POWER_STATS = "Power stats"
APPLICATION_TITLE = "Zarnith Editor"
LOAD_PC_TITLE = "Load PC Scenario"
LOAD_AMIGA_TITLE = "Load AMIGA Scenario"
# The save dialogs name the format they write.
SAVE_PC_TITLE = "Save PC scenario"
SAVE_AMIGA_TITLE = "Save Amiga scenario"
SAVE_TITLES = (SAVE_PC_TITLE, SAVE_AMIGA_TITLE)
