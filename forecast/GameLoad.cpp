/*
 * Simulates how the game loads a PC scenario text and returns what it would hold afterwards:
 * houses, units, buildings, slabs, reinforcements, teams and the starport list. A Loader is used
 * for one run: it cuts the text to what the game sees, splits it into sections and reads them in a
 * fixed order, because later sections depend on earlier ones. The map scale from the basic section
 * limits where units and slabs may stand, and reinforcements draw on the same unit slots as placed
 * units. Each key of the units, structures, reinforcements, teams and Choam sections gets a
 * Reading that tells its outcome. Objects and Readings point at each other by index, so entries
 * are marked as erased or replaced and not removed.
 */
#include "forecast/GameLoad.h"

#include <algorithm>
#include <unordered_set>

#include "forecast/GameText.h"
#include "formats/PcKeys.h"
#include "model/ScenarioModel.h"
#include "model/Vocabulary.h"
#include "model/misc.h"

namespace zarnith::forecast {

namespace {

// Unit types by slot range, in UnitSlotRanges order.
constexpr std::size_t AirRange = 0, FrigateRange = 1, ProjectileRange = 2, SandwormRange = 3,
                      SaboteurRange = 4, GroundRange = 5;

struct Footprint {
    int Width;
    int Height;
};

// The type must be a valid index of both size tables; callers pass types that came from a matched
// structure name.
Footprint FootprintOf(int structureType) {
    return {StructureWidth[structureType], StructureHeight[structureType]};
}

// A name field of an entry: where it stands and the names it may hold.
struct NameField {
    std::size_t Field;
    NameList Names;
};

// The names of an entry, each compared whole; nothing, with the reading
// told why, when the value has fewer than `parts` fields or a name field
// matches nothing.
template <std::size_t N>
std::optional<std::array<int, N>> NamesOf(const FieldList& fields, std::size_t parts,
                                          const std::array<NameField, N>& wanted, Reading& r) {
    // This test is what makes the field access below valid, so `parts` must be greater than the
    // highest Field in `wanted`.
    if (fields.size() < parts) {
        r.Result = Outcome::TooFewFields;
        return std::nullopt;
    }
    std::array<int, N> found{};
    // Names are tested in the order given and the first failure ends the search, so a line with
    // two bad names reports only the first, by its field index.
    for (std::size_t i = 0; i < N; ++i) {
        const auto name = GameName(wanted[i].Names, fields[wanted[i].Field]);
        if (!name) {
            r.Result = Outcome::UnknownName;
            r.Field = static_cast<int>(wanted[i].Field);
            return std::nullopt;
        }
        found[i] = *name;
    }
    return found;
}

// The owner and type of a slab, wall or building line.
inline const std::array OwnerAndType{NameField{0, Names(HouseNames)},
                                     NameField{1, Names(StructureNames)}};

// The working slot a slab or wall line uses.
int WorkingSlot(int type) {
    // Any type other than a wall or the four-cell slab falls through to the plain slab's slot, so
    // call this only for types that IsGenericStructureType accepts.
    if (type == StructureWall)
        return WallSlot;
    if (type == StructureConcrete4)
        return Concrete4Slot;
    return ConcreteSlot;
}

// The game's load, one section after another.
class Loader {
public:
    Loader(std::string_view text, int mission) : text_(text) {
        result_.Mission = mission;
        result_.Level = InCampaign(mission) ? CampaignLevel(mission) : 1;
        // -1 stands for no owner here and for no building in cover_, because 0 is a valid house
        // and a valid building index.
        result_.ConcreteOwner.fill(-1);
        result_.WallOwner.fill(-1);
        cover_.assign(CellCount, -1);
    }

    // Can be called only once, since it moves the result out at the end.
    GameResult Run() {
        // The cut comes before anything else because the sections are found in the shortened text
        // and Copy measures value lengths in it.
        text_ = GameVisibleText(text_, result_.LastLineNotRead);
        sections_ = FindSections(text_, result_.Sections);
        std::size_t keys = 0;
        for (const SectionText& s : sections_)
            keys += s.KeyList().size();
        // A key gets at most one Reading, so the number of keys in all sections is an upper limit
        // and the vector never has to grow while sections are read.
        result_.Readings.reserve(keys);
        // Basic must run before Units and Structures, which use its map scale. Units must run
        // before Reinforcements, so that placed units take the free slots first.
        Basic();
        Map();
        Houses();
        Units();
        Structures();
        Reinforcements();
        Teams();
        Choam();
        ReadBuffer();
        return std::move(result_);
    }

private:
    // Returns the first section that matches, so a later one of the same kind and house is not
    // read. A negative house matches any.
    const SectionText* Find(SectionKind kind, int house = -1) const {
        for (std::size_t i = 0; i < sections_.size(); ++i) {
            const GameSection& s = result_.Sections[sections_[i].Section];
            if (s.Kind == kind && (house < 0 || s.House == house))
                return &sections_[i];
        }
        return nullptr;
    }

