#pragma once

// The Amiga scenario file: tagged 16-bit words, high byte first, ending in
// the word FFFF. It carries four of the six houses, no scenario number, and
// team behaviours and kinds by their first letter only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "LoadReport.h"
#include "ScenarioModel.h"

namespace zarnith {

inline constexpr std::uint16_t AmigaEndMarker = 0xFFFF;

// Appends words high byte first, and the raw bytes of picture names.
class BigEndianWriter {
public:
    // Room for the whole file up front keeps the word loop free of reallocations.
    void Reserve(std::size_t bytes) {
        if (bytes > bytes_.size())
            bytes_.resize(bytes);
    }
    void Word(std::uint16_t word) {
        if (bytes_.size() - used_ < 2)
            Reserve(2 * bytes_.size() + 2);
        bytes_[used_++] = static_cast<char>(word >> 8);
        bytes_[used_++] = static_cast<char>(word & 0xFF);
    }
    void Bytes(std::string_view bytes);
    std::string Take() {
        bytes_.resize(used_);
        used_ = 0;
        return std::move(bytes_);
    }

private:
    std::string bytes_;
    std::size_t used_ = 0;
};

// Reads words high byte first and single bytes from a byte string. A read
// that finds too few bytes left returns false, consumes nothing and marks the
// input as run out; it never reads past the end.
class BigEndianReader {
public:
    explicit BigEndianReader(std::string_view bytes) : bytes_(bytes) {}

    bool Word(std::uint16_t& word);
    bool Byte(std::uint8_t& byte);
    bool Skip(std::size_t count);

    std::size_t Offset() const { return offset_; }
    std::size_t Left() const { return bytes_.size() - offset_; }
    bool RanOut() const { return ranOut_; }

private:
    std::string_view bytes_;
    std::size_t offset_ = 0;
    bool ranOut_ = false;
};

// The houses the format stores (HouseSettingsIndex 0 to 3): Harkonnen,
// Atreides, Ordos and Sardaukar.
inline constexpr int AmigaHouseCount = 4;

// The sum of Brain over the four stored houses; a save needs exactly 1.
int AmigaHumanCount(const ScenarioModel& model);

// Why the model cannot be saved in this format: a picture, team behaviour or
// team kind number outside its list (only names from the lists can be
// written). Empty when every such number is in its list.
std::string AmigaWriteProblem(const ScenarioModel& model);

// The file's bytes, every record in the writer's fixed order. A number that
// AmigaWriteProblem names is written so that a reader leaves the field
// alone: a picture as its number in decimal (a name in no list), a team
// letter as "?".
std::string WriteAmigaScenario(const ScenarioModel& model);

// Reads an Amiga file into the model. A file whose last word is not FFFF is
// Refused and the model is not touched. Otherwise the seed is set to 0, the
// eight lists are emptied and the records are applied in file order; a record
// that runs past the end makes the read Failed with the model partly changed,
// so callers read into a staged copy. Teams whose letters start no name and
// entries beyond a list's capacity are left out and listed in Skipped.
LoadReport ReadAmigaScenario(std::string_view bytes, ScenarioModel& model);

}  // namespace zarnith
