/*
 * Folds a scenario into one 64-bit number by feeding its parts, in a fixed order, through a
 * running state. Map lists go in as one cached word each, worked out by a nested Digest; record
 * lists go in entry by entry. The result depends on the machine's byte order, so it suits
 * comparisons within a running editor rather than storage.
 */
#include "model/ScenarioDigest.h"

#include <cstring>

namespace zarnith {

namespace {

// Mixes 64-bit words; every word moves every bit of the state, so two
// scenarios that differ anywhere, or only in the order of their entries,
// give different digests but for a chance that does not matter here.
class Digest {
public:
    void Word(std::uint64_t word) {
        // Both multipliers are odd, so each step can be undone: from the same state, two different
        // words lead to different states.
        state_ ^= word * 0x9E3779B97F4A7C15ull;
        state_ = (state_ << 31 | state_ >> 33) * 0xC2B2AE3D27D4EB4Full;
    }

    void Bytes(const void* data, std::size_t size) {
        // The size goes first because the tail is padded with zeros: without it, the single byte 5
        // and the two bytes 5, 0 would mix alike. Twelve bytes give three words: the size 12, the
        // first eight bytes, and the last four padded.
        Word(size);
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (; size >= 8; size -= 8, bytes += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes, 8);
            Word(word);
        }
        std::uint64_t tail = 0;
        std::memcpy(&tail, bytes, size);
        Word(tail);
    }

    template <typename Entry, std::size_t Room>
    void List(const ColumnList<Entry, Room>& list) {
        // The nested Digest starts from the initial state, so the kept value depends on the list
        // alone; taken from this running state it would go stale when an earlier part changed.
        Word(list.Kept([](const ColumnList<Entry, Room>& l) {
            Digest d;
            d.Word(l.Count());
            for (const auto field : ColumnList<Entry, Room>::Fields)
                d.Bytes(l.Column(field), l.Count() * sizeof(std::uint16_t));
            return d.Result();
        }));
    }

    template <typename Entry, std::size_t Room, typename CountType, typename Fields>
    void List(const RecordList<Entry, Room, CountType>& list, Fields fields) {
        const std::size_t count = list.Count() > 0 ? static_cast<std::size_t>(list.Count()) : 0;
        Word(count);
        for (std::size_t i = 0; i < count; ++i)
            fields(list[i]);
    }

    std::uint64_t Result() const {
        std::uint64_t x = state_;
        x ^= x >> 33;
        x *= 0xFF51AFD7ED558CCDull;
        x ^= x >> 33;
        return x;
    }

private:
    std::uint64_t state_ = 0x5A524E4954480001ull;
};

}  // namespace

std::uint64_t ScenarioDigest(const ScenarioModel& model, std::string_view scenarioNumber) {
    Digest d;
    d.Bytes(scenarioNumber.data(), scenarioNumber.size());
    // The cast to 16 bits stops sign extension: a seed of -1 goes in as 65535.
    d.Word(static_cast<std::uint16_t>(model.Seed));
    d.Bytes(model.Terrain.Data(), model.Terrain.Size());

    const BasicSettings& basic = model.Basic;
    for (const std::uint64_t value :
         {std::uint64_t{basic.LosePicture}, std::uint64_t{basic.WinPicture},
          std::uint64_t{basic.BriefPicture}, std::uint64_t{basic.TimeOut},
          std::uint64_t{basic.MapScale}, std::uint64_t{basic.CursorPos},
          std::uint64_t{basic.TacticalPos}, std::uint64_t{basic.WinFlags},
          std::uint64_t{basic.LoseFlags}})
        d.Word(value);
    for (const HouseSettings& house : model.Houses) {
        d.Word(house.Brain);
        d.Word(house.Quota);
        d.Word(house.Credits);
        d.Word(house.MaxUnit);
    }

    d.List(model.Units);
    d.List(model.GenericStructures);
    d.List(model.Structures);
    d.List(model.SpiceFields);
    d.List(model.Blooms);
    d.List(model.Choam, [&d](const ChoamEntry& e) {
        d.Word(e.UnitType);
        d.Word(static_cast<std::uint16_t>(e.Amount));
    });
    d.List(model.Teams, [&d](const TeamEntry& e) {
        for (const std::uint16_t value : {e.House, e.Behaviour, e.Kind, e.Min, e.Max})
            d.Word(value);
    });
    d.List(model.Reinforcements, [&d](const ReinforcementEntry& e) {
        d.Word(e.House);
        d.Word(e.UnitType);
        d.Word(e.Location);
        d.Word(e.Time);
        d.Word(e.Repeat);
    });
    return d.Result();
}

}  // namespace zarnith
