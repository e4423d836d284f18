#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "formats/PcKeys.h"
#include "formats/PcScenario.h"
#include "model/Vocabulary.h"
#include "model/misc.h"

namespace zarnith {

namespace {

// A name list in capitals, as the reader compares names, with what its items
// are called in the messages about skipped lines.
class UpperList {
public:
    std::string_view What;

    UpperList(NameList list, std::string_view what) : What(what) {
        for (const std::string_view item : list)
            items_.push_back(ToUpperAscii(item));
        // One slot per name; a name listed twice takes the later item's slot,
        // as the last matching item wins.
        static_assert(Slots >= 2 * 32, "a name list has fewer than 32 items");
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const std::string& item = items_[i];
            std::size_t slot = SlotOf(Head(item), item.size());
            while (slots_[slot].Index >= 0 && items_[slots_[slot].Index] != item)
                slot = (slot + 1) % Slots;
            slots_[slot] = {Head(item), Last(item), item.size(), static_cast<int>(i)};
        }
    }

    // The last item that is the text, as with IndexOfUpper.
    std::optional<int> Find(std::string_view upperText) const {
        const std::uint64_t head = Head(upperText);
        for (std::size_t slot = SlotOf(head, upperText.size()); slots_[slot].Index >= 0;
             slot = (slot + 1) % Slots) {
            const Slot& s = slots_[slot];
            if (s.Head == head && s.Size == upperText.size() &&
                (upperText.size() <= 8 || (upperText.size() <= 16 ? s.Last == Last(upperText)
                                                                  : items_[s.Index] == upperText)))
                return s.Index;
        }
        return std::nullopt;
    }

private:
    static constexpr std::size_t Slots = 128;
    struct Slot {
        std::uint64_t Head = 0;
        std::uint64_t Last = 0;
        std::size_t Size = 0;
        int Index = -1;  // none: the slot is free
    };

    // A text's first eight bytes, which with its length tell a name of up
    // to eight letters exactly. A shorter text is read in two overlapping
    // pieces rather than byte by byte.
    static std::uint64_t Head(std::string_view text) {
        const char* p = text.data();
        const std::size_t n = text.size();
        std::uint64_t bytes = 0;
        if (n >= 8) {
            std::memcpy(&bytes, p, 8);
        } else if (n >= 4) {
            std::uint32_t low, high;
            std::memcpy(&low, p, 4);
            std::memcpy(&high, p + n - 4, 4);
            bytes = low | std::uint64_t{high} << (8 * (n - 4));
        } else if (n > 0) {
            bytes = std::uint64_t{static_cast<unsigned char>(p[0])} |
                    std::uint64_t{static_cast<unsigned char>(p[n / 2])} << (8 * (n / 2)) |
                    std::uint64_t{static_cast<unsigned char>(p[n - 1])} << (8 * (n - 1));
        }
        return bytes;
    }
    // The last eight bytes of a text of eight or more, which with its first
    // eight tell a name of up to sixteen letters.
    static std::uint64_t Last(std::string_view text) {
        std::uint64_t bytes = 0;
        if (text.size() >= 8)
            std::memcpy(&bytes, text.data() + text.size() - 8, 8);
        return bytes;
    }
    static std::size_t SlotOf(std::uint64_t head, std::size_t size) {
        return static_cast<std::size_t>(((head + size) * 0xFF51AFD7ED558CCDull) >> 57);
    }