    // A named value of a section: its text and where it came from, or nothing.
    std::optional<KeyValue> Value(const SectionText* section, std::string_view key, int copyLimit) {
        // An absent section is treated like an absent key, so callers can pass on the result of
        // Find unchecked.
        if (!section)
            return std::nullopt;
        const auto found = section->Lookup(key);
        if (!found)
            return std::nullopt;
        Copy(*found, copyLimit);
        return found;
    }

    // Values are copied without a length check up to the next line's first
    // character; a copy beyond the buffer overruns the game's memory.
    void Copy(const KeyValue& value, int limit) {
        const long bytes = CopyLength(text_, value.ValueBegin);
        // A value that just fills the limit is no overrun. The set keeps a line from being
        // reported twice when its key is looked up twice, as MaxUnit is.
        if (bytes > limit && copied_.insert(value.From.ValueLine).second)
            result_.Overruns.push_back({value.From.ValueLine, bytes, limit});
    }

    // A missing key gives 0 and leaves `from` untouched, so only `from` tells a missing key from a
    // written 0. Larger numbers keep their low 16 bits.
    std::uint16_t Number16(const SectionText* section, std::string_view key, Source& from) {
        if (const auto v = Value(section, key, NumberCopyLimit)) {
            from = v->From;
            return static_cast<std::uint16_t>(GameNumber(v->Value));
        }
        return 0;
    }

    void Basic() {
        const SectionText* s = Find(SectionKind::Basic);
        GameBasic& b = result_.Basic;
        b.WinFlags = Number16(s, pc::KeyWinFlags, b.WinFlagsFrom);
        b.LoseFlags = Number16(s, pc::KeyLoseFlags, b.LoseFlagsFrom);
        b.TimeOut = Number16(s, pc::KeyTimeOut, b.TimeOutFrom);
        b.MapScale = Number16(s, pc::KeyMapScale, b.MapScaleFrom);
        b.TacticalPos = Number16(s, pc::KeyTacticalPos, b.TacticalPosFrom);
        b.CursorPos = Number16(s, pc::KeyCursorPos, b.CursorPosFrom);
        const auto picture = [&](std::string_view key, std::string& value, Source& from) {
            if (const auto v = Value(s, key, EntryCopyLimit)) {
                value = std::string(v->Value);
                from = v->From;
            }
        };
        picture(pc::KeyBriefPicture, b.BriefPicture, b.BriefPictureFrom);
        picture(pc::KeyWinPicture, b.WinPicture, b.WinPictureFrom);
        picture(pc::KeyLosePicture, b.LosePicture, b.LosePictureFrom);
        // The three names lie side by side in buffers of 14 bytes: a name
        // that fills its buffer has no end there, and reading it goes on
        // into the next name.
        const auto runsOn = [](std::string& name) {
            // A name needs one byte of its buffer for the end mark: 13 characters fit, while 14 or
            // more are cut to 14 and count as running on.
            if (name.size() < PictureNameBytes)
                return false;
            name.resize(PictureNameBytes);
            return true;
        };
        // The order matters: each name takes on the next one after that one has been cut and
        // extended. If the briefing and win names both fill their buffers and the lose name has 5
        // characters, the briefing name becomes 14 + 14 + 5 = 33 characters long.
        b.LosePictureRunsOn = runsOn(b.LosePicture);
        if (runsOn(b.WinPicture))
            b.WinPicture += b.LosePicture;
        if (runsOn(b.BriefPicture))
            b.BriefPicture += b.WinPicture;
    }

