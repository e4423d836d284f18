/*
 * Sums what each house's buildings yield and draw, then prints the sums. ComputePowerTotals fills
 * a PowerTotals in one pass over the structure columns, with ProducedPower rating the producers by
 * health, and PowerStatsText only formats that result.
 */
#include "editing/PowerStats.h"

#include "model/Vocabulary.h"

namespace zarnith {

std::int32_t ProducedPower(std::uint16_t health) {
    // health x 100 / 256 = health x 25 / 64, done in integers so the halfway
    // cases are exact and no floating-point rounding mode can change them.
    const std::int32_t scaled = static_cast<std::int32_t>(health) * 25;
    std::int32_t quotient = scaled / 64;
    const std::int32_t remainder = scaled % 64;
    // An exact half goes up only from an odd quotient: health 32 gives 800 / 64 = 12 remainder 32
    // and stays 12, health 96 gives 37 remainder 32 and becomes 38.
    if (remainder > 32 || (remainder == 32 && quotient % 2 != 0))
        ++quotient;
    return quotient;
}

PowerTotals ComputePowerTotals(const ScenarioModel& model) {
    PowerTotals totals;
    for (int house = 0; house < HouseCount; ++house)
        totals.OutOfPlay[house] = model.Houses[SettingsIndexOf(house)].Brain == BrainOutOfPlay;
    const auto& structures = model.Structures;
    const std::uint16_t* owner = structures.Column(&StructureEntry::Owner);
    const std::uint16_t* type = structures.Column(&StructureEntry::Type);
    const std::uint16_t* health = structures.Column(&StructureEntry::Health);
    for (int i = 0; i < structures.Count(); ++i) {
        // Both values index arrays below, so this test must come first.
        if (owner[i] >= HouseCount || type[i] >= std::size(StructurePower))
            continue;
        // PowerProducerMark is a marker, not an amount, and must never reach Need.
        const int power = StructurePower[type[i]];
        if (power == PowerProducerMark)
            totals.Production[owner[i]] += ProducedPower(health[i]);
        else
            totals.Need[owner[i]] += power;
    }
    return totals;
}

std::string PowerStatsText(const PowerTotals& totals) {
    std::string text;
    for (int house = 0; house < HouseCount; ++house) {
        text += HouseNames[house];
        text += " - Power:  ";
        text += std::to_string(totals.Production[house]);
        text += "         Need:  ";
        text += std::to_string(totals.Need[house]);
        if (totals.OutOfPlay[house])
            text += "  (not in play)";
        text += "\r\n\r\n";
    }
    return text;
}

}  // namespace zarnith