    std::vector<std::string> items_;
    std::array<Slot, Slots> slots_{};
};

using pc::Numbered;
using pc::NumberedKey;

struct UpperLists {
    UpperList Houses{Names(HouseNames), "house"};
    UpperList Units{Names(UnitNames), "unit type"};
    UpperList Structures{Names(StructureNames), "structure type"};
    UpperList UnitBehaviours{Names(UnitBehaviourNames), "unit behaviour"};
    UpperList TeamBehaviours{Names(TeamBehaviourNames), "team behaviour"};
    UpperList TeamKinds{Names(TeamKindNames), "team kind"};
    UpperList Locations{Names(LocationNames), "location"};
    // Whether a unit is called as a numbered key would be.
    bool UnitCalledLikeAnEntry = std::any_of(
        std::begin(UnitNames), std::end(UnitNames),
        [](std::string_view name) { return NumberedKey(ToUpperAscii(name)) != Numbered::No; });
    // "[HARKONNEN]" and so on, in HouseSettingsIndex order.
    std::vector<std::string> HouseSections = [] {
        std::vector<std::string> headers;
        for (const std::string_view house : HouseSettingsNames)
            headers.push_back("[" + ToUpperAscii(house) + "]");
        return headers;
    }();
};

const UpperLists& Lists() {
    static const UpperLists lists;
    return lists;
}

// Eight bytes at a time: the line's capitalised copy and its signs.
constexpr std::uint64_t EachByte = 0x0101010101010101ull;
constexpr std::uint64_t HighBits = 0x8080808080808080ull;

// 0x80 in each byte of `word` that is `byte`, 0 in the others.
constexpr std::uint64_t BytesEqual(std::uint64_t word, unsigned char byte) {
    const std::uint64_t x = word ^ (EachByte * byte);
    return ~(((x & ~HighBits) + ~HighBits) | x) & HighBits;
}

// Each of the eight bytes from a to z turned into its capital.
constexpr std::uint64_t UpperWord(std::uint64_t word) {
    const std::uint64_t low = word & ~HighBits;
    const std::uint64_t fromA = low + EachByte * (0x80 - 'a');
    const std::uint64_t pastZ = low + EachByte * (0x80 - 'z' - 1);
    return word ^ ((fromA & ~pastZ & ~word & HighBits) >> 2);
}

static_assert(UpperWord(0x7B7A61604041415Aull) == 0x7B5A41604041415Aull);
static_assert(BytesEqual(0x3D003D0DBD3D0000ull, '=') == 0x8000800000800000ull);

// The first letters of the keys read by name, in capitals: a key that starts
// otherwise (an ID, GEN or numbered entry, a starport unit) is none of them.
constexpr std::array<bool, 256> NamedKeyLetters = [] {
    std::array<bool, 256> letters{};
    const auto add = [&](const auto& keys) {
        for (const std::string_view key : keys)
            letters[static_cast<unsigned char>(pc::UpperAscii(key.front()))] = true;
    };
    add(pc::PictureKeys);
    add(pc::BasicNumberKeys);
    add(pc::HouseKeys);
    add(pc::MapKeys);
    return letters;
}();

std::uint16_t Low16(std::int32_t n) {
    return static_cast<std::uint16_t>(n);
}

// Messages quote a line; the long "Bloom" and "Field" lines only in part.
std::string Quoted(std::string_view line) {
    constexpr std::size_t Longest = 100;
    if (line.size() <= Longest)
        return std::string(line);
    return std::string(line.substr(0, Longest)) + "...";
}

class PcReader {
public:
    PcReader(ScenarioModel& model, std::string* scenarioNumber, const ReadOptions& options)
        : model_(model), scenarioNumber_(scenarioNumber), options_(options), lists_(Lists()) {}

    LoadReport Run(std::string_view bytes) {
        model_.ClearLists();
        model_.Origin = FileOrigin{};
        model_.Origin.FromPcFile = true;
        const char* const bufferEnd = bytes.data() + bytes.size();
        std::size_t pos = 0;
        for (;;) {
            const char* start = bytes.data() + pos;
            const void* lf =
                pos < bytes.size() ? std::memchr(start, '\n', bytes.size() - pos) : nullptr;
            const std::size_t length =
                lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - start)
                   : bytes.size() - pos;
            ++lineNumber_;
            if (!WholeLine(std::string_view(start, length),
                           static_cast<std::size_t>(bufferEnd - start)))
                return std::move(report_);
            if (!lf || ended_)
                break;
            pos += length + 1;
            if (pos == bytes.size())
                break;
        }
        model_.Seed = static_cast<std::int16_t>(Low16(seed_));
        TakeWhatTheGameTakes();
        return std::move(report_);
    }

private:
    // A setting the file does not hold gets the value the game takes without
    // it; the views to the previous mission (the cursor and the tactical
    // position) have none and keep what the model held. A house is in play
    // only with a section and a Brain line the game accepts.
    void TakeWhatTheGameTakes() {
        FileOrigin& origin = model_.Origin;
        static const BasicSettings game = [] {
            BasicSettings b;
            b.LosePicture = PictureIndex("LOSTBILD.WSA");
            b.WinPicture = PictureIndex("WIN1.WSA");
            b.BriefPicture = PictureIndex("HARVEST.WSA");
            return b;
        }();
        for (std::size_t f = 0; f < BasicFieldCount; ++f) {
            const auto field = static_cast<BasicField>(f);
            if (origin.BasicLines[f] == 0 && field != BasicField::CursorPos &&
                field != BasicField::TacticalPos)
                SetBasicValue(model_.Basic, field, BasicValue(game, field));
        }
        for (std::size_t h = 0; h < HouseCount; ++h) {
            HouseSettings& house = model_.Houses[h];
            const auto& lines = origin.HouseLines[h];
            if (lines[static_cast<std::size_t>(HouseField::Quota)] == 0)
                house.Quota = 0;
            if (lines[static_cast<std::size_t>(HouseField::Credits)] == 0)
                house.Credits = 0;
            if (lines[static_cast<std::size_t>(HouseField::MaxUnit)] == 0)
                house.MaxUnit = pc::DefaultMaxUnit;
            if (origin.SectionLines[h] == 0 || !brainAccepted_[h])
                house.Brain = BrainOutOfPlay;
        }
        origin.LoadedBasic = model_.Basic;
        origin.LoadedHouses = model_.Houses;
        origin.LoadedSeed = model_.Seed;
    }