    void Map() {
        const SectionText* s = Find(SectionKind::Map);
        if (const auto v = Value(s, pc::KeySeed, NumberCopyLimit)) {
            result_.Basic.Seed = GameNumber(v->Value);
            result_.Basic.SeedFrom = v->From;
        }
        const auto cells = [&](std::string_view key, GameCellList& list) {
            const auto v = Value(s, key, EntryCopyLimit);
            if (!v)
                return;
            list.From = v->From;
            std::string_view rest = v->Value;
            // Walks the comma-separated list; the last item has no comma and ends the loop. Blank
            // items are skipped, so "5,,7" gives 5 and 7. Duplicates and cells beyond the map are
            // kept.
            for (;;) {
                const std::size_t comma = rest.find(',');
                const std::string_view item = rest.substr(0, comma);
                if (!TrimBlanks(item).empty())
                    list.Cells.push_back(static_cast<std::uint16_t>(GameNumber(item)));
                if (comma == std::string_view::npos)
                    break;
                rest.remove_prefix(comma + 1);
            }
        };
        cells(pc::KeyBloom, result_.Blooms);
        cells(pc::KeyField, result_.Fields);
        cells(pc::KeySpecial, result_.Specials);
        // Every listed key that starts with a capital C overrides a cell.
        if (!s)
            return;
        for (const KeyValue& kv : s->KeyList()) {
            if (kv.Key.empty() || kv.Key.front() != 'C')
                continue;
            Copy(kv, EntryCopyLimit);
            // The clamp lets a key shorter than the wanted position yield an empty text, where
            // substr alone would throw.
            const auto from = [&](std::size_t at) {
                return kv.Key.substr(std::min(at, kv.Key.size()));
            };
            GameCellOverride o;
            // The row is the two characters at positions 4 and 5 of the key, the column everything
            // from position 6. A key with "0510" there means row 5, column 10, which is cell 5 *
            // 64 + 10 = 330.
            o.Row = static_cast<std::uint16_t>(GameNumber(from(4).substr(0, 2)));
            o.Column = static_cast<std::uint16_t>(GameNumber(from(6)));
            // Neither row nor column is checked against the map. Column 70 in row 2 gives 2 * 64 +
            // 70 = 198, which is row 3, column 6. A high row gives a cell past the end, which is
            // kept as it is.
            o.Cell = static_cast<long>(o.Row) * MapColumns + o.Column;
            const auto f = SplitFields(kv.Value, 1);
            o.OwnerAndFlags = static_cast<std::uint16_t>(GameNumber(f[0]));
            // Without a second field Ground keeps its initial value.
            if (f.size() > 1)
                o.Ground = static_cast<std::uint16_t>(GameNumber(f[1]));
            o.From = kv.From;
            result_.CellOverrides.push_back(o);
        }
    }

    void Houses() {
        for (int h = 0; h < HouseCount; ++h) {
            GameHouse& house = result_.Houses[h];
            const SectionText* s = Find(SectionKind::House, h);
            if (!s)
                continue;
            house.Section = true;
            house.SectionLine = result_.Sections[s->Section].Header;
            const auto brain = Value(s, pc::KeyBrain, EntryCopyLimit);
            if (!brain)
                continue;
            house.Brain = brain->From;
            // The whole value, in capitals, must occur somewhere in BrainLetters; a match at its
            // very start means human. An empty value also matches at position 0. Without a match
            // the house stays out of play and its other keys are not read.
            const auto part = BrainLetters.find(ToUpperAscii(brain->Value));
            if (part == std::string_view::npos)
                continue;
            house.InPlay = true;
            house.Human = part == 0;
            house.Credits = Number16(s, pc::KeyCredits, house.CreditsFrom);
            house.Quota = Number16(s, pc::KeyQuota, house.QuotaFrom);
            house.MaxUnit = DefaultMaxUnit;
            // Value is asked first because Number16 returns 0 for a missing key too. The default
            // applies only when the key is missing; a written 0 stays 0, which has a meaning of
            // its own for the player below.
            if (Value(s, pc::KeyMaxUnit, NumberCopyLimit))
                house.MaxUnit = Number16(s, pc::KeyMaxUnit, house.MaxUnitFrom);
            // With several human houses the last one in house order becomes the player; the others
            // remain marked human.
            if (house.Human)
                result_.Player = h;
        }
        if (!result_.Player)
            return;
        GameHouse& player = result_.Houses[*result_.Player];
        if (player.MaxUnit != 0)
            return;
        // A player whose MaxUnit is 0 gets what the non-human houses in play leave over. The
        // result is cut to 8 bits: if the others ask for 5 more than there are, -5 becomes 251.
        int others = 0;
        for (const GameHouse& house : result_.Houses)
            if (house.InPlay && !house.Human)
                others += house.MaxUnit;
        player.MaxUnit = static_cast<std::uint8_t>(UnitSlotsForMaxUnit - others);
    }