    static std::uint8_t PictureIndex(std::string_view name) {
        return static_cast<std::uint8_t>(IndexOf(Names(PictureNames), name).value_or(0));
    }

    // One line of the file. A line that cannot be read is left out whole when
    // the options say so: what its earlier parts appended or cut goes again.
    bool WholeLine(std::string_view raw, std::size_t readable) {
        // A text editor's byte-order mark is no part of the first line.
        constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
        if (lineNumber_ == 1 && raw.substr(0, ByteOrderMark.size()) == ByteOrderMark) {
            raw.remove_prefix(ByteOrderMark.size());
            readable -= ByteOrderMark.size();
        }
        if (!options_.LeaveOutUnreadable)
            return Line(raw, readable);
        const std::uint16_t blooms = model_.Blooms.Count(), fields = model_.SpiceFields.Count();
        const std::size_t cut = report_.Cut.size(), skipped = report_.Skipped.size();
        if (Line(raw, readable))
            return true;
        model_.Blooms.DropLast(model_.Blooms.Count() - blooms);
        model_.SpiceFields.DropLast(model_.SpiceFields.Count() - fields);
        report_.Cut.resize(cut);
        report_.Skipped.resize(skipped);
        Skip(report_.Error);
        report_ = LoadReport{LoadReport::Outcome::Read, {}, 0, false, std::move(report_.Skipped),
                             std::move(report_.Cut)};
        return true;
    }
    // One line, without its line break; `readable` bytes from its start may
    // be read (at least the line's own). Returns false when the reading must
    // stop.
    bool Line(std::string_view raw, std::size_t readable) {
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        // One pass over the line makes its capitalised copy, counts its "="
        // signs and notes any control byte. A CR left inside the line sends it
        // the long way round, and a byte 26 ends the text, as in the old text
        // files; a tab is a byte like any other. The line's last bytes are
        // read as a whole word too where the bytes after them may be read.
        const std::size_t n = raw.size();
        if (upper_.size() < n + 8)
            upper_.resize(std::max(n + 8, 2 * upper_.size()));
        const char* const in = raw.data();
        char* const out = upper_.data();
        std::uint64_t controls = 0;
        std::uint64_t eqs = 0;
        std::size_t eq = std::string_view::npos;
        const auto take = [&](std::size_t i, std::uint64_t word) {
            controls |= (word - EachByte * ' ') & ~word & HighBits;
            if (const std::uint64_t signs = BytesEqual(word, '='); signs != 0) {
                if (eq == std::string_view::npos)
                    eq = i + static_cast<std::size_t>(std::countr_zero(signs)) / 8;
                eqs += ((signs >> 7) * EachByte) >> 56;
            }
            word = UpperWord(word);
            std::memcpy(out + i, &word, 8);
        };
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, in + i, 8);
            take(i, word);
        }
        if (i < n && i + 8 <= readable) {
            // The bytes past the line are taken as blanks, which are none of
            // the bytes looked for and stay blanks in capitals.
            const std::uint64_t line = (std::uint64_t{1} << (8 * (n - i))) - 1;
            std::uint64_t word;
            std::memcpy(&word, in + i, 8);
            take(i, (word & line) | (EachByte * ' ' & ~line));
        } else {
            for (; i < n; ++i) {
                const auto c = static_cast<unsigned char>(in[i]);
                controls += c < ' ';
                if (c == '=' && eqs++ == 0)
                    eq = i;
                out[i] = static_cast<char>(static_cast<unsigned char>(c - 'a') < 26u ? c - 32 : c);
            }
        }
        if (controls != 0) {
            if (const std::size_t end = raw.find('\x1a'); end != std::string_view::npos) {
                ended_ = true;
                return Line(raw.substr(0, end), end);
            }
            if (raw.find('\r') != std::string_view::npos)
                return LineWithCr(raw);
        }
        line_ = raw;
        if (raw.empty())
            return true;
        if (raw.front() == ';') {
            Comment(raw);
            return true;
        }
        // upper_ holds at least eight bytes more, so that its pieces can be read a word at a time.
        const std::string_view upper(upper_.data(), n);
        if (eqs != 1) {
            Header(upper);
            return true;
        }
        // A line left out keeps nothing, so none of its numbers was cut.
        const std::size_t cut = report_.Cut.size(), skipped = report_.Skipped.size();
        const bool more = Key(upper.substr(0, eq), upper.substr(eq + 1));
        if (report_.Skipped.size() != skipped)
            report_.Cut.resize(cut);
        return more;
    }

    // A CR inside a line is dropped.
    bool LineWithCr(std::string_view raw) {
        withoutCr_.clear();
        for (const char c : raw)
            if (c != '\r')
                withoutCr_.push_back(c);
        return Line(withoutCr_, withoutCr_.size());
    }

    // The scenario number is the third piece, split at single blanks, of the
    // first comment of the form "; Scenario N ...": later comments often
    // quote other numbers ("; Scenario quota=2500 ...").
    void Comment(std::string_view line) {
        if (model_.Origin.NumberLine != 0)
            return;
        constexpr std::string_view Opening = "; Scenario ";
        if (line.size() < Opening.size() || !pc::SameKey(line.substr(0, Opening.size()), Opening))
            return;
        const std::size_t second = Opening.size() - 1;
        const std::size_t third = line.find(' ', second + 1);
        model_.Origin.NumberLine = static_cast<std::uint32_t>(lineNumber_);
        if (scenarioNumber_)
            scenarioNumber_->assign(line.substr(second + 1, third == std::string_view::npos
                                                                ? std::string_view::npos
                                                                : third - second - 1));
    }

    void Header(std::string_view upper) {
        if (upper.empty() || upper.front() != '[')
            return;
        bool known = false;
        repeatedHouse_.clear();
        for (std::size_t h = 0; h < lists_.HouseSections.size(); ++h)
            if (upper == lists_.HouseSections[h]) {
                house_ = h;
                unknownHouse_.clear();
                known = true;
                // The game reads the first section of a house; so does the editor.
                std::uint32_t& section = model_.Origin.SectionLines[h];
                if (section == 0)
                    section = static_cast<std::uint32_t>(lineNumber_);
                else
                    repeatedHouse_ = line_;
            }
        for (const std::string_view section : pc::OtherSections)
            known = known || upper == section;
        // A section of a house the game does not have ("[Rebels]") must not
        // pour its settings into the house whose section came before it.
        if (!known && upper.back() == ']')
            unknownHouse_ = line_;
        inChoam_ = upper == pc::SectionChoam;
        if (upper == pc::SectionTeams)
            numberedAreReinforcements_ = false;
        else if (upper == pc::SectionReinforcements)
            numberedAreReinforcements_ = true;
        else if (upper == pc::SectionUnits)
            idAreStructures_ = false;
        else if (upper == pc::SectionStructures)
            idAreStructures_ = true;
    }

    bool HouseKey(std::string_view key) const { return !pc::KeyAmong(pc::HouseKeys, key).empty(); }

    bool Key(std::string_view key, std::string_view value) {
        if (pc::SameKey(key, pc::KeyBrain) && repeatedHouse_.empty() && unknownHouse_.empty())
            return Brain(value);
        // Most lines of a large file are entries of a list, whose keys no
        // unit is called.
        const Numbered numbered = NumberedKey(key);
        const std::optional<int> starportUnit =
            !lists_.UnitCalledLikeAnEntry && numbered != Numbered::No ? std::nullopt
                                                                      : lists_.Units.Find(key);
        if (IsIntegerText(value)) {
            std::int32_t n = 0;
            if (!Number(value, n))
                return false;
            // The game's own files carry negative seeds and starport amounts;
            // nothing else may be negative.
            if (n < 0 && !pc::SameKey(key, pc::KeySeed) && !starportUnit) {
                if (KnownKey(key))
                    Skip("only the seed and starport amounts may be negative");
                else if (inChoam_)
                    SkipStarportName(key);
                return true;
            }
        }

        if (!unknownHouse_.empty() && HouseKey(key)) {
            Skip("the section " + unknownHouse_ + " names no house");
            return true;
        }
        if (!repeatedHouse_.empty() && HouseKey(key)) {
            Skip("only the first " + repeatedHouse_ + " section is read, as the game reads it");
            return true;
        }

        if (!key.empty() && NamedKeyLetters[static_cast<unsigned char>(key.front())])
            if (const std::optional<bool> more = Setting(key, value))
                return *more;
        if (starportUnit)
            return Starport(*starportUnit, value);
        switch (numbered) {
            case Numbered::Digits:
                return numberedAreReinforcements_ ? Reinforcement(value) : Team(value);
            case Numbered::Generic:
                return Generic(key.substr(pc::PrefixGeneric.size()), value);
            case Numbered::Id:
                return idAreStructures_ ? Structure(value) : Unit(value);
            case Numbered::No:
                break;
        }
        // Any other key is ignored, but in the starport section it can only
        // be a misspelt unit.
        if (inChoam_)
            SkipStarportName(key);
        return true;
    }

    // A key of [BASIC], [MAP] or a house section; nothing for any other key.
    std::optional<bool> Setting(std::string_view key, std::string_view value) {
        static_assert(std::size(pc::BasicKeys) == BasicFieldCount &&
                      std::size(pc::HouseKeys) == HouseFieldCount);
        for (std::size_t f = 0; f < BasicFieldCount; ++f)
            if (pc::SameKey(key, pc::BasicKeys[f]))
                return f < std::size(pc::PictureKeys)
                           ? Picture(value, static_cast<BasicField>(f))
                           : BasicNumber(value, static_cast<BasicField>(f));
        // Brain is read before numbers are, as the game reads it.
        for (std::size_t f = 0; f < HouseFieldCount; ++f)
            if (f != static_cast<std::size_t>(HouseField::Brain) &&
                pc::SameKey(key, pc::HouseKeys[f]))
                return HouseNumber(value, static_cast<HouseField>(f));
        if (pc::SameKey(key, pc::KeyBloom))
            return Cells(value, model_.Blooms, "bloom list");
        if (pc::SameKey(key, pc::KeyField))
            return Cells(value, model_.SpiceFields, "spice field list");
        if (pc::SameKey(key, pc::KeySeed)) {
            std::int32_t n = 0;
            if (!Number(value, n))
                return false;
            if (!Claim(model_.Origin.SeedLine, key))
                return true;
            seed_ = n;
            return Kept(seed_, static_cast<std::int16_t>(Low16(seed_)), "a signed 16-bit number");
        }
        return std::nullopt;
    }

    // The first line of a setting is the one read, by the game as by the
    // editor; a later one is left out and said to be.
    bool Claim(std::uint32_t& line, std::string_view key) {
        if (line == 0) {
            line = static_cast<std::uint32_t>(lineNumber_);
            return true;
        }
        Skip("line " + std::to_string(line) + " sets " + std::string(Original(key)) +
             " already, and only the first line of a setting is read, as the game reads it");
        return false;
    }

    bool BasicNumber(std::string_view value, BasicField field) {
        std::uint16_t n = 0;
        if (!Number16(value, n))
            return false;
        if (Claim(model_.Origin.BasicLines[static_cast<std::size_t>(field)], KeyOf(value)))
            SetBasicValue(model_.Basic, field, n);
        return true;
    }

    bool HouseNumber(std::string_view value, HouseField field) {
        std::uint16_t n = 0;
        if (!Number16(value, n))
            return false;
        if (Claim(model_.Origin.HouseLines[house_][static_cast<std::size_t>(field)], KeyOf(value)))
            SetHouseValue(model_.Houses[house_], field, n);
        return true;
    }

    // The game accepts a Brain that is any part of "HUMAN$CPU" in capitals,
    // trailing blanks removed, and takes it for Human when that part starts
    // with the H; even an empty one. Any other value leaves the house out of play.
    bool Brain(std::string_view value) {
        if (!Claim(model_.Origin.HouseLines[house_][static_cast<std::size_t>(HouseField::Brain)],
                   KeyOf(value)))
            return true;
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
            value.remove_suffix(1);
        constexpr std::string_view Accepted = "HUMAN$CPU";
        const std::size_t at = Accepted.find(value);
        brainAccepted_[house_] = at != std::string_view::npos;
        model_.Houses[house_].Brain = !brainAccepted_[house_] ? BrainOutOfPlay
                                      : Accepted[at] == 'H'   ? BrainHuman
                                                              : BrainCpu;
        return true;
    }

    // The key of the current line, for a value that is a piece of upper_.
    std::string_view KeyOf(std::string_view value) const {
        const auto offset = static_cast<std::size_t>(value.data() - upper_.data());
        std::size_t end = offset == 0 ? 0 : offset - 1;
        return std::string_view(upper_.data(), end);
    }

    void SkipStarportName(std::string_view key) {
        Skip("no unit type is called \"" + std::string(Original(key)) + "\"");
    }

    // A key that one of the rules below would use.
    static bool KnownKey(std::string_view key) {
        for (const std::string_view k :
             {pc::KeyAmong(pc::PictureKeys, key), pc::KeyAmong(pc::BasicNumberKeys, key),
              pc::KeyAmong(pc::HouseKeys, key), pc::KeyAmong(pc::MapKeys, key)})
            if (!k.empty())
                return true;
        return NumberedKey(key) != Numbered::No;
    }

    // The platform's conversion; a failure stops the reading with its message.
    bool Number(std::string_view text, std::int32_t& n) {
        // Up to nine plain digits, as nearly every number is written, read as
        // the platform's conversion reads them, without a call.
        if (!text.empty() && text.size() <= 9) {
            std::int32_t plain = 0;
            std::size_t i = 0;
            for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
                plain = plain * 10 + (text[i] - '0');
            if (i == text.size()) {
                n = plain;
                return true;
            }
        }
        if (const auto converted = TextToInt(text)) {
            n = *converted;
            return true;
        }
        report_.Result = LoadReport::Outcome::Failed;
        report_.Error = "'" + std::string(text) + "' is not a valid integer value";
        report_.ErrorLine = lineNumber_;
        report_.CanLeaveOut = true;
        return false;
    }

    bool Number16(std::string_view text, std::uint16_t& field) {
        std::int32_t n = 0;
        if (!Number(text, n))
            return false;
        field = Low16(n);
        return Kept(n, field, "a 16-bit number from 0 to 65535");
    }

    // Notes a number the model keeps otherwise than the file wrote it.
    bool Kept(std::int32_t written, std::int32_t kept, std::string_view as) {
        if (written != kept)
            report_.Cut.push_back({lineNumber_, Quoted(line_),
                                   std::to_string(written) + " is kept as " + std::to_string(kept) +
                                       ": the editor keeps it as " + std::string(as)});
        return true;
    }

    // The value's parts between its commas, eight bytes at a time; the value
    // is a piece of upper_, whose last word may be read whole. Only the
    // first PartsRead parts are kept: no entry reads further.
    void SplitParts(std::string_view value) {
        partCount_ = 0;
        const char* const text = value.data();
        const std::size_t n = value.size();
        std::size_t start = 0;
        for (std::size_t i = 0; i < n; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, text + i, 8);
            if (n - i < 8)
                word &= (std::uint64_t{1} << (8 * (n - i))) - 1;
            for (std::uint64_t commas = BytesEqual(word, ','); commas != 0; commas &= commas - 1) {
                const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(commas)) / 8;
                parts_[partCount_++] = std::string_view(text + start, at - start);
                if (partCount_ == PartsRead)
                    return;
                start = at + 1;
            }
        }
        parts_[partCount_++] = std::string_view(text + start, n - start);
    }

    std::string_view Part(std::size_t i) const {
        return i < partCount_ ? parts_[i] : std::string_view();
    }

    // The text of the line as written, for a piece of its capitalised copy.
    std::string_view Original(std::string_view upperPiece) const {
        const auto offset = static_cast<std::size_t>(upperPiece.data() - upper_.data());
        return line_.substr(offset, upperPiece.size());
    }

    void Skip(std::string reason) {
        report_.Skipped.push_back({lineNumber_, Quoted(line_), std::move(reason)});
    }

    // Looks up every name part of an entry; an unknown name skips the entry.
    bool Named(std::initializer_list<std::pair<const UpperList*, std::size_t>> fields,
               std::initializer_list<std::uint16_t*> targets) {
        auto target = targets.begin();
        std::uint16_t found[8] = {};
        std::size_t k = 0;
        for (const auto& [list, part] : fields) {
            const std::string_view text = Part(part);
            const std::optional<int> index = list->Find(text);
            if (!index) {
                if (text.empty())
                    Skip("the " + std::string(list->What) + " is missing");
                else
                    Skip("no " + std::string(list->What) + " is called \"" +
                         std::string(Original(text)) + "\"");
                return false;
            }
            found[k++] = static_cast<std::uint16_t>(*index);
        }
        for (std::size_t i = 0; i < k; ++i, ++target)
            **target = found[i];
        return true;
    }

    void Full(std::string_view list, std::size_t capacity) {
        Skip("the " + std::string(list) + " is full (" + std::to_string(capacity) + " entries)");
    }

    bool Picture(std::string_view value, BasicField which) {
        const auto index = IndexOf(Names(PictureNames), value);
        if (!index)
            Skip("no picture is called \"" + std::string(Original(value)) + "\"");
        else if (Claim(model_.Origin.BasicLines[static_cast<std::size_t>(which)], KeyOf(value)))
            SetBasicValue(model_.Basic, which, *index);
        return true;
    }

    template <typename List>
    bool Cells(std::string_view value, List& list, std::string_view listName) {
        std::size_t dropped = 0;
        const char* const end = value.data() + value.size();
        for (const char* p = value.data();;) {
            // The cells are short, so a plain walk finds each comma sooner than a search.
            const char* comma = p;
            while (comma != end && *comma != ',')
                ++comma;
            std::int32_t n = 0;
            if (!Number(std::string_view(p, static_cast<std::size_t>(comma - p)), n))
                return false;
            Kept(n, Low16(n), "a 16-bit number from 0 to 65535");
            if (!list.Append(CellEntry{Low16(n)}, static_cast<std::uint32_t>(lineNumber_)))
                ++dropped;
            if (comma == end)
                break;
            p = comma + 1;
        }
        if (dropped > 0)
            Skip("the " + std::string(listName) + " is full (" + std::to_string(List::Capacity) +
                 " entries); " + std::to_string(dropped) + " of the line's cells were left out");
        return true;
    }

    bool Starport(int unitType, std::string_view value) {
        std::int32_t amount = 0;
        if (!Number(value, amount))
            return false;
        const ChoamEntry entry{static_cast<std::uint8_t>(unitType),
                               static_cast<std::int16_t>(Low16(amount))};
        Kept(amount, entry.Amount, "a signed 16-bit number");
        if (!model_.Choam.Append(entry, static_cast<std::uint32_t>(lineNumber_)))
            Full("starport list", ChoamList::Capacity);
        return true;
    }

    bool Team(std::string_view value) {
        SplitParts(value);
        TeamEntry entry;
        if (!Number16(Part(3), entry.Min) || !Number16(Part(4), entry.Max))
            return false;
        if (!Named({{&lists_.Houses, 0}, {&lists_.TeamBehaviours, 1}, {&lists_.TeamKinds, 2}},
                   {&entry.House, &entry.Behaviour, &entry.Kind}))
            return true;
        if (!model_.Teams.Append(entry, static_cast<std::uint32_t>(lineNumber_)))
            Full("team list", TeamList::Capacity);
        return true;
    }

    bool Reinforcement(std::string_view value) {
        SplitParts(value);
        ReinforcementEntry entry;
        // A time with anything after its digits ("12+") repeats.
        std::string_view time = Part(3);
        entry.Repeat = IsDigits(time) ? 0 : 1;
        if (entry.Repeat)
            time = time.substr(0, time.empty() ? 0 : time.size() - 1);
        std::int32_t n = 0;
        if (!Number(time, n))
            return false;
        entry.Time = static_cast<std::uint8_t>(n);
        Kept(n, entry.Time, "an 8-bit number from 0 to 255");
        if (!Named({{&lists_.Houses, 0}, {&lists_.Units, 1}, {&lists_.Locations, 2}},
                   {&entry.House, &entry.UnitType, &entry.Location}))
            return true;
        if (!model_.Reinforcements.Append(entry, static_cast<std::uint32_t>(lineNumber_)))
            Full("reinforcement list", ReinforcementList::Capacity);
        return true;
    }

    bool Generic(std::string_view position, std::string_view value) {
        SplitParts(value);
        GenericStructureEntry entry;
        if (!Number16(position, entry.Position))
            return false;
        if (!Named({{&lists_.Houses, 0}, {&lists_.Structures, 1}}, {&entry.Owner, &entry.Type}))
            return true;
        if (!model_.GenericStructures.Append(entry, static_cast<std::uint32_t>(lineNumber_)))
            Full("slab and wall list", GenericStructureList::Capacity);
        return true;
    }

    bool Unit(std::string_view value) {
        SplitParts(value);
        UnitEntry entry;
        if (!Number16(Part(2), entry.Health) || !Number16(Part(3), entry.Position) ||
            !Number16(Part(4), entry.Bearing))
            return false;
        if (!Named({{&lists_.Houses, 0}, {&lists_.Units, 1}, {&lists_.UnitBehaviours, 5}},
                   {&entry.Owner, &entry.Type, &entry.Behaviour}))
            return true;
        if (!model_.Units.Append(entry, static_cast<std::uint32_t>(lineNumber_)))
            Full("unit list", UnitList::Capacity);
        return true;
    }

    bool Structure(std::string_view value) {
        SplitParts(value);
        StructureEntry entry;
        if (!Number16(Part(2), entry.Health) || !Number16(Part(3), entry.Position))
            return false;
        if (!Named({{&lists_.Houses, 0}, {&lists_.Structures, 1}}, {&entry.Owner, &entry.Type}))
            return true;
        if (!model_.Structures.Append(entry, static_cast<std::uint32_t>(lineNumber_)))
            Full("building list", StructureList::Capacity);
        return true;
    }

    ScenarioModel& model_;
    std::string* scenarioNumber_;
    const ReadOptions options_;
    const UpperLists& lists_;
    LoadReport report_;

    std::size_t house_ = 0;      // HouseSettingsIndex
    std::string unknownHouse_;   // the header of a section that names no house
    std::string repeatedHouse_;  // the header of a house's second section
    std::array<bool, HouseCount> brainAccepted_{};
    bool inChoam_ = false;
    bool numberedAreReinforcements_ = false;
    bool idAreStructures_ = false;
    bool ended_ = false;  // a byte 26 ended the text
    std::int32_t seed_ = 0;

    long lineNumber_ = 0;
    std::string_view line_;  // the current line as written, CRs dropped
    std::string upper_;      // the same in capitals, and more bytes after it
    std::string withoutCr_;
    static constexpr std::size_t PartsRead = 6;  // a unit's
    std::array<std::string_view, PartsRead> parts_;
    std::size_t partCount_ = 0;
};

}  // namespace