    // The reference holds only until the next Reading is added. Each key is finished before the
    // next begins, so the callbacks can keep it while they run.
    Reading& NewReading(const SectionText& section, const KeyValue& kv) {
        Reading r;
        r.Section = static_cast<int>(section.Section);
        r.From = kv.From;
        result_.Readings.push_back(r);
        return result_.Readings.back();
    }

    // Index of the Reading being filled in, which is the last one; objects store it to point back
    // at their line.
    int ReadingIndex() const { return static_cast<int>(result_.Readings.size()) - 1; }

    // Reads every key of a listed section in order, each by its first line.
    template <typename Each>
    void EveryKey(const SectionText* section, Each each) {
        // The length check covers every key, even one whose value is then rejected, because the
        // copy happens before the value is understood.
        if (!section)
            return;
        for (const KeyValue& kv : section->KeyList()) {
            Copy(kv, EntryCopyLimit);
            each(kv, NewReading(*section, kv));
        }
    }

    // A free slot of the unit type's range, or nothing when the range is full.
    std::optional<int> TakeUnitSlot(int type) {
        // Takes the lowest free slot. Slots are never given back during the load, so a range
        // filled by the units section leaves nothing for reinforcements of the same range.
        const SlotRange& range = UnitSlotRanges[SlotRangeOf(type)];
        for (int slot = range.First; slot < range.First + range.Size; ++slot)
            if (!unitSlot_[slot]) {
                unitSlot_[slot] = true;
                return slot;
            }
        return std::nullopt;
    }

    void Units() {
        EveryKey(Find(SectionKind::Units), [&](const KeyValue& kv, Reading& r) {
            const auto f = SplitFields(kv.Value, 5);
            const auto names =
                NamesOf(f, 6,
                        std::array{NameField{0, Names(HouseNames)}, NameField{1, Names(UnitNames)},
                                   NameField{5, Names(UnitBehaviourNames)}},
                        r);
            if (!names)
                return;
            const auto [owner, type, behaviour] = *names;
            GameUnit u;
            u.House = owner;
            u.Type = type;
            u.Health = static_cast<std::uint16_t>(GameNumber(f[2]));
            u.HitPoints = UnitHitPoints(type, u.Health);
            // The cell wraps around the map and the bearing keeps its low 8 bits: cell 4100
            // becomes 4.
            u.Cell = static_cast<std::uint16_t>(GameNumber(f[3])) % CellCount;
            u.Bearing = static_cast<std::uint8_t>(GameNumber(f[4]));
            u.Behaviour = behaviour;
            r.Cell = u.Cell;
            // Units outside the playable area are dropped only from a certain campaign level on,
            // and only when the map scale is a known one. This comes before AddUnit, so a dropped
            // unit uses no slot.
            const auto& scale = result_.Basic.MapScale;
            if (result_.Level >= FirstRemovingLevel && scale < std::size(PlayableAreas) &&
                !InPlayableArea(scale, u.Cell)) {
                r.Result = Outcome::Removed;
                return;
            }
            AddUnit(u, r);
        });
    }

    // Sets Result only on failure; on success it stays as it was. When the range is full, Slot
    // holds the index of the range and not a slot.
    void AddUnit(GameUnit u, Reading& r) {
        const auto slot = TakeUnitSlot(u.Type);
        if (!slot) {
            r.Result = Outcome::RangeFull;
            r.Slot = static_cast<int>(SlotRangeOf(u.Type));
            return;
        }
        u.Slot = *slot;
        u.Reading = ReadingIndex();
        r.Slot = *slot;
        r.Object = static_cast<int>(result_.Units.size());
        result_.Units.push_back(u);
    }

    void Structures() {
        EveryKey(Find(SectionKind::Structures), [&](const KeyValue& kv, Reading& r) {
            // Any key without the generic prefix is read as an ID line, whatever its first letters
            // are.
            if (pc::KeyStartsWith(kv.Key, pc::PrefixGeneric))
                SlabOrWall(kv, r);
            else
                Building(kv, r);
        });
    }

    // GEN<cell>=Owner,Type: the type is everything after the first comma.
    void SlabOrWall(const KeyValue& kv, Reading& r) {
        const auto names = NamesOf(SplitFields(kv.Value, 1), 2, OwnerAndType, r);
        if (!names)
            return;
        const auto [owner, type] = *names;
        // A line with the generic prefix that names a real building creates nothing; only slabs
        // and walls go on to Lay.
        if (!IsGenericStructureType(type)) {
            r.Result = Outcome::NotUsed;
            return;
        }
        // The cell is not wrapped to the map here, so Lay can see numbers past the last cell,
        // 65535 among them.
        Lay(owner, type, static_cast<std::uint16_t>(GameNumber(kv.Key.substr(3))), r);
    }

    // A slab or wall, from a GEN line or an ID line: the game builds it in
    // its type's working slot, cell by cell where the cell is in the
    // playable area and no building covers it, and frees the slot again.
    void Lay(int owner, int type, int cell, Reading& r) {
        r.Cell = cell;
        r.House = owner;
        r.Type = type;
        const int scale = result_.Basic.MapScale;
        const int parts = type == StructureConcrete4 ? 4 : 1;
        bool covered = false;
        for (int part = 0; part < parts; ++part) {
            // The four-cell slab is laid as a square of two by two: from cell 330 the parts are
            // 330, 331, 394 and 395. Every other type has the one cell.
            const int c = cell + (part % 2) + (part / 2) * MapColumns;
            if (c >= CellCount || scale >= static_cast<int>(std::size(PlayableAreas)) ||
                !InPlayableArea(scale, c))
                continue;
            // A building in the way blocks only its own cells. OtherLine ends up naming the
            // building met last.
            if (cover_[c] >= 0) {
                covered = true;
                r.OtherLine = LineOfBuilding(cover_[c]);
                continue;
            }
            // One bit for each part laid: the first and last of four give 1 + 8 = 9. A cell laid
            // before takes the new owner.
            r.Cells |= static_cast<std::uint8_t>(1u << part);
            (type == StructureWall ? result_.WallOwner : result_.ConcreteOwner)[c] =
                static_cast<std::int16_t>(owner);
        }
        // One laid part is enough for Created. If none was laid, a single covered cell makes it
        // Covered, even when the other parts lay outside the area.
        r.Result = r.Cells ? Outcome::Created : covered ? Outcome::Covered : Outcome::OutsideArea;
        // The line uses its working slot whether it builds or not, and so
        // erases a building that an ID line put there.
        const int slot = WorkingSlot(type);
        // The erased building stays in the list with a mark, since other entries refer to it by
        // index. An entry that merely held the slot keeps its own outcome, because no building is
        // lost.
        if (const int b = slotBuilding_[slot]; b >= 0) {
            GameBuilding& building = result_.Buildings[b];
            building.Erased = true;
            Reading& erased = result_.Readings[building.Reading];
            if (erased.Result != Outcome::HoldsSlot) {
                erased.Result = Outcome::Erased;
                erased.OtherLine = r.From.ValueLine;
            }
            slotBuilding_[slot] = -1;
            // The cover is cleared only after the cells were tested, so this line still finds the
            // erased building in its way, while later lines can build there.
            Uncover(b);
        }
        // Cell 65535 is no place at all: the slab or wall is never put down,
        // so its slot is never freed.
        if (cell == 0xFFFF) {
            r.Result = Outcome::HoldsSlot;
            r.Slot = slot;
            GameBuilding held;
            held.Slot = slot;
            held.House = owner;
            held.Type = type;
            held.Health = 256;
            held.Held = true;
            held.Reading = ReadingIndex();
            slotBuilding_[slot] = static_cast<int>(result_.Buildings.size());
            result_.Buildings.push_back(held);
        }
    }

    long LineOfBuilding(int b) const {
        return result_.Readings[result_.Buildings[b].Reading].From.ValueLine;
    }

    // Clears only cells that still name this building. A later building may have overlapped its
    // footprint, and those cells now belong to the later one. A placeholder that holds a slot
    // covers nothing, so nothing changes for it.
    void Uncover(int b) {
        const GameBuilding& building = result_.Buildings[b];
        const Footprint size = FootprintOf(building.Type);
        for (int row = 0; row < size.Height; ++row)
            for (int column = 0; column < size.Width; ++column) {
                const int c = building.Cell + row * MapColumns + column;
                if (c < CellCount && cover_[c] == b)
                    cover_[c] = -1;
            }
    }