std::optional<std::string> WhyNotPcScenario(std::string_view bytes) {
    if (bytes.empty())
        return "it is empty";
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos)
        return "it holds a NUL byte (at offset " + std::to_string(nul) +
               "), which no text file does";
    // The headers as the reader sees them: up to a byte 26, line by line,
    // without CRs, in capitals.
    if (const std::size_t end = bytes.find('\x1a'); end != std::string_view::npos)
        bytes = bytes.substr(0, end);
    const UpperLists& lists = Lists();
    std::string upper;
    std::size_t pos = 0;
    while (pos <= bytes.size()) {
        std::size_t lf = bytes.find('\n', pos);
        if (lf == std::string_view::npos)
            lf = bytes.size();
        upper.clear();
        for (const char c : bytes.substr(pos, lf - pos))
            if (c != '\r')
                upper.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
        if (!upper.empty() && upper.front() == '[') {
            for (const std::string_view section : pc::OtherSections)
                if (upper == section)
                    return std::nullopt;
            for (const std::string& section : lists.HouseSections)
                if (upper == section)
                    return std::nullopt;
        }
        pos = lf + 1;
    }
    std::string sections;
    for (const std::string_view section : pc::OtherSections)
        sections += std::string(section) + ", ";
    return "it has none of the sections " + sections + "or a house's section such as " +
           lists.HouseSections.front();
}

LoadReport ReadPcScenario(std::string_view bytes, ScenarioModel& model, std::string* scenarioNumber,
                          const ReadOptions& options) {
    return PcReader(model, scenarioNumber, options).Run(bytes);
}

}  // namespace zarnith