    // ID<n>=Owner,Type,Health,Cell: n modulo 256 is the slot.
    void Building(const KeyValue& kv, Reading& r) {
        const auto f = SplitFields(kv.Value, 3);
        const auto names = NamesOf(f, 4, OwnerAndType, r);
        if (!names)
            return;
        const auto [owner, type] = *names;
        // A key of two characters or fewer has no number and means slot 0; ID260 means slot 4.
        const int slot =
            static_cast<std::uint8_t>(kv.Key.size() > 2 ? GameNumber(kv.Key.substr(2)) : 0);
        // The unwrapped number is kept beside the cell because the cover tests below apply only
        // when it lies on the map. 4100 stands for cell 4 but skips the test.
        const int written = static_cast<std::uint16_t>(GameNumber(f[3]));
        const int cell = written % CellCount;
        r.Cell = cell;
        // A slab or wall on an ID line passes the line's own test of its
        // top-left cell, then is laid as a GEN line lays it, the ID's number
        // ignored.
        if (IsGenericStructureType(type)) {
            if (written < CellCount && cover_[cell] >= 0) {
                r.Result = Outcome::Covered;
                r.OtherLine = LineOfBuilding(cover_[cell]);
                return;
            }
            Lay(owner, type, cell, r);
            return;
        }
        r.Slot = slot;
        // This must come before the next test, which uses the slot as an index into the table.
        if (slot >= BuildingTableSlots) {
            r.Result = Outcome::SlotOutside;
            return;
        }
        // The first line to take a slot keeps it, the opposite of reinforcements, where the later
        // line wins.
        if (slotBuilding_[slot] >= 0) {
            r.Result = Outcome::SlotTaken;
            r.OtherLine = LineOfBuilding(slotBuilding_[slot]);
            return;
        }
        // A cell of 4096 or more skips the test of the top-left cell.
        if (written < CellCount && cover_[cell] >= 0) {
            r.Result = Outcome::Covered;
            r.OtherLine = LineOfBuilding(cover_[cell]);
            return;
        }
        GameBuilding b;
        b.Slot = slot;
        b.House = owner;
        b.Type = type;
        b.Cell = cell;
        b.Health = static_cast<std::uint16_t>(GameNumber(f[2]));
        b.Reading = ReadingIndex();
        const int index = static_cast<int>(result_.Buildings.size());
        r.Object = index;
        result_.Buildings.push_back(b);
        slotBuilding_[slot] = index;
        // Past column 63 a footprint runs on into the next row; past the last
        // row it leaves the map.
        const Footprint size = FootprintOf(type);
        // Only the top-left cell was tested, so the rest of the footprint may overlap an earlier
        // building; the shared cells then count as the later one's. A building two by two on cell
        // 330 covers 330, 331, 394 and 395.
        for (int row = 0; row < size.Height; ++row)
            for (int column = 0; column < size.Width; ++column) {
                const int c = cell + row * MapColumns + column;
                if (c < CellCount)
                    cover_[c] = index;
            }
    }

    void Reinforcements() {
        std::array<int, ReinforcementSlots> inSlot;
        // Maps each slot to its entry in the unsorted list, so it is valid only until the sort
        // below.
        inSlot.fill(-1);
        EveryKey(Find(SectionKind::Reinforcements), [&](const KeyValue& kv, Reading& r) {
            const auto f = SplitFields(kv.Value, 3);
            const auto names =
                NamesOf(f, 4,
                        std::array{NameField{0, Names(HouseNames)}, NameField{1, Names(UnitNames)},
                                   NameField{2, Names(LocationNames)}},
                        r);
            if (!names)
                return;
            const auto [house, type, location] = *names;
            const int slot = static_cast<std::uint8_t>(GameNumber(kv.Key));
            // Tested before a unit is made, so a line with a slot outside the table uses up no
            // unit slot.
            if (slot >= ReinforcementSlots) {
                r.Result = Outcome::SlotOutside;
                r.Slot = slot;
                return;
            }
            GameUnit u;
            u.House = house;
            u.Type = type;
            u.Health = 256;
            u.HitPoints = UnitHitPoints(type, u.Health);
            // The unit waits on the last cell of the map, marked as off the map, with full health
            // of 256.
            u.Cell = CellCount - 1;
            u.Behaviour = DefaultUnitBehaviour;
            u.OffMap = true;
            AddUnit(u, r);
            // Without a free unit slot no reinforcement is recorded, and an earlier line with the
            // same reinforcement slot stays in force.
            if (r.Result != Outcome::Created)
                return;
            const int unit = r.Object;
            GameReinforcement g;
            g.Slot = slot;
            g.Unit = unit;
            g.House = house;
            g.Type = type;
            g.Location = location;
            g.Time = static_cast<std::uint16_t>(GameNumber(f[3]));
            g.Countdown = ReinforcementCountdown(g.Time);
            const std::string_view time = TrimBlanks(f[3]);
            g.Plus = !time.empty() && time.back() == '+';
            g.Reading = ReadingIndex();
            // Replaces the unit slot that AddUnit stored; from here on the Reading's Slot is the
            // reinforcement slot, while Object still points at the unit.
            r.Slot = slot;
            // A slot used twice: the later line wins and the earlier unit
            // waits off the map for ever.
            if (inSlot[slot] >= 0) {
                // The earlier unit stays in the unit list and keeps its slot, so a repeated line
                // costs one more slot of the range. Overwriting in place keeps every slot unique
                // in the list.
                GameReinforcement& earlier = result_.Reinforcements[inSlot[slot]];
                Reading& replaced = result_.Readings[earlier.Reading];
                replaced.Result = Outcome::Replaced;
                replaced.OtherLine = r.From.ValueLine;
                earlier = g;
            } else {
                inSlot[slot] = static_cast<int>(result_.Reinforcements.size());
                result_.Reinforcements.push_back(g);
            }
        });
        // No two entries share a slot, so the order is fully settled. Readings point at units and
        // not at reinforcements, so moving the entries breaks no index.
        std::sort(
            result_.Reinforcements.begin(), result_.Reinforcements.end(),
            [](const GameReinforcement& a, const GameReinforcement& b) { return a.Slot < b.Slot; });
    }

    void Teams() {
        EveryKey(Find(SectionKind::Teams), [&](const KeyValue& kv, Reading& r) {
            const auto f = SplitFields(kv.Value, 3);
            const auto names = NamesOf(f, 3,
                                       std::array{NameField{0, Names(HouseNames)},
                                                  NameField{1, Names(GameTeamBehaviourNames)},
                                                  NameField{2, Names(TeamKindNames)}},
                                       r);
            if (!names)
                return;
            const auto [house, behaviour, kind] = *names;
            // The names are tested first, so lines with a bad name do not count towards the limit.
            if (result_.Teams.size() >= TeamLimit) {
                r.Result = Outcome::TeamsFull;
                return;
            }
            GameTeam t;
            t.House = house;
            t.Behaviour = behaviour;
            t.Kind = kind;
            // The last field holds both numbers, so "2,5" gives a minimum of 2 and a maximum of 5.
            // The field is optional: three names alone make a team, and missing numbers keep their
            // initial values.
            if (f.size() > 3) {
                const auto minMax = SplitFields(f[3], 1);
                t.Min = static_cast<std::uint16_t>(GameNumber(minMax[0]));
                if (minMax.size() > 1)
                    t.Max = static_cast<std::uint16_t>(GameNumber(minMax[1]));
            }
            t.Reading = ReadingIndex();
            r.Object = static_cast<int>(result_.Teams.size());
            result_.Teams.push_back(t);
        });
    }

    void Choam() {
        EveryKey(Find(SectionKind::Choam), [&](const KeyValue& kv, Reading& r) {
            const auto unit = GameName(Names(UnitNames), kv.Key);
            if (!unit) {
                r.Result = Outcome::NotAUnit;
                return;
            }
            // The count is signed 16 bits, so 40000 becomes -25536; it is not 0 and is therefore
            // stored.
            const auto count = static_cast<std::int16_t>(GameNumber(kv.Value));
            r.Object = *unit;
            // A zero leaves the table alone, so it does not clear a count that an earlier key set
            // for the same unit, while a later nonzero count replaces it.
            if (count == 0) {
                r.Result = Outcome::NotOffered;
                return;
            }
            result_.Choam[*unit] = count;
            result_.ChoamFrom[*unit] = kv.From;
        });
    }

    // The whole file and the key list of the section being read share one buffer.
    void ReadBuffer() {
        // Only one key list is in the buffer at a time, so the largest decides. Each key takes its
        // length and one byte for its end: ID1 and GEN330 need 4 + 7 = 11 bytes. On a tie the
        // first section is named.
        long largest = 0;
        for (const SectionText& s : sections_) {
            if (!IsListed(result_.Sections[s.Section].Kind))
                continue;
            long bytes = 0;
            for (const KeyValue& kv : s.KeyList())
                bytes += static_cast<long>(kv.Key.size()) + 1;
            if (bytes > largest) {
                largest = bytes;
                result_.LargestKeyListSection = result_.Sections[s.Section].Name;
            }
        }
        result_.ReadBufferBytes = static_cast<long>(fileBytes_) + largest;
    }

    std::string_view text_;
    // Size of the whole text, taken before Run cuts text_. It relies on text_ being declared above
    // it, since members are initialised in order of declaration.
    std::size_t fileBytes_ = text_.size();
    std::vector<SectionText> sections_;
    GameResult result_;
    std::vector<int> cover_;  // the building covering each cell, -1 none
    std::array<bool, 102> unitSlot_{};
    // Index of the building in each slot, -1 when free; 0 would name the first building.
    std::array<int, BuildingTableSlots> slotBuilding_ = [] {
        std::array<int, BuildingTableSlots> a;
        a.fill(-1);
        return a;
    }();
    std::unordered_set<long> copied_;
};

}  // namespace

bool InCampaign(int mission) {
    return mission >= 1 && mission <= LastCampaignMission;
}

// Health is a fraction of 256 and the result is rounded down: health 128 with a maximum of 200
// gives 100. A type outside the table, or one with a maximum of 0, has no value.
std::optional<std::uint16_t> UnitHitPoints(int unitType, std::uint16_t health) {
    if (unitType < 0 || unitType >= static_cast<int>(std::size(UnitMaxHitPoints)) ||
        UnitMaxHitPoints[unitType] == 0)
        return std::nullopt;
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(health) *
                                      static_cast<std::uint32_t>(UnitMaxHitPoints[unitType]) / 256);
}

// Missions 2 to 19 go up one level every three: 2 to 4 are level 2, 5 to 7 level 3, 17 to 19 level
// 7. Missions 20 and 21 are level 8, 22 is level 9, and any other number counts as level 1.
int CampaignLevel(int mission) {
    if (mission <= 1 || mission > 22)
        return 1;
    if (mission >= 20)
        return mission == 22 ? 9 : 8;
    return 2 + (mission - 2) / 3;
}

// Accepts a path, a file name or a bare number of up to three digits: SCENA007.INI and 7 both give
// 7. Case does not matter, and the character in the house position is not checked.
std::optional<int> MissionNumber(std::string_view text) {
    if (const std::size_t slash = text.find_last_of("/\\"); slash != std::string_view::npos)
        text.remove_prefix(slash + 1);
    const std::string upper = ToUpperAscii(text);
    // SCEN, the house letter, three digits, ".INI".
    if (upper.size() == 12 && upper.starts_with("SCEN") && upper.ends_with(".INI") &&
        IsDigits(std::string_view(upper).substr(5, 3)))
        return std::stoi(upper.substr(5, 3));
    if (IsDigits(text) && text.size() <= 3)
        return std::stoi(std::string(text));
    return std::nullopt;
}

std::size_t SlotRangeOf(int type) {
    if (type == UnitCarryall || type == UnitThopter)
        return AirRange;
    if (type == UnitFrigate)
        return FrigateRange;
    // Relies on the projectile types being numbered without gaps between these two; a type added
    // inside that span would land in this range.
    if (type >= UnitDeathHand && type <= UnitSonicBlast)
        return ProjectileRange;
    if (type == UnitSandworm)
        return SandwormRange;
    if (type == UnitSaboteur)
        return SaboteurRange;
    return GroundRange;
}

// First and Last are both inside the area and serve for columns and rows alike, so the area is a
// square. Bad cells and scales are refused before the table is read.
bool InPlayableArea(int mapScale, int cell) {
    if (cell < 0 || cell >= 4096 || mapScale < 0 ||
        mapScale >= static_cast<int>(std::size(PlayableAreas)))
        return false;
    const PlayableArea area = PlayableAreas[mapScale];
    const int column = cell % MapColumns;
    const int row = cell / MapColumns;
    return column >= area.First && column <= area.Last && row >= area.First && row <= area.Last;
}

// These sections are charged for their key list in the read buffer; the basic and house sections
// are read only by known key names.
bool IsListed(SectionKind kind) {
    return kind == SectionKind::Map || kind == SectionKind::Units ||
           kind == SectionKind::Structures || kind == SectionKind::Reinforcements ||
           kind == SectionKind::Teams || kind == SectionKind::Choam;
}

GameResult SimulateGameLoad(std::string_view text, int mission) {
    return Loader(text, mission).Run();
}

}  // namespace zarnith::forecast
